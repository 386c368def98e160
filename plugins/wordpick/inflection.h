// A synonym put in the form of the word it replaces. The thesaurus lists
// dictionary forms: "нежной" finds the entry of "нежный", whose synonyms are
// "ласковый", "мягкий"... The replaced word's ending, taken against its
// dictionary form ("ый" made "ой"), goes onto the synonym: in place of the
// same ending where the synonym has it ("ласковый" gives "ласковой"), else in
// place of its last letters ("мягкий" gives "мягкой"). A result counts only
// when the dictionary takes it for a form of that very synonym. Anything else,
// a phrase among them, comes back as it stands, so the writer at worst gets
// the dictionary form, never a made-up word.
#pragma once

#include "thesaurus.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace wordpick {

// The dictionary forms a word is an inflection of ("нежной" gives "нежный").
using StemsOf = std::function<QStringList(const QString &word)>;

// `forms`: the dictionary forms `word` was found by (tried in order).
QString inflectLike(const QString &word, const QStringList &forms, const QString &synonym,
                    const StemsOf &stemsOf);

// The same with the language's spelling dictionary.
QString inflectLike(ThesaurusLanguage language, const QString &word, const QStringList &forms,
                    const QString &synonym);

} // namespace wordpick
