// The case of a replaced word carried over to its replacement: лес → бор,
// Лес → Бор, ЛЕС → БОР. A replacement in lower case takes the shape of the
// word it replaces; one with capitals of its own ("США") keeps them unless the
// word was written in capitals throughout.
#pragma once

#include <QString>

namespace wordpick {

QString keepCase(const QString &original, const QString &replacement);

} // namespace wordpick
