// citydat: prepares the territory file "city.dat" from a text file and prints
// one back in the same text form.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tables/cp1251.h"
#include "tables/territory_file.h"

namespace {

constexpr const char* Help =
    "Usage:\n"
    "  citydat build TOWNS.csv city.dat   make a territory file from a text file\n"
    "  citydat dump city.dat              print a territory file as text to stdout\n"
    "  citydat --help                     show this text\n"
    "\n"
    "The text form is UTF-8, one territory a line:\n"
    "  NAME;K1;K2\n"
    "K1 is the territory coefficient for every vehicle except tractors and\n"
    "self-propelled machines, K2 the one for those. A line is split at its last\n"
    "two semicolons, so a name may hold semicolons and keeps its blanks exactly.\n"
    "Numbers are written with a decimal point (1.8, 0.5, 2); \"nan\", \"inf\" and\n"
    "\"-inf\" are accepted too. Blanks around a number are ignored.\n"
    "\n"
    "build skips blank lines and lines starting with '#', and accepts CRLF line\n"
    "ends and a leading byte order mark. It refuses a line without two\n"
    "semicolons, a bad number, a name that is not valid UTF-8, holds a character\n"
    "Windows Cyrillic (cp1251) cannot write or is longer than 71 cp1251 bytes.\n"
    "Every refused line is reported as FILE:LINE: on stderr, and then nothing is\n"
    "written: the file is made under a temporary name beside city.dat and renamed\n"
    "only when it is complete.\n"
    "\n"
    "city.dat is a plain sequence of 88-byte records with no header: a length\n"
    "byte, a 71-byte cp1251 name field and two little-endian IEEE doubles.\n"
    "\n"
    "dump writes no header and each number as the shortest text that reads back\n"
    "as the same double, so build and dump round-trip. It shows the records as\n"
    "the calculator loads them: a stored name length above 71 is cut to 71, bytes\n"
    "after the last whole record are ignored. It exits non-zero if the file cannot\n"
    "be read or a name could not be read back by build (a line break in it, or a\n"
    "'#' at its start).\n"
    "\n"
    "Errors go to stderr and end with a non-zero exit status.\n";

int Usage()
{
    std::cerr << "citydat: expected 'build TOWNS.csv city.dat' or 'dump city.dat'; see citydat --help\n";
    return 2;
}

bool IsBlank(std::string_view s)
{
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view Trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool ParseNumber(std::string_view text, double& value)
{
    text = Trim(text);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string NumberText(double value)
{
    if (std::isnan(value))
        return "nan";
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

// Parses one line of the text form; on failure `error` says why.
bool ParseLine(std::string_view line, TerritoryRecord& record, std::string& error)
{
    const auto second = line.rfind(';');
    const auto first = second == std::string_view::npos || second == 0
                           ? std::string_view::npos
                           : line.rfind(';', second - 1);
    if (first == std::string_view::npos) {
        error = "expected NAME;K1;K2 (two semicolons)";
        return false;
    }
    const std::string_view name = line.substr(0, first);
    const std::string_view k1 = line.substr(first + 1, second - first - 1);
    const std::string_view k2 = line.substr(second + 1);
    std::string cp1251;
    if (!Utf8ToCp1251(name, cp1251)) {
        error = "the name is not valid UTF-8 or holds a character that cp1251 cannot write";
        return false;
    }
    if (cp1251.size() > TerritoryNameCapacity) {
        error = "the name takes " + std::to_string(cp1251.size()) + " cp1251 bytes, at most " +
                std::to_string(TerritoryNameCapacity) + " fit";
        return false;
    }
    record.Name = cp1251;
    if (!ParseNumber(k1, record.TerritoryK1)) {
        error = "bad first coefficient '" + std::string(k1) + "' (write it with a decimal point, e.g. 1.8)";
        return false;
    }
    if (!ParseNumber(k2, record.TerritoryK2)) {
        error = "bad second coefficient '" + std::string(k2) + "' (write it with a decimal point, e.g. 1.8)";
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& text)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& target)
{
    std::random_device random;
    std::filesystem::path tmp = target;
    tmp += ".tmp-" + std::to_string(random());
    return tmp;
}

int Build(const std::filesystem::path& source, const std::filesystem::path& target)
{
    std::string text;
    if (!ReadWholeFile(source, text)) {
        std::cerr << "citydat: cannot read " << source.string() << "\n";
        return 1;
    }
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);

    std::vector<TerritoryRecord> records;
    bool ok = true;
    std::size_t lineNumber = 0;
    std::string_view rest = text;
    while (!rest.empty()) {
        ++lineNumber;
        const auto nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (IsBlank(line) || line.starts_with('#'))
            continue;
        TerritoryRecord record;
        std::string error;
        if (!ParseLine(line, record, error)) {
            std::cerr << source.string() << ":" << lineNumber << ": " << error << "\n";
            ok = false;
            continue;
        }
        records.push_back(std::move(record));
    }
    if (!ok) {
        std::cerr << "citydat: nothing written to " << target.string() << "\n";
        return 1;
    }

    const std::filesystem::path tmp = TemporaryBeside(target);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        unsigned char bytes[TerritoryRecordSize];
        for (const TerritoryRecord& record : records) {
            if (!out)
                break;
            EncodeTerritoryRecord(record, bytes);
            out.write(reinterpret_cast<const char*>(bytes), TerritoryRecordSize);
        }
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(tmp, ignored);
            std::cerr << "citydat: cannot write " << tmp.string() << "\n";
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        std::cerr << "citydat: cannot replace " << target.string() << ": " << ec.message() << "\n";
        return 1;
    }
    return 0;
}

int Dump(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        std::cerr << "citydat: " << file.string() << " is not a readable file\n";
        return 1;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || !std::ifstream(file, std::ios::binary)) {
        std::cerr << "citydat: cannot read " << file.string() << "\n";
        return 1;
    }
    TerritoryList list;
    LoadTerritoriesFrom(file, list);

    int status = 0;
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TerritoryRecord& record = list[i];
        if (record.Name.view().find('\n') != std::string::npos || record.Name.view().starts_with('#')) {
            std::cerr << file.string() << ": record " << i + 1
                      << ": the name holds a line break or starts with '#'; build cannot read this line back\n";
            status = 1;
        }
        out += Cp1251ToUtf8(record.Name);
        out += ';';
        out += NumberText(record.TerritoryK1);
        out += ';';
        out += NumberText(record.TerritoryK2);
        out += '\n';
    }
    std::cout << out << std::flush;
    if (!std::cout) {
        std::cerr << "citydat: cannot write to stdout\n";
        return 1;
    }
    if (list.size() != size / TerritoryRecordSize) {
        std::cerr << file.string() << ": reading stopped after record " << list.size() << " of "
                  << size / TerritoryRecordSize << "\n";
        return 1;
    }
    if (size % TerritoryRecordSize != 0)
        std::cerr << file.string() << ": " << size % TerritoryRecordSize
                  << " bytes after the last whole record ignored\n";
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
            std::cout << Help;
            return 0;
        }
        if (args.size() == 3 && args[0] == "build")
            return Build(std::filesystem::path(args[1]), std::filesystem::path(args[2]));
        if (args.size() == 2 && args[0] == "dump")
            return Dump(std::filesystem::path(args[1]));
        return Usage();
    } catch (const std::exception& e) {
        std::cerr << "citydat: " << e.what() << "\n";
        return 1;
    }
}
