// The HTML report of a word profile: a page in Windows-1251, which its first
// line declares (so browsers and office suites read its letters right),
// lines ending in CR LF, the chart picture when there is one (named by its
// full path), and the 25 rows in a table with the significant ones in red.
#pragma once

#include <QByteArray>
#include <QString>

namespace sonprobe {

struct ReportProfile;

// The page's bytes. `picturePath` is the chart picture's full path, written
// as it stands (a double quote as &quot;, a letter outside Windows-1251 as a
// character reference); empty for a page without a picture.
QByteArray htmlReport(const ReportProfile &profile, const QString &picturePath);

} // namespace sonprobe
