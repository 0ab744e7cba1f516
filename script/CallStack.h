// SPDX-License-Identifier: MIT
// The subs running now: each sub the shell runs (an event's, a load's)
// starts a chain, and each CALL adds a sub to it. A message box of a script
// mistake ends the whole chain; RETURN ends one sub; LOCAL's variables come
// back when their sub ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zrn {

constexpr int kMostCallDepth = 16;

// One running sub, for as long as it lives on the C++ stack.
class SubFrame {
public:
    // A chain's first sub runs for `slot` (its script's load number
    // `load`); a called one for its caller's.
    SubFrame(int slot, uint32_t load);
    SubFrame();   // called
    ~SubFrame();  // gives the LOCAL variables back, however the sub ended
    SubFrame(const SubFrame&) = delete;
    SubFrame& operator=(const SubFrame&) = delete;

    // The sub is to run no further line: RETURN, or its chain ended.
    bool Ended() const { return ended_; }
    // Its script was ended meanwhile (from the task manager).
    bool ScriptEnded() const { return scriptEnded_; }
    int Depth() const { return depth_; }
    int Slot() const { return slot_; }
    uint32_t Load() const { return load_; }

private:
    friend void EndSubChain(bool scriptEnded);
    friend bool ReturnFromSub();
    friend bool KeepLocal(const std::string& name);
    int depth_ = 0;
    int slot_ = 0;
    uint32_t load_ = 0;
    bool ended_ = false;
    bool scriptEnded_ = false;
    // Names in capitals and what they held, nothing for unset; oldest first.
    std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

// The innermost running sub's depth: 0 for a chain's first, 1 inside its
// first CALL; -1 when no sub runs.
int CallDepth();
// Skips the rest of the running sub and of every sub of its chain.
void EndSubChain(bool scriptEnded = false);
// RETURN: ends the innermost sub. False when no sub runs.
bool ReturnFromSub();
// LOCAL: keeps a variable (a valid name, any letter case) as it stands
// until the innermost sub ends. False when no sub runs.
bool KeepLocal(const std::string& name);

}  // namespace zrn
