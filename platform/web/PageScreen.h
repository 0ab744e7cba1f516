// SPDX-License-Identifier: MIT
// The platform's screen on the page's canvas: either mode, the arrow, the text cursor.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace zrn {

class PageScreen {
public:
    // Called at every poll: notes when the shell hid the mouse cursor.
    void NoteCursor(const Platform& platform, double now);
    // Presents when anything visible changed since the last present.
    void Show(Platform& platform, double now);
    // The next Show presents whatever changed (after a mode switch).
    void Invalidate() { stale_ = true; }
    // Milliseconds until the picture changes by itself (the text cursor's
    // blink, the end of the hidden arrow's grace), at most `limitMs`.
    int MsUntilDue(const Platform& platform, double now, int limitMs) const;

private:
    struct Look {
        ScreenMode mode = ScreenMode::Text;
        bool arrow = false;
        int arrowX = -1, arrowY = -1;
        bool textCursorLit = false;
        int cursorRow = 0, cursorColumn = 0;
        bool operator==(const Look&) const = default;
    };
    Look LookAt(const Platform& platform, double now) const;
    void Present(Platform& platform, const Look& look);

    bool stale_ = true;
    Look shown_;
    bool driverCursorWasShown_ = false;
    double cursorHiddenAt_ = -1;
    std::vector<uint8_t> textPixels_;
    std::vector<uint32_t> rgba_;
};

}  // namespace zrn
