// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// A figure of a benchmark run: the time of some benchmarks over the time of
// others measured in the same run. Names are as printed, without the time
// type ("BM_LoadTerritories/150000"); with repetitions the medians are used.
// A name followed by "#" and a counter's name stands for that counter's value
// instead ("BM_FirstFilter/records:150000/paint:0#added_MiB").
struct Ratio {
    std::string Label;
    std::vector<std::string> Numerator;    // their times added up
    std::vector<std::string> Denominator;  // their times added up
    double MaxRatio = 0;                   // the target, 0 for none
    double MaxMilliseconds = 0;            // a bound on the numerator, 0 for none
    // A part of both sides; the ratio is printed a second time without it.
    std::vector<std::string> Shared;
    // The unit of counters' values, printed after them; none for times.
    const char* Unit = nullptr;
};

// Runs the benchmarks selected on the command line with the usual console
// output, then prints every ratio whose parts all ran, marked "met" or
// "MISSED" where it has a target. Returns the exit status for main.
int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios);
