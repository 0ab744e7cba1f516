// SPDX-License-Identifier: MIT
// The trace of the running scripts: one line per sub run and per statement,
// "SCRIPT:LINE: TEXT", with why a statement did nothing. No times, so the
// same input gives the same trace.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/Parse.h"

namespace zrn {

bool Tracing();

// The name a script goes by in every trace line: its file as found from the
// home, "\" between the parts ("scripts\main.zsf"), whoever loaded it and
// however the name was written.
std::string TraceScriptName(const std::string& path);

// A mouse press at (x, y) and what became of it: "press X,Y: OUTCOME".
void TracePress(int x, int y, const std::string& outcome);
// A press that nothing saw, with what kept the shell from it.
void TraceUnseenPress(int x, int y);

// Work under way that keeps the shell from seeing presses, named for the
// trace of those it drops: "sub control1_click of scripts\a.zsf was
// running". `describe` is called only while tracing.
class BusyTrace {
public:
    template <typename Describe>
    explicit BusyTrace(Describe describe) {
        if (!Tracing()) return;
        PushBusy(describe());
        pushed_ = true;
    }
    ~BusyTrace() {
        if (pushed_) PopBusy();
    }
    BusyTrace(const BusyTrace&) = delete;
    BusyTrace& operator=(const BusyTrace&) = delete;

private:
    static void PushBusy(std::string what);
    static void PopBusy();
    bool pushed_ = false;
};

// A sub run of `fileName` ("sub " + its name): its header at `headerLine`,
// or (line 0) why it ran nothing, such as "no such sub".
void TraceSubRun(const std::string& fileName, const std::string& header, int headerLine,
                 std::string_view nothingDone = {});
// A statement line of the reader `fileNumber` that needed no carrying out.
void TraceStatement(const std::string& line, int fileNumber, std::string_view nothingDone);

// A statement being carried out. Its line is written when it is done, with
// why it did nothing if so, or at once when it leads to other trace lines
// (a LOAD runs the new script's load sub), so the trace stays in order.
// What the statement being carried out did ("TOTAL = 212", "holds"), added
// to its line.
void TraceResult(std::string_view result);
// A slot's timer running its sub: "FILE:0: timer -- timer_tick runs".
void TraceTimer(const std::string& fileName);

class StatementTrace {
public:
    // The placeholders the line held follow it, with their values.
    StatementTrace(const std::string& line, int fileNumber,
                   const std::vector<Placeholder>& replaced = {});
    ~StatementTrace();  // writes the line if the program ends inside the statement
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;
    void Done(std::string_view nothingDone);

private:
    uint64_t id_ = 0;
};

}  // namespace zrn
