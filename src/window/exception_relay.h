// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <functional>

// Qt's widget code is built without exception support, so an exception must not
// unwind through it: the toolkit's own cleanup would be skipped (events and
// guards leak, grabs stay). The window's handlers therefore run through here.
//
// A handler the toolkit calls runs in RunFromToolkit. An exception it lets out
// is held while toolkit code we called is still on the stack (a SetChecked whose
// toggled signal ran the handler nested), and raised again by CallToolkit once
// that call has returned: it ends the handler and every handler it was nested in.
// A handler the toolkit started from an event hands the exception to the sink,
// the application's error box, and the event loop goes on.
namespace ExceptionRelay {

using Sink = std::function<void(std::exception_ptr)>;

// Where escaped exceptions go; without a sink they are raised again to the toolkit.
void SetSink(Sink sink);

void RunFromToolkit(const std::function<void()>& handler);

// Runs toolkit code that may call back into handlers; raises what they let out.
void CallToolkit(const std::function<void()>& toolkitCall);

}  // namespace ExceptionRelay
