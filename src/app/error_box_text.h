// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The text of the error box for an error's message: a full stop is added when the
// message ends in a character after the full stop in code order (a letter, a
// digit, a slash), not after one before it or equal to it (".", ",", ")", a blank).
// An empty message stays empty.
QString ErrorBoxText(const QString& message);
