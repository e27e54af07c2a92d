// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <functional>
#include <string>

// Qt's messages while start-up makes the application object, and later. While
// it is made they are held back: where Qt then gives up on every platform (a
// fatal message, which would abort with a core dump) the program prints its
// one line instead, from `refusal`, and ends with status 1; otherwise they are
// passed on as they came. A thread that cannot be started (the process limit
// reached) would leave the program waiting for ever on it: one line and status
// 1 instead, at any time.
class StartMessages {
public:
    explicit StartMessages(std::function<std::string()> refusal);
    ~StartMessages();
    StartMessages(const StartMessages&) = delete;
    StartMessages& operator=(const StartMessages&) = delete;

    // The application object is made: the held messages go out, and so does
    // every later one.
    void Started();
};

// The line for a thread that could not be started.
extern const char ThreadRefusal[];
