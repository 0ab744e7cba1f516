// SPDX-License-Identifier: MIT
// What a check knows of the home it runs in: the variables its scripts set.
#include <string>
#include <utility>
#include <vector>

#include "checker/Check.h"
#include "platform/host/DirectoryTree.h"

namespace zrn {

CheckContext HomeCheckContext(const std::vector<std::string>& files, bool strict) {
    CheckContext context;
    context.strict = strict;
    // A "%name%" is questioned only when no script of the home sets it.
    if (strict) return context;
    std::vector<std::string> homeScripts = files;
    for (std::string& script : FilesUnder("scripts", ".zsf"))
        homeScripts.push_back(std::move(script));
    context.homeVariables.emplace();
    for (const std::string& script : homeScripts)
        if (const auto lines = ScriptFileLines(script))
            context.homeVariables->merge(VariablesSetIn(*lines));
    return context;
}

}  // namespace zrn
