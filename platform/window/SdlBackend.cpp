// The window backend: the screens in a real SDL window, host input, time and sound.
#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Backends.h"
#include "platform/KeyMap.h"
#include "platform/host/Files.h"
#include "platform/host/Process.h"
#include "platform/picture/Cursor.h"
#include "platform/picture/FrameConvert.h"
#include "platform/picture/Screenshot.h"
#include "platform/picture/TextRender.h"
#include "platform/window/FullScreen.h"
#include "platform/window/InputLatency.h"
#include "platform/window/Recorder.h"
#include "platform/window/Sound.h"
#include "platform/window/Viewport.h"
#include "platform/window/WindowPlacement.h"

namespace zrn {

namespace {

const char* const kWindowTitle = "The Zarno GUI";
constexpr double kTicksPerSecond = 18.2;
constexpr double kPumpIntervalSeconds = 0.001;  // host events are read at most this often
constexpr double kFrameSeconds = 1.0 / 60;      // at most one present a frame
// This many polls in a row with no file read or written between them mean
// the shell is only polling: a running script reads its lines...
constexpr int kPollsPerBurst = 32;
// ...and the poll that ends such a burst blocks in the host's event wait,
// which input ends at once, until the screen next needs a present at most.
constexpr int kIdleWaitMs = 10;
constexpr double kCursorBlinkSeconds = 0.2667;  // each half of the text cursor's blink

struct TextCursorLook {
    int row = 0, column = 0;
    bool lit = false;
    bool operator==(const TextCursorLook&) const = default;
};

struct Stats {
    bool enabled = false;
    uint64_t frames = 0;
    InputLatency latency;
};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override;
    bool Open(std::string& error);

    void Poll() override;
    double Seconds() const override { return recorder_ ? recorder_->Seconds() : RealSeconds(); }
    CalendarTime StartTime() const override { return startTime_; }
    void Tone(int hertz, double ticks) override;
    void ModeChanged() override { frameStale_ = true; }
    void Finish(int status) override;

private:
    double RealSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    void PollRecording();
    void Service(double now, int waitMs);
    int MsUntilScreenDue(double now) const;
    void NoteCursor(double now);
    void ReadEvents(int waitMs, double now);
    void ReadHostEvents(int waitMs, double now);
    bool Handle(const SDL_Event& event, double now);
    void HandleKeyDown(const SDL_KeyboardEvent& key);
    void NoteInput(double now);
    void MovePointer(int windowX, int windowY);
    PixelRect PictureRect() const;
    void OutputSize(int& width, int& height) const;
    void NotePictureChange();

    bool CursorDrawn(double now) const;
    TextCursorLook TextCursorFor(double now) const;
    bool PictureChanged(double now) const;
    void PresentIfDue(double now);
    void Present(double now);
    void UploadFrame(double now);

    void RequestClose();
    void ToggleFullscreen(double now);
    void CheckWindowSize(double now);
    void SaveScreenshot();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* graphicsTexture_ = nullptr;
    SDL_Texture* textTexture_ = nullptr;
    SDL_Texture* cursorTexture_ = nullptr;
    bool sdlStarted_ = false;

    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    CalendarTime startTime_ = LocalTimeNow();
    ScaleMode scale_ = ScaleMode::Integer;
    int textCellWidthPx_ = kCellWidthPx;
    WindowMode windowMode_;
    uint64_t services_ = 0;

    double nextPump_ = 0;
    double lastPresent_ = -1;
    int burstPolls_ = 0;
    uint64_t fileOperationsSeen_ = 0;

    // What the window shows since the last present.
    bool frameStale_ = true;   // the texture must be converted again
    bool windowStale_ = true;  // exposed, resized, or switched to or from full screen
    bool cursorShown_ = false;
    int cursorX_ = -1, cursorY_ = -1;
    TextCursorLook textCursor_;
    // The driver's cursor as last seen, for the one-frame grace below.
    bool driverCursorWasShown_ = false;
    double cursorHiddenAt_ = -1;

    std::vector<uint8_t> textPixels_;
    ToneDevice tone_;
    Stats stats_;
    // ZRN_RECORD: the session's input as an event script, on a clock that
    // advances with the polls as the headless one does.
    std::unique_ptr<SessionRecorder> recorder_;
};

SdlBackend::~SdlBackend() {
    CloseToneDevice(tone_);
    if (cursorTexture_) SDL_DestroyTexture(cursorTexture_);
    if (textTexture_) SDL_DestroyTexture(textTexture_);
    if (graphicsTexture_) SDL_DestroyTexture(graphicsTexture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

// The placement the previous start of this launcher session left, if any:
// a restart (GUI.RELOAD, or a command run between two starts) keeps the
// window as it was, while a new session opens afresh.
std::optional<WindowPlacement> InheritedPlacement() {
    if (StartNumberFromEnvironment() <= 1) return std::nullopt;
    const auto text = ReadWholeFile(kWindowPlacementFile);
    return text ? ParseWindowPlacement(*text) : std::nullopt;
}

// Which of SDL's video drivers may find a display: SDL's own search tries
// every driver and leaves a complaint from each on the terminal.
std::optional<std::string> DisplayDriver(std::string& error) {
    if (const auto chosen = Environment("SDL_VIDEODRIVER"); chosen && !chosen->empty())
        return *chosen;
    if (!Environment("WAYLAND_DISPLAY").value_or("").empty()) return std::string{};
    if (!Environment("DISPLAY").value_or("").empty()) return std::string("x11");
    error = "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return std::nullopt;
}

bool SdlBackend::Open(std::string& error) {
    auto fail = [&](const std::string& what) {
        error = what + ": " + SDL_GetError();
        return false;
    };
    const auto driver = DisplayDriver(error);
    if (!driver) return false;
    if (!driver->empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver->c_str());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        const std::string display = Environment("DISPLAY").value_or("");
        return fail(driver == "x11" && !display.empty()
                        ? "cannot open a window on the display " + display
                        : std::string("cannot open a window"));
    }
    sdlStarted_ = true;
    // Without a display SDL may fall back to drawing nowhere; a window nobody
    // sees would wait for keys for ever. Only an explicit request gets one
    // (SDL, too, takes an empty setting for none).
    const std::string found = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((found == "offscreen" || found == "dummy" || found == "evdev") &&
        Environment("SDL_VIDEODRIVER").value_or("").empty()) {
        error =
            "cannot open a window: no display (SDL found only its '" + found + "' video driver)";
        return false;
    }
    if (Environment("ZRN_SCALE").value_or("integer") == "fit") scale_ = ScaleMode::Fit;
    textCellWidthPx_ = TextPictureFor(kTextColumns * kCellWidthPx, kTextHeightPx, kScreenWidthPx,
                                      kScreenHeightPx, scale_)
                           .cellWidthPx;
    textPixels_.assign(static_cast<size_t>(kTextColumns * textCellWidthPx_ * kTextHeightPx), 0);

    // A new window opens at the largest whole scale that fits the usable
    // part of the display it opens on (without panels and docks).
    const auto inherited = InheritedPlacement();
    int x = SDL_WINDOWPOS_CENTERED_DISPLAY(0), y = SDL_WINDOWPOS_CENTERED_DISPLAY(0);
    int width = kScreenWidthPx, height = kScreenHeightPx;
    SDL_Rect usable{};
    if (inherited) {
        x = inherited->x;
        y = inherited->y;
        width = inherited->width;
        height = inherited->height;
    } else if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const int scale = WindowScaleFor(usable.w, usable.h, kScreenWidthPx, kScreenHeightPx);
        width = kScreenWidthPx * scale;
        height = kScreenHeightPx * scale;
    }
    window_ = SDL_CreateWindow(kWindowTitle, x, y, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail("cannot open a window");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail("cannot draw in the window");
    graphicsTexture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          kScreenWidthPx, kScreenHeightPx);
    textTexture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          kTextColumns * textCellWidthPx_, kTextHeightPx);
    const CursorImage& arrow = ArrowCursor();
    cursorTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, arrow.width, arrow.height);
    if (!graphicsTexture_ || !textTexture_ || !cursorTexture_)
        return fail("cannot draw in the window");
    SDL_UpdateTexture(cursorTexture_, nullptr, arrow.argb.data(), arrow.width * 4);
    SDL_SetTextureBlendMode(cursorTexture_, SDL_BLENDMODE_BLEND);
    // Our own arrow stands for the pointer over the window.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    stats_.enabled = Environment("ZRN_STATS").value_or("") == "1";
    if (inherited && inherited->fullScreen) EnterFullScreen(window_, windowMode_, Seconds());
    if (const auto record = Environment("ZRN_RECORD")) {
        recorder_ =
            SessionRecorder::OpenFile(*record, StartNumberFromEnvironment(), startTime_, error);
        if (!recorder_) return false;
    }
    return true;
}

// A poll that finds nothing costs one clock read; the host is asked for
// events at most once a millisecond, and a shell that only polls blocks.
void SdlBackend::Poll() {
    if (recorder_) {
        PollRecording();
        return;
    }
    const double now = Seconds();
    if (const uint64_t work = FileOperations(); work != fileOperationsSeen_) {
        fileOperationsSeen_ = work;
        burstPolls_ = 0;
    } else if (++burstPolls_ >= kPollsPerBurst) {
        burstPolls_ = 0;
        Service(now, kIdleWaitMs);
        return;
    }
    if (now >= nextPump_) Service(now, 0);
}

// While recording, every poll is one quantum of the clock, as in a headless
// run; the clock is kept from running ahead of real time by waiting for
// host events, and catches up by itself when the shell was busy.
void SdlBackend::PollRecording() {
    constexpr double kMostAheadSeconds = 0.005;
    recorder_->NotePoll();
    const double now = Seconds();
    const double ahead = now - RealSeconds();
    if (ahead > kMostAheadSeconds)
        Service(now, static_cast<int>(std::ceil(ahead * 1000)));
    else if (now >= nextPump_)
        Service(now, 0);
}

void SdlBackend::Service(double now, int waitMs) {
    ++services_;
    NoteCursor(now);
    NotePictureChange();  // what the shell did since the last service
    CheckWindowSize(now);
    PresentIfDue(now);  // what the shell drew is on the screen before any wait
    if (waitMs > 0) waitMs = std::min(waitMs, MsUntilScreenDue(now));
    ReadEvents(waitMs, now);
    now = Seconds();
    NoteCursor(now);
    PresentIfDue(now);
    // Counted from here, so that a slow present leaves the shell its turn
    // to see what the events did.
    nextPump_ = Seconds() + kPumpIntervalSeconds;
}

// How long a wait may last before the picture needs presenting: a change
// held back to keep one present a frame, the text cursor's next blink, the
// end of the hidden arrow's grace.
int SdlBackend::MsUntilScreenDue(double now) const {
    double due = now + kIdleWaitMs / 1000.0;
    if (PictureChanged(now)) due = std::min(due, lastPresent_ + kFrameSeconds);
    if (platform_->mode == ScreenMode::Text && platform_->text.cursorVisible)
        due = std::min(due, now + kCursorBlinkSeconds - std::fmod(now, kCursorBlinkSeconds));
    if (cursorShown_ && !platform_->CursorShown())
        due = std::min(due, cursorHiddenAt_ + kFrameSeconds);
    return std::max(0, static_cast<int>(std::ceil((due - now) * 1000)));
}

void SdlBackend::NoteCursor(double now) {
    const bool shown = platform_->CursorShown();
    if (driverCursorWasShown_ && !shown) cursorHiddenAt_ = now;
    driverCursorWasShown_ = shown;
}

void SdlBackend::ReadEvents(int waitMs, double now) {
    if (recorder_) recorder_->Watch(*platform_);
    ReadHostEvents(waitMs, now);
    if (recorder_) recorder_->NoteChanges(*platform_);
}

// Reading stops after a button goes down or up: a press and its release
// read in one go would cancel out before the shell could see the press.
void SdlBackend::ReadHostEvents(int waitMs, double now) {
    SDL_Event event;
    if (waitMs > 0) {
        if (!SDL_WaitEventTimeout(&event, waitMs)) return;
        now = Seconds();
        if (Handle(event, now)) return;
    }
    while (SDL_PollEvent(&event))
        if (Handle(event, now)) return;
}

void SdlBackend::NoteInput(double now) {
    if (stats_.enabled) stats_.latency.Input(now, services_);
}

// Drawing the shell did since the last service is new to the window: the
// screen's dirty flag is taken over here, so that a change still waiting for
// its present is not taken for a new one.
void SdlBackend::NotePictureChange() {
    Platform& p = *platform_;
    bool& dirty = p.mode == ScreenMode::Graphics ? p.graphics.dirty : p.text.dirty;
    if (!dirty) return;
    dirty = false;
    frameStale_ = true;
    if (stats_.enabled) stats_.latency.PictureChanged();
}

// True when reading must stop: the event changed the buttons, or closing ran the system.
bool SdlBackend::Handle(const SDL_Event& event, double now) {
    Platform& p = *platform_;
    switch (event.type) {
        case SDL_QUIT:
            RequestClose();
            return true;  // the system has polled meanwhile: later events are its own
        case SDL_KEYDOWN:
            NoteInput(now);
            HandleKeyDown(event.key);
            break;
        case SDL_TEXTINPUT:
            NoteInput(now);
            for (const Key& key : KeysForText(event.text.text)) p.keys.Push(key);
            break;
        case SDL_MOUSEMOTION: {
            NoteInput(now);
            const int beforeX = p.pointer.x, beforeY = p.pointer.y;
            MovePointer(event.motion.x, event.motion.y);
            // The arrow follows at once, without the shell.
            if (cursorShown_ && (p.pointer.x != beforeX || p.pointer.y != beforeY) &&
                stats_.enabled)
                stats_.latency.LastInputChangedPicture();
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            NoteInput(now);
            MovePointer(event.button.x, event.button.y);
            const int bit = event.button.button == SDL_BUTTON_LEFT    ? 1
                            : event.button.button == SDL_BUTTON_RIGHT ? 2
                                                                      : 0;
            const int before = p.pointer.buttons;
            if (event.type == SDL_MOUSEBUTTONDOWN)
                p.pointer.buttons |= bit;
            else
                p.pointer.buttons &= ~bit;
            return p.pointer.buttons != before;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    p.pointer.buttons =
                        0;  // a release outside the window must not leave a button down
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    windowStale_ = true;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return false;
}

void SdlBackend::HandleKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Scancode scancode = key.keysym.scancode;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    // The window's own hotkeys never reach the system.
    if (alt && !ctrl && enter) {
        if (!key.repeat) ToggleFullscreen(Seconds());
        return;
    }
    if (ctrl && !alt && scancode == SDL_SCANCODE_F5) {
        if (!key.repeat) SaveScreenshot();
        return;
    }
    std::optional<Key> pcKey;
    // Ctrl with AltGr (reported as Ctrl+Alt on some hosts) types text instead.
    if (ctrl && !alt) pcKey = KeyForControlLetter(key.keysym.sym);
    if (!pcKey) pcKey = KeyForPhysicalKey(scancode, (key.keysym.mod & KMOD_NUM) != 0);
    if (pcKey) platform_->keys.Push(*pcKey);
}

// Both modes fill the same 4:3 picture, as on a monitor: the text screen's
// 720x400 pixels are shown wider and taller than the graphics screen's.
PixelRect SdlBackend::PictureRect() const {
    int width = 0, height = 0;
    OutputSize(width, height);
    return Letterbox(width, height, kScreenWidthPx, kScreenHeightPx, scale_);
}

// The drawable's real pixels (more than the window's points on a high-DPI screen).
void SdlBackend::OutputSize(int& width, int& height) const {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
        SDL_GetWindowSize(window_, &width, &height);
}

void SdlBackend::MovePointer(int windowX, int windowY) {
    // Window coordinates are in points; on a high-DPI screen the output has more pixels.
    int windowWidth = 1, windowHeight = 1, outputWidth = 1, outputHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    OutputSize(outputWidth, outputHeight);
    const int outputX = windowWidth > 0 ? windowX * outputWidth / windowWidth : windowX;
    const int outputY = windowHeight > 0 ? windowY * outputHeight / windowHeight : windowY;
    ScreenPointAt(PictureRect(), outputX, outputY, kScreenWidthPx, kScreenHeightPx,
                  platform_->pointer.x, platform_->pointer.y);
}

// The shell hides the cursor around every piece of drawing; a present that
// falls inside such a bracket keeps the arrow for one more frame, so that it
// does not flicker. A cursor hidden for longer goes away.
bool SdlBackend::CursorDrawn(double now) const {
    if (platform_->mode != ScreenMode::Graphics) return false;
    if (platform_->CursorShown()) return true;
    return cursorShown_ && cursorHiddenAt_ >= 0 && now - cursorHiddenAt_ < kFrameSeconds;
}

TextCursorLook SdlBackend::TextCursorFor(double now) const {
    const TextScreen& text = platform_->text;
    if (platform_->mode != ScreenMode::Text || !text.cursorVisible) return {};
    const bool lit = std::fmod(now, 2 * kCursorBlinkSeconds) < kCursorBlinkSeconds;
    return TextCursorLook{text.cursorRow, text.cursorColumn, lit};
}

bool SdlBackend::PictureChanged(double now) const {
    const Platform& p = *platform_;
    if (frameStale_ || windowStale_) return true;
    if (p.mode == ScreenMode::Graphics) {
        return p.graphics.dirty || CursorDrawn(now) != cursorShown_ ||
               (cursorShown_ && (p.pointer.x != cursorX_ || p.pointer.y != cursorY_));
    }
    return p.text.dirty || TextCursorFor(now) != textCursor_;
}

void SdlBackend::PresentIfDue(double now) {
    if (now - lastPresent_ >= kFrameSeconds && PictureChanged(now)) Present(now);
    if (stats_.enabled) stats_.latency.Expire(now);
}

void SdlBackend::UploadFrame(double now) {
    Platform& p = *platform_;
    const ArgbPalette palette = ToArgb(p.graphics.Palette());
    void* pixels = nullptr;
    int pitch = 0;
    if (p.mode == ScreenMode::Graphics) {
        if (SDL_LockTexture(graphicsTexture_, nullptr, &pixels, &pitch) != 0) return;
        ConvertFrame(p.graphics.Pixels(), kScreenWidthPx, kScreenHeightPx, palette, pixels, pitch);
        SDL_UnlockTexture(graphicsTexture_);
        p.graphics.dirty = false;
    } else {
        RenderTextScreen(p.text, textPixels_.data(), textCellWidthPx_);
        textCursor_ = TextCursorFor(now);
        if (textCursor_.lit) DrawTextCursor(p.text, textPixels_.data(), textCellWidthPx_);
        if (SDL_LockTexture(textTexture_, nullptr, &pixels, &pitch) != 0) return;
        ConvertFrame(textPixels_.data(), kTextColumns * textCellWidthPx_, kTextHeightPx, palette,
                     pixels, pitch);
        SDL_UnlockTexture(textTexture_);
        p.text.dirty = false;
    }
    frameStale_ = false;
}

void SdlBackend::Present(double now) {
    const Platform& p = *platform_;
    const bool graphics = p.mode == ScreenMode::Graphics;
    const bool textChanged = !graphics && (p.text.dirty || TextCursorFor(now) != textCursor_);
    if (frameStale_ || (graphics && p.graphics.dirty) || textChanged) UploadFrame(now);

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int outputWidth = 0, outputHeight = 0;
    OutputSize(outputWidth, outputHeight);
    const PixelRect picture = PictureRect();
    const PixelRect shown = graphics ? picture
                                     : TextPictureFor(outputWidth, outputHeight, kScreenWidthPx,
                                                      kScreenHeightPx, scale_)
                                           .rect;
    const SDL_Rect target{shown.x, shown.y, shown.width, shown.height};
    SDL_RenderCopy(renderer_, graphics ? graphicsTexture_ : textTexture_, nullptr, &target);
    cursorShown_ = CursorDrawn(now);
    cursorX_ = p.pointer.x;
    cursorY_ = p.pointer.y;
    if (cursorShown_) {
        // The arrow scales with the screen's pixels and is cut at the screen's edge.
        const CursorImage& arrow = ArrowCursor();
        const SDL_Rect cursor{
            picture.x + (cursorX_ - arrow.hotX) * picture.width / kScreenWidthPx,
            picture.y + (cursorY_ - arrow.hotY) * picture.height / kScreenHeightPx,
            arrow.width * picture.width / kScreenWidthPx,
            arrow.height * picture.height / kScreenHeightPx};
        SDL_RenderSetClipRect(renderer_, &target);
        SDL_RenderCopy(renderer_, cursorTexture_, nullptr, &cursor);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    SDL_RenderPresent(renderer_);
    lastPresent_ = now;
    windowStale_ = false;
    if (stats_.enabled) {
        ++stats_.frames;
        stats_.latency.Presented(now);
    }
}

void SdlBackend::Tone(int hertz, double ticks) {
    const double seconds = std::max(ticks, 0.0) / kTicksPerSecond;
    const double until = Seconds() + seconds;
    StartTone(tone_, hertz, seconds);  // silent without a device; the wait is the same
    if (recorder_) {
        // Polled through as the headless backend does, so a replay agrees.
        while (Seconds() < until) Poll();
        return;
    }
    // The caller waits for the tone, but the window stays alive meanwhile.
    for (double now = Seconds(); now < until; now = Seconds()) {
        const int waitMs = std::min(kIdleWaitMs, static_cast<int>((until - now) * 1000));
        Service(now, waitMs);
    }
}

void SdlBackend::RequestClose() {
    if (recorder_) recorder_->NoteClose(*platform_);
    platform_->RequestClose();
    if (recorder_) recorder_->Watch(*platform_);
}

void SdlBackend::ToggleFullscreen(double now) {
    if (windowMode_.state == FullScreen::Off)
        EnterFullScreen(window_, windowMode_, now);
    else
        LeaveFullScreen(window_, windowMode_);
    windowStale_ = true;
}

void SdlBackend::CheckWindowSize(double now) {
    if (CheckHostWindowSize(window_, windowMode_, now, windowStale_)) windowStale_ = true;
}

// Ctrl+F5: the screen as it stands, as captures/zarno-NNN.png under the
// home directory (made when first needed).
void SdlBackend::SaveScreenshot() {
    MakeDirectory("captures");
    for (int number = 1; number <= 999; ++number) {
        char name[48];
        std::snprintf(name, sizeof name, "captures\\zarno-%03d.png", number);
        const std::string path = ResolvePath(name);
        if (access(path.c_str(), F_OK) == 0) continue;
        if (WriteScreenshot(*platform_, path))
            std::fprintf(stderr, "screenshot written to %s\n", path.c_str());
        else
            std::fprintf(stderr, "cannot write screenshot %s\n", path.c_str());
        return;
    }
    std::fprintf(stderr, "cannot write a screenshot: captures/ holds zarno-001 to zarno-999\n");
}

void SdlBackend::Finish(int /*status*/) {
    // For the next start, should the launcher start the shell again.
    if (window_)
        WriteWholeFile(kWindowPlacementFile,
                       FormatWindowPlacement(PlacementOf(window_, windowMode_)));
    if (!stats_.enabled) return;
    const double wall = Seconds();
    std::vector<double> delays = stats_.latency.Delays();
    std::sort(delays.begin(), delays.end());
    const double median = delays.empty() ? 0 : delays[delays.size() / 2];
    const double largest = delays.empty() ? 0 : delays.back();
    std::fprintf(stderr,
                 "zrn stats: %llu frames presented in %.1f s, CPU %.1f%% of a core; "
                 "input to present: median %.1f ms, largest %.1f ms over %zu inputs "
                 "(%llu more changed nothing on the screen)\n",
                 static_cast<unsigned long long>(stats_.frames), wall,
                 wall > 0 ? 100 * CpuSeconds() / wall : 0.0, median * 1000, largest * 1000,
                 delays.size(), static_cast<unsigned long long>(stats_.latency.Unanswered()));
}

}  // namespace

// The program takes ownership of what this returns.
extern "C" Backend* ZrnOpenWindow(std::string* error) {
    auto backend = std::make_unique<SdlBackend>();
    if (!backend->Open(*error)) return nullptr;
    return backend.release();
}

}  // namespace zrn
