// Loading scripts, waiting and jumping.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

// Waits n changes of the tick count's low byte (at most 182; none below 1).
void WaitTicks(int16_t ticks);
// The LOAD statement for a name under SCRIPTS\ (blanks trimmed by the caller or not).
void LoadScript(const std::string& name);

}  // namespace zrn
