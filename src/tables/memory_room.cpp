// SPDX-License-Identifier: MIT
#include "tables/memory_room.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Path = std::filesystem::path;
constexpr std::uint64_t NoLimit = MemorySources::NoLimit;

// cgroup v1 writes "no limit" as the largest multiple of the page size.
constexpr std::uint64_t V1Unlimited = std::uint64_t(1) << 62;

// The files read here are a few KiB, made by the kernel at each read: one
// read() of a buffer larger than any of them takes the whole text, where a
// stream would cost more than the kernel's work.
std::optional<std::string> ReadSmallFile(const Path& file)
{
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(n));
        // A file of the kernel gives all it has at once: a short read is its end.
        if (static_cast<std::size_t>(n) < sizeof chunk)
            break;
    }
    close(fd);
    return text;
}

std::optional<std::uint64_t> Number(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

// A file holding one number; "max" is no limit.
std::optional<std::uint64_t> NumberFile(const Path& file)
{
    const std::optional<std::string> text = ReadSmallFile(file);
    if (!text)
        return std::nullopt;
    if (text->starts_with("max"))
        return NoLimit;
    return Number(*text);
}

// The number after `key` in a file of "key value" lines (memory.stat,
// meminfo, status).
std::optional<std::uint64_t> KeyedNumber(const Path& file, std::string_view key)
{
    const std::optional<std::string> text = ReadSmallFile(file);
    if (!text)
        return std::nullopt;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        if (line.size() > key.size() && line.starts_with(key)
            && (line[key.size()] == ' ' || line[key.size()] == ':'))
            return Number(line.substr(key.size() + 1));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return std::nullopt;
}

std::uint64_t Less(std::uint64_t limit, std::uint64_t used)
{
    return limit > used ? limit - used : 0;
}

// What one cgroup level leaves: its limit less its use, the inactive file
// pages given back, as the kernel reclaims them before it kills.
std::uint64_t LevelRoom(const Path& dir, bool v2)
{
    std::uint64_t limit = NoLimit;
    if (v2) {
        for (const char* name : {"memory.max", "memory.high"})
            limit = std::min(limit, NumberFile(dir / name).value_or(NoLimit));
    } else {
        const std::uint64_t v1 = NumberFile(dir / "memory.limit_in_bytes").value_or(NoLimit);
        limit = v1 >= V1Unlimited ? NoLimit : v1;
    }
    if (limit == NoLimit)
        return NoLimit;
    const std::uint64_t used =
        NumberFile(dir / (v2 ? "memory.current" : "memory.usage_in_bytes")).value_or(limit);
    const std::uint64_t reclaimable =
        KeyedNumber(dir / "memory.stat", v2 ? "inactive_file" : "total_inactive_file").value_or(0);
    return Less(limit, Less(used, reclaimable));
}

// The least room of a cgroup and every level above it.
std::uint64_t HierarchyRoom(const Path& root, std::string_view path, bool v2)
{
    Path relative = Path(std::string(path)).relative_path();
    std::uint64_t room = NoLimit;
    for (;;) {
        room = std::min(room, LevelRoom(root / relative, v2));
        if (relative.empty())
            return room;
        relative = relative.parent_path();
    }
}

bool HasController(std::string_view list, std::string_view name)
{
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (list.substr(0, comma) == name)
            return true;
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// /proc/self/cgroup: "0::/path" for v2, "N:memory,...:/path" for v1.
std::uint64_t CgroupRoom(const MemorySources& s)
{
    const std::optional<std::string> text = ReadSmallFile(s.proc / "self" / "cgroup");
    if (!text)
        return NoLimit;
    std::uint64_t room = NoLimit;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos)
            continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string_view path = line.substr(second + 1);
        if (line.starts_with("0::")) {
            // Hybrid systems mount v2 beneath the v1 folders.
            struct stat unified {};
            const bool v2Root = stat((s.cgroups / "cgroup.controllers").c_str(), &unified) == 0;
            room = std::min(room,
                            HierarchyRoom(v2Root ? s.cgroups : s.cgroups / "unified", path, true));
        } else if (HasController(controllers, "memory")) {
            room = std::min(room, HierarchyRoom(s.cgroups / "memory", path, false));
        }
    }
    return room;
}

std::uint64_t KiB(std::optional<std::uint64_t> kib, std::uint64_t otherwise)
{
    return kib ? *kib * 1024 : otherwise;
}

std::uint64_t SoftLimit(int resource)
{
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return NoLimit;
    return limit.rlim_cur;
}

}  // namespace

MemorySources MemorySources::Current()
{
    MemorySources s;
    s.addressSpaceLimit = SoftLimit(RLIMIT_AS);
    s.dataLimit = SoftLimit(RLIMIT_DATA);
    return s;
}

std::uint64_t MemoryRoom(const MemorySources& s)
{
    std::uint64_t room = CgroupRoom(s);
    room = std::min(room, KiB(KeyedNumber(s.proc / "meminfo", "MemAvailable"), NoLimit));
    const Path status = s.proc / "self" / "status";
    if (s.addressSpaceLimit != NoLimit)
        room = std::min(
            room,
            Less(s.addressSpaceLimit, KiB(KeyedNumber(status, "VmSize"), s.addressSpaceLimit)));
    if (s.dataLimit != NoLimit)
        room = std::min(room, Less(s.dataLimit, KiB(KeyedNumber(status, "VmData"), s.dataLimit)));
    return room;
}

bool ShareOneMallocArenaUnderLimit(const MemorySources& s)
{
    if (s.addressSpaceLimit == NoLimit && s.dataLimit == NoLimit)
        return false;
#if defined(__GLIBC__)
    return mallopt(M_ARENA_MAX, 1) == 1;
#else
    return false;
#endif
}
