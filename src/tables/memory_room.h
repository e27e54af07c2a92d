// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>

// Where the memory limits of this process are read from; the defaults are the
// running system's, a test gives folders of its own.
struct MemorySources {
    std::filesystem::path proc = "/proc";
    std::filesystem::path cgroups = "/sys/fs/cgroup";
    // The soft limits on address space and on data (RLIMIT_AS, RLIMIT_DATA);
    // NoLimit when none is set.
    std::uint64_t addressSpaceLimit = NoLimit;
    std::uint64_t dataLimit = NoLimit;

    static constexpr std::uint64_t NoLimit = std::numeric_limits<std::uint64_t>::max();

    // The limits of the running process.
    static MemorySources Current();
};

// The bytes this process may still take before something refuses or kills it:
// the least of the room left under each memory cgroup it is in, up to the root
// (cgroup v2 memory.max and memory.high against memory.current; v1
// memory.limit_in_bytes against memory.usage_in_bytes; reclaimable file pages
// count as room), the system's MemAvailable, and the address-space and data
// limits less what is mapped already. NoLimit when nothing says.
std::uint64_t MemoryRoom(const MemorySources& sources = MemorySources::Current());

// Where an address-space or data limit is set, glibc's malloc would give each
// new thread an arena of its own, each reserving 64 MiB of address space: a
// few threads (Qt's painting pool) use up the limit, and then a thread cannot
// start and its caller waits for it for ever. There every thread shares the
// main arena instead. Call it before any thread starts; true where it capped.
// Elsewhere (no limit, another C library, Windows) it does nothing.
bool ShareOneMallocArenaUnderLimit(const MemorySources& sources = MemorySources::Current());
