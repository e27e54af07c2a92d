// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

// What a file of mode `mode` is, for a message: "a folder", "a device node",
// "a FIFO", "a socket", "a regular file".
const char* FileKindText(mode_t mode);
