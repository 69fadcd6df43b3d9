// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillon {

// This build's version, "0.1.0": the project's version in the top CMakeLists.txt, compiled into one
// generated file so that a new version rebuilds only that file.
extern const char* const kQuillonVersion;

} // namespace quillon
