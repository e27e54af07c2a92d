// SPDX-License-Identifier: MIT
#include "tables/cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// The code points of bytes 0x80..0xFF; bytes below 0x80 are ASCII. 0x98 has no
// character in Windows Cyrillic; it becomes U+0098 (the C1 control of the same
// number), as Windows and Qt decode it, so every byte survives a round trip.
constexpr std::array<char16_t, 128> HighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

char32_t ByteToCodePoint(unsigned char byte)
{
    return byte < 0x80 ? char32_t{byte} : char32_t{HighHalf[byte - 0x80u]};
}

bool CodePointToByte(char32_t cp, unsigned char& byte)
{
    if (cp < 0x80) {
        byte = static_cast<unsigned char>(cp);
        return true;
    }
    for (std::size_t i = 0; i < HighHalf.size(); ++i) {
        if (HighHalf[i] == cp) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

void AppendUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {  // every cp1251 character lies in the Basic Multilingual Plane
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads one UTF-8 sequence at `pos`; false on a malformed, overlong or surrogate
// sequence, so that bad input is refused rather than guessed at.
bool NextCodePoint(std::string_view s, std::size_t& pos, char32_t& cp)
{
    const auto lead = static_cast<unsigned char>(s[pos]);
    std::size_t extra = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1F;
        extra = 1;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0F;
        extra = 2;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07;
        extra = 3;
        min = 0x10000;
    } else {
        return false;
    }
    if (s.size() - pos - 1 < extra)
        return false;
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto c = static_cast<unsigned char>(s[pos + i]);
        if ((c & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    pos += extra + 1;
    return true;
}

// The upper case of every byte. Besides a-z and а-я, the Cyrillic letters of the
// code page that have a case pair fold as the Russian locale folds them (ё, and
// the Serbian, Macedonian, Ukrainian and Belarusian letters). Nothing else
// changes: µ has no upper case in this code page, and ё stays apart from е.
constexpr std::array<unsigned char, 256> MakeUpperTable()
{
    std::array<unsigned char, 256> t{};
    for (unsigned i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (unsigned i = 'a'; i <= 'z'; ++i)
        t[i] = static_cast<unsigned char>(i - 'a' + 'A');
    for (unsigned i = 0xE0; i <= 0xFF; ++i)  // а..я -> А..Я
        t[i] = static_cast<unsigned char>(i - 0x20);
    constexpr unsigned char pairs[][2] = {
        {0x90, 0x80},  // ђ Ђ
        {0x83, 0x81},  // ѓ Ѓ
        {0x9A, 0x8A},  // љ Љ
        {0x9C, 0x8C},  // њ Њ
        {0x9D, 0x8D},  // ќ Ќ
        {0x9E, 0x8E},  // ћ Ћ
        {0x9F, 0x8F},  // џ Џ
        {0xA2, 0xA1},  // ў Ў
        {0xBC, 0xA3},  // ј Ј
        {0xB4, 0xA5},  // ґ Ґ
        {0xB8, 0xA8},  // ё Ё
        {0xBA, 0xAA},  // є Є
        {0xBF, 0xAF},  // ї Ї
        {0xB3, 0xB2},  // і І
        {0xBE, 0xBD},  // ѕ Ѕ
    };
    for (const auto& p : pairs)
        t[p[0]] = p[1];
    return t;
}

constexpr std::array<unsigned char, 256> UpperTable = MakeUpperTable();

}  // namespace

std::string Cp1251ToUtf8(std::string_view cp1251)
{
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (char c : cp1251)
        AppendUtf8(ByteToCodePoint(static_cast<unsigned char>(c)), out);
    return out;
}

bool Utf8ToCp1251(std::string_view utf8, std::string& out)
{
    out.clear();
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        unsigned char byte = 0;
        if (!NextCodePoint(utf8, pos, cp) || !CodePointToByte(cp, byte))
            return false;
        out += static_cast<char>(byte);
    }
    return true;
}

unsigned char Cp1251Upper(unsigned char byte)
{
    return UpperTable[byte];
}

std::string Cp1251UpperCase(std::string_view cp1251)
{
    std::string out(cp1251);
    Cp1251UpperCaseInPlace(out);
    return out;
}

void Cp1251UpperCaseInPlace(std::string& cp1251)
{
    // The territory filter folds every name of a large file at once, so the
    // common letters are folded by rule in whole blocks the compiler can
    // vectorise: a-z and а-я (0xE0-0xFF) move down by 0x20. The other letters
    // with a case pair all lie in 0x80-0xBF, which the rule leaves alone; a
    // block that holds such a byte, and the short tail, go through the table.
    constexpr std::size_t Block = 64;
    auto* bytes = reinterpret_cast<unsigned char*>(cp1251.data());
    const std::size_t n = cp1251.size();
    std::size_t start = 0;
    for (; start + Block <= n; start += Block) {
        unsigned char* block = bytes + start;
        unsigned char rare = 0;
        for (std::size_t i = 0; i < Block; ++i) {
            const unsigned char c = block[i];
            const bool lower = static_cast<unsigned char>(c - 'a') < 26 || c >= 0xE0;
            rare |= static_cast<unsigned char>((c & 0xC0) == 0x80);
            block[i] = static_cast<unsigned char>(c - (lower ? 0x20 : 0));
        }
        if (rare) {
            for (std::size_t i = 0; i < Block; ++i)
                block[i] = UpperTable[block[i]];
        }
    }
    for (; start < n; ++start)
        bytes[start] = UpperTable[bytes[start]];
}
