// Interim codec: plain paragraphs only. The full reader and writer replace it.
#include "rtfcodec.h"

#include <QTextBlock>
#include <QTextDocument>

namespace rtf {

bool isRtf(const QByteArray &bytes)
{
    return bytes.trimmed().startsWith("{\\rtf");
}

bool read(const QByteArray &bytes, QTextDocument *document, QString *error)
{
    if (!isRtf(bytes)) {
        if (error)
            *error = QStringLiteral("not RTF");
        return false;
    }
    document->setPlainText(QString::fromLatin1(bytes));
    return true;
}

QByteArray write(const QTextDocument &document)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n";
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        out += "\\pard ";
        for (QChar c : b.text()) {
            const ushort u = c.unicode();
            if (u == '\\' || u == '{' || u == '}')
                out += '\\', out += char(u);
            else if (u < 0x80)
                out += char(u);
            else
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

} // namespace rtf
