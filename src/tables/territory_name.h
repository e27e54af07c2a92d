// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The name of a territory as stored: at most 71 cp1251 bytes, kept inside the
// record itself. A list of records is then one block of memory, with nothing
// to allocate or free per name, which keeps a territory file of a hundred
// thousand rows quick to load.
class TerritoryName {
public:
    static constexpr std::size_t Capacity = 71;

    TerritoryName() = default;
    // Longer texts are cut to the capacity, as the file's name field cuts them.
    TerritoryName(std::string_view bytes) { Assign(bytes); }
    TerritoryName(const std::string& bytes) { Assign(bytes); }
    TerritoryName(const char* bytes) { Assign(bytes); }

    void Assign(std::string_view bytes)
    {
        size_ = static_cast<std::uint8_t>(std::min(bytes.size(), Capacity));
        std::copy_n(bytes.data(), size_, bytes_.data());
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char* data() const { return bytes_.data(); }
    const char* begin() const { return bytes_.data(); }
    const char* end() const { return bytes_.data() + size_; }

    std::string_view view() const { return {bytes_.data(), size_}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    // One exact overload for each kind of operand, so no comparison is ambiguous.
    friend bool operator==(const TerritoryName& a, const TerritoryName& b)
    {
        return a.view() == b.view();
    }
    friend bool operator==(const TerritoryName& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const TerritoryName& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const TerritoryName& a, const char* b) { return a.view() == b; }

private:
    std::uint8_t size_ = 0;
    std::array<char, Capacity> bytes_;
};
