/*
 * Takes the selected text from a document window, forces entry fields to upper case, and converts
 * between Qt strings and Windows-1251 bytes.
 */
#include "wordentry.h"

#include "cp1251.h"

#include <QLineEdit>
#include <QTextEdit>
#include <QValidator>

#include <cstdint>

namespace pluginkit {
namespace {

// Accepts everything and turns it into upper case as it is entered.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

QString selectedText(QWidget *documentWindow)
{
    if (!documentWindow)
        return {};
    const auto *editor = documentWindow->findChild<QTextEdit *>(QStringLiteral("Editor"));
    if (!editor)
        return {};
    QString text = editor->textCursor().selectedText();
    for (QChar &c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char(' ');
    return text;
}

void makeUpperCase(QLineEdit *edit)
{
    // setValidator takes no ownership; having the field as parent deletes the validator with it.
    edit->setValidator(new UpperCaseValidator(edit));
}

std::string toCp1251(const QString &text)
{
    return cp1251::encode(text.toStdString());
}

std::string toCp1251Html(const QString &html)
{
    std::string bytes;
    // Goes by whole code points, not UTF-16 halves, so U+1F600 gives one reference, &#128512;, and
    // the stress mark U+0301 gives &#769;. Characters such as < and & pass unchanged, so plain
    // text must be escaped before it gets here.
    for (const char32_t ch : html.toUcs4()) {
        const int byte = cp1251::fromUnicode(ch);
        if (byte >= 0)
            bytes += char(byte);
        else
            bytes += "&#" + std::to_string(std::uint32_t(ch)) + ';';
    }
    return bytes;
}

QString fromCp1251(const std::string &bytes)
{
    return QString::fromStdString(cp1251::decode(bytes));
}

} // namespace pluginkit
