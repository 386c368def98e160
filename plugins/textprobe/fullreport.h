// The items' sections of the full report, and running an item: the analysis
// of the document's text, its message when phonostat.so is missing, and the
// item's window.
#pragma once

#include "plugin_api.h"

class QWidget;

namespace textprobe {

// The items, numbered as the plug-in offers them.
enum Item
{
    SoundsItem = 1,
    ProfileItem = 2
};

// Runs the item on the document window's selection or whole text and shows
// its window modally.
void runItem(QWidget *documentWindow, const char *documentName, int item);

// Writes the item's section through the host's output; reports a missing
// phonostat.so or an unknown item through Fail.
void writeSection(QWidget *documentWindow, const char *documentName, int item, TReportOutput *output);

} // namespace textprobe
