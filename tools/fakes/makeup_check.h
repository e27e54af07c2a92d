// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

class FakeWindow;

// Reads the window's make-up back as a user would and checks it against what
// the window shows: the premium as written, the factors' numbers multiplying to
// it (or to the product the cap replaced), the cap line exactly when the cap
// took the premium's place, and while the premium is 0 the missing choices,
// each an empty choice label. The first fault, or nothing.
std::optional<std::string> MakeupFault(const FakeWindow& window);
