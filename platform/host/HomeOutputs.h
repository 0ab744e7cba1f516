// SPDX-License-Identifier: MIT
// The folders the system writes into a home as it runs, never part of a home it ships.
#pragma once

#include <array>
#include <string_view>

namespace zrn {

// The state files and the run-request file, the window's screenshots, the
// scripts' store. Never packed into the page, installed, copied into a new
// home or compared by a test. The build and the tests read this very line:
// keep the names on it, each in quotes.
inline constexpr std::array<std::string_view, 3> kHomeOutputs = {"cache", "captures", "data"};

}  // namespace zrn
