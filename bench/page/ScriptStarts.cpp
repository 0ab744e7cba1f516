// SPDX-License-Identifier: MIT
// The native side of the page's script benchmark: starts of the shell
// (headless) in the home directory given, each timed from the key that
// dismisses the greeting until slot 1's window is titled "Done" and the
// shell only polls again (the work of ending the sub and showing its window
// included), where the page reads the screen out; prints the first start's
// milliseconds, then each later start's.
// Usage: zrn_script_starts HOME STARTS
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/host/Files.h"
#include "shell/StartUp.h"
#include "state/StartToken.h"
#include "state/State.h"

namespace {

using Clock = std::chrono::steady_clock;

// The headless backend, as the native shell runs without a display; the
// greeting gets its key at once, and the start ends where the workload has
// titled its window and the shell is idle.
class TimingBackend final : public zrn::HeadlessBackend {
public:
    TimingBackend() { QueueScript("+1000000 end\n"); }

    void Poll() override {
        HeadlessBackend::Poll();
        const zrn::ShellState& shell = zrn::Shell();
        if (!keyed_ && !shell.messageShown.empty()) {
            platform_->keys.Push(zrn::Key(1, '\r'));
            keyed_ = true;
            keyedAt_ = Clock::now();
        } else if (keyed_ && shell.activeSlot == 1 &&
                   shell.slots[1].Title.compare(0, 4, "Done") == 0) {
            // Until the shell only polls, as the page tells it: 32 polls in
            // a row with no file work once the window is titled Done.
            const uint64_t work = zrn::FileOperations();
            idlePolls_ = work == workSeen_ ? idlePolls_ + 1 : 0;
            workSeen_ = work;
            if (idlePolls_ < kIdlePolls) return;
            milliseconds =
                std::chrono::duration<double, std::milli>(Clock::now() - keyedAt_).count();
            platform_->EndProgram(0);
        }
    }

    double milliseconds = -1;

private:
    static constexpr int kIdlePolls = 32;
    Clock::time_point keyedAt_;
    uint64_t workSeen_ = 0;
    int idlePolls_ = 0;
    bool keyed_ = false;
};

double TimedStart() {
    auto owned = std::make_unique<TimingBackend>();
    TimingBackend* backend = owned.get();
    zrn::Platform platform(std::move(owned));
    platform.commandTail = zrn::kStartToken;
    zrn::InstallPlatform(&platform);
    try {
        zrn::ShellMain(zrn::kStartToken);
    } catch (const zrn::ProgramExit&) {
    }
    zrn::CloseAllFiles();
    zrn::InstallPlatform(nullptr);
    return backend->milliseconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: zrn_script_starts HOME STARTS\n");
        return 2;
    }
    const int starts = std::atoi(argv[2]);
    for (int start = 0; start < starts; ++start) {
        const double milliseconds = TimedStart();
        if (milliseconds < 0) {
            std::fprintf(stderr, "zrn_script_starts: the start ended before its window was Done\n");
            return 1;
        }
        std::printf("%.3f\n", milliseconds);
    }
    return 0;
}
