// SPDX-License-Identifier: MIT
// The screen on the canvas: palette indices to RGBA, the arrow laid over the graphics screen.
#include "platform/web/PageScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/picture/Cursor.h"
#include "platform/picture/FrameConvert.h"
#include "platform/picture/TextRender.h"
#include "platform/web/Page.h"

namespace zrn {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kCursorBlinkSeconds = 0.2667;  // each half of the text cursor's blink
// The text screen in 8-pixel cells (640x400), as the window shows it at
// whole scales: the page scales it by whole multiples too, so every glyph
// pixel covers the same number of device pixels.
constexpr int kPageCellWidthPx = 8;

// The canvas takes bytes R, G, B, A: on a little-endian machine the word 0xAABBGGRR.
uint32_t RgbaWord(uint32_t argb) {
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

}  // namespace

void PageScreen::NoteCursor(const Platform& platform, double now) {
    const bool shown = platform.CursorShown();
    if (driverCursorWasShown_ && !shown) cursorHiddenAt_ = now;
    driverCursorWasShown_ = shown;
}

// The shell hides the cursor around every piece of drawing; a present that
// falls inside such a bracket keeps the arrow for one more frame, so that it
// does not flicker. A cursor hidden for longer goes away.
PageScreen::Look PageScreen::LookAt(const Platform& platform, double now) const {
    Look look;
    look.mode = platform.mode;
    if (platform.mode == ScreenMode::Graphics) {
        look.arrow = platform.CursorShown() || (shown_.arrow && cursorHiddenAt_ >= 0 &&
                                                now - cursorHiddenAt_ < kFrameSeconds);
        if (look.arrow) {
            look.arrowX = platform.pointer.x;
            look.arrowY = platform.pointer.y;
        }
    } else if (platform.text.cursorVisible) {
        look.textCursorLit = std::fmod(now, 2 * kCursorBlinkSeconds) < kCursorBlinkSeconds;
        look.cursorRow = platform.text.cursorRow;
        look.cursorColumn = platform.text.cursorColumn;
    }
    return look;
}

int PageScreen::MsUntilDue(const Platform& platform, double now, int limitMs) const {
    double due = now + limitMs / 1000.0;
    if (platform.mode == ScreenMode::Text && platform.text.cursorVisible)
        due = std::min(due, now + kCursorBlinkSeconds - std::fmod(now, kCursorBlinkSeconds));
    if (shown_.arrow && !platform.CursorShown())
        due = std::min(due, cursorHiddenAt_ + kFrameSeconds);
    return std::max(0, static_cast<int>(std::ceil((due - now) * 1000)));
}

void PageScreen::Show(Platform& platform, double now) {
    const Look look = LookAt(platform, now);
    const bool screenChanged =
        platform.mode == ScreenMode::Graphics ? platform.graphics.dirty : platform.text.dirty;
    if (!stale_ && !screenChanged && look == shown_) return;
    Present(platform, look);
}

namespace {

// The pixels the arrow covers at (x, y), cut to the screen.
DirtyRect ArrowPixels(int x, int y) {
    const CursorImage& arrow = ArrowCursor();
    const int left = x - arrow.hotX, top = y - arrow.hotY;
    return DirtyRect{std::max(0, left), std::max(0, top),
                     std::min(kScreenWidthPx, left + arrow.width),
                     std::min(kScreenHeightPx, top + arrow.height)};
}

}  // namespace

// The graphics screen is converted and sent only where it changed (the
// shell's drawing, where the arrow was and is); the text screen whole.
void PageScreen::Present(Platform& platform, const Look& look) {
    ArgbPalette palette = ToArgb(platform.graphics.Palette());
    for (uint32_t& colour : palette) colour = RgbaWord(colour);
    int width = kScreenWidthPx, height = kScreenHeightPx;
    if (platform.mode == ScreenMode::Text) {
        width = kTextColumns * kPageCellWidthPx;
        height = kTextHeightPx;
    }
    const bool whole = stale_ || rgba_.size() != static_cast<size_t>(width) * height ||
                       shown_.mode != platform.mode;
    rgba_.resize(static_cast<size_t>(width) * height);
    DirtyRect sent{0, 0, width, height};
    if (platform.mode == ScreenMode::Graphics) {
        DirtyRegion& changed = platform.graphics.changed;
        if (whole) changed.AddAll();
        if (shown_.arrow) changed.Add(ArrowPixels(shown_.arrowX, shown_.arrowY));
        if (look.arrow) changed.Add(ArrowPixels(look.arrowX, look.arrowY));
        const uint8_t* pixels = platform.graphics.Pixels();
        bool any = false;
        for (const DirtyRect& rect : changed) {
            for (int y = rect.top; y < rect.bottom; ++y)
                ConvertFrame(pixels + static_cast<size_t>(y) * width + rect.left,
                             rect.right - rect.left, 1, palette,
                             rgba_.data() + static_cast<size_t>(y) * width + rect.left, width * 4);
            sent = any ? Union(sent, rect) : rect;
            any = true;
        }
        changed.Clear();
        if (look.arrow) {
            // The arrow is cut at the screen's edge.
            const CursorImage& arrow = ArrowCursor();
            for (int row = 0; row < arrow.height; ++row) {
                const int y = look.arrowY - arrow.hotY + row;
                if (y < 0 || y >= height) continue;
                for (int column = 0; column < arrow.width; ++column) {
                    const int x = look.arrowX - arrow.hotX + column;
                    const uint32_t argb =
                        arrow.argb[static_cast<size_t>(row * arrow.width + column)];
                    if (x < 0 || x >= width || (argb >> 24) == 0) continue;
                    rgba_[static_cast<size_t>(y * width + x)] = RgbaWord(argb);
                }
            }
        }
        if (!any) sent = DirtyRect{};
    } else {
        textPixels_.resize(static_cast<size_t>(width) * height);
        RenderTextScreen(platform.text, textPixels_.data(), kPageCellWidthPx);
        if (look.textCursorLit) DrawTextCursor(platform.text, textPixels_.data(), kPageCellWidthPx);
        ConvertFrame(textPixels_.data(), width, height, palette, rgba_.data(), width * 4);
    }
    zrn_present(reinterpret_cast<const uint8_t*>(rgba_.data()), width, height, sent.left, sent.top,
                sent.right - sent.left, sent.bottom - sent.top);
    if (platform.mode == ScreenMode::Graphics)
        platform.graphics.dirty = false;
    else
        platform.text.dirty = false;
    shown_ = look;
    stale_ = false;
}

}  // namespace zrn
