// The default folder ("DefSavePath") checked at start-up: a stored folder the
// program can no longer write into (removed, unmounted, permissions changed)
// would make safety copies and reports fail unseen. The user is told once, and
// this run writes into the documents folder instead; the stored value stays,
// for the folder may come back, until the user picks another one in
// "Настройки".
#pragma once

#include <QString>

class QWidget;

namespace savefoldercheck {

// Checks the stored folder; on a problem tells the user in a message box over
// `parent` and, when the documents folder can be had, makes it this run's
// "DefSavePath". Returns the message shown, empty when the folder is fine.
QString check(QWidget *parent);

// The sentence that names a folder the program cannot write into, shared with
// the settings dialog.
QString notWritableText(const QString &folder);

} // namespace savefoldercheck
