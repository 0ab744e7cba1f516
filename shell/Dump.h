// SPDX-License-Identifier: MIT
// The state dump of the headless harness, as JSON.
#pragma once

#include <string>

namespace zrn {

std::string DumpState();

}  // namespace zrn
