// SPDX-License-Identifier: MIT
#include <cstdlib>

#include <windows.h>
// needs windows.h before it
#include <shellapi.h>

#include "common/console_arguments.h"

namespace {

// Turns the wide command line into UTF-8 arguments and switches the console's output to UTF-8.
// UseUtf8Console keeps the former code page here for the exit handler, which is registered only if
// the switch succeeded. A non-zero value also makes later calls return at once.
UINT oldOutputPage = 0;

std::string Utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The size includes the terminating zero, so 1 is an empty text and 0 a failure; both give an
    // empty string.
    if (size <= 1)
        return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.pop_back();  // the terminating zero
    return out;
}

extern "C" void PutBackOutputPage()
{
    SetConsoleOutputCP(oldOutputPage);
}

}  // namespace

std::vector<std::string> Utf8Arguments(int, char**)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    if (!wide)
        return args;
    for (int i = 1; i < count; ++i)
        args.push_back(Utf8(wide[i]));
    LocalFree(wide);
    return args;
}

void UseUtf8Console()
{
    if (oldOutputPage != 0)
        return;
    // Only a console has a code page; GetConsoleOutputCP is 0 without one.
    oldOutputPage = GetConsoleOutputCP();
    if (oldOutputPage == 0 || oldOutputPage == CP_UTF8)
        return;
    if (SetConsoleOutputCP(CP_UTF8))
        std::atexit(PutBackOutputPage);
}
