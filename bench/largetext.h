// A writer's long document for the program's benchmarks: the same two
// sentences of hypnotic prose, one paragraph after another, up to the given
// number of characters.
#pragma once

#include <QString>

namespace bench {

inline QString largeText(int characters)
{
    const QString paragraph = QStringLiteral(
        "Вы слышите мой голос, и с каждым словом ваше тело становится все спокойнее. "
        "Дыхание ровное, мысли плывут медленно, как облака над тихой рекой.\n");
    QString text;
    text.reserve(characters);
    while (text.size() < characters)
        text += paragraph;
    text.truncate(characters);
    return text;
}

} // namespace bench
