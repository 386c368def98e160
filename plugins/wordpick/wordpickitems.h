// The plug-in's two items as MainProc runs them, and what they keep for the
// run: the statistics library, the word profiles, the overlay service and the
// open panels.
#pragma once

#include "plugin_api.h"

class QWidget;

namespace wordpick {

class PolePanel;

enum Item
{
    SynonymsItem = 1,
    PoleMarksItem = 2
};

// "Подбор слова по звучанию" on the word at the caret of the document window.
void runSynonyms(QWidget *documentWindow);
// "Подсветка по признаку": opens the document's panel, or brings it forward.
// Returns the panel (null when none could be opened).
PolePanel *runPoleMarks(QWidget *documentWindow);

void setOverlayService(const TOverlayService *service);
const TOverlayService *overlayService();

// Closes the panels and frees what the items kept (before the plug-in is
// freed).
void releaseAll();

} // namespace wordpick
