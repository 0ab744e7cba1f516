// SPDX-License-Identifier: MIT
// CALL, RETURN and LOCAL: subs that call subs of their own file.
#include <algorithm>
#include <array>
#include <optional>

#include "script/CallStack.h"
#include "script/RunSub.h"
#include "script/Statements.h"
#include "script/Trace.h"
#include "script/Variables.h"
#include "state/State.h"

namespace zrn {

namespace {

constexpr size_t kCallValues = 9;

std::string DepthText(int depth) { return "depth " + std::to_string(depth); }

// ARG1 to ARG9 as they stood before a call, given back after it.
class KeptArguments {
public:
    // A name that isn't set stays nullopt, which keeps it apart from one set to an empty text.
    KeptArguments() {
        const Variables& variables = Shell().variables;
        for (size_t i = 0; i < kCallValues; ++i) {
            const auto found = variables.find(Name(i));
            if (found != variables.end()) kept_[i] = found->second;
        }
    }
    // Names that were unset before the call are erased again, so neither the passed values nor
    // anything the called sub put in ARG1 to ARG9 reaches the caller.
    ~KeptArguments() {
        Variables& variables = Shell().variables;
        for (size_t i = 0; i < kCallValues; ++i) {
            if (kept_[i])
                variables[Name(i)] = *kept_[i];
            else
                variables.erase(Name(i));
        }
    }
    KeptArguments(const KeptArguments&) = delete;
    KeptArguments& operator=(const KeptArguments&) = delete;

    static std::string Name(size_t i) { return "ARG" + std::to_string(i + 1); }

private:
    std::array<std::optional<std::string>, kCallValues> kept_;
};

}  // namespace

std::string_view CallStatement(const Statement& statement, int fileNumber) {
    const std::string name = TrimBlanks(statement.args[1]);
    if (name.empty()) return "no sub name";
    if (CallDepth() < 0) return "no sub is running";
    // A chain's first sub has depth 0, so a CALL at depth 15 still runs its sub at depth 16, and a
    // CALL from there is refused. This and the lookup below come before any ARG changes, so a
    // refused CALL leaves them as they were.
    if (CallDepth() >= kMostCallDepth) {
        ScriptMistake("nested too deeply", "CALL nested too deeply in",
                      MistakeFileName(fileNumber));
        return {};
    }
    const int reader = FindCalledSub(name, fileNumber);
    if (reader == 0) {
        ScriptMistake("sub not found", "Sub \"" + UpperCase(name) + "\" not found in",
                      MistakeFileName(fileNumber));
        return {};
    }
    // Traced before the sub runs, hence the caller's depth plus one.
    TraceResult(DepthText(CallDepth() + 1));
    // Has to be made before the loop overwrites the arguments, and to live until RunCalledSub has
    // returned: its destructor gives the old values back.
    const KeptArguments kept;
    Variables& variables = Shell().variables;
    const size_t given = static_cast<size_t>(std::min(statement.argumentCount, kMaxArguments));
    // The count includes the sub's name in args[1], so the values start at args[2]. With a name
    // and two values it is 3: ARG1 and ARG2 are set from args[2] and args[3], and ARG3 to ARG9 are
    // erased, so the caller's own don't show through.
    for (size_t i = 0; i < kCallValues; ++i) {
        if (i + 2 <= given)
            SetVariable(KeptArguments::Name(i), statement.args[i + 2]);
        else
            variables.erase(KeptArguments::Name(i));
    }
    RunCalledSub(name, reader);
    return {};
}

std::string_view ReturnStatement(const Statement&, int) {
    const int depth = CallDepth();
    // This only marks the innermost frame as ended; the frame leaves the stack when its SubFrame
    // is destroyed.
    if (!ReturnFromSub()) return "no sub is running";
    TraceResult(DepthText(depth));
    return {};
}

std::string_view LocalStatement(const Statement& statement, int) {
    if (CallDepth() < 0) return "no sub is running";
    bool kept = false;
    const int given = std::min(statement.argumentCount, kMaxArguments);
    for (int i = 1; i <= given; ++i) {
        const std::string& name = statement.args[static_cast<size_t>(i)];
        // An unusable name is passed over and the others still count; the statement reports a bad
        // name only when none could be kept.
        if (!IsVariableName(name) || IsFixedName(name)) continue;
        // Only the present value is saved. The variable itself keeps it until the sub assigns
        // another.
        KeepLocal(name);
        kept = true;
    }
    if (!kept) return kBadVariableName;
    TraceResult(DepthText(CallDepth()));
    return {};
}

}  // namespace zrn
