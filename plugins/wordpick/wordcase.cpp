/*
 * Classes the replaced word by counting its letters and capitals, then recases the replacement to
 * match.
 */
#include "wordcase.h"

namespace wordpick {

namespace {

enum class Shape
{
    Lower,
    Capitalised,
    Upper,
    Mixed
};

Shape shapeOf(const QString &word)
{
    int letters = 0, upper = 0;
    bool firstUpper = false;
    for (const QChar c : word) {
        if (!c.isLetter())
            continue;
        if (c.isUpper()) {
            ++upper;
            if (letters == 0)
                firstUpper = true;
        }
        ++letters;
    }
    if (upper == 0)
        return Shape::Lower;
    // A one-letter word such as Я is not taken as all capitals, so its replacement gets one
    // capital and not all.
    if (upper == letters && letters > 1)
        return Shape::Upper;
    if (firstUpper && upper == 1)
        return Shape::Capitalised;
    return Shape::Mixed;
}

} // namespace

QString keepCase(const QString &original, const QString &replacement)
{
    switch (shapeOf(original)) {
    case Shape::Upper:
        return replacement.toUpper();
    case Shape::Capitalised: {
        QString out = replacement;
        // Looks for the first letter, as a quote or dash may come before it; later letters stay as
        // they are.
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (out[i].isLetter()) {
                out[i] = out[i].toUpper();
                break;
            }
        }
        return out;
    }
    case Shape::Lower:
    case Shape::Mixed:
        break;
    }
    return replacement;
}

} // namespace wordpick
