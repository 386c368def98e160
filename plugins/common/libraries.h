// The system's libraries as the analysis plug-ins load them, by bare name
// (libload.h), with the message users see when one is missing.
#pragma once

#include <QString>

class QWidget;

namespace pluginkit {

// The bare name under which a library is loaded: the name itself ("phonostat",
// "pagepeek"), unless setBareName points it elsewhere, as tests do to see how
// the plug-ins behave without it or with a stand-in.
QString bareName(const QString &library);
void setBareName(const QString &library, const QString &replacement);

// The file the bare name stands for ("phonostat.so").
QString fileName(const QString &library);

// "Ошибка загрузки библиотеки \"<file>\"" in an error box, and the reason in
// the log.
void showLoadError(QWidget *parent, const QString &library, const QString &reason);

} // namespace pluginkit
