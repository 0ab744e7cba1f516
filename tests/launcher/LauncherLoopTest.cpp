// SPDX-License-Identifier: MIT
// The launcher loop against a stand-in shell that logs each start and acts
// as told, so every pass of the loop can be observed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "state/ShellStatus.h"
#include "state/StartToken.h"
#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

const std::string kMarker = kStartToken + "\r\n";

std::string QuoteForShell(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The stand-in logs "run|argument count|arguments" and then runs
// actions/<run> from the current directory; without one it fails, so a
// test that goes wrong ends on the launcher's give-up rule, not for ever.
const char* const kStandInShell =
    "#!/bin/sh\n"
    "printf '%s|%s|%s\\n' \"${ZRN_RUN:-unset}\" \"$#\" \"$*\" >> shell.log\n"
    "if [ -f \"actions/$ZRN_RUN\" ]; then . \"./actions/$ZRN_RUN\"; fi\n"
    "exit 99\n";

// Writes the exit marker, as an orderly shutdown does.
const std::string kEndSystem = "printf '\\332\\333\\334\\335\\r\\n' > cache/RUN.DAT; exit 0\n";

class LauncherLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // A blank and a quote in the install path: the shell's path must
        // reach /bin/sh as one word.
        install = fs::path(installRoot.path()) / "zarno's dir";
        fs::create_directories(install);
        fs::copy_file(ZRN_BIN_DIR "/zarno", install / "zarno");
        fs::create_directories(fs::path(work.path()) / "cache");
    }

    void GiveShell() {
        std::ofstream(install / "zrngui") << kStandInShell;
        fs::permissions(install / "zrngui", fs::perms::owner_all);
    }

    ProgramResult Launch(const std::string& extraEnvironment = "",
                         const std::string& arguments = "") {
        const std::string errors = work.path() + "/.launcher-errors";
        std::string command = "cd " + QuoteForShell(work.path()) + " && env " + extraEnvironment +
                              " " + QuoteForShell((install / "zarno").string()) + " " + arguments +
                              " 2>" + QuoteForShell(errors) + " >/dev/null";
        const int raw = std::system(command.c_str());
        ProgramResult result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.errors = work.Read(".launcher-errors").value_or("");
        fs::remove(errors);
        return result;
    }

    // The starts of the shell as logged, one line each.
    std::vector<std::string> ShellStarts() const {
        std::vector<std::string> lines;
        std::istringstream log(work.Read("shell.log").value_or(""));
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }

    std::string Start(int run) const { return std::to_string(run) + "|1|" + kStartToken; }

    // One launch with REQUEST waiting in the run-request file and a shell
    // that ends the system at once: the request's command ("echo ran" in
    // the tests) runs before that one start or not at all.
    ProgramResult LaunchWithRequest(const std::string& request, bool commandRuns) {
        fs::remove(fs::path(work.path()) / "shell.log");
        work.Write("cache/RUN.DAT", request);
        work.Write("actions/1", kEndSystem);
        ProgramResult result = Launch();
        EXPECT_EQ(result.status, 0) << result.errors;
        std::vector<std::string> expected;
        if (commandRuns) expected.push_back("ran");
        expected.push_back(Start(1));
        EXPECT_EQ(ShellStarts(), expected);
        return result;
    }

    TempHome installRoot;
    TempHome work;
    fs::path install;
};

TEST_F(LauncherLoop, LeftoverExitMarkerEndsAtOnceWithoutStartingTheShell) {
    GiveShell();
    work.Write("cache/RUN.DAT", kMarker);
    ProgramResult result = Launch("", "ignored arguments");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(ShellStarts().size(), 0u);
    EXPECT_FALSE(work.Exists("cache/RUN.DAT"));
    EXPECT_EQ(result.errors,
              "zarno: cache/RUN.DAT held the exit marker an earlier session left; it is removed, "
              "and the next zarno starts the system\n");

    // The next start of the launcher finds no file and starts the shell.
    work.Write("actions/1", kEndSystem);
    result = Launch();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(ShellStarts(), std::vector<std::string>{Start(1)});
}

struct RequestCase {
    const char* name;
    std::string contents;
    bool commandRuns;  // the first line was run as a command before the shell
};

TEST_F(LauncherLoop, OnlyTheFirstLineCountsAndOnlyTheMarkerAloneEnds) {
    GiveShell();
    const RequestCase cases[] = {
        {"empty file", "", false},
        {"empty first line, marker on the second", "\r\n" + kMarker, false},
        {"marker followed by a blank", kStartToken + " \r\n", false},
        {"blank then the marker", " " + kStartToken + "\r\n", false},
        {"command, marker on the second line", "echo ran >> shell.log\r\n" + kMarker, true},
        {"command ended by CR alone", "echo ran >> shell.log\r" + kMarker, true},
        {"command without a line end", "echo ran >> shell.log", true},
        // A command line never spans lines: a lone LF ends it as well.
        {"command ended by LF alone", "echo ran >> shell.log\necho more >> shell.log\n", true},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchWithRequest(c.contents, c.commandRuns);
        EXPECT_FALSE(work.Exists("cache/RUN.DAT"));
    }
}

// A line holding code 0 would run cut short: none of it runs, and the
// launcher says so.
TEST_F(LauncherLoop, ARequestHoldingANulByteIsRefused) {
    GiveShell();
    const ProgramResult result = LaunchWithRequest(
        std::string("echo ran >> shell.log\0; echo more >> shell.log\r\n", 48), false);
    EXPECT_FALSE(work.Exists("cache/RUN.DAT"));
    EXPECT_EQ(result.errors.rfind("zarno: the command in cache/RUN.DAT holds a NUL byte, which no "
                                  "command line can hold; it was not run\n",
                                  0),
              0u)
        << result.errors;
}

TEST_F(LauncherLoop, RestartsCommandsAndRunNumbersUntilTheMarker) {
    GiveShell();
    work.Write("actions/1", "exit 0\n");  // a restart leaves no file
    work.Write("actions/2", "printf 'pwd >> shell.log\\r\\n' > cache/RUN.DAT; exit 0\n");
    work.Write("actions/3", kEndSystem);
    // The launcher numbers the starts itself, whatever it was given.
    ProgramResult result = Launch("ZRN_RUN=7");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(ShellStarts(),
              (std::vector<std::string>{Start(1), Start(2), fs::canonical(work.path()).string(),
                                        Start(3)}));
    EXPECT_FALSE(work.Exists("cache/RUN.DAT"));
}

TEST_F(LauncherLoop, RequestThatCannotBeReadCountsAsAbsentAndStays) {
    GiveShell();
    fs::create_directories(fs::path(work.path()) / "cache" / "RUN.DAT");
    work.Write("actions/1",
               "[ -d cache/RUN.DAT ] && echo still-there >> shell.log\n"
               "rmdir cache/RUN.DAT\n" +
                   kEndSystem);
    ProgramResult result = Launch();
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(ShellStarts(), (std::vector<std::string>{Start(1), "still-there"}));
}

TEST_F(LauncherLoop, GivesUpAfterThreeFailedStartsInARow) {
    GiveShell();
    ProgramResult result = Launch();  // no actions: every start fails with 99
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(ShellStarts(), (std::vector<std::string>{Start(1), Start(2), Start(3)}));
    EXPECT_NE(result.errors.find("3 times in a row"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("last status 99"), std::string::npos) << result.errors;
}

TEST_F(LauncherLoop, AnOrderlyRestartResetsTheFailureCount) {
    GiveShell();
    work.Write("actions/1", "exit 1\n");
    work.Write("actions/2", "exit 1\n");
    work.Write("actions/3", "exit 0\n");
    work.Write("actions/4", "exit 1\n");
    work.Write("actions/5", "exit 1\n");
    work.Write("actions/6", kEndSystem);
    ProgramResult result = Launch();
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(ShellStarts().size(), 6u);
}

// An Exit the shell could not mark in the run-request file still ends the
// system, where an error status would only start the shell again.
TEST_F(LauncherLoop, AShellThatCouldNotWriteItsMarkerEndsTheLauncher) {
    GiveShell();
    work.Write("actions/1", "exit " + std::to_string(kExitWithoutMarkerStatus) + "\n");
    work.Write("actions/2", kEndSystem);
    ProgramResult result = Launch();
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(ShellStarts(), std::vector<std::string>{Start(1)});
    EXPECT_NE(result.errors.find("could not write its exit marker"), std::string::npos)
        << result.errors;
    // The same status from a requested command is not the shell's.
    LaunchWithRequest("exit " + std::to_string(kExitWithoutMarkerStatus) + "\r\n", false);
}

// The system takes a command line of up to 128 KiB as one argument; a longer
// request fails as a command may, and the shell is started as after any.
TEST_F(LauncherLoop, ARequestTooLongToRunIsReportedAndTheShellStarts) {
    GiveShell();
    const struct {
        size_t bytes;
        bool runs;
    } cases[] = {{100 * 1024, true}, {200 * 1024, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const ProgramResult result = LaunchWithRequest(
            ": " + std::string(c.bytes, 'a') + "; echo ran >> shell.log\r\n", c.runs);
        EXPECT_EQ(result.errors.find("too long to run") != std::string::npos, !c.runs)
            << result.errors;
    }
}

TEST_F(LauncherLoop, ShellProgramMissingBesideTheLauncher) {
    // No zrngui next to zarno, though the current directory has one.
    std::ofstream(fs::path(work.path()) / "zrngui") << kStandInShell;
    fs::permissions(fs::path(work.path()) / "zrngui", fs::perms::owner_all);
    ProgramResult result = Launch();
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(ShellStarts().size(), 0u);
    EXPECT_NE(result.errors.find("not found"), std::string::npos) << result.errors;
    // Not beside it, so it is looked for where an install puts it.
    EXPECT_NE(result.errors.find(installRoot.path() + "/lib/zarno/zrngui"), std::string::npos)
        << result.errors;
}

TEST_F(LauncherLoop, ShellProgramThatCannotBeRunIsNamedAsSuch) {
    // There, but not executable.
    std::ofstream(install / "zrngui") << kStandInShell;
    fs::permissions(install / "zrngui", fs::perms::owner_read | fs::perms::owner_write);
    ProgramResult result = Launch();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(ShellStarts().size(), 0u);
    EXPECT_NE(result.errors.find("(last status 126: the program could not be run)"),
              std::string::npos)
        << result.errors;
}

}  // namespace
}  // namespace zrn::test
