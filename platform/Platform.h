// SPDX-License-Identifier: MIT
// The machine the system runs on: screens, keyboard, mouse, time and sound,
// over a host backend (a real SDL window, or memory and virtual time).
#pragma once

#include <cassert>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/Graphics.h"
#include "platform/TextScreen.h"
#include "platform/host/DirectoryListings.h"
#include "platform/host/EndSignals.h"

namespace zrn {

enum class ScreenMode { Text, Graphics };

// A key as the PC delivers it: one character, or code 0 and the scan code.
using Key = std::string;
inline Key ExtendedKey(int scanCode) { return Key{'\0', static_cast<char>(scanCode)}; }
inline const Key kKeyF10 = ExtendedKey(68);

// The PC's type-ahead buffer: a key typed while 15 wait is dropped.
class KeyBuffer {
public:
    static constexpr size_t kCapacity = 15;
    bool Push(const Key& key);  // false when dropped
    Key Pop();                  // "" when empty
    bool Empty() const { return keys_.empty(); }
    size_t Size() const { return keys_.size(); }
    void Clear() { keys_.clear(); }

private:
    std::deque<Key> keys_;
};

// What the host says the pointing device is doing, in 640x480 pixels.
struct PointerState {
    int x = 0, y = 0;
    int buttons = 0;  // bit 0 left, bit 1 right
};

// The mouse driver's own state (functions 0 to 3).
struct MouseDriverState {
    bool present = true;  // a pointing device exists
    int hideCount = -1;   // 0: cursor shown; below 0: hidden that many times
};

struct CalendarTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Thrown by EndProgram and caught only by a program's main (or a test): the
// one way the system ends, so destructors run and tests keep their process.
struct ProgramExit {
    int status;
};

// The PC's timer: the tick count at `seconds` on a backend's clock (18.2
// ticks a second), and the first moment the count reads `tick`.
uint32_t TickCountAt(double seconds);
double SecondsOfTick(uint32_t tick);

class Platform;

// Host side of the platform. Poll is called at every polling operation
// (key read, mouse read, tick read, retrace wait); it brings in host input,
// moves time and presents the screen when it is due.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void Attach(Platform& platform) { platform_ = &platform; }
    virtual void Poll() = 0;
    // Seconds since the run started, on the backend's clock.
    virtual double Seconds() const = 0;
    // Local date and time at the start of the run.
    virtual CalendarTime StartTime() const = 0;
    // Sounds a square wave and returns after its length has passed.
    virtual void Tone(int hertz, double ticks) = 0;
    virtual bool GraphicsSupported() const { return true; }
    // Asked by RUN before the shell ends to have a command line run: true
    // when this host cannot run programs (a browser), having told the user.
    virtual bool RefuseProgram(const std::string& /*command*/) { return false; }
    // Called after a screen mode switch.
    virtual void ModeChanged() {}
    // Called once by the program's entry as the program ends.
    virtual void Finish(int /*status*/) {}
    // The system read the clock (ticks, date or time): a backend that
    // sleeps while the shell only polls wakes for the next tick after this.
    virtual void ClockRead() {}
    // Polls as Poll does and returns once the tick count reaches `tick`, or
    // sooner on input, a close request or WakeUp: one wait in the host.
    virtual void WaitForTick(uint32_t /*tick*/) { Poll(); }
    // Async-signal-safe, callable from any thread or a signal handler: a
    // Poll blocked on the host's input returns soon after (and any later
    // one that would block, until it has returned once).
    virtual void WakeUp() {}

protected:
    Platform* platform_ = nullptr;
};

class Platform {
public:
    explicit Platform(std::unique_ptr<Backend> backend);
    ~Platform();
    // The screens' fresh pages made in one call rather than one fault each.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory);

    // --- screens
    bool OpenGraphics();  // false when the display cannot show the mode
    void OpenText();
    ScreenMode Mode() const { return mode; }
    void WaitRetrace();  // a polling call

    // --- keyboard: one waiting key, or "" (a polling call)
    Key ReadKey();
    // ReadKey() == wanted, with no copy of a key when none waits.
    bool ReadKeyIs(const Key& wanted) {
        Poll();
        return !keys.Empty() && keys.Pop() == wanted;
    }

    // --- mouse driver, registers by reference as the driver takes them
    void MouseDriver(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx);
    bool CursorShown() const { return mouseDriver.present && mouseDriver.hideCount == 0; }

    // --- time and sound
    static constexpr double kTicksPerSecond = 18.2;  // the timer's
    uint32_t Ticks();                                // since the start (a polling call)
    // Returns once the tick count has reached `tick`: the backend sleeps
    // until then, woken only by input, a close or a signal, which it takes.
    void WaitForTick(uint32_t tick);
    std::string DateText();  // "mm-dd-yyyy"
    std::string TimeText();  // "hh:mm:ss"
    // Whole ticks of the day's clock since midnight, 1,573,040 a day: the
    // clock TimeText reads.
    uint32_t TicksSinceMidnight();
    void Tone(int hertz, int ticks);  // waits for the tone's length

    [[noreturn]] void EndProgram(int status);
    // The host window's close request, from either backend: the shell's
    // hook, or the end of the program when it set none. A request while one
    // is being handled (its shutdown polls again) is ignored.
    void RequestClose();

    GraphicsScreen graphics;
    TextScreen text;
    ScreenMode mode = ScreenMode::Text;
    KeyBuffer keys;
    PointerState pointer;
    MouseDriverState mouseDriver;
    // Reads of the pointer (function 3) so far: a backend can tell whether
    // the shell is listening to the mouse at all.
    uint64_t pointerReads = 0;
    std::string commandTail;  // the arguments joined by single blanks
    // Every tone of this run, oldest first: hertz and ticks.
    std::deque<std::pair<int, int>> tones;
    // Hooks the shell sets: its state as JSON (for dumps), what closing the
    // host window does, and what an end signal does.
    std::function<std::string()> dumpState;
    std::function<void()> onCloseRequest;
    std::function<void(int signal)> onEndSignal;
    // A press nothing saw: the buttons went down at (x, y) and all up again
    // with no read of the mouse (driver function 3) between. The shell
    // traces what kept it busy.
    std::function<void(int x, int y)> onUnseenPress;
    // The screen point of a named spot, for the event script's "click
    // control N" and "click window N": nothing when that control or slot is
    // free. The shell computes it from its own geometry.
    enum class ClickSpot { Control, Window };
    std::function<std::optional<std::pair<int, int>>(ClickSpot spot, int number)> clickPoint;
    // The same spot the other way round, for the recorder: the one whose
    // click does what a press at (x, y) does; nothing when none does.
    std::function<std::optional<std::pair<ClickSpot, int>>(int x, int y)> clickSpotAt;
    Backend& backend() { return *backend_; }

private:
    CalendarTime Now() const;
    // The backend's poll, then the end-signal check; inline, since a script
    // polls before every line.
    void Poll() {
        backend_->Poll();
        EndLookupPass();  // the next event sees what others changed meanwhile
        // Only a change of the buttons can make or end a press.
        if ((pointer.buttons & 3) != buttonsBefore_) WatchButtons();
        if (CaughtEndSignal() != 0) CheckEndSignal();
    }
    // An end signal caught (CatchEndSignals) is acted on once, at the first
    // poll after it: the shell's hook, or the end of the program with status
    // 128 + its number when it set none.
    void CheckEndSignal();
    std::unique_ptr<Backend> backend_;
    bool closing_ = false;
    bool endSignalSeen_ = false;
    // Following the presses, for the one nothing saw.
    void WatchButtons();
    int buttonsBefore_ = 0;  // at the last poll
    bool pressUnseen_ = false;
    int pressX_ = 0, pressY_ = 0;
};

// The one platform of the running program. Set by main or by a test.
namespace detail {
extern Platform* installedPlatform;
}
// Inline: a script asks at every line.
inline Platform& Sys() {
    assert(detail::installedPlatform && "no platform installed");
    return *detail::installedPlatform;
}
void InstallPlatform(Platform* platform);

// Free helpers over Sys() for the rest of the system.
void ShowCursor();
void HideCursor();

}  // namespace zrn
