// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A fuzz body reports a broken property here. Under libFuzzer the default
// handler prints the message and aborts, which libFuzzer records as a crash with
// its input; the corpus replay test installs a handler that throws instead.
using FuzzFailureHandler = void (*)(const std::string& message);
void SetFuzzFailureHandler(FuzzFailureHandler handler);
void FuzzFail(const std::string& message);

inline void FuzzRequire(bool ok, const std::string& what)
{
    if (!ok)
        FuzzFail(what);
}

// Printable form of bytes for messages: "\xe0" for anything outside ASCII.
std::string Escaped(std::string_view bytes);

// Reads the input front to back; reading past the end gives zeros.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte();
    std::uint64_t Word();  // 8 bytes, little-endian
    std::string_view Rest();
    bool Empty() const { return pos_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The fuzz bodies, one per target; each returns 0 as libFuzzer wants.
int FuzzPremiumText(const std::uint8_t* data, std::size_t size);
int FuzzNumberText(const std::uint8_t* data, std::size_t size);
int FuzzTerritoryFile(const std::uint8_t* data, std::size_t size);
int FuzzCp1251(const std::uint8_t* data, std::size_t size);
int FuzzExtendedProduct(const std::uint8_t* data, std::size_t size);

// Whether long double is the x87 format here, the reference FuzzExtendedProduct
// needs; elsewhere that body checks nothing.
bool ExtendedOracleAvailable();
