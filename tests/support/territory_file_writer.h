// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Territory files as the calculator reads them, written byte by byte here and
// not by the program's own encoder: 88-byte records of a length byte, a 71-byte
// name field in cp1251, then each coefficient as the eight bytes of its IEEE
// bit pattern, low byte first.
namespace support {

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

// "Пример" and "ёлка" in cp1251.
inline const QByteArray PrimerCp1251("\xCF\xF0\xE8\xEC\xE5\xF0");
inline const QByteArray YolkaCp1251("\xB8\xEB\xEA\xE0");

// One record as raw bytes: `lengthByte` as given (it may disagree with the
// name), then `name` cut to 71 bytes and `fill` to the end of the name field.
QByteArray TerritoryRecordBytes(int lengthByte, const QByteArray& name, std::uint64_t k1Bits,
                                std::uint64_t k2Bits, char fill = '\0');

// The same with the length byte the name's own length.
QByteArray TerritoryRecordBytes(const QByteArray& name, std::uint64_t k1Bits, std::uint64_t k2Bits,
                                char fill = '\0');

// A record of a readable territory: a UTF-8 name and two coefficients.
struct TestTerritory {
    QString Name;
    double K1;
    double K2;
};

// The record of `territory`, the name field filled with `fill` after the name;
// empty when the name has no cp1251 form or does not fit the 71 bytes.
QByteArray TerritoryRecordBytes(const TestTerritory& territory, char fill);

// Writes `bytes` to `path`, making its folder first. False when that fails.
bool WriteBytes(const QString& path, const QByteArray& bytes);

// Writes a territory file of `territories`, in this order. The unused bytes of
// the name fields are not zero, so that a reader that takes them is seen. False
// when the file cannot be written or a name cannot be stored.
bool WriteTerritoryFile(const QString& path, const std::vector<TestTerritory>& territories);

}  // namespace support
