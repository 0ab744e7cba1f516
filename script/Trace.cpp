// SPDX-License-Identifier: MIT
// The trace of the running scripts, written through the platform's trace file.
#include "script/Trace.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/Platform.h"
#include "platform/host/Files.h"
#include "platform/host/TraceFile.h"
#include "state/State.h"

namespace zrn {

namespace {

// The line of the statement being carried out, until it is written.
std::string pendingLine;
// Id of the statement whose line waits in pendingLine, 0 when none does. Ids come from
// incrementing lastId first, so they start at 1 and 0 stays free.
uint64_t pendingId = 0;
uint64_t lastId = 0;

// Clearing pendingId keeps the line from being written twice: the Done or destructor of the
// StatementTrace that owned it then finds no match.
void WritePending(std::string_view nothingDone) {
    if (pendingId == 0) return;
    if (!nothingDone.empty()) pendingLine.append(" -- did nothing: ").append(nothingDone);
    pendingId = 0;
    WriteTraceLine(pendingLine);
    pendingLine.clear();
}

// Flushes the waiting statement first, since a line produced inside a statement must follow that
// statement's own line.
void Write(const std::string& line) {
    WritePending({});
    WriteTraceLine(line);
}

// Open scripts exist, so their names can be kept: a loop traces the same
// few files again and again.
std::map<std::string, std::string> openedNames;

// "SCRIPT:LINE: " for the line the reader gave last.
std::string Place(int fileNumber) {
    const std::string path = OpenedPath(fileNumber);
    auto name = openedNames.find(path);
    if (name == openedNames.end()) name = openedNames.emplace(path, TraceScriptName(path)).first;
    return name->second + ":" + std::to_string(LinesRead(fileNumber)) + ": ";
}

// What is under way ("sub NAME of SCRIPT was running"), innermost last.
std::vector<std::string> busy;

}  // namespace

bool Tracing() { return TraceFileOpen(); }

std::string TraceScriptName(const std::string& path) {
    const std::string trimmed = TrimBlanks(path);
    // An empty name, or one holding a NUL, skips ResolvePath and is given back trimmed only.
    if (trimmed.empty() || trimmed.find('\0') != std::string::npos) return trimmed;
    std::string name = ResolvePath(trimmed);
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

void TracePress(int x, int y, const std::string& outcome) {
    if (!Tracing()) return;
    Write("press " + std::to_string(x) + "," + std::to_string(y) + ": " + outcome);
}

void TraceUnseenPress(int x, int y) {
    if (!Tracing()) return;
    // The task manager opens from inside a sub or an edit, and then it is
    // what keeps the press from the shell.
    if (Sys().Mode() == ScreenMode::Text)
        TracePress(x, y, "dropped: the text screen was up");
    else if (!busy.empty())
        TracePress(x, y, "dropped: " + busy.back());
    else
        TracePress(x, y, "dropped: released before the shell read the buttons");
}

void BusyTrace::PushBusy(std::string what) { busy.push_back(std::move(what)); }

// Reached only from a BusyTrace that pushed, so busy is not empty. The objects must end in the
// reverse order of their creation, or the wrong entry goes.
void BusyTrace::PopBusy() { busy.pop_back(); }

void TraceSubRun(const std::string& fileName, const std::string& header, int headerLine,
                 std::string_view nothingDone) {
    if (!Tracing()) return;
    std::string line = TraceScriptName(fileName) + ":" + std::to_string(headerLine) + ": " + header;
    if (!nothingDone.empty()) line.append(" -- ").append(nothingDone);
    Write(line);
}

void TraceStatement(const std::string& line, int fileNumber, std::string_view nothingDone) {
    if (!Tracing()) return;
    std::string text = Place(fileNumber) + TrimBlanks(line);
    if (!nothingDone.empty()) text.append(" -- did nothing: ").append(nothingDone);
    Write(text);
}

void TraceResult(std::string_view result) {
    // Results land before any "did nothing" reason. Once another line has flushed the statement,
    // pendingId is 0 and its later results are dropped.
    if (Tracing() && pendingId != 0) pendingLine.append(" -- ").append(result);
}

void TraceTimer(const std::string& fileName) {
    if (Tracing()) Write(TraceScriptName(fileName) + ":0: timer -- timer_tick runs");
}

StatementTrace::StatementTrace(const std::string& line, int fileNumber,
                               const std::vector<Placeholder>& replaced) {
    if (!Tracing()) return;
    WritePending({});
    pendingLine = Place(fileNumber) + TrimBlanks(line);
    for (size_t i = 0; i < replaced.size(); ++i)
        pendingLine.append(i == 0 ? " -- " : ", ")
            .append(replaced[i].written)
            .append(" = \"")
            .append(replaced[i].value)
            .append("\"");
    // Without tracing this is not reached and id_ stays 0, which makes Done and the destructor do
    // nothing.
    id_ = pendingId = ++lastId;
}

StatementTrace::~StatementTrace() {
    if (id_ != 0 && pendingId == id_) WritePending({});
}

void StatementTrace::Done(std::string_view nothingDone) {
    // The ids differ once a nested statement has taken over pendingLine, so an outer statement
    // cannot write the inner one's line.
    if (id_ != 0 && pendingId == id_) WritePending(nothingDone);
}

}  // namespace zrn
