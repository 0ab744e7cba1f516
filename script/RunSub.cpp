// SPDX-License-Identifier: MIT
// Running one named sub of a slot's script, then the modal hand-over.
#include "script/RunSub.h"

#include <algorithm>

#include "platform/Platform.h"
#include "platform/host/Files.h"
#include "script/CallStack.h"
#include "script/Interpreter.h"
#include "script/ScriptCache.h"
#include "script/ScriptLines.h"
#include "script/Statements.h"
#include "script/Trace.h"
#include "state/State.h"
#include "state/WindowState.h"
#include "ui/Desktop.h"

namespace zrn {

namespace {

// Closes the reader however the run ends, the program's end included.
struct ReaderGuard {
    int fileNumber;
    ~ReaderGuard() { CloseScript(fileNumber); }
};

bool IsCommentLine(const std::string& line) {
    const size_t first = line.find_first_not_of(' ');
    return first != std::string::npos && line[first] == '\'';
}

enum class LineEnd { Next, EndOfSub };

// One body line: from its parsed form when it is the same as when last
// read, otherwise prepared here into `text` (its tabs made blanks).
LineEnd RunLine(const ScriptLine& line, std::string& text, int fileNumber, bool tracing) {
    if (CachedLine* cached = line.cached) {
        if (cached->use == CachedLine::Use::NotYet) PrepareLine(*cached, line.text);
        switch (cached->use) {
            case CachedLine::Use::End:
                return LineEnd::EndOfSub;
            case CachedLine::Use::Skip:
                return LineEnd::Next;
            case CachedLine::Use::Run:
                if (!tracing) {
                    // As ExecuteParsed does it untraced.
                    const StatementEntry* entry = cached->entry;
                    if (entry && (entry->level != Level::Extension || Shell().extensions))
                        entry->handler(cached->statement, fileNumber);
                    return LineEnd::Next;
                }
                break;
            default:
                break;
        }
    } else if (IsEndLine(line.text)) {
        return LineEnd::EndOfSub;
    }
    text.assign(line.text);
    std::replace(text.begin(), text.end(), '\t', ' ');
    if (text.empty() || IsCommentLine(text)) return LineEnd::Next;
    if (line.cached && line.cached->use == CachedLine::Use::Run)
        ExecuteParsed(line.cached->statement, line.cached->entry, text, fileNumber);
    else
        ExecuteLine(text, fileNumber);
    return LineEnd::Next;
}

TaskManagerHook taskManager = nullptr;

// Reads up to the sub's header line: false at the end of the file.
bool FindHeader(const std::string& header, int fileNumber) {
    for (;;) {
        ScriptLine line;
        if (!NextScriptLine(fileNumber, line)) return false;
        if (IsHeaderLine(line.text, header)) return true;
    }
}

// Runs a sub's lines after its header. False when the task manager ended
// the sub's script, which skips the modal hand-over.
bool RunLines(const std::string& header, int fileNumber, const SubFrame& frame) {
    TraceSubRun(OpenedPath(fileNumber), header, LinesRead(fileNumber));
    const BusyTrace running(
        [&] { return header + " of " + TraceScriptName(OpenedPath(fileNumber)) + " was running"; });
    std::string text;  // one buffer for the lines prepared here
    // The trace opens only at the start; once a write to it fails, what
    // traces finds it closed.
    const bool tracing = Tracing();
    for (;;) {
        // One key before every line, so F10 reaches the task manager even
        // while a script loops; any other key is lost.
        if (Sys().ReadKeyIs(kKeyF10)) {
            if (taskManager != nullptr) taskManager(OpenedFrom::RunningSub);
            if (!SameScriptIn(frame.Slot(), frame.Load())) return false;
        }
        // RETURN, or a mistake that ended this sub's chain.
        if (frame.Ended()) return !frame.ScriptEnded();
        // GOTO may have moved this reader, or closed it to end the sub.
        ScriptLine line;
        if (!NextScriptLine(fileNumber, line) ||
            RunLine(line, text, fileNumber, tracing) == LineEnd::EndOfSub)
            return true;
    }
}

bool RunBody(const std::string& name, int slot, int fileNumber) {
    const std::string header = HeaderFor(name);
    if (!FindHeader(header, fileNumber)) {
        TraceSubRun(OpenedPath(fileNumber), header, 0, "no such sub");
        return true;
    }
    const SubFrame frame(slot, Shell().loads[static_cast<size_t>(slot)]);
    return RunLines(header, fileNumber, frame);
}

}  // namespace

void SetTaskManagerHook(TaskManagerHook hook) { taskManager = hook; }

int FindCalledSub(const std::string& name, int fileNumber) {
    const int reader = FreeFile();
    if (reader == 0 || !OpenScript(reader, OpenedPath(fileNumber))) return 0;
    if (FindHeader(HeaderFor(name), reader)) return reader;
    CloseScript(reader);
    return 0;
}

void RunCalledSub(const std::string& name, int reader) {
    const ReaderGuard closing{reader};
    const SubFrame frame;
    // The task manager ended the script: its callers end with it.
    if (!RunLines(HeaderFor(name), reader, frame)) EndSubChain(true);
}

void ModalHandOver() {
    ShellState& shell = Shell();
    if (shell.slots[static_cast<size_t>(shell.activeSlot)].Modal != 0) return;
    int modal = 0;
    for (int slot = 1; slot <= kScriptSlots && modal == 0; ++slot)
        if (shell.slots[static_cast<size_t>(slot)].Modal == -1) modal = slot;
    if (modal == 0) return;

    SaveWindowState();
    const int16_t oldZOrder = shell.slots[static_cast<size_t>(modal)].ZOrder;
    for (int slot = 1; slot <= kScriptSlots; ++slot) {
        int16_t& zOrder = shell.slots[static_cast<size_t>(slot)].ZOrder;
        if (zOrder != 0 && zOrder < oldZOrder) ++zOrder;
    }
    shell.slots[static_cast<size_t>(modal)].ZOrder = 1;
    const int previous = shell.activeSlot;
    shell.activeSlot = static_cast<int16_t>(modal);
    LoadWindowState();
    DrawWindow(previous);
    DrawWindow(modal);
}

void RunSub(const std::string& name, int slot) {
    if (!SlotInUse(slot)) return;
    const ScriptRunScope scope;
    const int fileNumber = FreeFile();
    // A script that can no longer be opened runs nothing, but the hand-over
    // still keeps a modal window in front.
    if (fileNumber != 0 &&
        OpenScript(fileNumber, Shell().slots[static_cast<size_t>(slot)].FileName)) {
        const ReaderGuard reader{fileNumber};
        if (!RunBody(name, slot, fileNumber)) return;
    } else {
        TraceSubRun(TrimBlanks(Shell().slots[static_cast<size_t>(slot)].FileName), HeaderFor(name),
                    0, "the script cannot be opened");
    }
    ModalHandOver();
}

}  // namespace zrn
