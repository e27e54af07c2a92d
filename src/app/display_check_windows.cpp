// SPDX-License-Identifier: MIT
// A Windows program always has the desktop it was started on, and Qt there
// asks no bus: nothing is asked, nothing is missing.
#include "app/display_check.h"

// No socket is held for Qt on Windows; the class exists so the held list can be destroyed.
class SocketProbe {};

DisplayCheck::DisplayCheck(int, char**, EnvironmentLookup, DisplayWait) {}

DisplayCheck::~DisplayCheck() = default;

std::string DisplayCheck::Refusal() const
{
    return NoDisplayMessage(missing_);
}

std::string DisplayCheck::RefusalWhenQtFails() const
{
    return NoDisplayMessage({{MissingPiece::Kind::PlatformFailed, "windows"}});
}

void DisplayCheck::Release() {}

std::string NoDisplayMessage(const std::vector<MissingPiece>& missing,
                             const std::vector<std::string>&)
{
    // Only Qt's own platform can fail here.
    std::string line = "Не удается открыть окно программы: не запустилась платформа Qt";
    for (const MissingPiece& piece : missing)
        line += " «" + piece.name + "»";
    return line;
}

// A closed connection makes a write fail with an error on Windows, never a signal.
void KeepRunningOnClosedConnections() {}
