#include "tables/territory_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

namespace {

static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);

// Room for the whole file is taken at once (growing a list of a hundred thousand
// records step by step copies it many times over), but never more than this:
// a huge, say sparse, file still costs only what is really read.
constexpr std::uint64_t MaxReserve = 1 << 20;
constexpr std::uint64_t BlockRecords = 1024;

double ReadLittleEndianDouble(const unsigned char* p)
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    return std::bit_cast<double>(bits);
}

void WriteLittleEndianDouble(double value, unsigned char* p)
{
    auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i, bits >>= 8)
        p[i] = static_cast<unsigned char>(bits & 0xFF);
}

}  // namespace

std::filesystem::path TerritoryFileBeside(const std::string& executablePath)
{
    const auto slash = executablePath.rfind('/');
    if (slash == std::string::npos)
        return {};
    return std::filesystem::path(executablePath.substr(0, slash + 1) + "Towns/city.dat");
}

std::filesystem::path TerritoryFilePath()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return TerritoryFileBeside(exe.string());
}

TerritoryRecord DecodeTerritoryRecord(const unsigned char* bytes)
{
    TerritoryRecord record;
    const std::size_t length = std::min<std::size_t>(bytes[0], TerritoryNameCapacity);
    record.Name.Assign({reinterpret_cast<const char*>(bytes + 1), length});
    record.TerritoryK1 = ReadLittleEndianDouble(bytes + 72);
    record.TerritoryK2 = ReadLittleEndianDouble(bytes + 80);
    return record;
}

void EncodeTerritoryRecord(const TerritoryRecord& record, unsigned char* bytes)
{
    std::memset(bytes, 0, TerritoryRecordSize);
    const std::size_t length = std::min(record.Name.size(), TerritoryNameCapacity);
    bytes[0] = static_cast<unsigned char>(length);
    std::memcpy(bytes + 1, record.Name.data(), length);
    WriteLittleEndianDouble(record.TerritoryK1, bytes + 72);
    WriteLittleEndianDouble(record.TerritoryK2, bytes + 80);
}

void LoadTerritoriesFrom(const std::filesystem::path& file, TerritoryList& list)
{
    // Nothing may escape: an unreadable file, or memory running out on a huge
    // one, leaves the records read so far (push_back adds a record whole or not at all).
    try {
        if (file.empty())
            return;
        std::error_code ec;
        // Only a regular file: a folder would open and then fail, and a FIFO or
        // device would block the dialog or never end.
        if (!std::filesystem::is_regular_file(file, ec))
            return;
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return;
        in.seekg(0, std::ios::end);
        const std::streamoff end = in.tellg();
        if (end < 0)
            return;
        in.seekg(0, std::ios::beg);
        if (!in)
            return;

        const std::uint64_t records = static_cast<std::uint64_t>(end) / TerritoryRecordSize;
        list.reserve(list.size() + static_cast<std::size_t>(std::min(records, MaxReserve)));
        // Whole records a block at a time: one read call per block, not per record.
        std::vector<unsigned char> block(BlockRecords * TerritoryRecordSize);
        for (std::uint64_t done = 0; done < records;) {
            const std::uint64_t want = std::min(BlockRecords, records - done);
            in.read(reinterpret_cast<char*>(block.data()),
                    static_cast<std::streamsize>(want * TerritoryRecordSize));
            // A short read keeps the whole records it delivered and drops the partial one.
            const auto got = static_cast<std::uint64_t>(in.gcount()) / TerritoryRecordSize;
            for (std::uint64_t i = 0; i < got; ++i)
                list.push_back(DecodeTerritoryRecord(block.data() + i * TerritoryRecordSize));
            if (got != want)
                return;
            done += got;
        }
    } catch (...) {
    }
    // The stream closes the file on every path out.
}

void LoadTerritories(TerritoryList& list)
{
    try {
        LoadTerritoriesFrom(TerritoryFilePath(), list);
    } catch (...) {
    }
}
