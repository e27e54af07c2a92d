// SPDX-License-Identifier: MIT
// The calculator as main.cpp starts it, but giving up on a display that takes
// the connection and never answers after 10 s instead of 30, so that the
// start-up tests need not wait half a minute for each such case.

#include <chrono>

#include "app/startup.h"

int main(int argc, char** argv)
{
    return RunCalculator(argc, argv, {std::chrono::seconds(3), std::chrono::seconds(10)});
}
