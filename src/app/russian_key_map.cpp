// SPDX-License-Identifier: MIT
#include "app/russian_key_map.h"

#include <Qt>

namespace {

struct PlaceChars {
    quint32 Place;  // the PC scan code (set 1) of the key
    char16_t Plain;
    char16_t Shifted;
};

// The keys of a PC keyboard by their scan codes and what the Russian layout puts on them.
// clang-format off
constexpr PlaceChars RussianPlaces[] = {
    {0x29, u'ё', u'Ё'},  // `
    {0x03, 0,    u'"'},  // 2; unshifted it stays
    {0x04, 0,    u'№'},  // 3; unshifted it stays
    {0x05, 0,    u';'},  // 4; unshifted it stays
    {0x07, 0,    u':'},  // 6; unshifted it stays
    {0x08, 0,    u'?'},  // 7; unshifted it stays
    {0x10, u'й', u'Й'},  // q
    {0x11, u'ц', u'Ц'},  // w
    {0x12, u'у', u'У'},  // e
    {0x13, u'к', u'К'},  // r
    {0x14, u'е', u'Е'},  // t
    {0x15, u'н', u'Н'},  // y
    {0x16, u'г', u'Г'},  // u
    {0x17, u'ш', u'Ш'},  // i
    {0x18, u'щ', u'Щ'},  // o
    {0x19, u'з', u'З'},  // p
    {0x1A, u'х', u'Х'},  // [
    {0x1B, u'ъ', u'Ъ'},  // ]
    {0x1E, u'ф', u'Ф'},  // a
    {0x1F, u'ы', u'Ы'},  // s
    {0x20, u'в', u'В'},  // d
    {0x21, u'а', u'А'},  // f
    {0x22, u'п', u'П'},  // g
    {0x23, u'р', u'Р'},  // h
    {0x24, u'о', u'О'},  // j
    {0x25, u'л', u'Л'},  // k
    {0x26, u'д', u'Д'},  // l
    {0x27, u'ж', u'Ж'},  // ;
    {0x28, u'э', u'Э'},  // '
    {0x2B, 0,    u'/'},  // backslash; unshifted it stays
    {0x2C, u'я', u'Я'},  // z
    {0x2D, u'ч', u'Ч'},  // x
    {0x2E, u'с', u'С'},  // c
    {0x2F, u'м', u'М'},  // v
    {0x30, u'и', u'И'},  // b
    {0x31, u'т', u'Т'},  // n
    {0x32, u'ь', u'Ь'},  // m
    {0x33, u'б', u'Б'},  // ,
    {0x34, u'ю', u'Ю'},  // .
    {0x35, u'.', u','},  // /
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
    if (scanCode < NativeScanCodeOffset)
        return {};
    for (const PlaceChars& place : RussianPlaces)
        if (place.Place + NativeScanCodeOffset == scanCode)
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
