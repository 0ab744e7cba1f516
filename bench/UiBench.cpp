// SPDX-License-Identifier: MIT
// Painting the desktop, text and drag steps beside plain writes of the same size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/Summary.h"
#include "platform/Platform.h"
#include "platform/host/Files.h"
#include "state/State.h"
#include "ui/Desktop.h"
#include "ui/Drag.h"
#include "ui/Text.h"

namespace zrn {
namespace {

// Every poll moves the pointer one pixel right while the button is held, so
// each pass of a drag loop sees a movement; the button goes up at a set poll.
class SteppingBackend : public Backend {
public:
    void Poll() override {
        // Counted before the early return, so the clock runs on even while the pointer stays put.
        // With startX 300 and releaseAtPoll 26, poll 1 puts x at 301 with the button down, poll 25
        // is the last with it down and poll 26 lets it go.
        ++polls;
        if (releaseAtPoll == 0) return;
        platform_->pointer.x = startX + static_cast<int>(polls);
        platform_->pointer.buttons = polls < releaseAtPoll ? 1 : 0;
    }
    // Time is the poll count, 0.1 ms a poll, so a loop that waits on this clock gets on only if it
    // polls.
    double Seconds() const override { return static_cast<double>(polls) * 0.0001; }
    CalendarTime StartTime() const override { return {}; }
    void Tone(int, double) override {}

    uint64_t polls = 0;
    uint64_t releaseAtPoll = 0;  // 0: the pointer stays put
    int startX = 0;
};

const std::string kIconPath = "/tmp/zrn-ui-bench/icon.ico";

std::string IconFile() {
    // A brace list keeps the zero bytes, where a C string would end at the first. With 31 * 4 * 4
    // = 496 bytes of rows the data comes to 500 bytes.
    std::string data = {31, 0, 31, 0};
    for (int row = 0; row < 31; ++row)
        for (int plane = 0; plane < 4; ++plane)
            for (int byte = 0; byte < 4; ++byte)
                data += static_cast<char>((row * 4 + plane + byte) * 37);
    std::string file = {'\xFD', 0, 0, 0, 0};
    // The length goes low byte first: 500 is 0x1F4, so 0xF4 and then 0x01, for a file of 7 + 500
    // bytes.
    file += static_cast<char>(data.size() & 0xFF);
    file += static_cast<char>(data.size() >> 8);
    return file + data;
}

struct BenchMachine {
    // Not owned: it points at the backend that `platform` holds, and stays good when the struct is
    // moved, since only the pointers move.
    SteppingBackend* backend = nullptr;
    std::unique_ptr<Platform> platform;
};

// Nine overlapping windows; the topmost is active and holds 15 controls of
// every kind, an icon among them.
BenchMachine& Machine() {
    // Built at the first call and kept until the program ends, so the benchmarks that draw share
    // one screen, one poll count and one pointer; each has to set what it needs.
    static BenchMachine machine = [] {
        BenchMachine m;
        auto backend = std::make_unique<SteppingBackend>();
        m.backend = backend.get();
        m.platform = std::make_unique<Platform>(std::move(backend));
        InstallPlatform(m.platform.get());
        m.platform->OpenGraphics();
        MakeDirectory("/tmp/zrn-ui-bench");
        WriteWholeFile(kIconPath, IconFile());
        return m;
    }();
    return machine;
}

void SetUpDesktop() {
    // Other benchmarks install machines of their own.
    InstallPlatform(Machine().platform.get());
    // A fresh shell, so that the desktop does not depend on where an earlier drag left its window.
    ResetShell();
    ShellState& shell = Shell();
    shell.desktopColour = 9;
    for (int slot = 1; slot <= kScriptSlots; ++slot) {
        ScriptSlot& s = shell.slots[static_cast<size_t>(slot)];
        s.FileName = FixedWidth("SCRIPTS\\BENCH" + std::to_string(slot) + ".ZSF", kFileNameWidth);
        // Each window steps 30 right and 25 down: slot 1 is at (10, 10) and slot 9 at (250, 210),
        // whose far corner (610, 450) still fits 640 x 480.
        s.Left = static_cast<int16_t>(10 + 30 * (slot - 1));
        s.Top = static_cast<int16_t>(10 + 25 * (slot - 1));
        s.Width = 360;
        s.Height = 240;
        s.Title = FixedWidth("Window " + std::to_string(slot), kTitleWidth);
        // Counts down as the slots go up: slot 9 gets 1 and is the topmost, which is why it is
        // made active below.
        s.ZOrder = static_cast<int16_t>(10 - slot);
    }
    shell.activeSlot = kScriptSlots;
    struct ControlSetUp {
        int16_t kind;
        int left, top, width, height;
        const char* text;
    };
    // A control's number is its place here plus one. A missing row would be filled with zeros and
    // a null text, so the table needs exactly kControls rows.
    const ControlSetUp setUps[kControls] = {
        {kButton, 10, 10, 80, 24, "OK"},      {kButton, 100, 10, 80, 24, "Cancel"},
        {kButton, 190, 10, 100, 30, "Apply"}, {kTextBox, 10, 50, 150, 21, "Some text"},
        {kTextBox, 170, 50, 150, 21, "More"}, {kTextBox, 10, 80, 200, 19, ""},
        {kLabel, 10, 110, 10, 10, "A label"}, {kLabel, 120, 110, 10, 10, "Two||lines"},
        {kLabel, 220, 110, 10, 10, "Note"},   {kIcon, 280, 140, 31, 31, kIconPath.c_str()},
        {kCheckBox, 10, 160, 13, 13, ""},     {kCheckBox, 40, 160, 13, 13, ""},
        {kCheckBox, 70, 160, 13, 13, ""},     {kRadioButton, 100, 160, 13, 13, ""},
        {kFrame, 5, 5, 330, 190, ""},
    };
    for (int v = 1; v <= kControls; ++v) {
        const ControlSetUp& setUp = setUps[v - 1];
        ControlRecord& c = shell.controls[static_cast<size_t>(v)];
        // The record takes top before left, the table left before top. The fifth value is -1 for
        // odd numbers and 0 for even ones, so the check boxes, 11 to 13, do not all get the same.
        c = ControlRecord{static_cast<int16_t>(setUp.top),
                          static_cast<int16_t>(setUp.left),
                          static_cast<int16_t>(setUp.width),
                          static_cast<int16_t>(setUp.height),
                          static_cast<int16_t>(v % 2 ? -1 : 0),
                          0,
                          setUp.kind};
        shell.controlText[static_cast<size_t>(v)] = setUp.text;
    }
}

// Set by RepaintPixels and read by the summary after the run, for its writes a pixel.
uint64_t measuredRepaintPixels = 0;

// Overdraw included: every pixel a primitive stores counts.
uint64_t RepaintPixels() {
    SetUpDesktop();
    GraphicsScreen& screen = Sys().graphics;
    // Cleared after the set-up, so the count is that of one repaint.
    screen.pixelsWritten = 0;
    RedrawDesktop();
    measuredRepaintPixels = screen.pixelsWritten;
    return measuredRepaintPixels;
}

void DesktopRepaint(benchmark::State& state) {
    const uint64_t repaintPixels = RepaintPixels();
    GraphicsScreen& screen = Sys().graphics;
    for (auto _ : state) {
        RedrawDesktop();
        benchmark::DoNotOptimize(screen.Pixels());
    }
    state.counters["pixels"] = static_cast<double>(repaintPixels);
}
BENCHMARK(DesktopRepaint);

// The floor: each pixel of the finished desktop written once, as one copy
// of the picture the repaint leaves.
void DesktopPixelsOnce(benchmark::State& state) {
    // Called for the picture it leaves on the screen; the returned count is not needed here.
    RepaintPixels();
    const GraphicsScreen& screen = Sys().graphics;
    const std::vector<uint8_t> picture(screen.Pixels(),
                                       screen.Pixels() + kScreenWidthPx * kScreenHeightPx);
    std::vector<uint8_t> framebuffer(picture.size());
    for (auto _ : state) {
        std::memcpy(framebuffer.data(), picture.data(), picture.size());
        benchmark::DoNotOptimize(framebuffer.data());
        // Makes the copy count as seen; otherwise the compiler could drop it, as the next pass
        // overwrites it.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DesktopPixelsOnce);

void VersionLineText(benchmark::State& state) {
    InstallPlatform(Machine().platform.get());
    const std::string line = VersionLine();
    for (auto _ : state) {
        DrawText(line, 461, 465, 15);
        benchmark::DoNotOptimize(Sys().graphics.Pixels());
    }
}
BENCHMARK(VersionLineText);

// The bytes of the line's character cells: 22 cells of 8 x 16.
void VersionLineMemset(benchmark::State& state) {
    std::vector<uint8_t> bytes(22 * 8 * 16);
    int colour = 0;
    for (auto _ : state) {
        std::memset(bytes.data(), colour++ & 15, bytes.size());
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(VersionLineMemset);

// A drag loop pass polls three times (x, y, buttons) and here always sees a
// movement, so two drags that differ by 3k polls differ by k drag steps; the
// fill, the first outlines and the final repaint cancel out.
constexpr int kShortDragSteps = 8;
// 64 steps more than the short drag, which makes 192 polls more: 218 against 26.
constexpr int kLongDragSteps = 72;

void Drag(benchmark::State& state, int steps) {
    SetUpDesktop();
    SteppingBackend& backend = *Machine().backend;
    for (auto _ : state) {
        // The last pass dragged the window away, so each pass puts it back and all drags start
        // from the same place.
        ScriptSlot& slot = Shell().slots[kScriptSlots];
        slot.Left = 250;
        slot.Top = 210;
        // Count, start and pointer go together: the pointer's x must equal startX for the first
        // poll to move it one pixel, and the count must be 0 for the button to come up at the set
        // poll.
        backend.polls = 0;
        backend.startX = 300;
        backend.releaseAtPoll = 2 + 3 * static_cast<uint64_t>(steps);
        Sys().pointer = PointerState{300, 220, 1};
        DragWindow(kScriptSlots);
    }
    // The backend outlives this benchmark; left set, it would go on moving the pointer in those
    // that poll after it.
    backend.releaseAtPoll = 0;
}
void ShortDrag(benchmark::State& state) { Drag(state, kShortDragSteps); }
void LongDrag(benchmark::State& state) { Drag(state, kLongDragSteps); }
BENCHMARK(ShortDrag);
BENCHMARK(LongDrag);

const bench::Registration registered([] {
    bench::RegisterMeasure(
        "desktop repaint", [](const bench::Results& results) -> std::optional<bench::Measure> {
            const auto repaint = bench::Measured(results, "DesktopRepaint");
            const auto once = bench::Measured(results, "DesktopPixelsOnce");
            if (!repaint || !once) return std::nullopt;
            char label[96];
            std::snprintf(
                label, sizeof label, "desktop repaint (9 windows, %.1f writes a pixel)",
                static_cast<double>(measuredRepaintPixels) / (kScreenWidthPx * kScreenHeightPx));
            return bench::Measure{label, *repaint, "each pixel of the desktop painted once", *once,
                                  std::nullopt};
        });
    bench::RegisterRatio("DrawText version line", "VersionLineText", "VersionLineMemset",
                         "memset of its cells");
    bench::RegisterMeasure(
        "drag step", [](const bench::Results& results) -> std::optional<bench::Measure> {
            const auto shortDrag = bench::Measured(results, "ShortDrag");
            const auto longDrag = bench::Measured(results, "LongDrag");
            const auto repaint = bench::Measured(results, "DesktopRepaint");
            if (!shortDrag || !longDrag || !repaint) return std::nullopt;
            // Both times carry the same fixed cost, which the subtraction removes: 10 ms and 74
            // ms, over 64 more steps, make 1 ms a step.
            return bench::Measure{"drag step",
                                  (*longDrag - *shortDrag) / (kLongDragSteps - kShortDragSteps),
                                  "desktop repaint", *repaint, std::nullopt};
        });
});

}  // namespace
}  // namespace zrn
