// SPDX-License-Identifier: MIT
// Test support for the ui tests: a graphics screen on the desktop colour,
// windows and controls set straight into the tables, and golden images.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "state/State.h"
#include "tests/support/Headless.h"

namespace zrn::test {

// Palette indices of an 8-bit paletted PNG, row-major; empty when unreadable.
struct IndexedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
IndexedImage ReadIndexedPng(const std::string& hostPath);

// The bytes of a block-image file: marker, two ignored words, the data
// length, then width, height and the plane rows of colour(x, y).
std::string BlockImageFile(int width, int height, const std::function<int(int, int)>& colour);

class UiTest : public HeadlessTest {
protected:
    void SetUp() override;

    ScriptSlot& Window(int slot, int left, int top, int width, int height, const std::string& title,
                       int zOrder);
    ControlRecord& Control(int number, int16_t kind, int left, int top, int width, int height,
                           const std::string& text = "");
    // Screen position of a control's top-left corner in the active window.
    int ControlX(int number) const;
    int ControlY(int number) const;

    uint8_t Pixel(int x, int y) const { return Sys().graphics.Pixel(x, y); }
    // The pixels of a row as characters, colour index in hex ('.' for `blank`).
    std::string Row(int x1, int x2, int y, int blank = -1) const;
    // Every pixel of the inclusive box equals colour.
    bool BoxIs(int x1, int y1, int x2, int y2, int colour) const;
    // Every pixel outside the inclusive box equals colour.
    bool OutsideIs(int x1, int y1, int x2, int y2, int colour) const;

    // Compares the screen with tests/ui/golden/<name>.png exactly. A missing
    // reference is written when ZRN_UPDATE_GOLDEN=1 (and still fails, to be
    // looked at); a mismatch writes <name>-actual.png beside it.
    void ExpectGolden(const std::string& name) const;

    static constexpr int kDesktop = 9;
};

}  // namespace zrn::test
