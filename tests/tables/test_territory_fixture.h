#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

// Territory files written byte by byte: a length byte, 71 bytes of name field,
// then each coefficient as the eight bytes of its IEEE bit pattern, low byte first.
namespace fixture {

// Bit patterns of the doubles the tests use, worked out by hand.
inline constexpr std::uint64_t Bits0 = 0x0000000000000000;
inline constexpr std::uint64_t BitsMinus0 = 0x8000000000000000;
inline constexpr std::uint64_t Bits0_3 = 0x3FD3333333333333;
inline constexpr std::uint64_t Bits0_5 = 0x3FE0000000000000;
inline constexpr std::uint64_t Bits1 = 0x3FF0000000000000;
inline constexpr std::uint64_t Bits1_2 = 0x3FF3333333333333;
inline constexpr std::uint64_t Bits1_625 = 0x3FFA000000000000;
inline constexpr std::uint64_t Bits1_8 = 0x3FFCCCCCCCCCCCCD;
inline constexpr std::uint64_t Bits2 = 0x4000000000000000;
inline constexpr std::uint64_t Bits12 = 0x4028000000000000;
inline constexpr std::uint64_t BitsMinus1_5 = 0xBFF8000000000000;
inline constexpr std::uint64_t BitsNaN = 0x7FF8000000000000;
inline constexpr std::uint64_t BitsNaNPayload = 0x7FF0000000000123;
inline constexpr std::uint64_t BitsInf = 0x7FF0000000000000;
inline constexpr std::uint64_t BitsMinusInf = 0xFFF0000000000000;
inline constexpr std::uint64_t BitsDenormMin = 0x0000000000000001;

// One 88-byte record. `fill` goes into the name field after the name.
inline QByteArray Record(int lengthByte, const QByteArray& name, std::uint64_t k1, std::uint64_t k2,
                         char fill = '\0')
{
    QByteArray r;
    r.append(static_cast<char>(lengthByte));
    r.append(name.left(71));
    while (r.size() < 72)
        r.append(fill);
    for (std::uint64_t bits : {k1, k2})
        for (int i = 0; i < 8; ++i)
            r.append(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return r;
}

inline QByteArray Record(const QByteArray& name, std::uint64_t k1, std::uint64_t k2, char fill = '\0')
{
    return Record(static_cast<int>(name.size()), name, k1, k2, fill);
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

// "Пример" and "ёлка" in cp1251.
inline const QByteArray PrimerCp1251("\xCF\xF0\xE8\xEC\xE5\xF0");
inline const QByteArray YolkaCp1251("\xB8\xEB\xEA\xE0");

}  // namespace fixture
