// SPDX-License-Identifier: MIT
#include "common/file_kind.h"

#include <sys/stat.h>

const char* FileKindText(mode_t mode)
{
    if (S_ISREG(mode))
        return "a regular file";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device node";
    if (S_ISFIFO(mode))
        return "a FIFO";
#ifdef S_ISSOCK  // Windows has no sockets among its files
    if (S_ISSOCK(mode))
        return "a socket";
#endif
    return "no regular file";
}
