/*
 * Turns the plug-ins' plain C calls into calls on a window's TextOverlays. Each entry of the table
 * gets an opaque window pointer and looks up the editor and its overlays afresh, so no window
 * state is held here. Data crosses both ways: styles and callbacks are converted when a layer is
 * added, and text goes out as UTF-16 pointer and length.
 */
#include "document/overlayservice.h"

#include "document/textoverlays.h"

#include <QColor>
#include <QTextEdit>
#include <QWidget>

#include <vector>

namespace overlayservice {

namespace {

TextOverlays *overlaysOf(void *window)
{
    // The cast checks nothing: the pointer must have been a QWidget * when it became void *.
    auto *widget = static_cast<QWidget *>(window);
    auto *editor = widget ? widget->findChild<QTextEdit *>(QStringLiteral("Editor")) : nullptr;
    return TextOverlays::of(editor);
}

QColor colour(uint32_t argb)
{
    // fromRgba keeps the alpha byte, which QColor's QRgb constructor would drop.
    return QColor::fromRgba(argb);
}

QTextCharFormat format(const TOverlayStyle &style)
{
    QTextCharFormat f;
    // Alpha 0 leaves the property unset: 0x00FF0000 sets no background, 0x80FF0000 a
    // half-transparent red.
    if (qAlpha(style.Background) != 0)
        f.setBackground(colour(style.Background));
    if (qAlpha(style.Underline) != 0) {
        f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        f.setUnderlineColor(colour(style.Underline));
    }
    return f;
}

// The plug-in's callback as the overlays call it: asked once, and again with
// room enough when the first answer did not fit.
QList<TextOverlays::Mark> markParagraph(const TOverlayLayer &layer, QStringView text)
{
    QList<TextOverlays::Mark> marks;
    if (!layer.MarkParagraph)
        return marks;
    std::vector<TOverlaySpan> spans(64);
    const auto *chars = reinterpret_cast<const uint16_t *>(text.utf16());
    int32_t count = layer.MarkParagraph(layer.Context, chars, int32_t(text.size()), spans.data(),
                                        int32_t(spans.size()));
    // An answer of 100 grows the buffer from 64 to 100; if the second call then says 120, qMin
    // keeps the loop within 100. A negative count gives no marks.
    if (count > int32_t(spans.size())) {
        spans.resize(size_t(count));
        count = qMin(layer.MarkParagraph(layer.Context, chars, int32_t(text.size()), spans.data(),
                                         int32_t(spans.size())),
                     int32_t(spans.size()));
    }
    for (int32_t i = 0; i < count; ++i)
        marks.append({spans[size_t(i)].Start, spans[size_t(i)].Length, spans[size_t(i)].Style});
    return marks;
}

int32_t addLayer(void *window, const TOverlayLayer *layer)
{
    TextOverlays *overlays = overlaysOf(window);
    if (!overlays || !layer)
        return 0;
    TextOverlays::Layer made;
    for (int32_t i = 0; layer->Styles && i < layer->StyleCount; ++i)
        made.styles << format(layer->Styles[i]);
    // The lambdas outlive this call, so they hold the struct by value; what Context points to must
    // last as long as they may run.
    const TOverlayLayer copy = *layer;
    made.mark = [copy](QStringView text) { return markParagraph(copy, text); };
    if (copy.Changed)
        made.changed = [copy] { copy.Changed(copy.Context); };
    return overlays->addLayer(std::move(made));
}

void removeLayer(void *window, int32_t id)
{
    if (TextOverlays *overlays = overlaysOf(window))
        overlays->removeLayer(id);
}

void remark(void *window, int32_t id)
{
    if (TextOverlays *overlays = overlaysOf(window))
        overlays->remark(id);
}

int32_t isComplete(void *window, int32_t id)
{
    TextOverlays *overlays = overlaysOf(window);
    // A window without overlays also answers 0.
    return overlays && overlays->isComplete(id) ? 1 : 0;
}

void forEachMark(void *window, int32_t id, TOverlayVisit visit, void *context)
{
    TextOverlays *overlays = overlaysOf(window);
    if (!overlays || !visit)
        return;
    overlays->forEachMark(id, [&](int position, QStringView text, int style) {
        visit(context, position, reinterpret_cast<const uint16_t *>(text.utf16()), int32_t(text.size()),
              style);
    });
}

// Filled by position, so the order must match the fields of TOverlayService.
const TOverlayService service = {sizeof(TOverlayService), addLayer, removeLayer, remark, isComplete,
                                 forEachMark};

} // namespace

const TOverlayService *table()
{
    return &service;
}

} // namespace overlayservice
