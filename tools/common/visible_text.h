// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `text` for a message, so that no byte of it can act on a terminal: control
// bytes as "\0", "\t", "\n", "\r" or "\x1f", DEL as "\x7f", the controls U+0080
// to U+009F as "\u0098", a byte that is no part of valid UTF-8 as "\xff", and
// '\' as "\\". Text after the first `limit` bytes is left out and shown as "...".
std::string Visible(std::string_view text, std::size_t limit = std::string_view::npos);

// How many bytes of a user's field a message shows.
constexpr std::size_t ShownFieldBytes = 40;
