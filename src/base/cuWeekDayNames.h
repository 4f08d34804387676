#pragma once
// The names of the days of the week in the product's two languages, Monday first.

#include <array>

#include "cuLocalization.h"

namespace nuvra {

inline constexpr std::array<TLocalizedText, 7> cWeekDayNames = {{
    {"Monday", "Понедельник"},
    {"Tuesday", "Вторник"},
    {"Wednesday", "Среда"},
    {"Thursday", "Четверг"},
    {"Friday", "Пятница"},
    {"Saturday", "Суббота"},
    {"Sunday", "Воскресенье"},
}};

}  // namespace nuvra
