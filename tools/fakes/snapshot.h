// SPDX-License-Identifier: MIT
#pragma once

#include <string>

class FakeWindow;

// The window's labels, boxes, class, state and premium, one item a line, ending
// with an empty line. Numbers of the state are printed with "%.17g".
std::string Snapshot(const FakeWindow& window);
