// SPDX-License-Identifier: MIT
// The subs running now, innermost last.
#include "script/CallStack.h"

#include <algorithm>

#include "platform/TextHelpers.h"
#include "state/State.h"

namespace zrn {

namespace {
// Pointers that own nothing: each SubFrame adds itself when made and takes itself out when
// destroyed, so an entry is valid as long as it is listed.
std::vector<SubFrame*> frames;
}  // namespace

// depth_ stays 0, the mark by which EndSubChain knows where a chain begins.
SubFrame::SubFrame(int slot, uint32_t load) : slot_(slot), load_(load) { frames.push_back(this); }

SubFrame::SubFrame() {
    // With no caller to copy from, the frame keeps the defaults and counts as a chain's first, at
    // depth 0.
    if (!frames.empty()) {
        depth_ = frames.back()->depth_ + 1;
        slot_ = frames.back()->slot_;
        load_ = frames.back()->load_;
    }
    frames.push_back(this);
}

SubFrame::~SubFrame() {
    Variables& variables = Shell().variables;
    // Newest first, so a name kept twice gets its oldest value back.
    for (auto kept = kept_.rbegin(); kept != kept_.rend(); ++kept) {
        if (kept->second)
            variables[kept->first] = *kept->second;
        else
            variables.erase(kept->first);
    }
    const auto self = std::find(frames.begin(), frames.end(), this);
    if (self != frames.end()) frames.erase(self);
}

int CallDepth() { return frames.empty() ? -1 : frames.back()->Depth(); }

// Walks outwards and stops after the first frame of depth 0. With depths 0, 1, 0, 1 on the stack
// only the last two end, and the older chain goes on. A scriptEnded already set is never cleared
// by a later call without it.
void EndSubChain(bool scriptEnded) {
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        (*frame)->ended_ = true;
        (*frame)->scriptEnded_ = (*frame)->scriptEnded_ || scriptEnded;
        if ((*frame)->Depth() == 0) break;
    }
}

bool ReturnFromSub() {
    if (frames.empty()) return false;
    frames.back()->ended_ = true;
    return true;
}

bool KeepLocal(const std::string& name) {
    if (frames.empty()) return false;
    const std::string key = UpperCase(name);
    const Variables& variables = Shell().variables;
    const auto found = variables.find(key);
    // A repeated name is added again. If X is 1 at the first LOCAL and 2 at the second, the
    // destructor puts back 2, then 1.
    frames.back()->kept_.emplace_back(
        key, found == variables.end() ? std::nullopt : std::optional<std::string>(found->second));
    return true;
}

}  // namespace zrn
