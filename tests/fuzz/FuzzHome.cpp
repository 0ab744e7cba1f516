// SPDX-License-Identifier: MIT
// Fuzz support: the temporary home and the fresh machine of each input.
#include "tests/fuzz/FuzzHome.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/host/Files.h"
#include "state/State.h"

namespace fs = std::filesystem;

namespace zrn::fuzz {

namespace {

// Empty until the first input needs a home, then unchanged until the process ends.
std::string homePath;

void RemoveHome() {
    // The error_code form keeps a failed removal from throwing while the process is exiting.
    std::error_code ignored;
    if (!homePath.empty()) fs::remove_all(homePath, ignored);
}

// Made once per process; emptied before each input so that no input sees
// what an earlier one left.
void EnterFreshHome() {
    if (homePath.empty()) {
        std::string pattern = (fs::temp_directory_path() / "zrn-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        homePath = pattern;
        std::atexit(RemoveHome);
    }
    fs::current_path(homePath);
    // The three directories stay: making them afresh costs more than an input.
    const fs::path home(homePath);
    const fs::path kept[] = {home / "scripts", home / "scripts" / "shell", home / "cache"};
    std::vector<fs::path> doomed;
    // Paths are collected first and removed after the walk, because deleting entries under a
    // running iterator may upset it.
    for (auto it = fs::recursive_directory_iterator(home); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path& path = it->path();
        if (std::find(std::begin(kept), std::end(kept), path) != std::end(kept)) continue;
        doomed.push_back(path);
        // remove_all takes a doomed directory with its contents, so the walk need not enter it.
        // Kept directories are entered: scripts/f.zsf goes, scripts stays.
        it.disable_recursion_pending();
    }
    for (const fs::path& path : doomed) fs::remove_all(path);
    for (const fs::path& directory : kept) fs::create_directories(directory);
}

}  // namespace

Machine::Machine(const std::string& events) {
    EnterFreshHome();
    auto headless = std::make_unique<HeadlessBackend>();
    // Ownership moves to the platform below; this plain pointer is for reaching the backend
    // afterwards.
    backend = headless.get();
    if (!backend->QueueScript(events).empty()) std::abort();  // the target's own script
    platform_ = std::make_unique<Platform>(std::move(headless));
    InstallPlatform(platform_.get());
    ResetShell();
    CloseAllFiles();
}

Machine::~Machine() {
    CloseAllFiles();
    // The destructor body runs before platform_ is destroyed, so the installed pointer is cleared
    // while its target still exists.
    InstallPlatform(nullptr);
}

void Machine::Write(const std::string& relative, const std::string& bytes) const {
    const fs::path file = fs::path(homePath) / relative;
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // caller goes on.
    std::ofstream(file, std::ios::binary) << bytes;
}

void Machine::RunToEnd(const std::function<void()>& fn) const {
    try {
        // Only ProgramExit counts as a normal end; any other exception passes through to the
        // fuzzer.
        fn();
    } catch (const ProgramExit&) {
    }
}

void Machine::OneWindow() const {
    Sys().OpenGraphics();
    ShellState& shell = Shell();
    shell.home = homePath + "/";
    shell.homeOnHost = homePath;
    for (int slot = 1; slot <= kScriptSlots; ++slot)
        shell.slots[static_cast<size_t>(slot)].FileName = FixedWidth("", kFileNameWidth);
    ScriptSlot& window = shell.slots[1];
    window.FileName = FixedWidth("scripts\\w.zsf", kFileNameWidth);
    window.Title = FixedWidth("Fuzz", kTitleWidth);
    window.Left = 100;
    window.Top = 100;
    window.Width = 300;
    window.Height = 200;
    window.ZOrder = 1;
    shell.activeSlot = 1;
}

}  // namespace zrn::fuzz
