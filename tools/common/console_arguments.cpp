// SPDX-License-Identifier: MIT
#include "common/console_arguments.h"

// Passes the arguments on unchanged; an argc of 0 gives an empty list.
std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void UseUtf8Console() {}
