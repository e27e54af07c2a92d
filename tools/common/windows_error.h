// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The system's text for a Windows error code (GetLastError), as UTF-8 on one
// line, with the code: "Access is denied. (5)".
std::string WindowsErrorText(unsigned long code);
