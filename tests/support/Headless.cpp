// SPDX-License-Identifier: MIT
// Test support: temporary homes, an in-process headless machine, programs.
#include "tests/support/Headless.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "events/TaskManager.h"
#include "platform/host/Files.h"
#include "state/StartToken.h"
#include "state/State.h"

namespace fs = std::filesystem;

namespace zrn::test {

// mkdtemp replaces the six X characters in the string itself, so after the call the pattern holds
// the real name. A constructor cannot use ASSERT, which returns a value-less result, hence EXPECT.
TempHome::TempHome() {
    std::string pattern = (fs::temp_directory_path() / "zrn-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = pattern;
}

// The overload with an error code keeps a failed removal from throwing out of the destructor.
TempHome::~TempHome() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

// An existing file is replaced. Binary mode keeps CR LF and other bytes exactly as given.
void TempHome::Write(const std::string& relative, const std::string& bytes) const {
    fs::path file = fs::path(path_) / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// A file that cannot be opened gives nothing, while an empty file gives an empty string, so tests
// can tell the two apart.
std::optional<std::string> TempHome::Read(const std::string& relative) const {
    std::ifstream in(fs::path(path_) / relative, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Links are followed, so a link whose target is gone counts as missing.
bool TempHome::Exists(const std::string& relative) const {
    return fs::exists(fs::path(path_) / relative);
}

void HeadlessTest::SetUp() {
    home = std::make_unique<TempHome>();
    // Saved before the change of directory, so that TearDown can go back.
    previousDirectory_ = fs::current_path().string();
    fs::current_path(home->path());
    auto headless = std::make_unique<HeadlessBackend>();
    // The platform takes over ownership in the next step; this plain pointer stays for the tests
    // to queue events and change settings.
    backend = headless.get();
    platform = std::make_unique<Platform>(std::move(headless));
    InstallPlatform(platform.get());
    ResetShell();
    // As the shell installs it: F10 inside a sub reaches the task manager.
    SetTaskManagerHook(TaskManager);
    // Open files and simulated faults are kept outside the fixture and would otherwise carry over
    // from one test to the next.
    CloseAllFiles();
    SimulateWriteFaults({});
}

void HeadlessTest::TearDown() {
    CloseAllFiles();
    SimulateWriteFaults({});
    // Uninstalled before it is destroyed, so that no pointer to a dead platform stays behind. The
    // directory is left before the home is deleted.
    InstallPlatform(nullptr);
    platform.reset();
    fs::current_path(previousDirectory_);
    home.reset();
}

void HeadlessTest::Events(const std::string& script) {
    const std::string error = backend->QueueScript(script);
    ASSERT_EQ(error, "") << "bad event script";
}

// In-process code ends the program by throwing ProgramExit, which is caught here. Other exceptions
// pass through and fail the test.
std::optional<int> HeadlessTest::RunUntilEnd(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ProgramExit& exit) {
        return exit.status;
    }
    return std::nullopt;
}

// Names and values of the environment are put in single quotes, but the arguments go in as they
// are, so callers quote them where needed. The directory must not contain a single quote.
ProgramResult RunProgram(const std::string& program, const std::string& arguments,
                         const std::string& directory,
                         const std::map<std::string, std::string>& environment) {
    std::string command = "cd '" + directory + "' && env ZRN_VIDEO=headless";
    for (const auto& [name, value] : environment) command += " '" + name + "=" + value + "'";
    const std::string errorsFile = directory + "/.stderr";
    command +=
        " '" ZRN_BIN_DIR "/" + program + "' " + arguments + " 2>'" + errorsFile + "' >/dev/null";
    int raw = std::system(command.c_str());
    ProgramResult result;
    // A program that was killed by a signal has no exit code and gets -1.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errorsFile);
    std::ostringstream errors;
    errors << in.rdbuf();
    result.errors = errors.str();
    fs::remove(errorsFile);
    return result;
}

// Every line feed gets a carriage return, so the text must not have CR LF already: "a\nb" becomes
// "a\r\nb".
std::string WithCrLf(const std::string& text) {
    std::string lines;
    for (char c : text) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    return lines;
}

// The 4 covers two quotes, the colon and the blank: for "active" the number starts 6 + 4 = 10
// characters after the match. stoi stops at the first character that is no digit.
int DumpNumber(const std::string& dump, const std::string& field) {
    const size_t at = dump.find("\"" + field + "\": ");
    return at == std::string::npos ? -9999 : std::stoi(dump.substr(at + field.size() + 4));
}

std::string StartTokenArgument() { return "'" + kStartToken + "'"; }

WriteFaults CreateFails() {
    WriteFaults faults;
    faults.failCreate = true;
    return faults;
}

WriteFaults DiskHolds(uint64_t bytes) {
    WriteFaults faults;
    faults.spaceBytes = bytes;
    return faults;
}

WriteFaults CloseFails() {
    WriteFaults faults;
    faults.failClose = true;
    return faults;
}

}  // namespace zrn::test
