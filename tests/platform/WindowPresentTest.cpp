// SPDX-License-Identifier: MIT
// Presenting only what changed: the scaler writes exactly the output pixels
// of the rectangles it is given, as a whole present would, and a present
// sends the screen's changes, the arrow's old and new places and the text
// cursor's cells, and the whole window when it must.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/picture/Cursor.h"
#include "platform/window/FullScreen.h"
#include "platform/window/Presentation.h"
#include "platform/window/Scale.h"
#include "platform/window/WakeUp.h"
#include "platform/window/WindowScreen.h"

namespace zrn {
namespace {

// Runs the scaler and the presentation against memory instead of a window and checks which pixels
// or rectangles come out. The scaler tests write into buffers with a known fill, so a stray write
// shows. The presentation tests draw on a Platform, let Presentation work out what changed and
// read what it handed to a recording screen. Presentation remembers the last present, so the order
// of draws and presents decides the result. The last two tests cover an idle window's timed check
// and its waking, the latter with real SDL events and a real signal.
struct Output {
    Output(int widthPx, int heightPx, uint32_t fill)
        : width(widthPx), height(heightPx), pixels(static_cast<size_t>(widthPx) * heightPx, fill) {}
    // The view points into pixels, so it is good while the Output lives; the pitch is in bytes,
    // four a pixel.
    OutputPixels View() { return OutputPixels{pixels.data(), width, height, width * 4}; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int width, height;
    std::vector<uint32_t> pixels;
};

bool Inside(const PixelRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

struct ScaleCase {
    const char* name;
    int outputWidth, outputHeight;
    PixelRect picture;
};

TEST(FrameScaler, RectanglesGiveTheWholePresentsPixelsAndNothingBeside) {
    const ScaleCase cases[] = {
        {"1x with bars", 700, 500, {30, 10, 640, 480}},
        {"2x", 1280, 960, {0, 0, 1280, 960}},
        {"3x", 1920, 1440, {0, 0, 1920, 1440}},
        {"fitted larger", 1000, 750, {0, 0, 1000, 750}},
        {"fitted smaller", 500, 375, {0, 0, 500, 375}},
        {"2x cut by the output", 1200, 900, {-40, -30, 1280, 960}},
    };
    std::vector<uint8_t> indices(640 * 480);
    std::mt19937 random(7);
    for (uint8_t& index : indices) index = static_cast<uint8_t>(random() & 15);
    const IndexFrame frame{indices.data(), 640, 480};
    ArgbPalette palette{};
    for (uint32_t i = 0; i < 16; ++i) palette[i] = 0xFF000000u | (i * 0x111111u);
    // Edges are left, top, right and bottom, the last two excluded: a corner pixel, a block, a
    // block reaching the frame's far corner, and a column one pixel wide.
    const std::vector<DirtyRect> rects = {
        {0, 0, 1, 1}, {100, 50, 180, 75}, {601, 400, 640, 480}, {333, 3, 334, 470}};
    constexpr uint32_t kUntouched = 0x12345678;
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameScaler scaler;
        Output whole(c.outputWidth, c.outputHeight, kUntouched);
        scaler.Scale(frame, palette, DirtyRect{0, 0, 640, 480}, c.picture, whole.View());
        // The whole present: each output pixel shows the frame pixel the pointer maps it to.
        for (int y = 0; y < c.outputHeight; y += 7)
            for (int x = 0; x < c.outputWidth; x += 5) {
                // ScreenPointAt clamps, so a bar pixel would map to the picture's edge; it is
                // checked for the fill instead. The steps 5 and 7 share no factor with the scales
                // 2 and 3, so the samples reach each position inside an enlarged pixel.
                if (!Inside(c.picture, x, y)) {
                    ASSERT_EQ(whole.At(x, y), kUntouched) << x << "," << y;
                    continue;
                }
                int fx = 0, fy = 0;
                ScreenPointAt(c.picture, x, y, 640, 480, fx, fy);
                ASSERT_EQ(whole.At(x, y), palette[indices[static_cast<size_t>(fy) * 640 + fx]])
                    << x << "," << y;
            }
        Output parts(c.outputWidth, c.outputHeight, kUntouched);
        std::vector<PixelRect> written;
        for (const DirtyRect& rect : rects)
            written.push_back(scaler.Scale(frame, palette, rect, c.picture, parts.View()));
        for (int y = 0; y < c.outputHeight; ++y)
            for (int x = 0; x < c.outputWidth; ++x) {
                bool in = false;
                for (const PixelRect& r : written) in = in || Inside(r, x, y);
                // A rectangle scaled alone has to choose the same frame pixels as the whole
                // present, also at the fractional scales, or a partial update would leave seams.
                ASSERT_EQ(parts.At(x, y), in ? whole.At(x, y) : kUntouched) << x << "," << y;
            }
        // Each rectangle's output covers every pixel showing one of its frame pixels.
        for (size_t i = 0; i < rects.size(); ++i) {
            // The picture can reach outside the output: in the cut case frame pixel 0,0 starts at
            // -40,-30. The expected rectangle is therefore cut to the output before its size is
            // compared.
            const PixelRect r = Intersect(OutputRectOf(rects[i], frame, c.picture),
                                          PixelRect{0, 0, c.outputWidth, c.outputHeight});
            EXPECT_EQ(written[i].width, r.width);
            EXPECT_EQ(written[i].height, r.height);
        }
    }
}

TEST(FrameScaler, TheArrowStretchesWithThePictureAndStopsAtTheClip) {
    Output out(100, 100, 0xFF0000FFu);
    const CursorImage& arrow = ArrowCursor();
    const PixelRect at{10, 10, arrow.width * 2, arrow.height * 2};
    // The clip ends before row 20. Output 12,14 shows arrow pixel (12 - 10) / 2 = 1, (14 - 10) / 2
    // = 2.
    OverlayArrow(arrow, at, PixelRect{0, 0, 100, 20}, out.View());
    // The tip, black, covers two by two pixels; its see-through corner leaves the picture.
    EXPECT_EQ(out.At(10, 10), 0xFF000000u);
    EXPECT_EQ(out.At(11, 11), 0xFF000000u);
    EXPECT_EQ(out.At(12, 10), 0xFF0000FFu);
    EXPECT_EQ(out.At(12, 14), 0xFFFFFFFFu) << "white inside";
    EXPECT_EQ(out.At(10, 20), 0xFF0000FFu) << "cut at the clip";
}

// Keeps what each present asked for.
class RecordingScreen final : public WindowScreen {
public:
    void OutputSize(int& width, int& height) const override {
        width = 1280;
        height = 960;
    }
    bool Present(const WindowPicture& picture) override {
        whole = picture.changed == nullptr;
        rects.clear();
        if (picture.changed)
            for (const DirtyRect& rect : *picture.changed) rects.push_back(rect);
        arrow = picture.arrow;
        frameWidth = picture.frame.width;
        return true;
    }
    bool Covers(int x, int y) const {
        for (const DirtyRect& r : rects)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
        return false;
    }
    // Overlaps count twice, so an exact area together with the covered corners shows that nothing
    // extra was sent.
    long long Area() const {
        long long area = 0;
        for (const DirtyRect& r : rects) area += r.Area();
        return area;
    }
    bool whole = false;
    std::vector<DirtyRect> rects;
    std::optional<PixelRect> arrow;
    int frameWidth = 0;
};

class IdleBackend final : public Backend {
public:
    void Poll() override {}
    double Seconds() const override { return 0; }
    CalendarTime StartTime() const override { return {}; }
    void Tone(int, double) override {}
};

class PresentationTest : public ::testing::Test {
protected:
    PresentationTest() : platform(std::make_unique<IdleBackend>()) { platform.OpenGraphics(); }
    // ASSERT_TRUE leaves this helper and not the test that called it, so a failed present is
    // recorded and the test goes on.
    void Present(const CursorLook& look = {}) {
        ASSERT_TRUE(presentation.Present(platform, look, screen, 1280, 960));
    }
    Platform platform;
    Presentation presentation{ScaleMode::Integer, 8};
    RecordingScreen screen;
};

TEST_F(PresentationTest, AButtonDrawnIsAllThatIsSentAndNothingIsDueAfter) {
    Present();
    EXPECT_TRUE(screen.whole) << "the first present is whole";
    EXPECT_FALSE(presentation.Due(platform, {}));
    // Both corners belong to the box: 100 to 179 by 200 to 224 is 80 by 25 pixels. The line lies
    // on its top row and adds no area.
    platform.graphics.FillBox(100, 200, 179, 224, 7);
    platform.graphics.Line(100, 200, 179, 200, 15);
    EXPECT_TRUE(presentation.Due(platform, {}));
    Present();
    EXPECT_FALSE(screen.whole);
    EXPECT_TRUE(screen.Covers(100, 200) && screen.Covers(179, 224));
    EXPECT_EQ(screen.Area(), 80 * 25);
    EXPECT_FALSE(presentation.Due(platform, {}));
    presentation.Invalidate();  // exposed, resized or full screen
    Present();
    EXPECT_TRUE(screen.whole);
}

TEST_F(PresentationTest, TheArrowsOldAndNewPlacesAreSent) {
    CursorLook look{true, 300, 200, {}};
    Present(look);
    ASSERT_TRUE(screen.arrow);
    // The arrow's place is in output pixels, twice the screen's, while the changed rectangles
    // below are in screen pixels.
    EXPECT_EQ(screen.arrow->x, 600);
    EXPECT_EQ(screen.arrow->width, ArrowCursor().width * 2);
    look.arrowX = 20;
    look.arrowY = 400;
    EXPECT_TRUE(presentation.Due(platform, look));
    Present(look);
    EXPECT_TRUE(screen.Covers(300, 200) && screen.Covers(300 + ArrowCursor().width - 1, 216));
    EXPECT_TRUE(screen.Covers(20, 400) && screen.Covers(20 + ArrowCursor().width - 1, 416));
    // 160,300 is the midpoint of the two places, which one rectangle around both would cover.
    EXPECT_FALSE(screen.Covers(160, 300)) << "nothing between the two places";
    look.arrowShown = false;
    Present(look);
    EXPECT_TRUE(screen.Covers(25, 405)) << "a hidden arrow leaves its place";
    EXPECT_FALSE(screen.arrow);
}

TEST_F(PresentationTest, TextCellsAndTheBlinkingCursorAreSentInTextPixels) {
    platform.OpenText();
    presentation.Invalidate();
    CursorLook look;
    // Row 2, column 5, counted from 1, so the cell starts at x 4 * 8 = 32, y 16.
    look.text = TextCursorLook{2, 5, true};
    Present(look);
    EXPECT_TRUE(screen.whole);
    EXPECT_EQ(screen.frameWidth, 640) << "8-pixel cells at whole scales";
    look.text.lit = false;  // the blink
    Present(look);
    ASSERT_FALSE(screen.whole);
    EXPECT_EQ(screen.Area(), 8 * 16);
    EXPECT_TRUE(screen.Covers(4 * 8, 16));
    platform.text.Locate(10, 1);
    platform.text.Print("abc", false);
    Present(look);
    // Three cells of 128 pixels. Locate and Print move the text screen's own cursor, but the look
    // passed in still says row 2, column 5, so no cursor cell is added.
    EXPECT_EQ(screen.Area(), 3 * 8 * 16);
    EXPECT_TRUE(screen.Covers(0, 9 * 16) && screen.Covers(23, 9 * 16 + 15));
}

// The idle window sleeps until the full-screen check at most: once due, the
// check is over even where the window system cannot be asked (no X), or
// its deadline would end every wait at once.
TEST(FullScreenCheck, ADueCheckIsOverWhateverItFinds) {
    WindowMode mode;
    mode.state = FullScreen::Host;
    mode.grantCheckAt = 1.0;
    EXPECT_FALSE(CheckHostWindowSize(nullptr, mode, 0.5, false));
    EXPECT_EQ(mode.grantCheckAt, 1.0) << "not due yet";
    CheckHostWindowSize(nullptr, mode, 1.5, false);
    EXPECT_LT(mode.grantCheckAt, 0);
}

// sa_handler takes a plain function, so the lambda can't capture the channel and reaches it
// through this pointer, set before the handler is installed.
WakeUpChannel* signalled = nullptr;

TEST(WakeUp, ASignalHandlerEndsTheWaitForHostEvents) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    WakeUpChannel channel;
    ASSERT_TRUE(channel.Open());
    signalled = &channel;
    struct sigaction action {
    }, previous{};
    action.sa_handler = [](int) { signalled->Signal(); };
    sigaction(SIGUSR1, &action, &previous);
    // pthread_kill aims the signal at this thread, the one about to wait, and not at the
    // signaller.
    const pthread_t waiting = pthread_self();
    std::thread signaller([waiting] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pthread_kill(waiting, SIGUSR1);
    });
    SDL_Event event{};
    // Returns 0 after ten seconds without an event, so a lost wake-up fails the test rather than
    // hanging it.
    const int woken = SDL_WaitEventTimeout(&event, 10000);
    // The join comes before the old handler is put back: SIGUSR1 ends the process by default, so a
    // signal arriving after the restore could kill the test.
    signaller.join();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(woken, 1);
    EXPECT_EQ(event.type, channel.EventType());
    channel.Close();
    SDL_Quit();
}

}  // namespace
}  // namespace zrn
