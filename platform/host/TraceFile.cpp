// The trace file: line-buffered, so nothing is lost when the program ends.
#include "platform/host/TraceFile.h"

#include <cstdio>

namespace zrn {

namespace {

std::FILE* trace = nullptr;

}  // namespace

bool OpenTraceFile(const std::string& path, bool append) {
    CloseTraceFile();
    if (path == "-") {
        trace = stderr;
        return true;
    }
    trace = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (!trace) return false;
    std::setvbuf(trace, nullptr, _IOLBF, BUFSIZ);
    return true;
}

void CloseTraceFile() {
    if (trace && trace != stderr) std::fclose(trace);
    trace = nullptr;
}

bool TraceFileOpen() { return trace != nullptr; }

void WriteTraceLine(std::string_view line) {
    if (!trace) return;
    std::fwrite(line.data(), 1, line.size(), trace);
    std::fputc('\n', trace);
}

bool CanAppendTo(const std::string& path) {
    if (path == "-") return true;
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return false;
    std::fclose(file);
    return true;
}

}  // namespace zrn
