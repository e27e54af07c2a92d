// SPDX-License-Identifier: MIT
#include "fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void PrintAndAbort(const std::string& message)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", message.c_str());
    std::abort();
}

// Null until a handler is installed.
FuzzFailureHandler handler = nullptr;

}  // namespace

void SetFuzzFailureHandler(FuzzFailureHandler h)
{
    handler = h;
}

void FuzzFail(const std::string& message)
{
    // An installed handler is meant to leave by throwing. If it returns, control still reaches
    // PrintAndAbort, so FuzzFail does not come back to its caller.
    if (handler)
        handler(message);
    PrintAndAbort(message);
}

std::string Escaped(std::string_view bytes)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // The backslash is escaped too, as \x5c, so text that already looks like an escape stays
        // distinct from an escaped byte.
        if (b >= 0x20 && b < 0x7f && b != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

std::uint8_t FuzzInput::Byte()
{
    return pos_ < size_ ? data_[pos_++] : 0;
}

std::uint64_t FuzzInput::Word()
{
    std::uint64_t w = 0;
    // Short input leaves the high bytes zero: the bytes 01 02 alone give 0x0201.
    for (int i = 0; i < 8; ++i)
        w |= std::uint64_t(Byte()) << (8 * i);
    return w;
}

std::string_view FuzzInput::Rest()
{
    const std::size_t from = pos_ < size_ ? pos_ : size_;
    pos_ = size_;
    return {reinterpret_cast<const char*>(data_) + from, size_ - from};
}
