// SPDX-License-Identifier: MIT
// The trace file: one line file for the process.
#include "platform/host/TraceFile.h"

#include "platform/host/LineFile.h"

namespace zrn {

namespace {

// Never destroyed: a sub run while the program ends may still trace.
LineFile& Trace() {
    static LineFile* const trace = new LineFile;
    return *trace;
}

}  // namespace

bool OpenTraceFile(const std::string& path, bool append) {
    return Trace().Open("ZRN_TRACE", path, append);
}

void CloseTraceFile() { Trace().Close(); }

bool TraceFileOpen() { return Trace().IsOpen(); }

void WriteTraceLine(std::string_view line) { Trace().Write(line); }

}  // namespace zrn
