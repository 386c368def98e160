// libFuzzer target for the RTF reader: any bytes give a document without a
// crash, a hang or unbounded memory, and what was read is written and read
// again with the same text.
#include "rtfcodec.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!rtf::isRtf(bytes))
        bytes.prepend("{\\rtf1 "); // so that every input reaches the reader
    QTextDocument document;
    if (!rtf::read(bytes, &document))
        std::abort();
    QTextDocument again;
    if (!rtf::read(rtf::write(document), &again) || again.toPlainText() != document.toPlainText())
        std::abort();
    return 0;
}
