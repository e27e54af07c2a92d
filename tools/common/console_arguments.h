// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// The arguments after the program's name, as UTF-8. On Windows they are taken
// from the wide command line, since argv holds them in the ANSI code page,
// which loses every character outside it.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Makes a console show the UTF-8 text the tools write, until the program
// ends (Windows: the console's output code page, put back at exit); output
// to a file or a pipe stays UTF-8 bytes as they are.
void UseUtf8Console();
