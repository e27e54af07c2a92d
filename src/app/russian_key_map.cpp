// SPDX-License-Identifier: MIT
#include "app/russian_key_map.h"

#include <Qt>

namespace {

struct PlaceChars {
    quint32 ScanCode;
    char16_t Plain;
    char16_t Shifted;
};

// xkb keycodes of a PC keyboard and what the Russian layout puts on them.
// clang-format off
constexpr PlaceChars RussianPlaces[] = {
    {49, u'ё', u'Ё'},  // `
    {11, 0,    u'"'},  // 2; unshifted it stays
    {12, 0,    u'№'},  // 3; unshifted it stays
    {13, 0,    u';'},  // 4; unshifted it stays
    {15, 0,    u':'},  // 6; unshifted it stays
    {16, 0,    u'?'},  // 7; unshifted it stays
    {24, u'й', u'Й'},  // q
    {25, u'ц', u'Ц'},  // w
    {26, u'у', u'У'},  // e
    {27, u'к', u'К'},  // r
    {28, u'е', u'Е'},  // t
    {29, u'н', u'Н'},  // y
    {30, u'г', u'Г'},  // u
    {31, u'ш', u'Ш'},  // i
    {32, u'щ', u'Щ'},  // o
    {33, u'з', u'З'},  // p
    {34, u'х', u'Х'},  // [
    {35, u'ъ', u'Ъ'},  // ]
    {38, u'ф', u'Ф'},  // a
    {39, u'ы', u'Ы'},  // s
    {40, u'в', u'В'},  // d
    {41, u'а', u'А'},  // f
    {42, u'п', u'П'},  // g
    {43, u'р', u'Р'},  // h
    {44, u'о', u'О'},  // j
    {45, u'л', u'Л'},  // k
    {46, u'д', u'Д'},  // l
    {47, u'ж', u'Ж'},  // ;
    {48, u'э', u'Э'},  // '
    {51, 0,    u'/'},  // backslash; unshifted it stays
    {52, u'я', u'Я'},  // z
    {53, u'ч', u'Ч'},  // x
    {54, u'с', u'С'},  // c
    {55, u'м', u'М'},  // v
    {56, u'и', u'И'},  // b
    {57, u'т', u'Т'},  // n
    {58, u'ь', u'Ь'},  // m
    {59, u'б', u'Б'},  // ,
    {60, u'ю', u'Ю'},  // .
    {61, u'.', u','},  // /
};
// clang-format on

struct KeyChar {
    int Key;
    char16_t Char;
};

// US-layout punctuation: the unshifted and the shifted character have keys of their own.
constexpr KeyChar RussianPunctuation[] = {
    {Qt::Key_QuoteLeft, u'ё'},    {Qt::Key_AsciiTilde, u'Ё'},  {Qt::Key_At, u'"'},
    {Qt::Key_NumberSign, u'№'},   {Qt::Key_Dollar, u';'},      {Qt::Key_AsciiCircum, u':'},
    {Qt::Key_Ampersand, u'?'},    {Qt::Key_BracketLeft, u'х'}, {Qt::Key_BraceLeft, u'Х'},
    {Qt::Key_BracketRight, u'ъ'}, {Qt::Key_BraceRight, u'Ъ'},  {Qt::Key_Semicolon, u'ж'},
    {Qt::Key_Colon, u'Ж'},        {Qt::Key_Apostrophe, u'э'},  {Qt::Key_QuoteDbl, u'Э'},
    {Qt::Key_Bar, u'/'},          {Qt::Key_Comma, u'б'},       {Qt::Key_Less, u'Б'},
    {Qt::Key_Period, u'ю'},       {Qt::Key_Greater, u'Ю'},     {Qt::Key_Slash, u'.'},
    {Qt::Key_Question, u','},
};

// The Russian letters in the order of the Latin letters A..Z on the same keys.
constexpr char16_t RussianOfLatin[] = u"фисвуапршолдьтщзйкыегмцчня";

}  // namespace

QChar RussianCharForScanCode(quint32 scanCode, bool shifted)
{
    for (const PlaceChars& place : RussianPlaces)
        if (place.ScanCode == scanCode)
            return QChar(shifted ? place.Shifted : place.Plain);
    return {};
}

QChar RussianCharForUsKey(int key, bool shifted)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar letter(RussianOfLatin[key - Qt::Key_A]);
        return shifted ? letter.toUpper() : letter;
    }
    for (const KeyChar& entry : RussianPunctuation)
        if (entry.Key == key)
            return QChar(entry.Char);
    return {};
}
