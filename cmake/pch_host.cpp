// SPDX-License-Identifier: MIT
// The source that makes a set of precompiled Qt headers (cmake/Precompile.cmake);
// it has nothing of its own.
