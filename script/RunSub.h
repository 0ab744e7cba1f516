// Running one named sub of a slot's script, then the modal hand-over.
#pragma once

#include <string>

namespace zrn {

void RunSub(const std::string& name, int slot);
// Whatever a sub did, the first modal window ends up active and topmost.
// Runs after every completed sub; also for anyone who loads a script
// outside a sub.
void ModalHandOver();

}  // namespace zrn
