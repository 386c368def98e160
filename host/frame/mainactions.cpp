#include "frame/mainactions.h"

#include "frame/toolbarimages.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QWidget>

namespace {

enum class List
{
    File,
    Edit
};

struct ActionRow
{
    QAction *MainActions::*member;
    const char *name;
    List list;
    const char *category;
    const char *caption;
    const char *hint;     // empty: none
    const char *shortcut; // portable text ("Ctrl+Y; Ctrl+Shift+Z" for two), empty: none
    int image;            // -1: none
    int tag;
    bool checkable;
};

using TI = ToolbarImages::Image;

const ActionRow rows[] = {
    {&MainActions::FileNewCmd, "FileNewCmd", List::File, "File", "&Создать",
     "Создание нового файла", "Ctrl+N", TI::New, 0, false},
    {&MainActions::FileOpenCmd, "FileOpenCmd", List::File, "File", "&Открыть...",
     "Открытие существующего файла", "Ctrl+O", TI::Open, 0, false},
    {&MainActions::FileCloseCmd, "FileCloseCmd", List::File, "File", "&Закрыть", "Закрыть документ",
     "", -1, 0, false},
    {&MainActions::FileSaveCmd, "FileSaveCmd", List::File, "File", "&Сохранить", "", "", TI::Save,
     0, false},
    {&MainActions::FileSaveAsCmd, "FileSaveAsCmd", List::File, "File", "Сохранить &как", "", "", -1,
     0, false},
    {&MainActions::FilePrintCmd, "FilePrintCmd", List::File, "File", "Печать", "Печать файла",
     "Ctrl+P", TI::Print, 0, false},
    {&MainActions::FilePrintAllReportCmd, "FilePrintAllReportCmd", List::File, "File",
     "Распечатать полный отчет", "Распечатать полный отчет", "", TI::PrintAllReport, 0, false},
    {&MainActions::FileExitCmd, "FileExitCmd", List::File, "File", "В&ыход", "Выход из приложения",
     "Alt+X", -1, 0, false},
    {&MainActions::EditUndoCmd, "EditUndoCmd", List::Edit, "Edit", "&Отменить",
     "Отмена последнего действия", "Ctrl+Z", TI::Undo, 0, false},
    {&MainActions::EditRedoCmd, "EditRedoCmd", List::Edit, "Edit", "&Повторить",
     "Повтор отмененного действия", "Ctrl+Y; Ctrl+Shift+Z", TI::Redo, 0, false},
    {&MainActions::EditCutCmd, "EditCutCmd", List::Edit, "Edit", "Вы&резать",
     "Удаление выделенного фрагмента", "Ctrl+X", TI::Cut, 0, false},
    {&MainActions::EditCopyCmd, "EditCopyCmd", List::Edit, "Edit", "&Копировать",
     "Скопировать в буфер", "Ctrl+C", TI::Copy, 0, false},
    {&MainActions::EditPasteCmd, "EditPasteCmd", List::Edit, "Edit", "&Вставить",
     "Вставить содержимое буфера", "Ctrl+V", TI::Paste, 0, false},
    {&MainActions::EditFontCmd, "EditFontCmd", List::Edit, "Edit", "&Шрифт...", "", "", -1, 0,
     false},
    {&MainActions::EditSelectAllCmd, "EditSelectAllCmd", List::Edit, "Edit", "Выделить &Все",
     "Выделяет весь текст в документе", "Ctrl+A", -1, 0, false},
    {&MainActions::EditFindCmd, "EditFindCmd", List::Edit, "Edit", "&Найти...",
     "Поиск текста в документе", "Ctrl+F", -1, 0, false},
    {&MainActions::EditFindNextCmd, "EditFindNextCmd", List::Edit, "Edit", "Найти &далее",
     "Поиск следующего места с тем же текстом", "F3", -1, 0, false},
    {&MainActions::EditReplaceCmd, "EditReplaceCmd", List::Edit, "Edit", "&Заменить...",
     "Замена текста в документе", "Ctrl+H", -1, 0, false},
    {&MainActions::FormatBoldCmd, "FormatBoldCmd", List::Edit, "Format", "&Жирный шрифт",
     "Жирный шрифт", "Ctrl+B", TI::Bold, 0, true},
    {&MainActions::FormatItalicCmd, "FormatItalicCmd", List::Edit, "Format", "&Курсив", "Курсив",
     "Ctrl+I", TI::Italic, 0, true},
    {&MainActions::FormatUnderLineCmd, "FormatUnderLineCmd", List::Edit, "Format", "&Подчеркнутый",
     "Подчеркнутый", "Ctrl+U", TI::Underline, 0, true},
    {&MainActions::FormatAlignLeft, "FormatAlignLeft", List::Edit, "Format", "По &левому краю",
     "Выравнивание по левому краю", "", TI::AlignLeft, 0, true},
    {&MainActions::FormatAlignCenter, "FormatAlignCenter", List::Edit, "Format", "По &центру",
     "Выравнивание по центру", "", TI::AlignCenter, 2, true},
    {&MainActions::FormatAlignRight, "FormatAlignRight", List::Edit, "Format", "По п&равому краю",
     "Выравнивание по правому краю", "", TI::AlignRight, 1, true},
    {&MainActions::FormatBullets, "FormatBullets", List::Edit, "Format", "&Маркеры списка",
     "Маркеры списка", "", TI::Bullets, 0, true},
};

QActionGroup *makeList(QWidget *owner, const char *name)
{
    auto *group = new QActionGroup(owner);
    group->setObjectName(QLatin1String(name));
    // A QActionGroup is exclusive by default. Left so, checking Italic would uncheck Bold, as both
    // are checkable actions of actlistEdit.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    return group;
}

} // namespace

void MainActions::create(QWidget *owner)
{
    actlistFile = makeList(owner, "actlistFile");
    actlistEdit = makeList(owner, "actlistEdit");
    actlistPlugIns = makeList(owner, "actlistPlugIns");
    for (const ActionRow &row : rows) {
        auto *action = new QAction(QString::fromUtf8(row.caption), owner);
        action->setObjectName(QLatin1String(row.name));
        action->setProperty("category", QLatin1String(row.category));
        action->setProperty("tag", row.tag);
        const QString hint = QString::fromUtf8(row.hint);
        action->setStatusTip(hint);
        if (!hint.isEmpty())
            action->setToolTip(hint);
        if (*row.shortcut)
            action->setShortcuts(QKeySequence::listFromString(QLatin1String(row.shortcut)));
        if (row.image >= 0)
            action->setIcon(ToolbarImages::icon(row.image));
        action->setProperty("imageIndex", row.image);
        action->setCheckable(row.checkable);
        (row.list == List::File ? actlistFile : actlistEdit)->addAction(action);
        owner->addAction(action);
        this->*row.member = action;
    }
}

// Gives null pointers before create has run.
QList<QAction *> MainActions::all() const
{
    QList<QAction *> result;
    for (const ActionRow &row : rows)
        result << this->*row.member;
    return result;
}
