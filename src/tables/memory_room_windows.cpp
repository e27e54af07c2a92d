// SPDX-License-Identifier: MIT
// The memory room on Windows: what the system has left, of physical memory and
// of the commit limit (VirtualAlloc charges a whole buffer at once), and what
// the job object this process runs in still allows it.
#include <algorithm>

#include <windows.h>
// needs windows.h before it
#include <psapi.h>

#include "tables/memory_room.h"

namespace {

constexpr std::uint64_t NoLimit = MemorySources::NoLimit;

std::uint64_t Less(std::uint64_t limit, std::uint64_t used)
{
    return limit > used ? limit - used : 0;
}

std::uint64_t SystemRoom()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return NoLimit;
    return std::min({status.ullAvailPhys, status.ullAvailPageFile, status.ullAvailVirtual});
}

// The committed bytes of this process, which a job's process limit counts.
std::uint64_t ProcessCommit()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(),
                                 reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                 sizeof counters))
        return 0;
    return counters.PrivateUsage;
}

// The job's limits on this process and on the whole job. The job's use is
// known only as its peak, which is at least what it uses now, so the room
// under the job's limit is never overstated.
std::uint64_t JobRoom()
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
    if (!QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &info, sizeof info,
                                   nullptr))
        return NoLimit;  // in no job
    const DWORD flags = info.BasicLimitInformation.LimitFlags;
    std::uint64_t room = NoLimit;
    if (flags & JOB_OBJECT_LIMIT_PROCESS_MEMORY)
        room = std::min(room, Less(info.ProcessMemoryLimit, ProcessCommit()));
    if (flags & JOB_OBJECT_LIMIT_JOB_MEMORY)
        room = std::min(room, Less(info.JobMemoryLimit, info.PeakJobMemoryUsed));
    return room;
}

}  // namespace

MemorySources MemorySources::Current()
{
    return MemorySources();
}

// The folders and limits of `sources` are the POSIX ones; Windows says all of
// it through its own calls.
std::uint64_t MemoryRoom(const MemorySources&)
{
    return std::min(SystemRoom(), JobRoom());
}

// A job's limit counts commit, not reserved address space: nothing to cap.
bool ShareOneMallocArenaUnderLimit(const MemorySources&)
{
    return false;
}
