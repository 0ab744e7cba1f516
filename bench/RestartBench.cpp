// SPDX-License-Identifier: MIT
// Whole processes: the round trip of a restart, from GUI.RELOAD to the next
// shell's desktop, from sessions with and without one taken in turn, beside
// starting a trivial program through /bin/sh; and a headless start of the
// shell to its end beside starting /bin/true itself.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/Summary.h"
#include "platform/host/Process.h"

extern char** environ;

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
        // The shell's start to its first desktop, then its end.
        Write("end.events", "key Enter\n+2 end\n");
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

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Figures of runs taken in turn, by name, for the summary's min and median.
std::map<std::string, std::vector<double>>& Samples() {
    static std::map<std::string, std::vector<double>> samples;
    return samples;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Min(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// A restart session, then one without, in turn: each pair's difference is
// one round trip, both measured under the same load.
void RestartRoundTrip(benchmark::State& state) {
    const BenchHome& home = Home();
    std::vector<double>& trips = Samples()["restart"];
    std::vector<double>& floors = Samples()["sh true"];
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        const bool restarted = home.RunSession("restart.events");
        const double with = MillisecondsSince(start);
        start = Clock::now();
        const bool single = home.RunSession("single.events");
        const double without = MillisecondsSince(start);
        start = Clock::now();
        const zrn::CommandResult result = zrn::RunCommandLine("/bin/true");
        const double trivial = MillisecondsSince(start);
        if (!restarted || !single || result.start != zrn::CommandStart::Ran || result.status != 0) {
            state.SkipWithError("a session did not end on the exit marker");
            return;
        }
        trips.push_back(with - without);
        floors.push_back(trivial);
        state.SetIterationTime((with - without) / 1000);
    }
}
BENCHMARK(RestartRoundTrip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

// Starts a program in `directory` with `environment` added and waits; its
// time in milliseconds, or a negative one when it failed.
double TimeProgram(const char* path, const char* argument, const fs::path& directory,
                   const std::vector<std::string>& environment) {
    std::vector<std::string> entries = environment;
    for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(path), const_cast<char*>(argument), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int error = posix_spawn(&child, path, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    const double milliseconds = MillisecondsSince(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? milliseconds : -1;
}

// `zrngui /DEV` headless from its start past the splash to the desktop and
// its end, then /bin/true, in turn.
void HeadlessStart(benchmark::State& state) {
    const BenchHome& home = Home();
    std::vector<double>& starts = Samples()["headless start"];
    std::vector<double>& floors = Samples()["true"];
    const std::vector<std::string> environment = {
        "ZRN_VIDEO=headless", "ZRN_EVENTS=" + (home.path / "end.events").string()};
    for (auto _ : state) {
        const double start = TimeProgram(ZRN_BIN_DIR "/zrngui", "/DEV", home.path, environment);
        const double floor = TimeProgram("/bin/true", nullptr, home.path, {});
        if (start < 0 || floor < 0) {
            state.SkipWithError("the shell or /bin/true did not end with status 0");
            return;
        }
        starts.push_back(start);
        floors.push_back(floor);
        state.SetIterationTime(start / 1000);
    }
}
BENCHMARK(HeadlessStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(400);

// The ratio of medians; the label gives the minima too.
std::optional<zrn::bench::Measure> InTurn(const std::string& label, const std::string& measure,
                                          const std::string& floorLabel, const std::string& floor,
                                          double target) {
    const auto a = Samples().find(measure), b = Samples().find(floor);
    if (a == Samples().end() || b == Samples().end() || a->second.empty() || b->second.empty())
        return std::nullopt;
    char text[160];
    std::snprintf(text, sizeof text, " (median of %zu taken in turn; min %.2f vs %.2f ms)",
                  a->second.size(), Min(a->second), Min(b->second));
    return zrn::bench::Measure{label + text, Median(a->second), floorLabel, Median(b->second),
                               target};
}

const zrn::bench::Registration registered([] {
    zrn::bench::RegisterMeasure("restart round trip", [](const zrn::bench::Results&) {
        return InTurn("restart round trip (GUI.RELOAD to the next desktop)", "restart",
                      "/bin/sh starting /bin/true", "sh true", 3.0);
    });
    zrn::bench::RegisterMeasure("headless start", [](const zrn::bench::Results&) {
        return InTurn("headless start (zrngui /DEV to its end)", "headless start", "/bin/true",
                      "true", 2.5);
    });
});

}  // namespace
