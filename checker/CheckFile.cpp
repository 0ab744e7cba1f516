// SPDX-License-Identifier: MIT
// Checking a script file: its lines read as RunSub reads them, then checked.
#include "checker/Check.h"
#include "platform/host/Files.h"

namespace zrn {

std::optional<std::vector<std::string>> ScriptFileLines(const std::string& path) {
    const int number = FreeFile();
    if (number == 0 || !OpenFile(number, path, FileMode::Input)) return std::nullopt;
    std::vector<std::string> lines;
    while (const auto line = ReadLine(number)) lines.push_back(*line);
    CloseFile(number);
    return lines;
}

std::optional<std::vector<Finding>> CheckScriptFile(const std::string& path,
                                                    const CheckContext& context) {
    const std::optional<std::vector<std::string>> lines = ScriptFileLines(path);
    if (!lines) return std::nullopt;
    return CheckScript(*lines, context);
}

}  // namespace zrn
