// SPDX-License-Identifier: MIT
// Script variables: setting one by name.
#include "script/Variables.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "script/Parse.h"
#include "script/Trace.h"
#include "state/State.h"

namespace zrn {

namespace {
// Their placeholders are replaced first, so a variable of that name could never show.
constexpr std::array<std::string_view, 4> kFixedNames{"GUIVER", "TIME", "DATE", "TICKS"};
}  // namespace

bool IsFixedName(const std::string& name) {
    const std::string key = UpperCase(name);
    return std::find(kFixedNames.begin(), kFixedNames.end(), key) != kFixedNames.end();
}

bool SetVariable(const std::string& name, const std::string& value) {
    if (!IsVariableName(name) || IsFixedName(name)) return false;
    const std::string key = UpperCase(name);
    std::string& stored = Shell().variables[key];
    stored = value.substr(0, kMostValueCharacters);
    TraceResult(key + " = \"" + stored + "\"");
    return true;
}

}  // namespace zrn
