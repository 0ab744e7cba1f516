// Running one named sub of a slot's script, then the modal hand-over.
#pragma once

#include <string>

namespace zrn {

void RunSub(const std::string& name, int slot);

}  // namespace zrn
