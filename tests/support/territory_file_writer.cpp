#include "city_dat_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <bit>
#include <cstdint>
#include <string>

#include "tables/cp1251.h"

namespace {

void AppendLittleEndian(QByteArray& bytes, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8)
        bytes.append(static_cast<char>((bits >> shift) & 0xFF));
}

}  // namespace

bool WriteCityDat(const QString& path, const std::vector<TestTerritory>& territories) {
    QByteArray bytes;
    for (const TestTerritory& territory : territories) {
        std::string name;
        if (!Utf8ToCp1251(territory.Name.toStdString(), name) || name.size() > 71) return false;
        bytes.append(static_cast<char>(name.size()));
        bytes.append(name.data(), static_cast<qsizetype>(name.size()));
        bytes.append(static_cast<qsizetype>(71 - name.size()), '\xAA');  // filler, not part of it
        AppendLittleEndian(bytes, territory.K1);
        AppendLittleEndian(bytes, territory.K2);
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}
