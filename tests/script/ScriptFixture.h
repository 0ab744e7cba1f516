// SPDX-License-Identifier: MIT
// Test support for the script engine: script files in the temp home, slots
// set by hand, and a backend that sees every message box the engine shows.
#pragma once

#include <string>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "platform/host/Files.h"
#include "script/RunSub.h"
#include "state/State.h"
#include "tests/support/Headless.h"
#include "ui/Text.h"

namespace zrn::test {

// The message box is recognised on the framebuffer at every poll while it
// waits for its key: its grey box with the bevel and the separator line.
// Only the box's own key reads poll while it stands, so a poll that finds a
// key waiting is the last one of that box.
class MessageWatcher : public HeadlessBackend {
public:
    void Poll() override {
        HeadlessBackend::Poll();
        const GraphicsScreen& g = platform_->graphics;
        const bool shown = g.Pixel(190, 145) == 7 && g.Pixel(191, 150) == 15 &&
                           g.Pixel(448, 150) == 0 && g.Pixel(447, 150) == 8 &&
                           g.Pixel(198, 180) == 8 && g.Pixel(199, 181) == 15;
        if (!shown) {
            recorded_ = false;
            return;
        }
        if (!recorded_) boxes.push_back(Lines(g));
        recorded_ = platform_->keys.Empty();
    }

    // The two text lines of the box as pixels.
    static std::vector<uint8_t> Lines(const GraphicsScreen& g) {
        std::vector<uint8_t> pixels;
        for (int y = 149; y < 180; ++y)
            for (int x = 192; x <= 446; ++x) pixels.push_back(g.Pixel(x, y));
        return pixels;
    }

    std::vector<std::vector<uint8_t>> boxes;  // one per message seen, oldest first

private:
    bool recorded_ = false;
};

class ScriptTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto watching = std::make_unique<MessageWatcher>();
        watcher = watching.get();
        backend = watching.get();
        platform = std::make_unique<Platform>(std::move(watching));
        InstallPlatform(platform.get());
        Sys().OpenGraphics();
        MakeDirectory("cache");
        // As the start-up leaves them: slots 1 to 9 free, slot 10 never set.
        for (int slot = 1; slot <= kScriptSlots; ++slot)
            Slot(slot).FileName = FixedWidth("", kFileNameWidth);
    }

    // Writes a file below the home with every line ended by CR LF.
    void Write(const std::string& relative, const std::vector<std::string>& lines) const {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        home->Write(relative, bytes);
    }
    // scripts/<name>, as LOAD finds it.
    void Script(const std::string& name, const std::vector<std::string>& lines) const {
        Write("scripts/" + name, lines);
    }

    // Puts a script into a slot by hand, as LOAD or the start-up would.
    static void Place(int slot, const std::string& fileName, int16_t zOrder) {
        Slot(slot).FileName = FixedWidth(fileName, kFileNameWidth);
        Slot(slot).ZOrder = zOrder;
    }

    static ScriptSlot& Slot(int slot) { return Shell().slots[static_cast<size_t>(slot)]; }
    static ControlRecord& Control(int control) {
        return Shell().controls[static_cast<size_t>(control)];
    }
    static std::string& Text(int control) {
        return Shell().controlText[static_cast<size_t>(control)];
    }
    static std::string Title(int slot) { return TrimRight(Slot(slot).Title); }
    // A script variable's value, "<unset>" for one never set.
    static std::string Variable(const std::string& name) {
        const auto found = Shell().variables.find(name);
        return found == Shell().variables.end() ? "<unset>" : found->second;
    }

    // The pixels a message box with these two lines shows (drawn on the
    // real screen, so only after the run under test).
    static std::vector<uint8_t> MessagePixels(const std::string& line1, const std::string& line2) {
        GraphicsScreen& g = Sys().graphics;
        g.ResetClip();
        g.FillBox(190, 145, 448, 204, 7);
        DrawText(line1, (640 - 8 * static_cast<int>(line1.size())) / 2, 149, 0);
        DrawText(line2, (640 - 8 * static_cast<int>(line2.size())) / 2, 164, 0);
        return MessageWatcher::Lines(g);
    }

    // Every message shown so far, checked against the lines expected.
    void ExpectMessages(const std::vector<std::pair<std::string, std::string>>& expected) {
        std::vector<std::vector<uint8_t>> seen = watcher->boxes;
        ASSERT_EQ(seen.size(), expected.size()) << "message boxes shown";
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(seen[i] == MessagePixels(expected[i].first, expected[i].second))
                << "message " << i << ": " << expected[i].first << " / " << expected[i].second;
    }

    // Keys for message boxes to take, typed into the buffer now.
    void Keys(int count) {
        for (int i = 0; i < count; ++i) Sys().keys.Push("k");
    }

    MessageWatcher* watcher = nullptr;
};

// Slot 1 holds scripts\a.zsf and is the active slot.
class SlotOneTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        Place(1, "scripts\\a.zsf", 1);
        Shell().activeSlot = 1;
    }
    // Runs `name` in slot 1 with the file holding these lines.
    void RunIn(const std::vector<std::string>& lines, const std::string& name = "script_load") {
        Script("a.zsf", lines);
        RunSub(name, 1);
    }
};

}  // namespace zrn::test
