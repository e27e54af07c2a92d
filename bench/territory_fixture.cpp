// SPDX-License-Identifier: MIT
#include "bench/territory_fixture.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "support/territory_file_writer.h"
#include "tables/cp1251.h"
#include "tables/territory_file.h"

namespace {

// Generates settlement names from these word tables and writes them as territory files, one for
// each record count asked for. Names picks the words with a fixed seed and encodes them through
// Cp1251; File adds two random numbers to each name, writes the records and remembers the path for
// later calls. The files share one temporary folder, which the fixture makes when constructed and
// removes when destroyed. Adding or reordering table entries changes the generated names.
constexpr std::array Kinds{"г. ", "пос. ", "с. ", "дер. ", "ст-ца ", "пгт ", "рп ", "х. "};
constexpr std::array Stems{"Мос",   "Ново", "Красно", "Бело",  "Старо", "Верхне", "Нижне", "Усть-",
                           "Камен", "Лесо", "Солнце", "Озер",  "Берез", "Горо",   "Сосно", "Меж",
                           "Кур",   "Тал",  "Ряза",   "Волго", "Пет",   "Яр",     "Ел",    "Ключ"};
constexpr std::array Endings{"ква", "ск",   "ое",    "ка",  "овка", "ино",     "ево", "горск",
                             "ный", "поль", "ево-2", "ицы", "ань",  "линский", "ёво"};
constexpr std::array Regions{"",
                             ", Московская обл.",
                             ", Ленинградская обл.",
                             ", Республика Татарстан",
                             ", Краснодарский край",
                             ", Свердловская обл.",
                             ", Ханты-Мансийский автономный округ - Югра",
                             ", Нижегородская обл.",
                             ", Приморский край"};

}  // namespace

std::string Cp1251(const std::string& utf8)
{
    std::string out;
    // Throwing makes a table entry that cp1251 lacks stop the run instead of producing a damaged
    // name.
    if (!Utf8ToCp1251(utf8, out))
        throw std::logic_error("not writable in cp1251: " + utf8);
    return out;
}

// Names are drawn one after another from a single engine, so a shorter list is always the
// beginning of a longer one.
std::vector<std::string> TerritoryFixture::Names(std::size_t count)
{
    // A fixed engine and seed: the same names in every run.
    std::mt19937 random(2006);
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string utf8;
        // This holds for i = 500, 1497, 2494 and so on; a list of 500 names or fewer has no such
        // row.
        if (i % 997 == 500) {
            utf8 = "Прочие населенные пункты" + std::string(Regions[random() % Regions.size()]);
        } else {
            utf8 = Kinds[random() % Kinds.size()];
            utf8 += Stems[random() % Stems.size()];
            utf8 += Endings[random() % Endings.size()];
            if (random() % 3 == 0) {
                utf8 += ' ';
                utf8 += std::to_string(random() % 100);
            }
            utf8 += Regions[random() % Regions.size()];
            // Now and then all capitals, as some prepared files have them.
            if (random() % 10 == 0) {
                // Upper-casing works on cp1251 bytes, so the conversion comes first. With one byte
                // per character, the cut cannot split a letter.
                std::string upper = Cp1251UpperCase(Cp1251(utf8));
                names.push_back(upper.substr(0, TerritoryNameCapacity));
                continue;
            }
        }
        names.push_back(Cp1251(utf8).substr(0, TerritoryNameCapacity));
    }
    return names;
}

TerritoryFixture::TerritoryFixture()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "osago-bench-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so folder_ is taken from the pattern
    // only afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    folder_ = pattern;
}

TerritoryFixture::~TerritoryFixture()
{
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

const std::filesystem::path& TerritoryFixture::File(std::size_t records)
{
    const auto found = files_.find(records);
    if (found != files_.end())
        return found->second;

    const std::filesystem::path path = folder_ / ("city-" + std::to_string(records) + ".dat");
    std::ofstream out(path, std::ios::binary);
    // Seeded with the count, so a file's numbers depend on its size alone.
    std::mt19937 random(records);
    // Whole tenths from 5 to 20 give values from 0.5 to 2.0.
    std::uniform_int_distribution<int> tenths(5, 20);
    for (const std::string& name : Names(records)) {
        const double k1 = tenths(random) / 10.0;
        const double k2 = tenths(random) / 10.0;
        // bit_cast passes the double's 64 bits unchanged, where a plain conversion would turn 1.5
        // into 1.
        const QByteArray bytes = support::TerritoryRecordBytes(QByteArray::fromStdString(name),
                                                               std::bit_cast<std::uint64_t>(k1),
                                                               std::bit_cast<std::uint64_t>(k2));
        out.write(bytes.constData(), bytes.size());
    }
    // Closing flushes the buffer, so the check below also catches a late write error. The path is
    // stored only after it, and a failed file is written anew on the next call.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    // Map entries do not move, so the returned reference survives later insertions.
    return files_.emplace(records, path).first->second;
}

TerritoryFixture& Territories()
{
    static TerritoryFixture fixture;
    return fixture;
}
