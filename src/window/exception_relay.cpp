// SPDX-License-Identifier: MIT
#include "window/exception_relay.h"

#include <utility>

namespace {

// Routes exceptions around toolkit frames. The depth that CallToolkit counts tells RunFromToolkit
// whether to hold an exception or pass it to the sink, and the three variables below are shared by
// every caller.
ExceptionRelay::Sink sink;
int toolkitCallDepth = 0;          // CallToolkit frames on the stack
std::exception_ptr heldException;  // raised again when the innermost CallToolkit returns

}  // namespace

void ExceptionRelay::SetSink(Sink newSink)
{
    sink = std::move(newSink);
}

void ExceptionRelay::RunFromToolkit(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        if (toolkitCallDepth > 0) {
            // Only one is held: a later exception replaces it.
            heldException = std::current_exception();
        } else if (sink) {
            sink(std::current_exception());
        } else {
            throw;
        }
    }
}

void ExceptionRelay::CallToolkit(const std::function<void()>& toolkitCall)
{
    ++toolkitCallDepth;
    try {
        toolkitCall();
    } catch (...) {
        --toolkitCallDepth;
        throw;
    }
    --toolkitCallDepth;
    // The exchange empties the holder before raising, so an outer CallToolkit doesn't raise the
    // same exception twice. If the raise ends a handler nested in another CallToolkit,
    // RunFromToolkit holds it anew for that level.
    if (heldException)
        std::rethrow_exception(std::exchange(heldException, nullptr));
}
