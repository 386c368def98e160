// PlugInItems: the items of the loaded plug-ins as the full report reaches
// them: the library that holds an item, and the document items run against.
// The plug-in host implements it; the full report knows nothing more of it.
#pragma once

#include <QString>

class QWidget;

// The document an item runs against: the active document window and its name.
struct ActiveDocument
{
    QWidget *window = nullptr;
    QString name;
};

// The library holding a global item, its file name, and the item's number
// within it.
struct ItemPlace
{
    void *library = nullptr;
    int item = 0;
    QString file;
};

class PlugInItems
{
public:
    // The place of global item `tag` (1-based); no library for an unknown tag.
    virtual ItemPlace locate(int tag) const = 0;
    virtual ActiveDocument activeDocument() const = 0;

protected:
    ~PlugInItems() = default;
};
