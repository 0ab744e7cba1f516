// SPDX-License-Identifier: MIT
// The script engine on long files: a 10,000-line sub run by RunSub, a GOTO
// loop over a 2,000-line file and a jump to a label at the end of a
// 10,000-line file, each beside the floor of reading the same file: read()
// in blocks and memchr for the line ends; and a jump's cost in a home of
// 5,000 files beside an empty one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/Summary.h"
#include "platform/Platform.h"
#include "platform/host/Files.h"
#include "script/RunSub.h"
#include "state/State.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSubLines = 10000;
constexpr int kLoopFileLines = 2000;
// Lines the GOTO loop runs per measured run: five passes over its file.
constexpr uint64_t kLoopLines = 5 * kLoopFileLines;

// Polls cost nothing but a count; the machine stops (as the headless
// harness's "end" does) once `limit` polls have been made.
class CountingBackend final : public zrn::Backend {
public:
    void Poll() override {
        if (++polls_ == limit) platform_->EndProgram(0);
    }
    double Seconds() const override { return static_cast<double>(polls_) * 0.0001; }
    zrn::CalendarTime StartTime() const override { return {}; }
    void Tone(int, double) override {}

    uint64_t polls_ = 0;
    uint64_t limit = 0;  // 0: never
};

// The statement mix of a window script's busy sub.
std::string StatementLine(int i) {
    switch (i % 4) {
        case 0:
            return "GUI.SETCONTROL " + std::to_string(i % 15 + 1) + ", BUTTON, \"Button, " +
                   std::to_string(i) + "\", 10, 20, 80, 25";
        case 1:
            return "GUI.SETWINDOW Window " + std::to_string(i) + ", 100, 80, 300, 200";
        case 2:
            return "$LABELSET label" + std::to_string(i);
        default:
            return "gui.setcontrol 3, Label, Line one||line two, 5, 5, 120, 32";
    }
}

class ScriptHome {
public:
    ScriptHome() : platform_(std::make_unique<CountingBackend>()) {
        backend_ = static_cast<CountingBackend*>(&platform_.backend());
        std::string pattern = (fs::temp_directory_path() / "zrn-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        home_ = pattern;
        fs::create_directories(home_ / "scripts");
        fs::create_directories(home_ / "cache");

        std::ofstream sub(home_ / "scripts" / "sub.zsf", std::ios::binary);
        sub << "sub script_load\r\n";
        for (int i = 0; i < kSubLines; ++i) sub << StatementLine(i) << "\r\n";
        sub << "end sub\r\n";
        sub.close();

        // The label at the very end: one jump passes every line.
        std::ofstream far(home_ / "scripts" / "far.zsf", std::ios::binary);
        far << "sub script_load\r\nGOTO far\r\n";
        for (int i = 0; i < kSubLines; ++i) far << StatementLine(i) << "\r\n";
        far << "$LABELSET far\r\nend sub\r\n";
        far.close();

        // A jump back to the line before: a tight loop of jumps.
        std::ofstream tight(home_ / "scripts" / "tight.zsf", std::ios::binary);
        tight << "sub script_load\r\n$LABELSET again\r\nGOTO again\r\nend sub\r\n";
        tight.close();

        // The label stands at the top, so each pass runs the whole file.
        std::ofstream loop(home_ / "scripts" / "loop.zsf", std::ios::binary);
        loop << "sub script_load\r\n$LABELSET top\r\n";
        for (int i = 0; i < kLoopFileLines - 4; ++i) loop << StatementLine(i) << "\r\n";
        loop << "GOTO top\r\nend sub\r\n";
        loop.close();

        previousDirectory_ = fs::current_path();
        fs::current_path(home_);
        zrn::InstallPlatform(&platform_);
        zrn::ResetShell();
        zrn::CloseAllFiles();
        for (int slot = 1; slot <= zrn::kScriptSlots; ++slot)
            zrn::Shell().slots[static_cast<size_t>(slot)].FileName =
                zrn::FixedWidth("", zrn::kFileNameWidth);
        zrn::Shell().activeSlot = 1;
    }

    ~ScriptHome() {
        zrn::CloseAllFiles();
        zrn::InstallPlatform(nullptr);
        fs::current_path(previousDirectory_);
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    // Files beside the scripts, so that matching a name's letter case would
    // have to list them.
    void Crowd(int files) const {
        for (int i = 0; i < files; ++i)
            std::ofstream(home_ / ("file" + std::to_string(i) + ".txt")) << i;
    }

    void Use(const std::string& script) {
        zrn::Shell().slots[1].FileName = zrn::FixedWidth("SCRIPTS\\" + script, zrn::kFileNameWidth);
        zrn::Shell().slots[1].ZOrder = 1;
    }

    // The floor of any line reader: the file's bytes in 4 KiB blocks, each
    // line end found with memchr.
    static uint64_t CountLines(const char* hostPath) {
        const int descriptor = open(hostPath, O_RDONLY);
        if (descriptor < 0) return 0;
        char block[4096];
        uint64_t lines = 0;
        for (ssize_t n; (n = read(descriptor, block, sizeof block)) > 0;) {
            const char* end = block + n;
            for (const char* p = block;
                 (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))));
                 ++p)
                ++lines;
        }
        close(descriptor);
        return lines;
    }

    CountingBackend* backend_;

private:
    zrn::Platform platform_;
    fs::path home_, previousDirectory_;
};

void RunSubLongSub(benchmark::State& state) {
    ScriptHome home;
    home.Use("sub.zsf");
    for (auto _ : state) {
        zrn::RunSub("script_load", 1);
        benchmark::DoNotOptimize(zrn::Shell().controls[1].Width);
    }
    if (zrn::TrimRight(zrn::Shell().slots[1].Title) != "Window " + std::to_string(kSubLines - 3))
        state.SkipWithError("the sub did not run to its end");
}
BENCHMARK(RunSubLongSub)->Unit(benchmark::kMillisecond);

void ReadLongSub(benchmark::State& state) {
    ScriptHome home;
    for (auto _ : state) benchmark::DoNotOptimize(ScriptHome::CountLines("scripts/sub.zsf"));
}
BENCHMARK(ReadLongSub)->Unit(benchmark::kMillisecond);

void GotoLoop(benchmark::State& state) {
    ScriptHome home;
    home.Use("loop.zsf");
    for (auto _ : state) {
        // One poll per line run: the machine stops after five passes.
        home.backend_->limit = home.backend_->polls_ + kLoopLines;
        try {
            zrn::RunSub("script_load", 1);
            state.SkipWithError("the loop ended by itself");
            break;
        } catch (const zrn::ProgramExit&) {
        }
    }
}
BENCHMARK(GotoLoop)->Unit(benchmark::kMillisecond);

void ReadLoopFileFiveTimes(benchmark::State& state) {
    ScriptHome home;
    for (auto _ : state)
        for (int pass = 0; pass < 5; ++pass)
            benchmark::DoNotOptimize(ScriptHome::CountLines("scripts/loop.zsf"));
}
BENCHMARK(ReadLoopFileFiveTimes)->Unit(benchmark::kMillisecond);

void FarGoto(benchmark::State& state) {
    ScriptHome home;
    home.Use("far.zsf");
    zrn::Shell().slots[1].Title = zrn::FixedWidth("untouched", zrn::kTitleWidth);
    for (auto _ : state) zrn::RunSub("script_load", 1);
    if (zrn::TrimRight(zrn::Shell().slots[1].Title) != "untouched")
        state.SkipWithError("the jump ran the lines it should pass");
}
BENCHMARK(FarGoto)->Unit(benchmark::kMillisecond);

void ReadFarFile(benchmark::State& state) {
    ScriptHome home;
    for (auto _ : state) benchmark::DoNotOptimize(ScriptHome::CountLines("scripts/far.zsf"));
}
BENCHMARK(ReadFarFile)->Unit(benchmark::kMillisecond);

constexpr uint64_t kTightJumps = 1000;

// Jumps of a two-line loop, the script named in capitals as LOAD names it.
void TightJumps(benchmark::State& state, int otherFiles) {
    ScriptHome home;
    home.Crowd(otherFiles);
    zrn::Shell().slots[1].FileName = zrn::FixedWidth("SCRIPTS\\TIGHT.ZSF", zrn::kFileNameWidth);
    zrn::Shell().slots[1].ZOrder = 1;
    for (auto _ : state) {
        // Two lines (and two polls) a jump.
        home.backend_->limit = home.backend_->polls_ + 2 * kTightJumps;
        try {
            zrn::RunSub("script_load", 1);
            state.SkipWithError("the loop ended by itself");
            break;
        } catch (const zrn::ProgramExit&) {
        }
    }
}
void JumpsInAnEmptyHome(benchmark::State& state) { TightJumps(state, 0); }
BENCHMARK(JumpsInAnEmptyHome)->Unit(benchmark::kMillisecond);
void JumpsInAHomeOf5000Files(benchmark::State& state) { TightJumps(state, 5000); }
BENCHMARK(JumpsInAHomeOf5000Files)->Unit(benchmark::kMillisecond);

const zrn::bench::Registration registered([] {
    zrn::bench::RegisterRatio("far GOTO (to a label at the end of a 10,000-line file)", "FarGoto",
                              "ReadFarFile", "read() and memchr of the file once", 1.5);
    zrn::bench::RegisterMeasure(
        "jump in a home of 5,000 files",
        [](const zrn::bench::Results& results) -> std::optional<zrn::bench::Measure> {
            const auto crowded = zrn::bench::Measured(results, "JumpsInAHomeOf5000Files");
            const auto empty = zrn::bench::Measured(results, "JumpsInAnEmptyHome");
            if (!crowded || !empty) return std::nullopt;
            return zrn::bench::Measure{"jump in a home of 5,000 files (one GOTO)",
                                       *crowded / kTightJumps, "in an empty home",
                                       *empty / kTightJumps, 1.2};
        });
    zrn::bench::RegisterRatio("RunSub 10,000 lines", "RunSubLongSub", "ReadLongSub",
                              "read() and memchr of the file", 1.5);
    zrn::bench::RegisterRatio("GOTO loop (label on line 2)", "GotoLoop", "ReadLoopFileFiveTimes",
                              "read() and memchr of the file five times");
    zrn::bench::RegisterLine([](const zrn::bench::Results& results) -> std::string {
        auto sub = results.find("RunSubLongSub"), loop = results.find("GotoLoop");
        if (sub == results.end() || loop == results.end() || sub->second <= 0 || loop->second <= 0)
            return "script statements per second: not measured";
        char text[160];
        std::snprintf(text, sizeof text,
                      "script statements per second: %.0f in a long sub, %.0f in a GOTO loop",
                      kSubLines / sub->second * 1000.0,
                      static_cast<double>(kLoopLines) / loop->second * 1000.0);
        return text;
    });
});

}  // namespace
