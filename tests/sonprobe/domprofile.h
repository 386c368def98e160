// The worked example shared by the core's and the tool's tests: the word дом
// stressed on о, its 25 poles with values in rank order (the tie 2.97 keeps
// scale 23 before scale 12) and the scale of each.
#pragma once

#include <string>
#include <utility>
#include <vector>

const std::vector<std::pair<std::string, std::string>> kDomProfile = {
    {"Мужественный", "4.22"},   {"Большой", "4.06"},   {"Грубый", "4.02"},
    {"Сильный", "3.96"},        {"Могучий", "3.89"},   {"Храбрый", "3.86"},
    {"Громкий", "3.76"},        {"Яркий", "3.75"},     {"Хороший", "3.73"},
    {"Величественный", "3.67"}, {"Холодный", "3.65"},  {"Простой", "3.59"},
    {"Красивый", "3.54"},       {"Подвижный", "3.45"}, {"Активный", "3.42"},
    {"Тяжелый", "3.22"},        {"Короткий", "3.14"},  {"Угловатый", "3.06"},
    {"Темный", "3.03"},         {"Грустный", "3.00"},  {"Злой", "2.97"},
    {"Шероховатый", "2.97"},    {"Медленный", "2.80"}, {"Страшный", "2.75"},
    {"Печальный", "2.73"},
};
