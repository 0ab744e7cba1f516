// SPDX-License-Identifier: MIT
// SIGINT, SIGTERM and SIGHUP to the real launcher, to its shell or to both
// (the process group) end the system as the task manager's exit does, at any
// moment; a second signal ends the shell at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "state/StartToken.h"
#include "tests/support/Headless.h"

extern char** environ;

namespace zrn::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Keeps the program waiting for hours of virtual time once it is where the
// test wants it.
const std::string kKeepWaiting = "+1000000 end\n";

// A real program started headless in `home`, in a process group of its own
// so that the group can be signalled as a terminal's Ctrl+C does.
class Started {
public:
    Started(const std::string& program, const std::string& argument, const TempHome& home)
        : home_(home) {
        std::vector<std::string> environment{"ZRN_VIDEO=headless", "ZRN_EVENTS=events"};
        for (char** entry = environ; *entry; ++entry)
            if (std::string(*entry).rfind("ZRN_", 0) != 0) environment.push_back(*entry);
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        const std::string path = ZRN_BIN_DIR "/" + program;
        std::vector<std::string> args{program};
        if (!argument.empty()) args.push_back(argument);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, home.path().c_str());
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, ".stderr", O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        EXPECT_EQ(posix_spawn(&pid_, path.c_str(), &actions, &attributes, argv.data(), envp.data()),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    ~Started() {
        if (!reaped_) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    pid_t pid() const { return pid_; }

    // The launcher's child: the shell it started (with exec, /bin/sh is gone).
    pid_t Child() const {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::ifstream stat(entry.path() / "stat");
            std::string pid, name, state;
            pid_t parent = 0;
            if (stat >> pid >> name >> state >> parent && parent == pid_ && name == "(zrngui)")
                return static_cast<pid_t>(std::stol(pid));
        }
        return 0;
    }

    // True once a process of that name runs in the group.
    bool WaitForProcess(const std::string& name) const {
        for (auto until = std::chrono::steady_clock::now() + 30s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(5ms)) {
            for (const auto& entry : fs::directory_iterator("/proc")) {
                std::ifstream stat(entry.path() / "stat");
                std::string pid, found, state;
                pid_t parent = 0, group = 0;
                if (stat >> pid >> found >> state >> parent >> group && group == pid_ &&
                    found == "(" + name + ")")
                    return true;
            }
        }
        return false;
    }

    // True once the event script's "dump ready.json" has run.
    bool WaitUntilReady() const {
        for (auto until = std::chrono::steady_clock::now() + 30s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(5ms))
            if (home_.Exists("ready.json")) return true;
        return false;
    }

    // The exit status, or -1 when the program was killed by a signal, or
    // did not end within the time (it is then killed).
    int Wait() {
        int raw = 0;
        for (auto until = std::chrono::steady_clock::now() + 30s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(5ms)) {
            if (waitpid(pid_, &raw, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            }
        }
        return -1;
    }

    // True when no process of the group is left (orphans included).
    bool GroupGone() const {
        for (auto until = std::chrono::steady_clock::now() + 10s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(5ms))
            if (kill(-pid_, 0) != 0 && errno == ESRCH) return true;
        return false;
    }

    std::string Errors() const { return home_.Read(".stderr").value_or(""); }

private:
    const TempHome& home_;
    pid_t pid_ = 0;
    bool reaped_ = false;
};

// Waits until the process is stopped, so that signals sent now are taken
// together when it goes on.
void StopAndWait(pid_t pid) {
    kill(pid, SIGSTOP);
    for (int i = 0; i < 2000; ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string field, name, state;
        if (stat >> field >> name >> state && state == "T") return;
        std::this_thread::sleep_for(1ms);
    }
    ADD_FAILURE() << "process " << pid << " did not stop";
}

std::vector<std::string> StateFiles(const TempHome& home) {
    std::vector<std::string> found;
    if (!home.Exists("cache")) return found;
    for (const auto& entry : fs::directory_iterator(home.path() + "/cache"))
        if (entry.path().extension() == ".tmp") found.push_back(entry.path().filename());
    return found;
}

// A is loaded first, B second and active, so that A's controls wait in the
// state files. B's buttons: 1 sleeps in a loop, 2 loops without sleeping,
// 4 loads a missing script (a message box); control 3 is a text box. Both
// unload subs veto: a signal must not ask them.
void WriteHome(const TempHome& home) {
    home.Write("scripts/shell/autorun.zsf", "sub script_load\nLOAD a.zsf\nLOAD b.zsf\nend sub\n");
    home.Write("scripts/a.zsf",
               "sub script_load\nGUI.SETWINDOW A, 10, 10, 200, 140\n"
               "GUI.SETCONTROL 1, BUTTON, A1, 10, 10, 80, 30\nend sub\n"
               "sub script_unload\nGUI.UNLOAD FALSE\nend sub\n");
    home.Write("scripts/b.zsf",
               "sub script_load\nGUI.SETWINDOW B, 300, 10, 300, 200\n"
               "GUI.SETCONTROL 1, BUTTON, Sleep, 10, 10, 80, 30\n"
               "GUI.SETCONTROL 2, BUTTON, Loop, 100, 10, 80, 30\n"
               "GUI.SETCONTROL 3, TEXTBOX, , 10, 60, 200, 24\n"
               "GUI.SETCONTROL 4, BUTTON, Missing, 190, 10, 80, 30\nend sub\n"
               "sub script_unload\nGUI.UNLOAD FALSE\nend sub\n"
               "sub control1_click\n$LABELSET top\nSLEEP 18\nGOTO top\nend sub\n"
               "sub control2_click\n$LABELSET again\nGOTO again\nend sub\n"
               "sub control4_click\nLOAD missing.zsf\nend sub\n");
}

// B's controls on the screen: client area from (307, 35).
const std::string kStarted = "key Enter\n+4 ";
struct Moment {
    const char* name;
    std::string events;  // up to the ready dump
};
const Moment kMoments[] = {
    {"the greeting", ""},
    {"the desktop", kStarted},
    {"a message box", kStarted + "click 537 60\n+10 "},
    {"the task manager", kStarted + "key F10\n+4 "},
    {"a sleeping sub", kStarted + "click 357 60\n+10 "},
    {"a looping sub", kStarted + "click 447 60\n+10 "},
    {"text-box editing", kStarted + "click 357 107\n+4 type ab\n+4 "},
};

enum class Target { Launcher, Shell, Group };
const char* const kTargetNames[] = {"the launcher", "the shell", "the group"};
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void Send(Started& launcher, Target target, int signal) {
    if (target == Target::Launcher) kill(launcher.pid(), signal);
    if (target == Target::Group) kill(-launcher.pid(), signal);
    if (target == Target::Shell) {
        const pid_t shell = launcher.Child();
        ASSERT_NE(shell, 0) << "the shell is the launcher's own child";
        kill(shell, signal);
    }
}

// What every end must leave: nothing, and a next zarno that starts the
// system as usual.
void ExpectCleanEndAndNormalNextStart(const TempHome& home, Started& launcher) {
    EXPECT_TRUE(launcher.GroupGone()) << "no process is left";
    EXPECT_EQ(StateFiles(home), std::vector<std::string>{});
    EXPECT_FALSE(home.Exists("cache/RUN.DAT"));
    home.Write("events", "key Enter\n+4 dump next.json\nkey F10\nkey e\nkey y\n");
    const ProgramResult next = RunProgram("zarno", "", home.path(), {{"ZRN_EVENTS", "events"}});
    EXPECT_EQ(next.status, 0) << next.errors;
    EXPECT_EQ(next.errors, "");
    EXPECT_EQ(DumpNumber(home.Read("next.json").value_or(""), "active"), 2);
}

TEST(EndSignals, EndTheSystemAtAnyMomentWhoeverGetsThem) {
    int round = 0;
    for (const Moment& moment : kMoments) {
        for (const Target target : {Target::Launcher, Target::Shell, Target::Group}) {
            const int signal = kSignals[round++ % 3];
            SCOPED_TRACE(std::string(strsignal(signal)) + " to " +
                         kTargetNames[static_cast<int>(target)] + " at " + moment.name);
            TempHome home;
            WriteHome(home);
            home.Write("events", moment.events + "dump ready.json\n" + kKeepWaiting);
            Started launcher("zarno", "", home);
            ASSERT_TRUE(launcher.WaitUntilReady()) << launcher.Errors();
            Send(launcher, target, signal);
            EXPECT_EQ(launcher.Wait(), 128 + signal) << launcher.Errors();
            ExpectCleanEndAndNormalNextStart(home, launcher);
        }
    }
}

// The shell stopped, both signals wait for it: the first starts the end,
// the second ends it at once, before its shutdown removes anything (its
// status says which). The launcher still ends, and removes what the shell
// left.
TEST(EndSignals, ASecondSignalEndsTheShellAtOnce) {
    for (const Target target : {Target::Launcher, Target::Shell}) {
        SCOPED_TRACE(kTargetNames[static_cast<int>(target)]);
        TempHome home;
        WriteHome(home);
        home.Write("events", kStarted + "dump ready.json\n" + kKeepWaiting);
        Started launcher("zarno", "", home);
        ASSERT_TRUE(launcher.WaitUntilReady()) << launcher.Errors();
        const pid_t shell = launcher.Child();
        ASSERT_NE(shell, 0);
        StopAndWait(shell);
        Send(launcher, target, SIGINT);
        Send(launcher, target, SIGTERM);
        std::this_thread::sleep_for(50ms);  // the launcher passes them on
        kill(shell, SIGCONT);
        // SIGINT is taken first; SIGTERM ends the shell with 143.
        EXPECT_EQ(launcher.Wait(), target == Target::Launcher ? 130 : 143) << launcher.Errors();
        // An orderly end would have counted the events left undelivered.
        EXPECT_EQ(launcher.Errors().find("not delivered"), std::string::npos) << launcher.Errors();
        ExpectCleanEndAndNormalNextStart(home, launcher);
    }
}

// True once the process is gone (a zombie no one reaps counts as gone).
bool EndsWithin(pid_t pid, std::chrono::seconds limit) {
    for (auto until = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(5ms)) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string field, name, state;
        if (!(stat >> field >> name >> state) || state == "Z" || state == "X") return true;
    }
    return false;
}

// kill -9 of the launcher: nothing is left running to end the system later
// with an exit marker that would end the next zarno at once.
TEST(EndSignals, TheShellEndsWhenItsLauncherDies) {
    TempHome home;
    WriteHome(home);
    home.Write("events", kStarted + "dump ready.json\n" + kKeepWaiting);
    Started launcher("zarno", "", home);
    ASSERT_TRUE(launcher.WaitUntilReady()) << launcher.Errors();
    const pid_t shell = launcher.Child();
    ASSERT_NE(shell, 0);
    kill(launcher.pid(), SIGKILL);
    EXPECT_EQ(launcher.Wait(), -1);
    EXPECT_TRUE(EndsWithin(shell, 10s));
    EXPECT_FALSE(home.Exists("cache/RUN.DAT"));
}

// Ctrl+C while a command from the run-request file runs in place of the
// shell: the command ends with the launcher, which starts no shell after it.
TEST(EndSignals, ARequestedCommandEndsAndNoShellStartsAfterIt) {
    TempHome home;
    WriteHome(home);
    home.Write("cache/RUN.DAT", "sleep 60\r\n");
    home.Write("events", kStarted + "dump started.json\n" + kKeepWaiting);
    Started launcher("zarno", "", home);
    ASSERT_TRUE(launcher.WaitForProcess("sleep"));
    kill(-launcher.pid(), SIGINT);
    EXPECT_EQ(launcher.Wait(), 128 + SIGINT) << launcher.Errors();
    EXPECT_FALSE(home.Exists("started.json"));
    ExpectCleanEndAndNormalNextStart(home, launcher);
}

// The shell run alone ends as the task manager's exit leaves it: state
// files gone, the exit marker written; the next zarno names that marker and
// ends, and the one after starts the system.
TEST(EndSignals, TheShellAloneEndsAsItsExitDoes) {
    TempHome home;
    WriteHome(home);
    home.Write("events", kStarted + "dump ready.json\n" + kKeepWaiting);
    Started shell("zrngui", "/DEV", home);
    ASSERT_TRUE(shell.WaitUntilReady()) << shell.Errors();
    kill(shell.pid(), SIGHUP);
    EXPECT_EQ(shell.Wait(), 128 + SIGHUP) << shell.Errors();
    EXPECT_EQ(StateFiles(home), std::vector<std::string>{});
    EXPECT_EQ(home.Read("cache/RUN.DAT"), kStartToken + "\r\n");

    const ProgramResult leftover = RunProgram("zarno", "", home.path(), {{"ZRN_EVENTS", "events"}});
    EXPECT_EQ(leftover.status, 0);
    EXPECT_NE(leftover.errors.find("cache/RUN.DAT held the exit marker an earlier session left"),
              std::string::npos)
        << leftover.errors;
    ExpectCleanEndAndNormalNextStart(home, shell);
}

}  // namespace
}  // namespace zrn::test
