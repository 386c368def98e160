// Test helpers: a document described as text, one line per paragraph, with
// its place (table, row, column), its list, its paragraph format and its runs
// with their character formats. Two documents that look the same to a user
// have the same description.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

class QTextDocument;

namespace shape {

// The whole description.
QString describe(const QTextDocument &document);

// The paragraphs' text, one a line; table cells each on their own line.
QStringList paragraphs(const QTextDocument &document);

// A document read from RTF (asserts that it reads).
void readRtf(const QByteArray &rtf, QTextDocument *document);

// A file of the tests' fixture folder.
QByteArray fixture(const QString &name);

// Names the cases of a table after their `name` field, for
// INSTANTIATE_TEST_SUITE_P: what is not a letter or digit becomes "_".
std::string caseName(const char *name);
struct CaseName
{
    template <typename Case> std::string operator()(const testing::TestParamInfo<Case> &info) const
    {
        return caseName(info.param.name);
    }
};

} // namespace shape

// Lets GoogleTest print strings in its messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
