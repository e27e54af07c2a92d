// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

// Windows only: a file handle closed with its owner.
class WindowsHandle {
public:
    explicit WindowsHandle(HANDLE h) : h_(h) {}
    ~WindowsHandle()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
    }
    WindowsHandle(const WindowsHandle&) = delete;
    WindowsHandle& operator=(const WindowsHandle&) = delete;
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};
