// SPDX-License-Identifier: MIT
// ZRNCHECK: checks script files and reports each finding as FILE:LINE.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "checker/Check.h"
#include "platform/host/DirectoryTree.h"
#include "state/VersionLine.h"

namespace {

// Parses the command line, checks the script files it names, or those found under scripts/ when it
// names none, and prints the findings to standard output. Options are read left to right into a
// set of allowed names and a strict flag. The file list has to be complete before the check
// context is built from it, and that one context then serves each file in turn. A bad command line
// is reported on standard error and ends the run with 2 before any file is checked.
constexpr const char* kUsage =
    "usage: zrncheck [--strict] [--allow NAME[,NAME]...] [FILE...]\n"
    "       zrncheck --help | --version\n"
    "Checks Zarno script files and prints each finding as FILE:LINE: error: TEXT [NAME]\n"
    "or FILE:LINE: warning: TEXT [NAME]. Run it in the home directory (the one holding\n"
    "scripts/): LOAD targets and icon files are looked up from there. Without a\n"
    "FILE, every .zsf file under scripts/ is checked.\n"
    "--allow NAME[,NAME] leaves out the findings of those names (also as\n"
    "--allow=NAME); a comment line ' zrncheck: allow NAME does so for the next\n"
    "line, or before the first sub for the whole file.\n"
    "--strict reports each use of the language's extension (SET, CALC, IF,\n"
    "GUI.TIMER, STORE, RUN, ...) as an error, for scripts meant for 0.9.4.\n"
    "Exit status: 0 when no errors were found, 1 when some were, 2 for a bad\n"
    "command line.\n";

// Adds the names of a --allow list; false (with a message) for a name no
// finding has, or a list of no name at all (`--allow=`).
bool AddAllowed(const std::string& list, std::set<zrn::FindingName>& allowed) {
    // Catches a list of commas alone, such as ",,", as well as an empty one: the loop below skips
    // empty names and would accept either without a word.
    if (list.find_first_not_of(',') == std::string::npos) {
        std::fprintf(stderr, "zrncheck: --allow needs a NAME\n%s", kUsage);
        return false;
    }
    std::string name;
    // The added comma ends the last name inside the loop: "overlap,utf-8" is walked as
    // "overlap,utf-8,", so utf-8 is looked up too.
    for (const char c : list + ",") {
        if (c != ',') {
            name += c;
            continue;
        }
        if (name.empty()) continue;
        const std::optional<zrn::FindingName> found = zrn::FindingNameOf(name);
        if (!found) {
            std::fprintf(stderr, "zrncheck: no finding is named '%s'\n", name.c_str());
            return false;
        }
        allowed.insert(*found);
        name.clear();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::set<zrn::FindingName> allowed;
    bool onlyFiles = false;
    bool anyOption = false;
    zrn::CheckContext context;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!onlyFiles && (argument == "--help" || argument == "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!onlyFiles && argument == "--version") {
            std::fputs(zrn::VersionLine("zrncheck").c_str(), stdout);
            return 0;
        }
        if (!onlyFiles && (argument == "--allow" || argument.rfind("--allow=", 0) == 0)) {
            const bool joined = argument != "--allow";
            if (!joined && i + 1 == argc) {
                std::fprintf(stderr, "zrncheck: --allow needs a NAME\n%s", kUsage);
                return 2;
            }
            // "--allow=" is eight characters long, hence substr(8). The separate form steps i past
            // its name, so in "--allow --strict" the second word is looked up as a name and
            // refused.
            if (!AddAllowed(joined ? argument.substr(8) : argv[++i], allowed)) return 2;
            anyOption = true;
            continue;
        }
        if (!onlyFiles && argument == "--strict") {
            context.strict = true;
            anyOption = true;
            continue;
        }
        if (!onlyFiles && argument == "--") {
            onlyFiles = true;
            continue;
        }
        // A lone "-" is too short to count as an option and is kept as a file name.
        if (!onlyFiles && argument.size() > 1 && argument[0] == '-') {
            std::fprintf(stderr, "zrncheck: unknown option '%s'\n%s", argument.c_str(), kUsage);
            return 2;
        }
        files.push_back(argument);
    }
    if (files.empty() && (argc == 1 || onlyFiles || anyOption)) {
        if (!zrn::IsHostDirectory("scripts")) {
            std::fprintf(stderr, "zrncheck: no scripts/ directory here, and no FILE given\n%s",
                         kUsage);
            return 2;
        }
        files = zrn::FilesUnder("scripts", ".zsf");
    }

    // This replaces the whole context, so the strict flag gathered above must be passed back in or
    // --strict would be lost.
    context = zrn::HomeCheckContext(files, context.strict);
    bool anyError = false;
    for (const std::string& file : files) {
        const auto findings = zrn::CheckScriptFile(file, context);
        // An unreadable file has no finding name, so --allow cannot hide it; it counts as an error
        // and the remaining files are still checked.
        if (!findings) {
            std::fputs((zrn::VisibleCodes(file) + ": error: cannot read the file\n").c_str(),
                       stdout);
            anyError = true;
            continue;
        }
        for (const zrn::Finding& finding : *findings) {
            // Skipping comes before the severity test, so an allowed error does not affect the
            // exit status either.
            if (allowed.contains(finding.name)) continue;
            anyError = anyError || finding.severity == zrn::Severity::Error;
            std::printf("%s\n", zrn::FindingLine(file, finding).c_str());
        }
    }
    return anyError ? 1 : 0;
}
