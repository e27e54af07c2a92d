// SPDX-License-Identifier: MIT
#pragma once

// Whether start-up may go on to make the application object. Where Qt would
// abort or wait for ever for a display that is missing, it says so in one line
// on standard error and returns false; on Windows there is always the desktop.
bool DisplayGateOpen(int argc, char** argv);
