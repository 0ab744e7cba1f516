// SPDX-License-Identifier: MIT
// Making homes from the installed demo.
#include "launcher/Homes.h"

#include "platform/host/DirectoryTree.h"
#include "platform/host/Files.h"
#include "platform/host/HomeOutputs.h"
#include "platform/host/Process.h"

namespace zrn {

namespace {

// Copies the demo home to a directory the user names or to the user's own one, and tells the user
// when the current directory has no autorun script. EnterOwnHome copies only into a missing or
// empty home and then changes the current directory of the process, so relative paths used
// afterwards start from there. Messages go to standard error through Say, except MakeNewHome's
// success text, which goes to standard output.
constexpr int kLauncherFailed = 1;

// A new home starts with none of what a run of the demo wrote into it.
std::string CopyHome(const std::string& demoHome, const std::string& to) {
    return CopyDirectoryTree(demoHome, to, {kHomeOutputs.begin(), kHomeOutputs.end()});
}

void Say(const std::string& text) { WriteStandardError("zarno: " + text + "\n"); }

// The XDG base directory rule: a relative or empty XDG_DATA_HOME is ignored.
std::optional<std::string> OwnHomePath() {
    // An unset variable and an empty one both become "" and are treated alike. "/data" gives
    // "/data/zarno", while "data" falls through to HOME.
    const std::string data = Environment("XDG_DATA_HOME").value_or("");
    if (!data.empty() && data[0] == '/') return data + "/zarno";
    const std::string home = Environment("HOME").value_or("");
    if (home.empty()) return std::nullopt;
    return home + "/.local/share/zarno";
}

// A path as the user may paste it into a shell: as it is when that is safe,
// never taken for an option of cd.
std::string AsShellWord(const std::string& path) {
    const char* const plainCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,:@";
    // The "./" is needed because quoting would not help: the shell strips quotes before cd sees
    // the word. "-x" becomes "./-x" and needs no quotes, while "my home" holds a space, which is
    // not in the list, and goes to QuoteForShell.
    const std::string word = path.rfind('-', 0) == 0 ? "./" + path : path;
    if (word.find_first_not_of(plainCharacters) == std::string::npos) return word;
    return QuoteForShell(word);
}

}  // namespace

int MakeNewHome(const std::string& demoHome, const std::string& directory) {
    const std::string failure = CopyHome(demoHome, directory);
    if (!failure.empty()) {
        Say("cannot make a home in " + directory + ": " + failure);
        return kLauncherFailed;
    }
    WriteStandardOutput("zarno: made a home in " + directory + " from the demo; start it with\n" +
                        "  cd " + AsShellWord(directory) + " && zarno\n");
    return 0;
}

std::optional<int> EnterOwnHome(const std::string& demoHome) {
    const std::optional<std::string> home = OwnHomePath();
    if (!home) {
        Say("neither XDG_DATA_HOME nor HOME is set, so there is no home of your own");
        return kLauncherFailed;
    }
    const DirectoryState state = InspectDirectory(*home);
    if (state == DirectoryState::Missing || state == DirectoryState::Empty) {
        const std::string failure = CopyHome(demoHome, *home);
        if (!failure.empty()) {
            Say("cannot make your home " + *home + ": " + failure);
            return kLauncherFailed;
        }
        Say("made your home " + *home + " from the demo");
    }
    if (!ChangeDirectory(*home)) {
        Say("cannot enter your home " + *home);
        return kLauncherFailed;
    }
    return std::nullopt;
}

void TellWhenNoHome(const std::string& demoHome) {
    // Only whether a result comes back matters here, so zero bytes are asked for.
    if (ReadFileStart("scripts\\shell\\autorun.zsf", 0)) return;
    const std::string here = CurrentDirectory().value_or(".");
    Say("there is no scripts/shell/autorun.zsf in " + here + ", so the desktop starts empty.");
    if (InspectDirectory(demoHome) == DirectoryState::Missing) {
        Say("no demo home was found beside this zarno (looked for " + demoHome + ").");
        return;
    }
    Say("the demo home is " + demoHome + "; make a home of your own from it with");
    Say("  zarno --new-home DIR && cd DIR && zarno");
}

}  // namespace zrn
