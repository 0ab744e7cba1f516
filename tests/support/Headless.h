// SPDX-License-Identifier: MIT
// Test support: an in-process headless machine in a fresh temporary home,
// and running the real programs headless in such a home.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/host/Files.h"

namespace zrn::test {

// A fresh temporary directory, removed again with everything in it.
class TempHome {
public:
    TempHome();
    ~TempHome();
    const std::string& path() const { return path_; }
    // Writes a file below the home (creating directories); "/" separates.
    void Write(const std::string& relative, const std::string& bytes) const;
    std::optional<std::string> Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::string path_;
};

// Each test runs in its own home as the current directory, with a headless
// platform installed and the shell state reset.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Queues event-script lines; fails the test on a parse error.
    void Events(const std::string& script);
    // Runs fn; the status if it ended the program, nothing if it returned.
    std::optional<int> RunUntilEnd(const std::function<void()>& fn);

    std::unique_ptr<TempHome> home;
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Platform> platform;

private:
    std::string previousDirectory_;
};

struct ProgramResult {
    int status = -1;
    std::string errors;  // standard error
};

// Runs a built program (zrngui or zarno, from the build's bin directory) in
// `directory` with ZRN_VIDEO=headless and the given extra environment.
ProgramResult RunProgram(const std::string& program, const std::string& arguments,
                         const std::string& directory,
                         const std::map<std::string, std::string>& environment = {});

// Script files are written with CR LF line ends, as a PC editor leaves them.
std::string WithCrLf(const std::string& text);

// The first number field of that name in a dump (or a part of one); -9999
// when there is none.
int DumpNumber(const std::string& dump, const std::string& field);

// The start token as a command-line argument for the shell.
std::string StartTokenArgument();

// Write faults of one kind each, for tables of cases.
WriteFaults CreateFails();
WriteFaults DiskHolds(uint64_t bytes);
WriteFaults CloseFails();

}  // namespace zrn::test
