// The Word report of a word profile, built as rich text: the title (20 pt,
// centred, as the whole document is), the word (16 pt), the chart picture when
// there is one, three empty paragraphs and the 25 x 2 table at 10 pt with the
// significant rows in red. Written as RTF by the program's own writer; the
// office bridge turns it into a Word document.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class QTextDocument;

namespace sonprobe {

struct ReportProfile;

// Fills `document` (emptied first). A null picture leaves it out; `size` is
// the picture's size on the page in pixels at 96 dots per inch.
void buildWordReport(QTextDocument &document, const ReportProfile &profile, const QImage &picture,
                     const QSize &size);

// The same document as RTF bytes.
QByteArray wordReportRtf(const ReportProfile &profile, const QImage &picture, const QSize &size);

} // namespace sonprobe
