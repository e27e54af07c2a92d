// SPDX-License-Identifier: MIT
#include "common/visible_text.h"

#include <cstdint>

namespace {

constexpr char Hex[] = "0123456789abcdef";

// The length of the valid UTF-8 sequence at the start of `s`, or 0.
std::size_t Utf8SequenceLength(std::string_view s)
{
    const auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x80)
        return 1;
    // 0x80-0xC1 never lead (continuations, overlong pairs), nor 0xF5 and above.
    const std::size_t length = lead < 0xC2 ? 0
        : lead < 0xE0                      ? 2
        : lead < 0xF0                      ? 3
        : lead < 0xF5                      ? 4
                                           : 0;
    if (length == 0 || s.size() < length)
        return 0;
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

void AppendHex(std::string& out, const char* prefix, unsigned char code)
{
    out += prefix;
    out += Hex[code >> 4];
    out += Hex[code & 0xF];
}

// Appends the escape of the single byte `byte`, or returns false when it stands for itself.
bool AppendEscape(std::string& out, unsigned char byte, bool invalid)
{
    switch (byte) {
    case '\\': out += "\\\\"; return true;
    case 0: out += "\\0"; return true;
    case '\t': out += "\\t"; return true;
    case '\n': out += "\\n"; return true;
    case '\r': out += "\\r"; return true;
    default: break;
    }
    if (byte < 0x20 || byte == 0x7F || invalid) {
        AppendHex(out, "\\x", byte);
        return true;
    }
    return false;
}

}  // namespace

std::string Visible(std::string_view text, std::size_t limit)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size() && i < limit) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t sequence = byte >= 0x80 ? Utf8SequenceLength(text.substr(i)) : 1;
        if (AppendEscape(out, byte, sequence == 0)) {
            ++i;
        } else if (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+0080 to U+009F, controls that some terminals obey.
            AppendHex(out, "\\u00", static_cast<unsigned char>(text[i + 1]));
            i += 2;
        } else {
            out += text.substr(i, sequence);
            i += sequence;
        }
    }
    if (i < text.size())
        out += "...";
    return out;
}
