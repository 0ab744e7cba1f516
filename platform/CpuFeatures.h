// SPDX-License-Identifier: MIT
// Which vector instructions this CPU and its system let the drawing use.
#pragma once

namespace zrn {

#if defined(__x86_64__) || defined(__i386__)
bool CpuHasAvx2();
bool CpuHasSsse3();
#endif

}  // namespace zrn
