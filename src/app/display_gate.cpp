// SPDX-License-Identifier: MIT
#include "app/display_gate.h"

#include <cstdio>
#include <cstdlib>

#include "app/display_check.h"

bool DisplayGateOpen(int argc, char** argv)
{
    // Qt would abort with a core dump, or wait for ever; one plain line instead.
    const std::vector<MissingPiece> missing = MissingDisplayPieces(argc, argv, std::getenv);
    if (missing.empty())
        return true;
    std::fprintf(stderr, "%s\n", NoDisplayMessage(missing).c_str());
    return false;
}
