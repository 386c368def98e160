// A small analysis plug-in, written only against plugin_api.h, to show how a
// plug-in is made. It offers two items:
//   1 "Счетчик слов" (Ctrl+Shift+W): the words and characters of the selection,
//     or of the whole text when nothing is selected; also in the full report;
//   2 "Средняя длина слова" (no shortcut): the mean length of those words;
//   3 "Длинные слова" (no shortcut): marks the words of eight letters or more
//     in the document with a soft yellow overlay, as you type; run it again to
//     take the marks away. It shows the program's overlay service.
#define TARNAVEL_PLUGIN_BUILD
#include "plugin_api.h"

#include <QList>
#include <QLocale>
#include <QPointer>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

namespace {

struct Counts
{
    int words = 0;
    int characters = 0;
    int letters = 0; // inside words
};

// The text an item works on: the selection, else the whole document.
QString documentText(void *window)
{
    auto *widget = static_cast<QWidget *>(window);
    const QTextEdit *editor =
        widget ? widget->findChild<QTextEdit *>(QStringLiteral("Editor")) : nullptr;
    if (!editor)
        return QString();
    const QTextCursor cursor = editor->textCursor();
    return cursor.hasSelection() ? cursor.selectedText() : editor->toPlainText();
}

Counts count(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[\\w'-]+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    Counts result;
    result.characters = int(text.size());
    for (auto it = word.globalMatch(text); it.hasNext();) {
        ++result.words;
        result.letters += int(it.next().capturedLength());
    }
    return result;
}

QString meanLength(const Counts &counts)
{
    if (counts.words == 0)
        return QStringLiteral("0");
    return QLocale().toString(double(counts.letters) / counts.words, 'f', 1);
}

// The full report's lines are Windows-1251.
QByteArray to1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.isValid() ? QByteArray(encoder(text)) : text.toLatin1();
}

const char svgWords[] =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>"
    "<rect x='1' y='2' width='14' height='12' rx='1' fill='#fff' stroke='#2a5d9f'/>"
    "<path d='M3 5h10M3 8h7M3 11h9' stroke='#2a5d9f' stroke-width='1.4'/></svg>";
const char svgLength[] =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>"
    "<path d='M1 8h14M1 5v6M15 5v6' stroke='#3b7d2e' stroke-width='1.6' fill='none'/>"
    "<path d='M4 6l-2 2 2 2M12 6l2 2-2 2' stroke='#3b7d2e' fill='none'/></svg>";

// The overlay service the program handed over (SetOverlayService), and the
// layer of each document window that has one.
const TOverlayService *overlays = nullptr;
// A window that closed took its layers along; its entry is then null.
QList<QPair<QPointer<QWidget>, int32_t>> layers;

// Layers call into the plug-in, so they go before it is freed: at exit the
// program frees the plug-ins while document windows may still be open.
struct RemoveLayersAtUnload
{
    ~RemoveLayersAtUnload()
    {
        for (const auto &[window, id] : std::as_const(layers))
            if (window && overlays)
                overlays->RemoveLayer(window, id);
    }
} removeLayersAtUnload;

const TOverlayStyle longWordStyle[] = {{0x60ffd700u, 0}};

// The words of eight letters or more of one paragraph.
int32_t markLongWords(void *, const uint16_t *text, int32_t length, TOverlaySpan *spans,
                      int32_t capacity)
{
    int32_t count = 0;
    int32_t start = -1;
    for (int32_t i = 0; i <= length; ++i) {
        const bool letter = i < length && QChar(text[i]).isLetter();
        if (letter && start < 0)
            start = i;
        if (!letter && start >= 0) {
            if (i - start >= 8) {
                if (count < capacity)
                    spans[count] = {start, i - start, 0};
                ++count;
            }
            start = -1;
        }
    }
    return count;
}

void toggleLongWords(QWidget *window)
{
    if (!overlays || !window)
        return;
    layers.removeIf([](const auto &entry) { return entry.first.isNull(); });
    for (qsizetype i = 0; i < layers.size(); ++i) {
        if (layers[i].first == window) {
            overlays->RemoveLayer(window, layers.takeAt(i).second);
            return;
        }
    }
    const TOverlayLayer layer = {nullptr, 1, longWordStyle, markLongWords, nullptr};
    if (const int32_t id = overlays->AddLayer(window, &layer))
        layers.append({QPointer<QWidget>(window), id});
}

const char svgMarks[] =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>"
    "<rect x='1' y='5' width='14' height='6' fill='#ffd700' opacity='.6'/>"
    "<path d='M2 10l2-5 2 5M3 8h2M8 5v5h2.5a1.3 1.3 0 0 0 0-2.6H8M13.5 6a2 2 0 1 0 0 3.5' "
    "stroke='#444' fill='none'/></svg>";

} // namespace

// The pictures: "extern" because a const object would otherwise stay inside
// the library.
extern "C" TARNAVEL_PLUGIN_API const TItemIcon ItemIcn1 = {
    sizeof svgWords - 1, reinterpret_cast<const unsigned char *>(svgWords)};
extern "C" TARNAVEL_PLUGIN_API const TItemIcon ItemIcn2 = {
    sizeof svgLength - 1, reinterpret_cast<const unsigned char *>(svgLength)};
extern "C" TARNAVEL_PLUGIN_API const TItemIcon ItemIcn3 = {
    sizeof svgMarks - 1, reinterpret_cast<const unsigned char *>(svgMarks)};

extern "C" {

TARNAVEL_PLUGIN_API int32_t GetPlugInInfo(void)
{
    return 3;
}

TARNAVEL_PLUGIN_API void SetOverlayService(const TOverlayService *Service)
{
    overlays = Service;
}

TARNAVEL_PLUGIN_API void GetItemsInfo(int32_t Item, TItemsInfo *Info)
{
    if (Item == 1) {
        Info->Caption = "Счетчик слов";
        Info->ShortCut = 'W' | TARNAVEL_SHORTCUT_CTRL | TARNAVEL_SHORTCUT_SHIFT;
        Info->InFullReport = 1;
    } else {
        Info->Caption = Item == 2 ? "Средняя длина слова" : "Длинные слова";
        Info->ShortCut = 0;
        Info->InFullReport = 0;
    }
}

TARNAVEL_PLUGIN_API void MainProc(void *DocumentWindow, const char *DocumentName, int32_t Item)
{
    if (Item == 3) {
        toggleLongWords(static_cast<QWidget *>(DocumentWindow));
        return;
    }
    const Counts counts = count(documentText(DocumentWindow));
    const QString text =
        Item == 1 ? QStringLiteral("Слов: %1\nЗнаков: %2").arg(counts.words).arg(counts.characters)
                  : QStringLiteral("Средняя длина слова: %1").arg(meanLength(counts));
    QMessageBox box(QMessageBox::Information, QString::fromUtf8(DocumentName), text,
                    QMessageBox::Ok, static_cast<QWidget *>(DocumentWindow));
    box.exec();
}

TARNAVEL_PLUGIN_API void CreateFullReport(void *DocumentWindow, const char *, int32_t Item,
                                          TReportOutput *Output, unsigned char *)
{
    if (Item != 1) {
        Output->Fail(Output->Context, "item 2 is not offered in the full report");
        return;
    }
    const Counts counts = count(documentText(DocumentWindow));
    Output->WriteLine(Output->Context, to1251(QStringLiteral("<h3>Счетчик слов</h3>")).constData());
    Output->WriteLine(Output->Context,
                      to1251(QStringLiteral("<p>Слов: %1, знаков: %2, средняя длина слова: %3</p>")
                                 .arg(counts.words)
                                 .arg(counts.characters)
                                 .arg(meanLength(counts)))
                          .constData());
}

} // extern "C"
