// SPDX-License-Identifier: MIT
// ZARNO's options, one row each; words that are no option are ignored, as
// the launcher always ignored its command line, unless an option is given.
#include "launcher/Options.h"

#include <array>

namespace zrn {

namespace {

// Turns the command line into one LauncherRequest, looking up each dashed word in a table whose
// rows give the action and whether a directory follows. The first error met ends the scan with a
// BadUsage request. Plain words are only remembered, since whether they matter is known once the
// whole line has been read.
struct OptionRow {
    const char* name;
    LauncherAction action;
    bool takesDirectory;
};

constexpr std::array<OptionRow, 5> kOptions = {{
    {"--help", LauncherAction::Help, false},
    {"-h", LauncherAction::Help, false},
    {"--version", LauncherAction::Version, false},
    {"--own-home", LauncherAction::OwnHome, false},
    {"--new-home", LauncherAction::NewHome, true},
}};

LauncherRequest Bad(const std::string& error) { return {LauncherAction::BadUsage, "", error}; }

}  // namespace

LauncherRequest ReadLauncherArguments(const std::vector<std::string>& arguments) {
    LauncherRequest request;
    bool optionGiven = false;
    std::string firstWord;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and an empty argument count as plain words, not options.
        if (argument.size() < 2 || argument[0] != '-') {
            if (firstWord.empty()) firstWord = argument;
            continue;
        }
        // Cuts at the first '=' only, so "--new-home=a=b" names the directory "a=b"; without one,
        // the whole argument is the name.
        const std::string name = argument.substr(0, argument.find('='));
        const OptionRow* row = nullptr;
        for (const OptionRow& candidate : kOptions)
            if (name == candidate.name) row = &candidate;
        if (!row) return Bad("unknown option '" + argument + "'");
        // Repeating the same option is refused too.
        if (optionGiven) return Bad("give one option at a time");
        optionGiven = true;
        request.action = row->action;
        const bool joined = name.size() < argument.size();
        if (joined && !row->takesDirectory) return Bad(name + " takes no value");
        if (!row->takesDirectory) continue;
        if (joined) {
            request.directory = argument.substr(name.size() + 1);
        } else if (i + 1 < arguments.size()) {
            // Stepping past the directory here keeps the loop from reading it as a word or an
            // option: "--new-home -x" names the directory "-x".
            request.directory = arguments[++i];
        }
        // Catches "--new-home" at the end of the line as well as "--new-home=".
        if (request.directory.empty()) return Bad(name + " needs a directory");
    }
    // Checked after the loop because the word may stand on either side of the option: "foo --help"
    // is refused, "foo" alone runs the system.
    if (optionGiven && !firstWord.empty()) return Bad("'" + firstWord + "' is not an option");
    return request;
}

std::string LauncherUsage() {
    return "usage: zarno                 start the system in the current directory\n"
           "       zarno --own-home      start it in your own home, made from the demo\n"
           "                             the first time\n"
           "       zarno --new-home DIR  make a home in DIR (new or empty) from the demo\n"
           "       zarno --help | --version\n"
           "\n"
           "The current directory is the system's home: it holds scripts/, with\n"
           "scripts/shell/autorun.zsf run at start-up, and gets cache/ for the\n"
           "shell's files. Your own home is ${XDG_DATA_HOME:-~/.local/share}/zarno.\n"
           "The ZRN_ environment variables are described in zarno(1).\n"
           "\n"
           "Exit status: 0 when the system was left or the home was made, 1 when\n"
           "the launcher had to stop or the home could not be made, 2 for a bad\n"
           "command line or setting.\n";
}

}  // namespace zrn
