// SPDX-License-Identifier: MIT
// The round trip of a restart, from GUI.RELOAD to the next shell's desktop,
// as whole-process time beside starting a trivial program through /bin/sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/Summary.h"
#include "platform/host/Process.h"

namespace {

namespace fs = std::filesystem;

// A home whose autorun opens one window with a button doing GUI.RELOAD.
// Both sessions end through the task manager's exit once the desktop is up,
// so they differ by exactly one restart round trip.
class BenchHome {
public:
    BenchHome() {
        std::string pattern = (fs::temp_directory_path() / "zrn-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
        fs::create_directories(path / "scripts" / "shell");
        Write("scripts/shell/autorun.zsf", "sub script_load\r\nLOAD win.zsf\r\nend sub\r\n");
        Write("scripts/win.zsf",
              "sub script_load\r\nGUI.SETWINDOW Bench, 100, 100, 300, 150\r\n"
              "GUI.SETCONTROL 1, BUTTON, Reload, 10, 10, 80, 30\r\nend sub\r\n"
              "sub control1_click\r\nGUI.RELOAD\r\nend sub\r\n");
        const std::string toDesktopAndExit = "key Enter\n+2 key F10\n+2 key E\nkey Y\n";
        Write("restart.events", "key Enter\n+2 click 137 140\nrun 2\n" + toDesktopAndExit);
        Write("single.events", toDesktopAndExit);
    }
    ~BenchHome() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }

    // The whole launcher session with the given event script.
    bool RunSession(const std::string& events) const {
        const std::string command = "cd '" + path.string() +
                                    "' && ZRN_VIDEO=headless ZRN_EVENTS=" + events +
                                    " '" ZRN_BIN_DIR "/zarno' >/dev/null 2>&1";
        const zrn::CommandResult result = zrn::RunCommandLine(command);
        return result.start == zrn::CommandStart::Ran && result.status == 0;
    }

    fs::path path;

private:
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(path / relative, std::ios::binary) << text;
    }
};

const BenchHome& Home() {
    static const BenchHome home;
    return home;
}

void Session(benchmark::State& state, const char* events) {
    const BenchHome& home = Home();
    for (auto _ : state) {
        if (!home.RunSession(events)) {
            state.SkipWithError("the launcher session did not end on the exit marker");
            return;
        }
    }
}

// The parent only waits on its children, so real time is the measure.
void SessionWithRestart(benchmark::State& state) { Session(state, "restart.events"); }
BENCHMARK(SessionWithRestart)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void SessionWithoutRestart(benchmark::State& state) { Session(state, "single.events"); }
BENCHMARK(SessionWithoutRestart)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void TrivialProgramThroughShell(benchmark::State& state) {
    for (auto _ : state) {
        const zrn::CommandResult result = zrn::RunCommandLine("/bin/true");
        if (result.start != zrn::CommandStart::Ran || result.status != 0) {
            state.SkipWithError("/bin/true did not run");
            return;
        }
    }
}
BENCHMARK(TrivialProgramThroughShell)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

const zrn::bench::Registration registered([] {
    using zrn::bench::Measured;
    zrn::bench::RegisterMeasure(
        "restart round trip",
        [](const zrn::bench::Results& results) -> std::optional<zrn::bench::Measure> {
            const auto with = Measured(results, "SessionWithRestart");
            const auto without = Measured(results, "SessionWithoutRestart");
            const auto trivial = Measured(results, "TrivialProgramThroughShell");
            if (!with || !without || !trivial) return std::nullopt;
            return zrn::bench::Measure{"restart round trip (GUI.RELOAD to the next desktop)",
                                       *with - *without, "/bin/sh starting /bin/true", *trivial,
                                       3.0};
        });
});

}  // namespace
