// SPDX-License-Identifier: MIT
// The window backend: the screens in a real SDL window, host input, time and sound.
#include <SDL.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/Backends.h"
#include "platform/KeyMap.h"
#include "platform/host/Files.h"
#include "platform/host/OwnDirectory.h"
#include "platform/host/Process.h"
#include "platform/picture/Screenshot.h"
#include "platform/picture/TextRender.h"
#include "platform/window/FullScreen.h"
#include "platform/window/InputLatency.h"
#include "platform/window/Presentation.h"
#include "platform/window/Recorder.h"
#include "platform/window/Sound.h"
#include "platform/window/Viewport.h"
#include "platform/window/WaitPolicy.h"
#include "platform/window/WakeUp.h"
#include "platform/window/WindowIcon.h"
#include "platform/window/WindowPlacement.h"
#include "platform/window/WindowScreen.h"
#include "platform/window/XErrors.h"

namespace zrn {

namespace {

const char* const kWindowTitle = "The Zarno GUI";
constexpr double kTicksPerSecond = Platform::kTicksPerSecond;
constexpr double kFrameSeconds = 1.0 / 60;  // at most one present a frame
constexpr double kNever = WaitPolicy::kNever;
// An open audio device keeps SDL's audio thread waking for every buffer,
// silence or not: it is closed once no tone has sounded for this long.
constexpr double kToneDeviceIdleSeconds = 2.0;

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

// The desktop icon, for the window manager's title bar and task switcher.
void SetWindowIcon(SDL_Window* window) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(kWindowIconArgb), kWindowIconSizePx, kWindowIconSizePx, 32,
        kWindowIconSizePx * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override;
    bool Open(std::string& error);

    void Poll() override;
    double Seconds() const override { return recorder_ ? recorder_->Seconds() : RealSeconds(); }
    CalendarTime StartTime() const override { return startTime_; }
    void Tone(int hertz, double ticks) override;
    void ModeChanged() override { presentation_->Invalidate(); }
    void Finish(int status) override;
    void PrintStats() const;
    void LeaveToTheServer();
    void ClockRead() override { policy_.ClockRead(); }
    void WaitForTick(uint32_t tick) override;
    void WakeUp() override { wakeUp_.Signal(); }

private:
    double RealSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    void PollRecording();
    // Reads the host's events, waiting for them until `until` at most (on
    // the backend's clock; `now` for none, kNever for as long as it takes),
    // or until the first thing due: the end the policy gives `end`.
    using WaitEnd = double (WaitPolicy::*)(double now, double until, const WindowDue& due);
    void Service(double now, double until, WaitEnd end = &WaitPolicy::WaitEnd);
    WindowDue Due(double now) const;
    void NoteCursor(double now);
    void ReadEvents(double now, double until);
    void CloseIdleToneDevice(double now);
    void ReadHostEvents(double now, double until);
    bool Handle(const SDL_Event& event, double now);
    void HandleKeyDown(const SDL_KeyboardEvent& key);
    void NoteInput(double now);
    void MovePointer(int windowX, int windowY);
    PixelRect PictureRect() const;
    void OutputSize(int& width, int& height) const;
    void NotePictureChange();

    bool CursorDrawn(double now) const;
    TextCursorLook TextCursorFor(double now) const;
    CursorLook LookAt(double now) const;
    bool PictureChanged(double now) const;
    void PresentIfDue(double now);
    void Present(double now);

    void RequestClose();
    void ToggleFullscreen(double now);
    void CheckWindowSize(double now);
    void SaveScreenshot();

    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowScreen> screen_;
    std::unique_ptr<Presentation> presentation_;
    WakeUpChannel wakeUp_;
    bool sdlStarted_ = false;
    // The window is shown through its own surface on an X server: all SDL
    // holds there goes with the connection (LeaveToTheServer).
    bool x11Surface_ = false;

    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    CalendarTime startTime_ = LocalTimeNow();
    ScaleMode scale_ = ScaleMode::Integer;
    WindowMode windowMode_;
    uint64_t services_ = 0;

    WaitPolicy policy_;
    double lastPresent_ = -1;

    bool windowStale_ = true;  // exposed, resized, or switched to or from full screen
    bool hostArrowHidden_ = false;
    // The driver's cursor as last seen, for the one-frame grace below.
    bool driverCursorWasShown_ = false;
    double cursorHiddenAt_ = -1;

    ToneDevice tone_;
    double toneDeviceCloseAt_ = -1;
    Stats stats_;
    // ZRN_RECORD: the session's input as an event script, on a clock that
    // advances with the polls as the headless one does.
    std::unique_ptr<SessionRecorder> recorder_;
};

SdlBackend::~SdlBackend() {
    SetEndingForXErrors(true);
    CloseToneDevice(tone_);
    wakeUp_.Close();
    screen_.reset();
    // Nothing more for SDL to do when Finish left it all to the X server.
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

// The placement the previous start of this launcher session left, if any:
// a restart (GUI.RELOAD, or a command run between two starts) keeps the
// window as it was, while a new session opens afresh.
// A place off every screen (one unplugged since) comes back onto one.
std::optional<WindowPlacement> InheritedPlacement() {
    if (StartNumberFromEnvironment() <= 1) return std::nullopt;
    if (!OwnDirectoryReady("", "cache")) return std::nullopt;
    const auto text = ReadWholeFile(kWindowPlacementFile);
    const auto placement = text ? ParseWindowPlacement(*text) : std::nullopt;
    if (!placement) return std::nullopt;
    std::vector<ScreenArea> screens;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(display, &usable) == 0)
            screens.push_back({usable.x, usable.y, usable.w, usable.h});
    }
    return KeepOnScreen(*placement, screens);
}

// True when `path` is a file (not a link) holding just `bytes`: most ends
// leave the window where it opened, and the line need not be written again
// (a new file and a rename, which the file system may flush at once).
bool HeldAlready(const std::string& path, const std::string& bytes) {
    const std::string hostPath = ResolvePath(path);
    struct stat info {};
    if (lstat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<size_t>(info.st_size) != bytes.size())
        return false;
    return ReadHostFile(hostPath) == bytes;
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
    // The window surface is the host's own pixels (shared memory under X),
    // not a GL texture that SDL would otherwise put behind it.
    const bool gl = Environment("ZRN_RENDER").value_or("software") == "gl";
    if (!gl) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    InstallXErrorHandler();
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
    presentation_ = std::make_unique<Presentation>(
        scale_, TextPictureFor(kTextColumns * kCellWidthPx, kTextHeightPx, kScreenWidthPx,
                               kScreenHeightPx, scale_)
                    .cellWidthPx);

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
    // GL is asked for at once: a window made without it would be destroyed
    // and made again when the renderer starts, two windows mapped in turn.
    window_ = SDL_CreateWindow(
        kWindowTitle, x, y, width, height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (gl ? SDL_WINDOW_OPENGL : 0));
    if (!window_) return fail("cannot open a window");
    NoteOwnXWindow(window_);
    SetWindowIcon(window_);
    // A host with no surface of its own (SDL would make one through GL)
    // draws through the renderer, as ZRN_RENDER=gl asks.
    std::string why;
    if (!gl) screen_ = OpenSurfaceScreen(window_, why);
    x11Surface_ = screen_ && found == "x11";
    if (!screen_) screen_ = OpenRendererScreen(window_, error);
    if (!screen_) return false;
    NoteOwnXWindow(window_);  // SDL may have made it again for the renderer
    if (!wakeUp_.Open()) return fail("cannot wait for the window's events");
    // Our own arrow stands for the pointer over the window; the host's is
    // hidden once the first picture is shown (Present).
    SDL_StartTextInput();
    stats_.enabled = Environment("ZRN_STATS").value_or("") == "1";
    if (inherited && inherited->fullScreen) EnterFullScreen(window_, windowMode_, Seconds());
    if (const auto record = Environment("ZRN_RECORD")) {
        const int run = StartNumberFromEnvironment();
        recorder_ = SessionRecorder::OpenFile(*record, run, startTime_, error);
        // A later start goes on unrecorded, as the settings check said.
        if (!recorder_ && run <= 1) return false;
        error.clear();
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
    if (const auto step = policy_.Poll(now, FileOperations());
        step.kind != WaitPolicy::Step::Kind::None)
        Service(now, step.until);
}

// While recording, every poll is one quantum of the clock, as in a headless
// run; the clock is kept from running ahead of real time by waiting for
// host events, and catches up by itself when the shell was busy.
void SdlBackend::PollRecording() {
    recorder_->NotePoll();
    const double now = Seconds();
    if (const auto step = policy_.PollRecording(now, RealSeconds());
        step.kind != WaitPolicy::Step::Kind::None)
        Service(now, step.until);
}

// A SLEEP: one wait until its last tick, which only input, a close, a
// signal or something due on the screen ends sooner. While recording, the
// clock moves with the polls: polled through as the headless one is.
void SdlBackend::WaitForTick(uint32_t tick) {
    if (recorder_) {
        Poll();
        return;
    }
    const double now = Seconds();
    const double until = SecondsOfTick(tick);
    if (now < until) Service(now, until, &WaitPolicy::SleepEnd);
}

void SdlBackend::Service(double now, double until, WaitEnd end) {
    ++services_;
    CloseIdleToneDevice(now);
    NoteCursor(now);
    NotePictureChange();  // what the shell did since the last service
    CheckWindowSize(now);
    PresentIfDue(now);  // what the shell drew is on the screen before any wait
    if (until > now) until = (policy_.*end)(now, until, Due(now));
    ReadEvents(now, until);
    now = Seconds();
    NoteCursor(now);
    PresentIfDue(now);
    // Counted from here, so that a slow present leaves the shell its turn
    // to see what the events did.
    policy_.Serviced(Seconds());
}

// What can change without input: a change held back to keep one present a
// frame, the text cursor's blink, the end of the hidden arrow's grace, the
// full-screen check, closing an idle audio device.
WindowDue SdlBackend::Due(double now) const {
    WindowDue due;
    if (PictureChanged(now)) due.heldPresent = lastPresent_ + kFrameSeconds;
    due.cursorBlinks = platform_->mode == ScreenMode::Text && platform_->text.cursorVisible;
    if (presentation_->Shown().arrowShown && !platform_->CursorShown())
        due.arrowGraceEnd = cursorHiddenAt_ + kFrameSeconds;
    if (windowMode_.grantCheckAt >= 0) due.fullScreenCheck = windowMode_.grantCheckAt;
    if (toneDeviceCloseAt_ >= 0) due.toneDeviceClose = toneDeviceCloseAt_;
    return due;
}

void SdlBackend::NoteCursor(double now) {
    const bool shown = platform_->CursorShown();
    if (driverCursorWasShown_ && !shown) cursorHiddenAt_ = now;
    driverCursorWasShown_ = shown;
}

void SdlBackend::ReadEvents(double now, double until) {
    if (recorder_) recorder_->Watch(*platform_);
    ReadHostEvents(now, until);
    if (recorder_) recorder_->NoteChanges(*platform_);
}

// Reading stops after a button goes down or up: a press and its release
// read in one go would cancel out before the shell could see the press.
void SdlBackend::ReadHostEvents(double now, double until) {
    SDL_Event event;
    if (until > now) {
        const bool woken =
            std::isinf(until)
                ? SDL_WaitEvent(&event) != 0
                : SDL_WaitEventTimeout(
                      &event, std::max(1, static_cast<int>(std::ceil((until - now) * 1000)))) != 0;
        if (!woken) return;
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
    if (presentation_->TakeChanges(*platform_) && stats_.enabled) stats_.latency.PictureChanged();
}

// True when reading must stop: the event changed the buttons, or closing ran the system.
bool SdlBackend::Handle(const SDL_Event& event, double now) {
    Platform& p = *platform_;
    if (event.type == wakeUp_.EventType()) return true;  // the shell looks at once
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
            if (presentation_->Shown().arrowShown &&
                (p.pointer.x != beforeX || p.pointer.y != beforeY) && stats_.enabled)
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
                    presentation_->Invalidate();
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
    return presentation_->PictureRect(width, height);
}

// The drawable's real pixels (more than the window's points on a high-DPI screen).
void SdlBackend::OutputSize(int& width, int& height) const { screen_->OutputSize(width, height); }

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
    return presentation_->Shown().arrowShown && cursorHiddenAt_ >= 0 &&
           now - cursorHiddenAt_ < kFrameSeconds;
}

TextCursorLook SdlBackend::TextCursorFor(double now) const {
    const TextScreen& text = platform_->text;
    if (platform_->mode != ScreenMode::Text || !text.cursorVisible) return {};
    constexpr double kBlink = WaitPolicy::kCursorBlinkSeconds;
    const bool lit = std::fmod(now, 2 * kBlink) < kBlink;
    return TextCursorLook{text.cursorRow, text.cursorColumn, lit};
}

CursorLook SdlBackend::LookAt(double now) const {
    CursorLook look;
    look.text = TextCursorFor(now);
    look.arrowShown = CursorDrawn(now);
    if (look.arrowShown) {
        look.arrowX = platform_->pointer.x;
        look.arrowY = platform_->pointer.y;
    }
    return look;
}

bool SdlBackend::PictureChanged(double now) const {
    return windowStale_ || presentation_->Due(*platform_, LookAt(now));
}

void SdlBackend::PresentIfDue(double now) {
    if (now - lastPresent_ >= kFrameSeconds && PictureChanged(now)) Present(now);
    if (stats_.enabled) stats_.latency.Expire(now);
}

void SdlBackend::Present(double now) {
    int width = 0, height = 0;
    OutputSize(width, height);
    presentation_->Present(*platform_, LookAt(now), *screen_, width, height);
    lastPresent_ = now;
    windowStale_ = false;
    // Hiding the host's arrow has Xlib look the blank cursor up in the
    // cursor themes on disk, a third of a millisecond the first picture
    // need not wait for.
    if (!hostArrowHidden_) {
        SDL_ShowCursor(SDL_DISABLE);
        hostArrowHidden_ = true;
    }
    if (stats_.enabled) {
        ++stats_.frames;
        stats_.latency.Presented(now);
    }
}

void SdlBackend::Tone(int hertz, double ticks) {
    const double seconds = std::max(ticks, 0.0) / kTicksPerSecond;
    const double until = Seconds() + seconds;
    toneDeviceCloseAt_ = -1;
    StartTone(tone_, hertz, seconds);  // silent without a device; the wait is the same
    if (recorder_) {
        // Polled through as the headless backend does, so a replay agrees.
        while (Seconds() < until) Poll();
    } else {
        // The caller waits for the tone, but the window stays alive meanwhile.
        for (double now = Seconds(); now < until; now = Seconds()) Service(now, until);
    }
    if (tone_.id != 0) toneDeviceCloseAt_ = Seconds() + kToneDeviceIdleSeconds;
}

void SdlBackend::CloseIdleToneDevice(double now) {
    if (toneDeviceCloseAt_ < 0 || now < toneDeviceCloseAt_) return;
    CloseToneDevice(tone_);  // the next tone opens it again
    toneDeviceCloseAt_ = -1;
}

void SdlBackend::RequestClose() {
    if (recorder_) recorder_->NoteClose(*platform_);
    // The system ends unless a script keeps it going, when it returns here.
    SetEndingForXErrors(true);
    platform_->RequestClose();
    SetEndingForXErrors(false);
    if (recorder_) recorder_->Watch(*platform_);
}

void SdlBackend::ToggleFullscreen(double now) {
    if (windowMode_.state == FullScreen::Off)
        EnterFullScreen(window_, windowMode_, now);
    else
        LeaveFullScreen(window_, windowMode_);
    windowStale_ = true;
    presentation_->Invalidate();
}

void SdlBackend::CheckWindowSize(double now) {
    if (CheckHostWindowSize(window_, windowMode_, now, windowStale_)) {
        windowStale_ = true;
        presentation_->Invalidate();
    }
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
    SetEndingForXErrors(true);
    // For the next start, should the launcher start the shell again.
    if (window_ && PrepareOwnDirectory("", "cache")) {
        const std::string line = FormatWindowPlacement(PlacementOf(window_, windowMode_));
        if (!HeldAlready(kWindowPlacementFile, line)) WriteWholeFile(kWindowPlacementFile, line);
    }
    if (stats_.enabled) PrintStats();
    LeaveToTheServer();
}

void SdlBackend::PrintStats() const {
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

// The process ends after Finish, and its connection to the X server with
// it, before the launcher learns of the end: the server then removes the
// window and everything else the connection made, at once. Taken apart
// through SDL instead, the window costs round trips (its unmap and the
// server's repaint of what it covered waited for, the shared memory
// detached), all before the next shell may start. The audio device and the
// wake-up thread are closed as ever; GL (its driver may clean up at exit)
// and other hosts keep SDL's own end.
void SdlBackend::LeaveToTheServer() {
    if (!x11Surface_) return;
    CloseToneDevice(tone_);
    wakeUp_.Close();
    window_ = nullptr;
    sdlStarted_ = false;
}

}  // namespace

// The program takes ownership of what this returns.
extern "C" Backend* ZrnOpenWindow(std::string* error) {
    auto backend = std::make_unique<SdlBackend>();
    if (!backend->Open(*error)) return nullptr;
    return backend.release();
}

}  // namespace zrn
