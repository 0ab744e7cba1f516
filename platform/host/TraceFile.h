// SPDX-License-Identifier: MIT
// The file a trace of the running scripts goes to (ZRN_TRACE).
#pragma once

#include <string>
#include <string_view>

namespace zrn {

// A host path, taken as the host names it; "-" is standard error. A later start of the shell in one
// session (ZRN_RUN above 1) appends, so the file holds the whole session. False when the file
// cannot be written.
bool OpenTraceFile(const std::string& path, bool append);
void CloseTraceFile();
// False again once a write failed: the trace then stops, said once on standard error.
bool TraceFileOpen();
// One line; written through at once, so a trace survives any end of the program.
void WriteTraceLine(std::string_view line);

}  // namespace zrn
