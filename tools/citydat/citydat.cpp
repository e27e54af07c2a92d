// SPDX-License-Identifier: MIT
// citydat: prepares the territory file "city.dat" from a text file and prints
// one back in the same text form.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "citydat/output_file.h"
#include "citydat/text_form.h"
#include "common/console_arguments.h"
#include "common/input_file.h"
#include "common/line_reader.h"
#include "common/utf8_path.h"
#include "common/visible_text.h"
#include "tables/cp1251.h"
#include "tables/territory_records.h"

namespace {

// The limits quoted in this text are typed in by hand. Whoever changes ShownBadLines or the record
// layout has to change the wording here as well.
constexpr const char* Help =
    "Usage:\n"
    "  citydat build TOWNS.csv city.dat   make a territory file from a text file\n"
    "                                     (TOWNS.csv '-': standard input)\n"
    "  citydat dump city.dat              print a territory file as text to stdout\n"
    "  citydat --help                     show this text\n"
    "\n"
    "The text form is UTF-8, one territory a line:\n"
    "  NAME;K1;K2\n"
    "K1 is the territory coefficient for every vehicle except tractors and\n"
    "self-propelled machines, K2 the one for those. A line is split at its last\n"
    "two semicolons, so a name may hold semicolons and keeps its blanks exactly.\n"
    "A field may also be quoted as spreadsheet programs write it in a CSV file\n"
    "with ';' between the fields: \"NAME\", where a '\"' inside is written twice\n"
    "(\"Town \"\"N\"\"; centre\";1.8;1). A name starting with '\"' is read so.\n"
    "Lines end with LF, CR LF or a lone CR.\n"
    "Numbers are written with a decimal point (1.8, 0.5, 2, 1e-3), no sign.\n"
    "A coefficient is a finite number of 0 or more: a negative one, \"-0\",\n"
    "\"inf\" and a NaN (\"nan\", \"nan(0xF)\", as dump writes them) are refused, and\n"
    "so is a number outside what a double holds (1e400, 1e-400). Blanks and tabs\n"
    "around a number are ignored.\n"
    "\n"
    "build skips blank lines and lines starting with '#', and accepts a leading\n"
    "UTF-8 byte order mark. A UTF-16 text (what \"Unicode text\" saves) is refused\n"
    "as such at once: save the table as \"CSV UTF-8\" with ';' instead. build\n"
    "refuses a line without two semicolons, a bad number, and a name that is not\n"
    "valid UTF-8, holds a control character (a tab, another character below\n"
    "U+0020, or DEL), holds a character Windows Cyrillic (cp1251) cannot write\n"
    "or is longer than 71 cp1251 bytes. Every refused line is\n"
    "reported as FILE:LINE: on stderr, control bytes shown as \\0, \\t or \\x1f and a\n"
    "long field cut after 40 bytes with \"...\"; past the first 20 only their count\n"
    "is told. Then nothing is written. On success it says on stderr how many territories it\n"
    "wrote (\"0 territories written\" for a file without any: the empty file is\n"
    "still written, as an empty territory file is valid).\n"
    "\n"
    "The text must be a regular file, or standard input (which may be a pipe);\n"
    "a FIFO, a device or a folder named as TOWNS.csv is refused, as is a text\n"
    "larger than 4 GiB. A line longer than 1024 bytes (no territory needs one)\n"
    "is refused at once with its number, and reading stops there.\n"
    "\n"
    "The file is made under a temporary name beside city.dat and renamed over it\n"
    "only when it is complete. A symbolic link is followed: the file it leads to\n"
    "is replaced and the link stays. An existing file keeps its permission bits\n"
    "and, where the process may set them, its owner and group; other attributes\n"
    "(ACLs, extended attributes) are not, and other hard links to it keep the old\n"
    "content. SIGINT, SIGTERM, SIGHUP or SIGPIPE during a build removes the\n"
    "temporary file before the signal ends citydat; so does every failure.\n"
    "build refuses, and leaves alone, an output that is a folder, a device node,\n"
    "a FIFO or a socket, a link that leads to no file, a file the user may\n"
    "not write (as cp would refuse to write over it), and the text it reads\n"
    "itself, by its name or through a link. The folder that holds the\n"
    "file must be writable, for the temporary file.\n"
    "\n"
    "city.dat is a plain sequence of 88-byte records with no header: a length\n"
    "byte, a 71-byte cp1251 name field and two little-endian IEEE doubles.\n"
    "The calculator installed by its Debian package reads\n"
    "/etc/osago2006/Towns/city.dat, which a package upgrade keeps once replaced.\n"
    "\n"
    "dump writes no header, a name holding ';' or '\"' or starting with '#' quoted,\n"
    "and each number as the shortest text that reads back as the same double, so\n"
    "a file that build wrote round-trips through dump and build bit for bit.\n"
    "A coefficient build refuses is shown all the same, \"-0\", \"inf\", \"-inf\",\n"
    "and a NaN with its sign and fraction field: \"nan\" or \"-nan\" for the usual\n"
    "NaN (fraction field 0x8000000000000), otherwise \"nan(0xF)\" or \"-nan(0xF)\"\n"
    "with F the 52-bit fraction field in hex. It shows the records as the calculator\n"
    "loads them: a stored name length above 71 is cut to 71, the bytes of the name field\n"
    "after the name (build writes zeros there) and the bytes after the last whole\n"
    "record are not shown. It exits non-zero if the file cannot be read or a record\n"
    "could not be read back by build: a control character in its name, such as a\n"
    "line break, or a negative or non-finite coefficient.\n"
    "\n"
    "Errors go to stderr and end with a non-zero exit status.\n";

// Status 2 sets a wrong command line apart from a failed build or dump, which return 1.
int Usage()
{
    std::cerr
        << "citydat: expected 'build TOWNS.csv city.dat' or 'dump city.dat'; see citydat --help\n";
    return 2;
}

// Bad lines reported one by one; the rest are only counted.
constexpr std::uint64_t ShownBadLines = 20;
// Records go to the file in pieces of about this size.
constexpr std::size_t WriteChunkBytes = 64 * 1024;

// An empty string counts as blank too, since the search finds nothing in it.
bool IsBlank(std::string_view s)
{
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

std::string CountText(std::uint64_t count)
{
    // Only 1 takes the singular: 0 gives "0 territories written".
    return std::to_string(count) + (count == 1 ? " territory" : " territories") + " written";
}

// What a build has read of its text so far.
struct BuildProgress {
    std::string source;  // the text's name as messages show it
    // Counts every line that parsed, even after a bad one, when records are no longer encoded. It
    // therefore equals the number of records in the output only while badLines is 0.
    std::uint64_t records = 0;
    std::uint64_t badLines = 0;
};

// Reports a refused line; past the first few only counts it.
void ReportBadLine(BuildProgress& progress, std::uint64_t line, const std::string& reason)
{
    if (++progress.badLines <= ShownBadLines)
        std::cerr << progress.source << ":" << line << ": " << reason << "\n";
}

std::string RecordBytes(const TerritoryRecord& record)
{
    // The encoder gets a bare pointer without a length, so the buffer must have the full record
    // size before the call.
    std::string bytes(TerritoryRecordSize, '\0');
    EncodeTerritoryRecord(record, reinterpret_cast<unsigned char*>(bytes.data()));
    return bytes;
}

// What a UTF-16 text starts with: its byte order mark, or without one a
// character of the first 256 (a letter, a digit, '#') and its zero byte.
const char* Utf16Kind(std::string_view first)
{
    if (first.starts_with("\xFF\xFE"))
        return "UTF-16 (little-endian)";
    if (first.starts_with("\xFE\xFF"))
        return "UTF-16 (big-endian)";
    // Exactly one of the first two bytes must be zero. The digit "1" is 31 00 in little-endian
    // order and 00 31 in big-endian order, so the position of the zero tells which it is. Two zero
    // bytes, or none, are not taken for UTF-16, and the size test keeps a line of one byte from
    // being indexed past its end.
    if (first.size() >= 2 && (first[0] == '\0') != (first[1] == '\0'))
        return first[1] == '\0' ? "UTF-16 (little-endian)" : "UTF-16 (big-endian)";
    return nullptr;
}

// One line of the text: a record goes to `records` while no line was bad.
void TakeLine(std::string_view line, std::uint64_t number, BuildProgress& progress,
              std::string& records)
{
    // The mark is dropped from the first line only. Left in place it would become part of the
    // first name, or keep a leading '#' from being seen as a comment.
    if (number == 1 && line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    // Tested after the mark is gone, so a first line that holds nothing else is skipped as blank.
    if (IsBlank(line) || line.starts_with('#'))
        return;
    TerritoryRecord record;
    std::string error;
    if (!ParseTerritoryLine(line, record, error)) {
        ReportBadLine(progress, number, error);
        return;
    }
    ++progress.records;
    // After the first refused line the output will not be kept, so later lines are still parsed
    // for their errors but no longer encoded.
    if (progress.badLines == 0)
        records += RecordBytes(record);
}

// Reads the whole text into `output`, reporting every line that cannot be
// read; false when any could not, or reading or writing failed.
bool ReadText(InputFile& input, BuildProgress& progress, OutputFile& output)
{
    LineReader lines(input, LineReader::Ends::LfOrCr);
    std::string records;  // not yet written
    std::string error;
    for (;;) {
        std::string_view line;
        const LineReader::Result result = lines.Next(line);
        if (result == LineReader::Result::End)
            break;
        // Counted as a bad line under its own number, but unlike the other bad lines it ends the
        // reading.
        if (result == LineReader::Result::TooLong) {
            ReportBadLine(progress, lines.LineNumber(),
                          "the line is longer than " + std::to_string(LineReader::MaxLineBytes)
                              + " bytes, which no territory needs; reading stopped");
            return false;
        }
        // A failed read is no fault of a line, so it is reported without a line number and leaves
        // badLines alone.
        if (result == LineReader::Result::Failed) {
            std::cerr << "citydat: " << progress.source << ": " << lines.FailureReason() << "\n";
            return false;
        }
        // Checked before TakeLine, so that a UTF-16 text gets one clear message instead of a
        // refusal for line after line.
        if (lines.LineNumber() == 1 && Utf16Kind(line)) {
            std::cerr << "citydat: " << progress.source << ": the text is " << Utf16Kind(line)
                      << ", not UTF-8: save the table as CSV UTF-8 with ';' between the fields\n";
            return false;
        }
        TakeLine(line, lines.LineNumber(), progress, records);
        // Records are gathered until the piece is full. At 88 bytes each, 744 of them make 65472
        // bytes and stay in memory; the 745th brings 65560 and triggers the write. A record is
        // appended whole, so no piece ends inside one.
        if (records.size() < WriteChunkBytes)
            continue;
        // Leaves the loop with `error` filled in, and the code after the loop prints it.
        if (!output.Write(records, error))
            break;
        // Without this the next piece would write the same records again.
        records.clear();
    }
    // Writes what is left over, but only if no write has failed and no line was bad. A text
    // without territories comes here with `records` empty; writing nothing succeeds, so the result
    // is a valid empty file.
    if (error.empty() && progress.badLines == 0 && output.Write(records, error))
        return true;
    // An empty error here means that bad lines are the cause, and those have been reported
    // already.
    if (!error.empty())
        std::cerr << "citydat: " << error << "\n";
    return false;
}

int Build(const std::string& source, const std::filesystem::path& target)
{
    BuildProgress progress;
    // For messages only; the file itself is opened by the unescaped `source`.
    progress.source = source == "-" ? "<stdin>" : Visible(source);
    InputFile input;
    std::string error;
    if (!input.Open(source, error)) {
        std::cerr << "citydat: " << progress.source << ": " << error << "\n";
        return 1;
    }
    // Comes after Open because it asks about the file that `input` holds, and before the output is
    // opened. Without it, Commit would put the records in place of the text they were made from.
    if (input.IsFile(PathText(target))) {
        std::cerr << "citydat: " << Visible(PathText(target)) << " is the text being read ("
                  << progress.source << "); nothing written\n";
        return 1;
    }
    // Records go to a temporary file, and the target is replaced only in Commit. Each return
    // before that leaves the old file as it was.
    OutputFile output;
    if (!output.Open(target, error)) {
        std::cerr << "citydat: " << error << "; nothing written\n";
        return 1;
    }
    // The result is kept instead of tested at once, so that the count of unshown lines is printed
    // before the closing message, whatever stopped the reading.
    const bool read = ReadText(input, progress, output);
    // With 25 bad lines, 20 have been printed and this reports the other 5.
    if (progress.badLines > ShownBadLines)
        std::cerr << "citydat: " << progress.source << ": " << progress.badLines - ShownBadLines
                  << " more bad lines not shown\n";
    if (!read) {
        std::cerr << "citydat: nothing written to " << Visible(PathText(target)) << "\n";
        return 1;
    }
    // Hands an existing file's mode to the new one, syncs it to disk and then moves it into place.
    // The success message has to wait for this, as any of those steps can fail.
    if (!output.Commit(error)) {
        std::cerr << "citydat: " << error << "; nothing written\n";
        return 1;
    }
    std::cerr << CountText(progress.records) << "\n";
    return 0;
}

// Why build could not read back the line dump writes for `record`, or null.
const char* UnreadableBack(const TerritoryRecord& record)
{
    if (FindControl(record.Name.view()) != std::string_view::npos)
        return "the name holds a control character";
    // The sign bit is tested instead of k < 0, because -0.0 compares equal to 0 and build refuses
    // it all the same. Infinities and NaN fail the first test.
    for (const double k : {record.TerritoryK1, record.TerritoryK2})
        if (!std::isfinite(k) || std::signbit(k))
            return "a coefficient is negative or not a finite number";
    return nullptr;
}

int Dump(const std::filesystem::path& file)
{
    std::error_code ec;
    // With an error code a missing file gives false here instead of an exception, so it gets the
    // same message as a folder.
    if (!std::filesystem::is_regular_file(file, ec)) {
        std::cerr << "citydat: " << PathText(file) << " is not a readable file\n";
        return 1;
    }
    // Kept to check, after reading, that every whole record of the file was loaded.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // The stream is opened just to see whether that works: a regular file may still deny reading,
    // and a size alone would not show it.
    if (ec || !std::ifstream(file, std::ios::binary)) {
        std::cerr << "citydat: cannot read " << PathText(file) << "\n";
        return 1;
    }
    // Room for the text of each record too, about the size of a decoded one.
    const TerritoryRecords records =
        ReadTerritoryFile(file, ReadingLimits{sizeof(TerritoryRecord), 0});

    // A record that build could not read back sets this to 1 but does not stop the loop, so its
    // line and the ones after it are still printed.
    int status = 0;
    std::string out;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TerritoryRecord record = records.Record(i);
        if (const char* why = UnreadableBack(record)) {
            // Records are numbered from 1 in messages, while the index starts at 0.
            std::cerr << PathText(file) << ": record " << i + 1 << ": " << why
                      << "; build cannot read this line back\n";
            status = 1;
        }
        // The stored bytes are turned into UTF-8 first, and NameText then gives the name the form
        // it needs as a field of the line.
        out += NameText(Cp1251ToUtf8(record.Name));
        out += ';';
        out += CoefficientText(record.TerritoryK1);
        out += ';';
        out += CoefficientText(record.TerritoryK2);
        out += '\n';
    }
    // The whole text goes out at once and is flushed, so that a full disk or a closed pipe shows
    // in the test that follows.
    std::cout << out << std::flush;
    if (!std::cout) {
        std::cerr << "citydat: cannot write to stdout\n";
        return 1;
    }
    // Integer division counts whole records: a file of 890 bytes has 10 of them and 10 bytes over.
    // Fewer records loaded than that means the output is incomplete, so the status is 1 even
    // though the lines read have been printed.
    if (records.size() != size / TerritoryRecordSize) {
        std::cerr << PathText(file) << ": reading stopped after record " << records.size() << " of "
                  << size / TerritoryRecordSize << "\n";
        return 1;
    }
    // Leftover bytes are only mentioned and do not change the status.
    if (size % TerritoryRecordSize != 0)
        std::cerr << PathText(file) << ": " << size % TerritoryRecordSize
                  << " bytes after the last whole record ignored\n";
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    // Whatever the commands throw as a std::exception, such as a failed allocation, ends here as
    // one message and status 1.
    try {
        UseUtf8Console();
        const std::vector<std::string> args = Utf8Arguments(argc, argv);
        // The program name is not among `args`, so a build has three entries and a dump two. Each
        // size is tested before an entry is read, which makes a call without arguments fall
        // through to Usage.
        if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
            std::cout << Help;
            return 0;
        }
        if (args.size() == 3 && args[0] == "build")
            return Build(args[1], Utf8Path(args[2]));
        if (args.size() == 2 && args[0] == "dump")
            return Dump(Utf8Path(args[1]));
        return Usage();
    } catch (const std::exception& e) {
        std::cerr << "citydat: " << e.what() << "\n";
        return 1;
    }
}
