// SPDX-License-Identifier: MIT
// The platform facade: screens, keyboard buffer, mouse driver, clock, sound.
#include "platform/Platform.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "platform/FloatMath.h"
#include "platform/host/EndSignals.h"

namespace zrn {

// Passes the system's requests to the host backend and holds the machine state the backend fills:
// keys, pointer and screens. ReadKey, WaitRetrace, Ticks and mouse function 3 go through Poll,
// which runs the backend first, then follows the buttons, then looks for an end signal. A hook may
// therefore run, or ProgramExit come out, in the middle of these calls. The free functions reach
// the object through the pointer that InstallPlatform sets, so it has to be installed before Sys
// is used.
bool KeyBuffer::Push(const Key& key) {
    if (keys_.size() >= kCapacity) return false;
    keys_.push_back(key);
    return true;
}

Key KeyBuffer::Pop() {
    if (keys_.empty()) return {};
    Key key = keys_.front();
    keys_.pop_front();
    return key;
}

// The backend keeps a pointer to this object, so the platform must stay at one address. Attach
// runs in the body, when the members it may touch are already built.
Platform::Platform(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
    backend_->Attach(*this);
}

Platform::~Platform() = default;

void* Platform::operator new(std::size_t size) {
    void* memory = ::operator new(size);
#ifdef MADV_POPULATE_WRITE
    // Only whole pages of the block; an older kernel refuses the advice.
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(memory) + page - 1) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(memory) + size) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#endif
    return memory;
}

// Out of line, as its new: the pair is then seen as one.
void Platform::operator delete(void* memory) { ::operator delete(memory); }

bool Platform::OpenGraphics() {
    if (!backend_->GraphicsSupported()) return false;
    mode = ScreenMode::Graphics;
    graphics.Reset();
    backend_->ModeChanged();
    return true;
}

void Platform::OpenText() {
    mode = ScreenMode::Text;
    text.Reset();
    graphics.Reset();  // the standard palette comes back with every mode switch
    backend_->ModeChanged();
}

void Platform::WaitRetrace() { Poll(); }

Key Platform::ReadKey() {
    Poll();
    return keys.Pop();
}

void Platform::MouseDriver(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
    if (!mouseDriver.present) return;  // no driver: registers come back as they went
    switch (ax) {
        case 0:
            mouseDriver.hideCount = -1;
            ax = -1;
            bx = 2;
            break;
        case 1:
            if (mouseDriver.hideCount < 0) ++mouseDriver.hideCount;
            break;
        case 2:
            --mouseDriver.hideCount;
            break;
        case 3:
            ++pointerReads;
            Poll();
            bx = static_cast<int16_t>(pointer.buttons & 3);
            if (bx != 0) pressUnseen_ = false;
            cx = static_cast<int16_t>(pointer.x);
            dx = static_cast<int16_t>(pointer.y);
            break;
        default:
            break;
    }
}

uint32_t TickCountAt(double seconds) {
    return static_cast<uint32_t>(Floor(seconds * Platform::kTicksPerSecond));
}

double SecondsOfTick(uint32_t tick) {
    // The quotient may be a rounding off the moment the count changes.
    double seconds = tick / Platform::kTicksPerSecond;
    while (TickCountAt(seconds) < tick) seconds = NextAfter(seconds, HUGE_VAL);
    while (seconds > 0 && TickCountAt(NextAfter(seconds, 0.0)) >= tick)
        seconds = NextAfter(seconds, 0.0);
    return seconds;
}

uint32_t Platform::Ticks() {
    // Told first: a poll that blocks must not outlast the tick the shell may wait for.
    backend_->ClockRead();
    Poll();
    return TickCountAt(backend_->Seconds());
}

void Platform::WaitForTick(uint32_t tick) {
    while (TickCountAt(backend_->Seconds()) < tick) {
        backend_->WaitForTick(tick);
        EndLookupPass();
        WatchButtons();  // as after every poll
        CheckEndSignal();
    }
}

CalendarTime Platform::Now() const {
    backend_->ClockRead();
    CalendarTime start = backend_->StartTime();
    std::tm tm{};
    tm.tm_year = start.year - 1900;
    tm.tm_mon = start.month - 1;
    tm.tm_mday = start.day;
    tm.tm_hour = start.hour;
    tm.tm_min = start.minute;
    tm.tm_sec = start.second + static_cast<int>(backend_->Seconds());
    // timegm normalises the overflowing seconds into a calendar date.
    std::time_t when = timegm(&tm);
    std::tm out{};
    gmtime_r(&when, &out);
    return CalendarTime{out.tm_year + 1900, out.tm_mon + 1, out.tm_mday,
                        out.tm_hour,        out.tm_min,     out.tm_sec};
}

uint32_t Platform::TicksSinceMidnight() {
    constexpr double kTicksPerDay = 1573040;
    constexpr double kSecondsPerDay = 86400;
    backend_->ClockRead();
    const CalendarTime start = backend_->StartTime();
    const double seconds =
        start.hour * 3600 + start.minute * 60 + start.second + backend_->Seconds();
    const double today = Remainder(seconds, kSecondsPerDay);
    return static_cast<uint32_t>(Floor(today * kTicksPerDay / kSecondsPerDay));
}

std::string Platform::DateText() {
    CalendarTime now = Now();
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", now.month, now.day, now.year);
    return buffer;
}

std::string Platform::TimeText() {
    CalendarTime now = Now();
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    return buffer;
}

void Platform::Tone(int hertz, int ticks) {
    tones.emplace_back(hertz, ticks);
    backend_->Tone(hertz, ticks);
    EndLookupPass();
    WatchButtons();  // the backend polled itself meanwhile
    CheckEndSignal();
}

void Platform::EndProgram(int status) { throw ProgramExit{status}; }

void Platform::WatchButtons() {
    const int buttons = pointer.buttons & 3;
    // A press starts when the buttons go from none to some, so adding the right button to a held
    // left one keeps the first position.
    if (buttonsBefore_ == 0 && buttons != 0) {
        pressUnseen_ = true;
        pressX_ = pointer.x;
        pressY_ = pointer.y;
    } else if (buttonsBefore_ != 0 && buttons == 0 && pressUnseen_) {
        pressUnseen_ = false;
        if (onUnseenPress) onUnseenPress(pressX_, pressY_);
    }
    buttonsBefore_ = buttons;
}

void Platform::CheckEndSignal() {
    const int signal = CaughtEndSignal();
    if (signal == 0 || endSignalSeen_) return;
    // Set before the hook runs, because the hook may poll again and would otherwise be entered a
    // second time.
    endSignalSeen_ = true;
    if (!onEndSignal) EndProgram(128 + signal);
    onEndSignal(signal);
}

void Platform::RequestClose() {
    if (closing_) return;
    if (!onCloseRequest) EndProgram(0);
    // When the system chose to go on, a later close asks again.
    struct Reset {
        bool& flag;
        // A destructor clears the flag even when the hook leaves by throwing ProgramExit.
        ~Reset() { flag = false; }
    } reset{closing_};
    closing_ = true;
    onCloseRequest();
}

namespace detail {
Platform* installedPlatform = nullptr;
}

void InstallPlatform(Platform* platform) {
    detail::installedPlatform = platform;
    // An end signal must reach a poll that sleeps on the host's input.
    if (platform)
        WakeOnEndSignal([](void* backend) { static_cast<Backend*>(backend)->WakeUp(); },
                        &platform->backend());
    else
        WakeOnEndSignal(nullptr, nullptr);
}

void ShowCursor() {
    int16_t ax = 1, bx = 0, cx = 0, dx = 0;
    Sys().MouseDriver(ax, bx, cx, dx);
}

void HideCursor() {
    int16_t ax = 2, bx = 0, cx = 0, dx = 0;
    Sys().MouseDriver(ax, bx, cx, dx);
}

}  // namespace zrn
