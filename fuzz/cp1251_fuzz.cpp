// SPDX-License-Identifier: MIT
// Windows Cyrillic decoding, encoding and upper-casing against Qt's codec and
// Qt's Unicode case rules.
#include <QChar>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <string>

#include "fuzz_check.h"
#include "tables/cp1251.h"

namespace {

bool ValidUtf8(std::string_view s)
{
    const QByteArray bytes(s.data(), static_cast<qsizetype>(s.size()));
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

QString FromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Qt's windows-1251 codec, byte by byte, once: it knows no character for 0x98
// and gives the replacement character there.
const std::array<char16_t, 256>& QtTable()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        QStringDecoder qt("windows-1251");
        for (unsigned b = 0; b < 256; ++b) {
            const char one = static_cast<char>(b);
            const QString s = qt(QByteArrayView(&one, 1));
            t[b] = s.size() == 1 ? s[0].unicode() : char16_t(0);
        }
        return t;
    }();
    return table;
}

// One byte as the program decodes it, checked against Qt's codec.
char16_t Decoded(unsigned char byte)
{
    const std::string one(1, static_cast<char>(byte));
    const QString ours = FromUtf8(Cp1251ToUtf8(one));
    FuzzRequire(ours.size() == 1,
                "byte " + Escaped(one) + " decodes to " + std::to_string(ours.size())
                    + " characters");
    const char16_t theirs = QtTable()[byte];
    FuzzRequire(theirs == ours[0].unicode() || theirs == QChar::ReplacementCharacter,
                "byte " + Escaped(one) + " decodes to U+"
                    + QString::number(ours[0].unicode(), 16).toStdString() + ", Qt says U+"
                    + QString::number(theirs, 16).toStdString());
    return ours[0].unicode();
}

// What a byte should upper-case to: the upper case of its character, if the
// code page has that character and it is a single one; otherwise the byte itself.
unsigned char ExpectedUpper(unsigned char byte)
{
    const QChar lower(Decoded(byte));
    const QString upper = QString(lower).toUpper();
    if (upper.size() != 1 || upper[0] == lower)
        return byte;
    std::string encoded;
    if (!Utf8ToCp1251(upper.toStdString(), encoded) || encoded.size() != 1)
        return byte;
    return static_cast<unsigned char>(encoded[0]);
}

}  // namespace

int FuzzCp1251(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // As cp1251 bytes: decode, round trip, upper-case.
    const std::string utf8 = Cp1251ToUtf8(input);
    FuzzRequire(ValidUtf8(utf8), "Cp1251ToUtf8(\"" + Escaped(input) + "\") is not valid UTF-8");
    FuzzRequire(FromUtf8(utf8).size() == static_cast<qsizetype>(size),
                "Cp1251ToUtf8(\"" + Escaped(input) + "\") has not one character per byte");
    std::string back;
    FuzzRequire(Utf8ToCp1251(utf8, back) && back == input,
                '"' + Escaped(input) + "\" does not survive decoding and encoding");
    const std::string upper = Cp1251UpperCase(input);
    FuzzRequire(upper.size() == size, "Cp1251UpperCase changed the length");
    FuzzRequire(Cp1251UpperCase(upper) == upper,
                "Cp1251UpperCase(\"" + Escaped(input) + "\") is not idempotent");
    for (std::size_t i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(input[i]);
        // The table is deterministic: work each byte out once per run.
        static std::array<int, 256> upperOf = [] {
            std::array<int, 256> t{};
            t.fill(-1);
            return t;
        }();
        if (upperOf[b] < 0)
            upperOf[b] = ExpectedUpper(b);
        const auto expected = static_cast<unsigned char>(upperOf[b]);
        FuzzRequire(static_cast<unsigned char>(upper[i]) == expected && Cp1251Upper(b) == expected,
                    "upper case of byte " + Escaped(input.substr(i, 1)) + " is "
                        + Escaped(upper.substr(i, 1)) + ", expected "
                        + Escaped(std::string(1, static_cast<char>(expected))));
    }

    // As UTF-8 text: encoded only when it is valid and every character has a byte.
    std::string encoded;
    if (Utf8ToCp1251(input, encoded)) {
        FuzzRequire(Cp1251ToUtf8(encoded) == input,
                    "Utf8ToCp1251(\"" + Escaped(input) + "\") does not decode back");
    } else if (ValidUtf8(input)) {
        // Refused valid text: some character must be one that no byte decodes to.
        bool outside = false;
        const QString text = QString::fromUtf8(input.data(), static_cast<qsizetype>(size));
        static const std::array<char16_t, 256> decoded = [] {
            std::array<char16_t, 256> t{};
            for (unsigned b = 0; b < 256; ++b)
                t[b] = Decoded(static_cast<unsigned char>(b));
            return t;
        }();
        for (const uint cp : text.toUcs4())
            outside |=
                cp >= 0x10000 || std::find(decoded.begin(), decoded.end(), cp) == decoded.end();
        FuzzRequire(outside, "Utf8ToCp1251 refused \"" + Escaped(input) + "\"");
    }
    return 0;
}
