// SPDX-License-Identifier: MIT
// The store that STORE and RECALL keep: data\store.dat, NAME=value lines.
#pragma once

#include <string>
#include <string_view>

#include "state/State.h"

namespace zrn {

inline const std::string kStoreDirectory = "data";
inline const std::string kStoreFile = "data\\store.dat";

// The variables a store's text holds: one NAME=value a line (CR LF, LF or
// CR ends it), names in any case, values cut to 255 characters. Lines that
// are not of that form are passed over; of two lines for one name the
// later wins.
Variables ParseStore(std::string_view text);
// One line of the store, without its CR LF: NAME=value, the name in
// capitals. A line cannot hold a line end, so the value goes up to its
// first CR or LF.
std::string StoreLine(const std::string& name, const std::string& value);
// The store's whole text: a StoreLine and CR LF for each variable.
std::string FormatStore(const Variables& variables);

}  // namespace zrn
