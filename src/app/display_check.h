// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "app/platform_choice.h"

// What keeps a platform that Qt tries from opening its window.
enum class MissingPiece {
    WaylandCompositor,  // no Wayland compositor answers on its socket
    WaylandPlugin,      // Qt has no Wayland platform plugin
    XDisplay,           // no X display, or it does not answer, or lacks the screen asked for
};

// How long a display server may take to answer before it counts as missing.
inline constexpr std::chrono::seconds DisplayAnswerLimit{3};

// What the platforms Qt will try lack, in the order Qt tries them; empty when
// one of them opens (or is a platform left to Qt). Asked before the application
// object is made: without a display Qt aborts with a core dump, and it waits for
// ever on a server that takes the connection and never answers. The servers are
// asked side by side, so the whole check ends within DisplayAnswerLimit.
std::vector<MissingPiece> MissingDisplayPieces(int argc, char** argv,
                                               EnvironmentLookup environment);

// The one line on standard error naming the missing pieces.
std::string NoDisplayMessage(const std::vector<MissingPiece>& missing);
