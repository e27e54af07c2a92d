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
