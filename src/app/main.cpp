// SPDX-License-Identifier: MIT
#include "app/startup.h"

// The exit status is whatever RunCalculator returns.
int main(int argc, char** argv)
{
    return RunCalculator(argc, argv);
}
