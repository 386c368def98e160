// A small thesaurus in the files' own form, written into a folder for one
// test: the data file (each entry "word|meanings" and one line per meaning)
// and its index (the entries sorted, each with the data file's offset).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

struct FixtureEntry
{
    QString word;
    QList<QStringList> meanings; // each: the heading, then the synonyms
};

inline bool writeThesaurus(const QString &folder, const QString &stem, const QList<FixtureEntry> &entries)
{
    QByteArray data = "UTF-8\n";
    QMap<QByteArray, qsizetype> offsets;
    for (const FixtureEntry &entry : entries) {
        offsets.insert(entry.word.toUtf8(), data.size());
        data += entry.word.toUtf8() + '|' + QByteArray::number(entry.meanings.size()) + '\n';
        for (const QStringList &meaning : entry.meanings)
            data += meaning.join(u'|').toUtf8() + '\n';
    }
    QByteArray index = "UTF-8\n" + QByteArray::number(offsets.size()) + '\n';
    for (auto it = offsets.cbegin(); it != offsets.cend(); ++it)
        index += it.key() + '|' + QByteArray::number(it.value()) + '\n';
    QFile dat(folder + u'/' + stem + QLatin1String(".dat"));
    QFile idx(folder + u'/' + stem + QLatin1String(".idx"));
    return dat.open(QIODevice::WriteOnly) && dat.write(data) == data.size() &&
           idx.open(QIODevice::WriteOnly) && idx.write(index) == index.size();
}
