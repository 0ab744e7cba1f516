// SPDX-License-Identifier: MIT
// The store that STORE and RECALL keep: data\store.dat, NAME=value lines.
#pragma once

#include <string>
#include <string_view>

#include "script/Parse.h"
#include "state/State.h"

namespace zrn {

inline const std::string kStoreFile = "data\\store.dat";
// A larger store is refused whole rather than read into memory.
inline constexpr size_t kLargestStoreBytes = 1024 * 1024;
// The longest line STORE writes: the longest name, "=" and the longest value.
inline constexpr size_t kLongestStoreLine = kMostNameCharacters + 1 + kMostValueCharacters;

// One line of a store's text (without its line end) into `variables`:
// NAME=value, the name in any case, the value cut to 255 characters. A line
// not of that form, or longer than kLongestStoreLine, is passed over; of two
// lines for one name the later wins.
void ReadStoreLine(std::string_view line, Variables& variables);
// The variables a store's text holds: ReadStoreLine for each line (CR LF,
// LF or CR ends it).
Variables ParseStore(std::string_view text);
// One line of the store, without its CR LF: NAME=value, the name in
// capitals. A line cannot hold a line end, so the value goes up to its
// first CR or LF.
std::string StoreLine(const std::string& name, const std::string& value);
// The store's whole text: a StoreLine and CR LF for each variable.
std::string FormatStore(const Variables& variables);

}  // namespace zrn
