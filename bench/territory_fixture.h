// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Territory files for the benchmarks, made on first use in a private temporary
// folder that goes with the fixture. The names look like real settlements
// (mixed case, Cyrillic in cp1251, some "прочие" rows) and are the same in
// every run, so figures from different runs compare.
class TerritoryFixture {
public:
    TerritoryFixture();
    ~TerritoryFixture();
    TerritoryFixture(const TerritoryFixture&) = delete;
    TerritoryFixture& operator=(const TerritoryFixture&) = delete;

    // A territory file of `records` records; the same file on every call.
    const std::filesystem::path& File(std::size_t records);

    // The folder the files live in.
    const std::filesystem::path& Folder() const { return folder_; }

    // The first `count` generated names, cp1251, at most 71 bytes each.
    static std::vector<std::string> Names(std::size_t count);

private:
    std::filesystem::path folder_;
    std::map<std::size_t, std::filesystem::path> files_;
};

// The one fixture of the process, removed at exit.
TerritoryFixture& Territories();

// The cp1251 bytes of a UTF-8 text that cp1251 can write (std::logic_error otherwise).
std::string Cp1251(const std::string& utf8);
