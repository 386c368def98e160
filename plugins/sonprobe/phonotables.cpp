/*
 * Holds the fixed tables and answers lookups by searching them in row order. The ratings exist
 * twice: a constant table, built and checked at compile time, and a changeable copy that the
 * lookups read. The language switch rebuilds the copy from the constant table, once at load time
 * and again whenever it is called. Row numbers handed out are 1-based with 0 for "not found", so
 * they must be tested before they are used as an index. Nothing locks the copy, so the switch must
 * not run while another thread looks up ratings.
 */
#include "phonotables.h"

#include "language.h"
#include "soundcode.h"

namespace sonprobe {

// The names are spelled as byte escapes, so they stay Windows-1251 whatever encoding the source
// file has; the comment over each pair gives the readable form. Scale 3, for example, takes
// indexes 4 and 5. Pairs must keep the scale order of the rating columns. A hex escape swallows
// every hex digit that follows it, so a plain letter from a to f must not be written directly
// after one.
const char *const PoleNames[2 * ScaleCount] = {
    // 1 Хороший / Плохой
    "\xD5\xEE\xF0\xEE\xF8\xE8\xE9",
    "\xCF\xEB\xEE\xF5\xEE\xE9",
    // 2 Большой / Маленький
    "\xC1\xEE\xEB\xFC\xF8\xEE\xE9",
    "\xCC\xE0\xEB\xE5\xED\xFC\xEA\xE8\xE9",
    // 3 Нежный / Грубый
    "\xCD\xE5\xE6\xED\xFB\xE9",
    "\xC3\xF0\xF3\xE1\xFB\xE9",
    // 4 Женственный / Мужественный
    "\xC6\xE5\xED\xF1\xF2\xE2\xE5\xED\xED\xFB\xE9",
    "\xCC\xF3\xE6\xE5\xF1\xF2\xE2\xE5\xED\xED\xFB\xE9",
    // 5 Светлый / Темный
    "\xD1\xE2\xE5\xF2\xEB\xFB\xE9",
    "\xD2\xE5\xEC\xED\xFB\xE9",
    // 6 Активный / Пассивный
    "\xC0\xEA\xF2\xE8\xE2\xED\xFB\xE9",
    "\xCF\xE0\xF1\xF1\xE8\xE2\xED\xFB\xE9",
    // 7 Простой / Сложный
    "\xCF\xF0\xEE\xF1\xF2\xEE\xE9",
    "\xD1\xEB\xEE\xE6\xED\xFB\xE9",
    // 8 Сильный / Слабый
    "\xD1\xE8\xEB\xFC\xED\xFB\xE9",
    "\xD1\xEB\xE0\xE1\xFB\xE9",
    // 9 Горячий / Холодный
    "\xC3\xEE\xF0\xFF\xF7\xE8\xE9",
    "\xD5\xEE\xEB\xEE\xE4\xED\xFB\xE9",
    // 10 Быстрый / Медленный
    "\xC1\xFB\xF1\xF2\xF0\xFB\xE9",
    "\xCC\xE5\xE4\xEB\xE5\xED\xED\xFB\xE9",
    // 11 Красивый / Отталкивающий
    "\xCA\xF0\xE0\xF1\xE8\xE2\xFB\xE9",
    "\xCE\xF2\xF2\xE0\xEB\xEA\xE8\xE2\xE0\xFE\xF9\xE8\xE9",
    // 12 Гладкий / Шероховатый
    "\xC3\xEB\xE0\xE4\xEA\xE8\xE9",
    "\xD8\xE5\xF0\xEE\xF5\xEE\xE2\xE0\xF2\xFB\xE9",
    // 13 Легкий / Тяжелый
    "\xCB\xE5\xE3\xEA\xE8\xE9",
    "\xD2\xFF\xE6\xE5\xEB\xFB\xE9",
    // 14 Веселый / Грустный
    "\xC2\xE5\xF1\xE5\xEB\xFB\xE9",
    "\xC3\xF0\xF3\xF1\xF2\xED\xFB\xE9",
    // 15 Безопасный / Страшный
    "\xC1\xE5\xE7\xEE\xEF\xE0\xF1\xED\xFB\xE9",
    "\xD1\xF2\xF0\xE0\xF8\xED\xFB\xE9",
    // 16 Величественный / Низменный
    "\xC2\xE5\xEB\xE8\xF7\xE5\xF1\xF2\xE2\xE5\xED\xED\xFB\xE9",
    "\xCD\xE8\xE7\xEC\xE5\xED\xED\xFB\xE9",
    // 17 Яркий / Тусклый
    "\xDF\xF0\xEA\xE8\xE9",
    "\xD2\xF3\xF1\xEA\xEB\xFB\xE9",
    // 18 Округлый / Угловатый
    "\xCE\xEA\xF0\xF3\xE3\xEB\xFB\xE9",
    "\xD3\xE3\xEB\xEE\xE2\xE0\xF2\xFB\xE9",
    // 19 Радостный / Печальный
    "\xD0\xE0\xE4\xEE\xF1\xF2\xED\xFB\xE9",
    "\xCF\xE5\xF7\xE0\xEB\xFC\xED\xFB\xE9",
    // 20 Громкий / Тихий
    "\xC3\xF0\xEE\xEC\xEA\xE8\xE9",
    "\xD2\xE8\xF5\xE8\xE9",
    // 21 Длинный / Короткий
    "\xC4\xEB\xE8\xED\xED\xFB\xE9",
    "\xCA\xEE\xF0\xEE\xF2\xEA\xE8\xE9",
    // 22 Храбрый / Трусливый
    "\xD5\xF0\xE0\xE1\xF0\xFB\xE9",
    "\xD2\xF0\xF3\xF1\xEB\xE8\xE2\xFB\xE9",
    // 23 Добрый / Злой
    "\xC4\xEE\xE1\xF0\xFB\xE9",
    "\xC7\xEB\xEE\xE9",
    // 24 Могучий / Хилый
    "\xCC\xEE\xE3\xF3\xF7\xE8\xE9",
    "\xD5\xE8\xEB\xFB\xE9",
    // 25 Подвижный / Медлительный
    "\xCF\xEE\xE4\xE2\xE8\xE6\xED\xFB\xE9",
    "\xCC\xE5\xE4\xEB\xE8\xF2\xE5\xEB\xFC\xED\xFB\xE9",
};

namespace {

// Wraps the array so that a braced list can be passed to rating() by value, which a bare array
// parameter does not allow. A list with more than 25 numbers does not compile. A shorter one is
// filled up with 0, which ratingsInRange then rejects because 0 is below 1.2.
struct Ratings
{
    double values[ScaleCount];
};

// Builds one row at compile time, so the whole table is a constant and can be checked by the
// static assertions below.
constexpr RatingRow rating(const char *code, Ratings r)
{
    // Starting from zeros gives defined contents to code bytes that are not set afterwards.
    // codesDistinct reads the second byte even of one-character codes.
    RatingRow row{};
    soundcode::set(row, code);
    for (int k = 0; k < ScaleCount; ++k)
        row.Ratings[k] = r.values[k];
    return row;
}

// Rows 1-15 hard paired consonants, 16-30 their soft partners, then vowels and
// unpaired consonants: the order of the statistics library's sound table, with
// ш before ц. Rows 46-48 carry the Ukrainian letters ї, і and є. Each row: the
// code, then the ratings on scales 1 to 25.
// clang-format off
constexpr std::array<RatingRow, RatingRowCount> kStoredRatings = {{
    rating("\xE2", {2.9, 2.1, 3.6, 3.9, 3.0, 2.4, 2.4, 1.9, 2.4, 2.4, 3.0, 3.5, 3.3, 2.5, 3.3, 1.8, 2.7, 2.9, 2.3, 2.2, 3.8, 2.5, 2.8, 1.8, 2.6}), // 1 в
    rating("\xF1", {3.6, 3.5, 3.2, 3.1, 2.5, 3.2, 3.0, 3.1, 3.3, 3.0, 3.9, 3.6, 2.4, 2.9, 3.2, 3.6, 3.8, 3.1, 3.5, 3.8, 3.7, 4.0, 3.9, 3.5, 3.5}), // 2 с
    rating("\xE4", {2.4, 2.0, 4.4, 4.5, 3.2, 2.4, 2.6, 1.9, 3.6, 2.4, 2.4, 3.4, 3.3, 2.9, 2.8, 2.4, 2.1, 3.5, 2.5, 2.3, 3.5, 2.0, 3.1, 2.2, 2.2}), // 3 д
    rating("\xF0", {2.9, 2.1, 4.6, 4.7, 3.8, 2.0, 3.1, 1.3, 4.0, 2.7, 3.0, 4.0, 4.1, 2.6, 4.6, 1.7, 2.1, 4.0, 2.7, 1.8, 2.5, 1.4, 4.0, 1.5, 2.0}), // 4 р
    rating("\xE3", {3.2, 2.6, 3.8, 4.2, 3.3, 2.8, 2.6, 2.2, 3.6, 2.2, 2.8, 3.6, 3.0, 2.9, 3.2, 2.8, 2.5, 4.0, 3.0, 3.3, 3.9, 2.8, 3.8, 2.4, 2.2}), // 5 г
    rating("\xEF", {3.5, 3.4, 3.4, 3.6, 4.0, 3.4, 2.8, 4.0, 3.0, 1.9, 3.5, 4.0, 3.0, 3.9, 3.8, 3.6, 4.1, 3.8, 3.7, 4.5, 4.4, 3.7, 3.3, 3.5, 2.7}), // 6 п
    rating("\xE7", {3.1, 2.9, 3.5, 3.5, 2.5, 2.8, 3.0, 2.2, 3.6, 2.7, 3.2, 4.0, 3.2, 2.4, 3.6, 2.8, 2.5, 3.5, 2.5, 2.5, 2.9, 2.9, 3.7, 2.9, 3.1}), // 7 з
    rating("\xEC", {2.5, 2.5, 3.2, 3.5, 3.3, 4.0, 3.1, 3.2, 3.8, 3.7, 3.5, 2.8, 3.8, 3.6, 2.4, 3.0, 3.6, 3.1, 3.9, 3.1, 3.3, 3.3, 2.7, 2.2, 4.1}), // 8 м
    rating("\xE1", {2.4, 2.1, 4.2, 4.3, 3.2, 2.0, 3.0, 2.1, 3.7, 1.9, 2.6, 3.2, 2.6, 2.9, 3.2, 2.1, 2.0, 3.4, 2.5, 2.0, 3.8, 2.1, 3.3, 1.6, 2.0}), // 9 б
    rating("\xF5", {4.1, 3.4, 3.6, 3.6, 4.1, 3.8, 3.1, 3.4, 3.4, 3.7, 3.9, 4.2, 3.3, 3.4, 4.1, 4.0, 4.1, 3.9, 4.0, 4.2, 3.8, 3.4, 3.5, 3.4, 3.7}), // 10 х
    rating("\xEA", {3.0, 3.3, 3.6, 3.5, 3.6, 2.8, 3.4, 3.7, 3.4, 2.0, 3.4, 4.2, 3.0, 3.4, 3.8, 3.3, 4.0, 4.4, 3.8, 3.9, 4.4, 3.3, 3.2, 3.8, 2.0}), // 11 к
    rating("\xF2", {3.0, 3.1, 3.6, 3.1, 4.0, 3.2, 3.2, 3.4, 2.8, 2.0, 3.2, 3.8, 3.2, 3.6, 3.4, 3.2, 3.8, 4.1, 3.3, 4.4, 4.4, 3.5, 3.4, 3.3, 2.5}), // 12 т
    rating("\xED", {2.4, 2.1, 3.6, 4.0, 3.1, 2.8, 2.6, 2.4, 3.4, 3.9, 2.6, 2.8, 3.6, 3.1, 2.8, 2.3, 2.7, 3.1, 2.9, 2.6, 3.3, 2.7, 3.4, 2.4, 3.3}), // 13 н
    rating("\xF4", {4.0, 2.8, 3.5, 3.3, 4.0, 4.1, 3.3, 3.6, 3.2, 3.4, 3.9, 4.1, 3.7, 3.8, 4.4, 3.4, 4.4, 3.6, 4.3, 4.7, 3.8, 3.5, 3.8, 3.8, 3.9}), // 14 ф
    rating("\xEB", {2.1, 2.2, 3.3, 3.5, 3.1, 2.5, 3.3, 2.2, 3.6, 3.5, 2.3, 2.6, 3.2, 3.0, 2.5, 2.0, 2.4, 3.1, 2.5, 2.3, 3.4, 2.3, 3.3, 2.1, 3.4}), // 15 л
    rating("\xE2'", {3.3, 3.1, 2.4, 2.6, 2.8, 3.2, 3.7, 3.1, 2.5, 3.0, 3.1, 3.0, 2.6, 2.7, 2.6, 2.8, 2.7, 3.0, 2.6, 3.0, 3.9, 3.6, 2.7, 3.1, 2.7}), // 16 в'
    rating("\xF1'", {3.8, 4.3, 2.0, 2.0, 2.4, 3.5, 3.8, 4.2, 3.1, 3.1, 3.2, 3.5, 2.1, 3.1, 2.8, 4.2, 3.8, 3.0, 3.6, 4.3, 3.6, 4.5, 3.1, 4.3, 3.0}), // 17 с'
    rating("\xE4'", {2.8, 3.9, 2.6, 2.5, 2.2, 2.0, 3.6, 3.2, 2.3, 2.2, 2.7, 3.0, 2.8, 2.1, 2.8, 3.5, 2.2, 3.2, 2.3, 2.7, 4.3, 2.6, 1.4, 3.4, 2.3}), // 18 д'
    rating("\xF0'", {2.6, 3.4, 3.2, 2.9, 2.9, 2.1, 3.7, 3.0, 2.7, 2.4, 3.6, 4.0, 3.3, 2.4, 3.4, 2.8, 1.8, 4.0, 1.9, 2.1, 3.5, 2.5, 3.3, 2.5, 2.1}), // 19 р'
    rating("\xE3'", {3.6, 3.9, 2.6, 2.8, 2.9, 2.9, 3.5, 3.0, 2.4, 2.4, 2.9, 3.2, 2.9, 2.5, 2.3, 3.8, 2.3, 3.6, 2.7, 2.9, 3.9, 3.4, 3.0, 3.3, 2.6}), // 20 г'
    rating("\xEF'", {3.6, 4.6, 2.4, 2.2, 3.3, 3.6, 3.5, 4.4, 2.6, 2.4, 3.6, 3.5, 2.9, 3.4, 2.4, 4.0, 4.4, 3.5, 4.0, 4.8, 4.6, 4.1, 2.2, 4.3, 2.5}), // 21 п'
    rating("\xE7'", {3.4, 3.6, 2.4, 2.6, 2.4, 2.8, 3.5, 2.8, 3.0, 3.1, 3.2, 3.8, 2.9, 2.4, 2.9, 3.4, 2.2, 3.3, 2.8, 2.7, 3.4, 3.1, 3.1, 3.4, 3.0}), // 22 з'
    rating("\xEC'", {3.1, 3.7, 2.1, 2.0, 2.6, 3.1, 3.6, 3.5, 2.9, 3.4, 3.3, 2.6, 3.2, 2.7, 2.2, 3.2, 3.2, 2.8, 2.8, 3.0, 4.0, 3.3, 1.9, 3.7, 3.7}), // 23 м'
    rating("\xE1'", {3.0, 3.1, 2.6, 2.8, 2.6, 3.0, 3.4, 3.5, 2.9, 2.2, 3.6, 3.2, 2.5, 2.1, 2.3, 3.2, 2.3, 3.0, 2.8, 2.9, 3.9, 3.2, 2.7, 3.4, 2.3}), // 24 б'
    rating("\xF5'", {4.3, 4.1, 2.5, 2.2, 3.5, 4.4, 3.8, 4.6, 2.4, 3.5, 4.1, 3.8, 3.1, 3.4, 3.8, 4.5, 4.3, 3.2, 4.0, 4.7, 4.0, 4.4, 3.1, 4.5, 3.7}), // 25 х'
    rating("\xEA'", {3.7, 4.2, 2.4, 2.5, 3.2, 3.0, 3.5, 4.5, 2.2, 1.9, 3.4, 3.9, 2.6, 2.5, 3.0, 4.0, 3.8, 3.8, 3.3, 4.4, 4.4, 3.7, 3.0, 4.0, 2.3}), // 26 к'
    rating("\xF2'", {3.3, 4.1, 2.2, 2.4, 3.6, 3.2, 3.7, 4.2, 2.3, 2.5, 2.9, 3.8, 2.9, 3.3, 3.2, 3.4, 3.9, 3.5, 3.8, 4.4, 4.3, 4.0, 2.7, 4.2, 2.7}), // 27 т'
    rating("\xED'", {2.9, 3.2, 2.0, 2.3, 2.8, 3.2, 3.4, 3.4, 2.3, 3.4, 2.4, 2.8, 2.6, 3.0, 2.2, 3.2, 3.0, 3.0, 2.8, 2.9, 3.8, 3.4, 2.1, 3.6, 3.2}), // 28 н'
    rating("\xF4'", {4.2, 4.3, 2.4, 2.2, 3.7, 4.0, 3.9, 4.3, 2.4, 3.7, 3.4, 3.8, 2.8, 3.2, 3.2, 4.5, 4.3, 3.2, 4.1, 4.4, 3.9, 4.2, 3.2, 3.9, 4.0}), // 29 ф'
    rating("\xEB'", {1.8, 3.7, 2.0, 1.8, 2.0, 2.8, 3.4, 3.4, 2.7, 3.0, 1.9, 2.2, 2.7, 2.1, 1.7, 3.0, 2.3, 2.1, 2.1, 2.9, 3.3, 2.8, 1.9, 3.6, 3.4}), // 30 л'
    rating("\xE0", {1.5, 1.8, 2.8, 3.7, 2.2, 2.1, 1.4, 2.6, 3.2, 3.4, 2.0, 1.6, 2.3, 2.7, 2.6, 2.0, 2.0, 1.4, 1.9, 1.9, 1.8, 1.8, 2.0, 1.8, 2.9}), // 31 а
    rating("\xE6", {3.7, 2.4, 4.0, 3.2, 3.8, 3.0, 4.0, 2.5, 2.3, 3.4, 4.0, 4.5, 4.0, 2.7, 4.3, 3.6, 2.9, 3.4, 3.5, 2.9, 3.0, 1.9, 4.1, 2.3, 3.2}), // 32 ж
    rating("\xE9", {2.9, 3.8, 3.1, 3.2, 2.6, 2.2, 3.9, 3.2, 2.6, 1.8, 2.8, 3.4, 2.5, 2.6, 2.4, 3.0, 2.4, 3.2, 2.9, 2.7, 4.1, 3.2, 3.3, 3.0, 1.9}), // 33 й
    rating("\xF8", {4.0, 3.2, 3.2, 2.8, 4.3, 3.6, 3.1, 3.4, 2.8, 3.1, 3.5, 4.1, 3.4, 3.6, 4.2, 4.0, 4.5, 3.5, 3.8, 4.7, 3.3, 3.3, 3.4, 2.6, 3.5}), // 34 ш
    rating("\xF6", {4.0, 3.7, 3.2, 3.3, 3.5, 3.4, 3.4, 3.8, 3.6, 2.3, 3.1, 3.9, 3.1, 3.7, 3.3, 3.8, 3.6, 3.9, 3.5, 4.3, 4.0, 3.7, 3.6, 3.6, 2.5}), // 35 ц
    rating("\xFD", {2.0, 1.8, 3.4, 3.6, 2.5, 3.6, 2.2, 2.3, 3.6, 3.7, 2.1, 2.2, 2.7, 3.0, 2.2, 2.1, 2.5, 2.0, 2.6, 2.2, 2.2, 2.2, 2.6, 2.6, 3.5}), // 36 э
    rating("\xFB", {3.6, 1.7, 3.8, 3.8, 3.8, 4.0, 3.1, 2.5, 4.0, 4.4, 3.7, 2.5, 3.5, 3.7, 3.5, 3.1, 3.6, 2.9, 3.6, 2.4, 2.2, 2.8, 2.7, 2.5, 3.9}), // 37 ы
    rating("\xF3", {3.0, 2.2, 3.0, 3.8, 3.6, 3.2, 1.7, 2.8, 3.6, 4.3, 2.9, 1.8, 2.3, 4.0, 3.6, 3.6, 3.7, 2.6, 3.8, 2.3, 1.9, 2.3, 3.3, 2.9, 4.0}), // 38 у
    rating("\xF7", {3.0, 3.9, 3.4, 2.7, 3.3, 3.0, 3.4, 3.8, 1.8, 2.0, 3.0, 4.6, 3.3, 2.9, 3.4, 3.6, 3.3, 3.8, 3.2, 4.0, 4.1, 3.5, 3.3, 3.6, 2.5}), // 39 ч
    rating("\xF9", {3.5, 3.8, 2.7, 2.5, 3.8, 4.0, 4.0, 4.2, 1.8, 3.8, 3.7, 4.4, 3.4, 3.4, 4.3, 4.4, 3.9, 3.6, 4.2, 4.0, 2.7, 4.1, 3.3, 4.0, 3.5}), // 40 щ
    rating("\xEE", {1.6, 1.3, 3.2, 3.7, 2.2, 2.2, 1.2, 1.7, 3.7, 3.6, 1.9, 1.5, 2.5, 2.9, 2.8, 1.6, 1.8, 1.4, 2.7, 1.4, 1.7, 1.8, 2.7, 1.7, 2.7}), // 41 о
    rating("\xE5", {1.9, 2.8, 2.2, 2.9, 1.9, 2.4, 1.9, 2.1, 3.0, 3.8, 1.7, 2.4, 2.4, 2.5, 2.2, 2.6, 3.6, 2.2, 2.7, 2.9, 2.5, 2.2, 2.7, 2.3, 3.3}), // 42 е
    rating("\xFE", {1.8, 3.1, 1.9, 1.6, 2.3, 3.4, 2.6, 3.8, 2.8, 3.6, 1.6, 2.4, 2.1, 2.5, 2.0, 2.8, 2.5, 2.0, 2.5, 3.2, 2.6, 2.8, 2.2, 3.4, 3.2}), // 43 ю
    rating("\xFF", {1.8, 2.1, 2.7, 3.6, 1.9, 2.6, 1.8, 1.7, 3.0, 3.2, 1.9, 2.2, 2.1, 2.5, 2.1, 2.1, 1.6, 2.0, 1.8, 2.2, 3.0, 1.6, 2.4, 2.0, 3.0}), // 44 я
    rating("\xE8", {1.7, 3.2, 1.8, 1.9, 2.0, 2.9, 1.8, 3.3, 3.2, 3.6, 2.0, 2.0, 2.0, 2.5, 2.1, 3.0, 2.6, 2.2, 2.3, 3.3, 2.5, 2.9, 2.4, 3.9, 3.4}), // 45 и
    rating("\xBF", {1.7, 3.2, 1.8, 1.9, 2.0, 2.9, 1.8, 3.3, 3.2, 3.6, 2.0, 2.0, 2.0, 2.5, 2.1, 3.0, 2.6, 2.2, 2.3, 3.3, 2.5, 2.9, 2.4, 3.9, 3.4}), // 46 ї
    rating("\xB3", {1.7, 3.2, 1.8, 1.9, 2.0, 2.9, 1.8, 3.3, 3.2, 3.6, 2.0, 2.0, 2.0, 2.5, 2.1, 3.0, 2.6, 2.2, 2.3, 3.3, 2.5, 2.9, 2.4, 3.9, 3.4}), // 47 і
    rating("\xBA", {2.0, 1.8, 3.4, 3.6, 2.5, 3.6, 2.2, 2.3, 3.6, 3.7, 2.1, 2.2, 2.7, 3.0, 2.2, 2.1, 2.5, 2.0, 2.6, 2.2, 2.2, 2.2, 2.6, 2.6, 3.5}), // 48 є
}};
// clang-format on

constexpr bool sameRatings(const RatingRow &a, const RatingRow &b)
{
    // Exact comparison of doubles is right here: repeated rows are written with the same literals,
    // so equal ratings have equal bits. The codes are left out on purpose, since the rows compared
    // belong to different letters.
    for (int k = 0; k < ScaleCount; ++k)
        if (a.Ratings[k] != b.Ratings[k])
            return false;
    return true;
}

// Both limits are themselves allowed and both occur: о has 1.2 on scale 7 and п' has 4.8 on scale
// 20. The check also catches a row with too few numbers, whose missing ratings would be 0.
constexpr bool ratingsInRange()
{
    for (const RatingRow &row : kStoredRatings)
        for (double r : row.Ratings)
            if (r < 1.2 || r > 4.8)
                return false;
    return true;
}

// A lookup stops at the first row that matches, so a second row with the same code could never be
// reached.
constexpr bool codesDistinct()
{
    // The inner loop starts after i, so each pair is compared once and no row is compared with
    // itself.
    for (int i = 0; i < RatingRowCount; ++i)
        for (int j = i + 1; j < RatingRowCount; ++j) {
            const RatingRow &a = kStoredRatings[i], &b = kStoredRatings[j];
            if (a.CodeLength == b.CodeLength && a.Code[0] == b.Code[0] && a.Code[1] == b.Code[1])
                return false;
        }
    return true;
}

// Checks the layout that the row numbers promise: index i from 0 to 14 is a hard consonant and i +
// 15 the same letter with an apostrophe. For i = 0 these are row 1 (в) and row 16 (в').
constexpr bool softRowsFollowHardRows()
{
    for (int i = 0; i < 15; ++i) {
        const RatingRow &hard = kStoredRatings[i], &soft = kStoredRatings[i + 15];
        if (hard.CodeLength != 1 || soft.CodeLength != 2 || soft.Code[0] != hard.Code[0] ||
            soft.Code[1] != '\'')
            return false;
    }
    // Rows 31 to 48 have no soft partner, so their codes must be a single character.
    for (int i = 30; i < RatingRowCount; ++i)
        if (kStoredRatings[i].CodeLength != 1)
            return false;
    return true;
}

// Indexes are one less than the row numbers in the messages: [45] is row 46. These three
// assertions tie the Ukrainian letters to the Russian rows they repeat, so a changed rating in row
// 45 or 36 must be carried over to its copies or the build stops.
static_assert(sameRatings(kStoredRatings[45], kStoredRatings[44]), "row 46 (ї) repeats row 45 (и)");
static_assert(sameRatings(kStoredRatings[46], kStoredRatings[44]), "row 47 (і) repeats row 45 (и)");
static_assert(sameRatings(kStoredRatings[47], kStoredRatings[35]), "row 48 (є) repeats row 36 (э)");
static_assert(ratingsInRange(), "every rating lies between 1.2 and 4.8");
static_assert(codesDistinct(), "every sound has one row");
static_assert(softRowsFollowHardRows(), "row k+15 is the soft partner of row k");
// Guards against padding and a changed field: 8 bytes of code and 25 doubles of 8 bytes make 208.
static_assert(sizeof(RatingRow) == 8 + 8 * ScaleCount, "a code of 8 bytes, then the ratings");

// The counterpart of rating() for the vowel table. The stress mark is part of the code, so the
// stressed and the unstressed vowel are separate rows.
constexpr SoundRow vowel(const char *code, double frequency)
{
    SoundRow row{};
    soundcode::set(row, code);
    row.Value = frequency;
    return row;
}

// Codes are compared by length and characters after cutting the wanted code to
// at most two characters.
bool sameCode(const std::uint8_t length, const char *code, std::string_view wanted)
{
    // Anything after the second character is ignored. An empty code gives n = 0 and matches no
    // rating row, since the codes there have one or two characters.
    const size_t n = wanted.size() < 2 ? wanted.size() : 2;
    // Comparing lengths first keeps "в" from matching "в'", which begins with the same byte.
    if (length != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (code[i] != wanted[i])
            return false;
    return true;
}

} // namespace

// The copy that lookups read and SelectLanguage changes. Its initial value is a compile-time
// constant, so it is in place before any load-time code runs, and no later initialisation can undo
// the language choice made by selectLanguageOnLoad.
std::array<RatingRow, RatingRowCount> RatingTable = kStoredRatings;

// Gives access to the constant table, which stays the same after a language switch, while
// RatingTable may differ from it.
const std::array<RatingRow, RatingRowCount> &StoredRatingTable()
{
    return kStoredRatings;
}

// Each letter has its unstressed row directly followed by its stressed one: е is row 3 and "е/" is
// row 4. The rows of і, є and ї repeat the frequencies of и. The language switch does not touch
// this table.
const std::array<SoundRow, VowelRowCount> VowelFreqTable = {{
    vowel("\xE0", 0.049), vowel("\xE0/", 0.046), // а
    vowel("\xE5", 0.050), vowel("\xE5/", 0.039), // е
    vowel("\xE8", 0.041), vowel("\xE8/", 0.015), // и
    vowel("\xB3", 0.041), vowel("\xB3/", 0.015), // і
    vowel("\xBA", 0.041), vowel("\xBA/", 0.015), // є
    vowel("\xBF", 0.041), vowel("\xBF/", 0.015), // ї
    vowel("\xEE", 0.067), vowel("\xEE/", 0.037), // о
    vowel("\xF3", 0.017), vowel("\xF3/", 0.012), // у
    vowel("\xFB", 0.010), vowel("\xFB/", 0.006), // ы
    vowel("\xFD", 0.004), vowel("\xFD/", 0.001), // э
    vowel("\xFE", 0.004), vowel("\xFE/", 0.001), // ю
    vowel("\xFF", 0.013), vowel("\xFF/", 0.011), // я
}};

// Stress matters here: "а" gives 1 and "а/" gives 2. FindRatingRow has no codes with a slash, so a
// stressed code passed there gives 0; the mark has to be removed before a rating is looked up.
int FindVowelRow(std::string_view code)
{
    for (int i = 0; i < VowelRowCount; ++i)
        if (sameCode(VowelFreqTable[i].CodeLength, VowelFreqTable[i].Code, code))
            return i + 1;
    return 0;
}

// Searches the table in use, so the result can change with the language. That the first match wins
// matters after a switch to Ukrainian, when є and і each stand in two rows.
int FindRatingRow(std::string_view code)
{
    for (int i = 0; i < RatingRowCount; ++i)
        if (sameCode(RatingTable[i].CodeLength, RatingTable[i].Code, code))
            return i + 1;
    return 0;
}

// Both numbers are 1-based and are lowered by one for indexing. For "а" and scale 7 the row is 31,
// so RatingTable[30].Ratings[6] gives 1.4.
double GetRating(std::string_view code, int scale)
{
    const int row = FindRatingRow(code);
    // Row 0 has to be caught before the subtraction below, which would otherwise index in front of
    // the table. The returned 0 cannot be mistaken for a rating, as the lowest stored one is 1.2.
    if (row == 0 || scale < 1 || scale > ScaleCount)
        return 0.0;
    return RatingTable[row - 1].Ratings[scale - 1];
}

void SelectLanguage(const std::vector<std::string> &params)
{
    // Starting from the stored table makes repeated calls independent of each other: a call
    // without Ukrainian after one with it brings э and ы back.
    RatingTable = kStoredRatings;
    if (language::selectsUkrainian(params)) {
        // Assignment copies the whole row, code included. Afterwards є is found at row 36 and і at
        // row 37, ahead of their own rows 48 and 47, while э and ы have no row and GetRating gives
        // 0 for them. The ratings in row 36 stay the same, because row 48 repeats them; row 37
        // takes over those of и.
        RatingTable[35] = RatingTable[47]; // є over э
        RatingTable[36] = RatingTable[46]; // і over ы
    }
}

// The language is chosen when the library is loaded, as the statistics library
// chooses its inventory, so the two always agree.
__attribute__((constructor)) static void selectLanguageOnLoad()
{
    // This runs before main, or while the library is being loaded, so no arguments can be handed
    // in and they are fetched from the process. Code here must not count on a Qt application
    // object.
    SelectLanguage(language::processArguments());
}

} // namespace sonprobe
