// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string>

#include <sys/types.h>

// A question that may never be answered (does this server talk?), asked in a
// short-lived child process so that the program itself neither blocks nor
// starts a thread. The child starts with the object and is ended with it.
class ChildProbe {
public:
    using Probe = bool (*)(const std::string& target);
    enum class Result { Yes, No, NoAnswer };

    ChildProbe(Probe probe, const std::string& target);
    ~ChildProbe();
    ChildProbe(const ChildProbe&) = delete;
    ChildProbe& operator=(const ChildProbe&) = delete;

    // Yes or No as the probe returned; No when the child dies without an
    // answer; NoAnswer when the deadline passes first. Where no child could be
    // started the question stays open for the caller to leave alone: Yes.
    Result Await(std::chrono::steady_clock::time_point deadline);

    // For a caller that polls several questions at once: the descriptor that
    // becomes readable with the answer (-1 once there is none to wait for),
    // and the answer once it is readable (NoAnswer while it is not).
    int Descriptor() const { return answer_; }
    Result Take();

private:
    void End();

    pid_t child_ = -1;
    int answer_ = -1;
    bool started_ = false;
};
