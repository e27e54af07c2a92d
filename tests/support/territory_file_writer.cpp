// SPDX-License-Identifier: MIT
#include "support/territory_file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <bit>
#include <string>

#include "tables/cp1251.h"

namespace support {

namespace {

// Builds territory records byte by byte and writes them to a file. A record is a length byte, a
// name field of this size and two 64-bit values, 1 + 71 + 16 = 88 bytes. The overload for a
// TestTerritory converts its name and passes the bits of K1 and K2 on; WriteTerritoryFile joins
// such records and WriteBytes stores them.
constexpr int NameField = 71;

void AppendLittleEndian(QByteArray& bytes, std::uint64_t bits)
{
    for (int shift = 0; shift < 64; shift += 8)
        bytes.append(static_cast<char>((bits >> shift) & 0xFF));
}

}  // namespace

QByteArray TerritoryRecordBytes(int lengthByte, const QByteArray& name, std::uint64_t k1Bits,
                                std::uint64_t k2Bits, char fill)
{
    QByteArray record;
    // Taken as given, so a record can state a length other than that of its name.
    record.append(static_cast<char>(lengthByte));
    record.append(name.left(NameField));
    // The 1 is the length byte: a name of 6 bytes gets 65 bytes of fill.
    record.append(1 + NameField - record.size(), fill);
    AppendLittleEndian(record, k1Bits);
    AppendLittleEndian(record, k2Bits);
    return record;
}

QByteArray TerritoryRecordBytes(const QByteArray& name, std::uint64_t k1Bits, std::uint64_t k2Bits,
                                char fill)
{
    return TerritoryRecordBytes(static_cast<int>(name.size()), name, k1Bits, k2Bits, fill);
}

QByteArray TerritoryRecordBytes(const TestTerritory& territory, char fill)
{
    std::string name;
    // The limit counts converted bytes, not UTF-8 ones.
    if (!Utf8ToCp1251(territory.Name.toStdString(), name) || name.size() > std::size_t{NameField})
        return {};
    return TerritoryRecordBytes(QByteArray::fromStdString(name),
                                std::bit_cast<std::uint64_t>(territory.K1),
                                std::bit_cast<std::uint64_t>(territory.K2), fill);
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size() && file.flush();
}

bool WriteTerritoryFile(const QString& path, const std::vector<TestTerritory>& territories)
{
    QByteArray bytes;
    for (const TestTerritory& territory : territories) {
        const QByteArray record = TerritoryRecordBytes(territory, '\xAA');
        // Returns before anything is written, so an existing file stays as it was.
        if (record.isEmpty())
            return false;
        bytes += record;
    }
    return WriteBytes(path, bytes);
}

}  // namespace support
