// SPDX-License-Identifier: MIT
#include "common/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/input_file.h"

namespace {

constexpr std::size_t ChunkBytes = 64 * 1024;

}  // namespace

LineReader::LineReader(InputFile& file, Ends ends)
    : file_(&file), ends_(ends), buffer_(ChunkBytes + MaxLineBytes + 2, '\0')
{}

LineReader::LineReader(std::string_view text, Ends ends) : ends_(ends), pending_(text), atEnd_(true)
{}

std::string LineReader::FailureReason() const
{
    if (file_ && file_->TooMuch())
        return "holds more than " + std::to_string(InputFile::MaxInputBytes >> 30)
            + " GiB, more than any such text needs";
    return std::string("cannot read: ") + (readError_ ? std::strerror(readError_) : "read error");
}

std::size_t LineReader::FindEnd() const
{
    return pending_.find_first_of(ends_ == Ends::Lf ? std::string_view("\n", 1) : "\r\n");
}

// Moves what is pending to the front of the buffer and reads more after it;
// false when reading failed.
bool LineReader::Fill()
{
    const std::size_t kept = pending_.size();
    if (kept > 0)
        std::memmove(buffer_.data(), pending_.data(), kept);
    const long n = file_->Read(buffer_.data() + kept, buffer_.size() - kept);
    if (n < 0) {
        readError_ = errno;
        return false;
    }
    atEnd_ = n == 0;
    pending_ = std::string_view(buffer_.data(), kept + static_cast<std::size_t>(n));
    return true;
}

LineReader::Result LineReader::Next(std::string_view& line)
{
    for (;;) {
        std::size_t end = FindEnd();
        // A CR last of all may be the first half of a CR LF still unread.
        const bool crAtEdge = end != std::string_view::npos && pending_[end] == '\r'
            && end + 1 == pending_.size() && !atEnd_;
        if (end == std::string_view::npos || crAtEdge) {
            // One byte more than a line may hold: the CR of a CR LF.
            if (pending_.size() > MaxLineBytes + 1) {
                ++lineNumber_;
                return Result::TooLong;
            }
            if (!atEnd_) {
                if (!Fill())
                    return Result::Failed;
                continue;
            }
            if (pending_.empty())
                return Result::End;
            end = pending_.size();
        }
        ++lineNumber_;
        line = pending_.substr(0, end);
        const bool crLf = pending_.substr(end).starts_with("\r\n");
        if (ends_ == Ends::Lf && line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.size() > MaxLineBytes)
            return Result::TooLong;
        pending_.remove_prefix(std::min(pending_.size(), end + (crLf ? 2 : 1)));
        return Result::Line;
    }
}
