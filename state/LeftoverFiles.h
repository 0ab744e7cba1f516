// SPDX-License-Identifier: MIT
// The files the system itself names in a home's cache and data, and their clean-up.
#pragma once

#include <string>

namespace zrn {

inline const std::string kCacheDirectory = "cache";
inline const std::string kDataDirectory = "data";

// Removes what a run may leave behind in the home below `hostDirectory`
// ("" the current directory): the window state files and the half-written
// new files a killed program left in cache/, and those in data/. Only names
// the system makes go, and nothing at all in a directory that is missing
// or not a directory of its own (a link is never followed).
void DeleteLeftoverFiles(const std::string& hostDirectory);

}  // namespace zrn
