// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class InputFile;

// The lines of a text, one at a time, from an InputFile or from memory. A line
// longer than MaxLineBytes is refused as soon as its first MaxLineBytes + 1
// bytes are in, so a text without line ends is never held whole.
class LineReader {
public:
    // Longer than any line a territory list or a script has a use for.
    static constexpr std::size_t MaxLineBytes = 1024;

    // Which bytes end a line; CR LF always ends one line.
    enum class Ends { Lf, LfOrCr };
    enum class Result { Line, End, TooLong, Failed };

    LineReader(InputFile& file, Ends ends);
    LineReader(std::string_view text, Ends ends);

    // The next line, without its end, valid until the next call. Failed: the
    // file could not be read (errno says why) or held too much (TooMuch()).
    Result Next(std::string_view& line);
    // The number of the line Next returned or refused, counted from 1.
    std::uint64_t LineNumber() const { return lineNumber_; }
    // After Failed, why: "cannot read: ..." or that the text holds too much.
    std::string FailureReason() const;

private:
    bool Fill();
    std::size_t FindEnd() const;

    InputFile* file_ = nullptr;
    Ends ends_;
    std::string buffer_;
    std::string_view pending_;  // what is read and not yet returned
    bool atEnd_ = false;
    std::uint64_t lineNumber_ = 0;
    int readError_ = 0;
};
