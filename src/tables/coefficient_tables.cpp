// SPDX-License-Identifier: MIT
#include "tables/coefficient_tables.h"

namespace {

// Holds the choices for the coefficients: rows of a label and a value as text with a decimal
// comma, and for Kbm two parallel arrays of numbers and class names. The row order matters,
// because the tables and the Kbm arrays refer to entries by position.
constexpr CoefficientRow KvsRows[] = {
    {"Возраст до 22-х лет включительно, стаж до 2-х лет включительно", "1,3"},
    {"Возраст до 22-х лет включительно, стаж свыше 2-х лет", "1,2"},
    {"Возраст от 22-х лет и старше, стаж до 2-х лет включительно", "1,15"},
    {"Возраст от 22-х лет и старше, стаж свыше 2-х лет", "1"},
};

constexpr CoefficientRow KmRows[] = {
    {"До 50 л.с. включительно", "0,5"},
    {"Свыше 50 до 70 л.с. включительно", "0,7"},
    {"Свыше 70 до 100 л.с. включительно", "1"},
    {"Свыше 100 до 120 л.с. включительно", "1,3"},
    {"Свыше 120 до 150 л.с. включительно", "1,5"},
    {"Свыше 150 л.с.", "1,7"},
};

constexpr CoefficientRow KsRows[] = {
    {"3 месяца", "0,4"},  {"4 месяца", "0,5"},  {"5 месяцев", "0,6"},  {"6 месяцев", "0,7"},
    {"7 месяцев", "0,8"}, {"8 месяцев", "0,9"}, {"9 месяцев", "0,95"}, {"более 9-ти месяцев", "1"},
};

// The first two rows share the value 0,2, so a value alone does not tell which row was chosen.
constexpr CoefficientRow KpRows[] = {
    {"15 дней", "0,2"},   {"20 дней", "0,2"},   {"1 месяц", "0,3"},    {"2 месяца", "0,4"},
    {"3 месяца", "0,5"},  {"4 месяца", "0,6"},  {"5 месяцев", "0,65"}, {"6 месяцев", "0,7"},
    {"7 месяцев", "0,8"}, {"8 месяцев", "0,9"}, {"9 месяцев", "0,95"}, {"10 месяцев и более", "1"},
};

}  // namespace

// In all four tables the number equals the place, counted from 0, of the row with value "1"; a row
// inserted before it shifts that place.
const CoefficientTable KvsTable{KvsRows, 3};
const CoefficientTable KmTable{KmRows, 2};
const CoefficientTable KsTable{KsRows, 7};
const CoefficientTable KpTable{KpRows, 11};

// Entry i belongs to label i in KbmClassLabels: index 5 pairs 0.95 with class "4".
const std::array<double, KbmClassCount> KbmTable = {
    2.45, 2.3, 1.55, 1.4, 1, 0.95, 0.9, 0.85, 0.8, 0.75, 0.7, 0.65, 0.6, 0.55, 0.5,
};

// Class "М" is the Cyrillic capital Em.
const std::array<const char*, KbmClassCount> KbmClassLabels = {
    "М", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13",
};
