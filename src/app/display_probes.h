// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Questions that block until the server answers, if ever: ask them through
// ChildProbe.

// Whether the X display `name` opens and has the screen the name asks for, as
// Qt's X platform opens it.
bool XDisplayOpens(const std::string& name);
// Whether a Wayland compositor listens on the socket at `path` and answers.
bool WaylandCompositorAnswers(const std::string& path);

// Whether Qt has one of its Wayland platform plugins where it looks for them.
bool QtHasWaylandPlatform();
