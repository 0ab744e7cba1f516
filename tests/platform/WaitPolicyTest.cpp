// SPDX-License-Identifier: MIT
// The window's pacing (when to read the host, how long to block) and the
// one wait a SLEEP makes, on tables of polls, deadlines and wake-ups.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/window/WaitPolicy.h"
#include "script/Flow.h"

namespace zrn {
namespace {

using Kind = WaitPolicy::Step::Kind;
constexpr double kNever = WaitPolicy::kNever;

TEST(WaitPolicy, PollsReadTheHostAtMostOnceAMillisecondAndBlockAfterABurstWithoutFileWork) {
    struct PollCase {
        double now;
        uint64_t fileOperations;
        Kind expected;
    };
    std::vector<PollCase> polls = {
        {0.0, 0, Kind::Read},     // the first poll reads the host
        {0.0005, 0, Kind::None},  // within the millisecond: a clock read only
        {0.0010, 0, Kind::Read},  // a millisecond after the last service
        {0.0012, 1, Kind::None},  // file work: a script runs, so no block for a while
        {0.0021, 1, Kind::Read},
    };
    // From the last file work, 31 more polls go by without a block...
    for (int i = 0; i < 30; ++i) polls.push_back({0.0022, 1, Kind::None});
    // ...and the 32nd blocks, for good (nothing else is due here).
    polls.push_back({0.0022, 1, Kind::Wait});
    // The count starts again after a block.
    for (int i = 0; i < 31; ++i) polls.push_back({0.0022, 1, Kind::None});
    polls.push_back({0.0022, 1, Kind::Wait});
    // File work in the middle of a burst puts the block off again.
    for (int i = 0; i < 20; ++i) polls.push_back({0.0022, 1, Kind::None});
    polls.push_back({0.0022, 2, Kind::None});
    for (int i = 0; i < 31; ++i) polls.push_back({0.0022, 2, Kind::None});
    polls.push_back({0.0022, 2, Kind::Wait});

    WaitPolicy policy;
    for (size_t i = 0; i < polls.size(); ++i) {
        const auto step = policy.Poll(polls[i].now, polls[i].fileOperations);
        ASSERT_EQ(step.kind, polls[i].expected) << "poll " << i << " at " << polls[i].now;
        // A read waits for nothing; a block, for good (nothing else is due here).
        if (step.kind != Kind::None) {
            EXPECT_EQ(step.until, step.kind == Kind::Wait ? kNever : polls[i].now) << "poll " << i;
        }
        if (step.kind != Kind::None) policy.Serviced(polls[i].now);
    }
}

TEST(WaitPolicy, WhileRecordingItWaitsOnlyWhenThePolledClockRunsAheadOfRealTime) {
    struct Case {
        const char* what;
        double lastService, now, real;
        WaitPolicy::Step expected;
    };
    const std::vector<Case> cases = {
        {"6 ms ahead: waits the difference", 0, 1.006, 1.0, {Kind::Wait, 1.012}},
        {"4 ms ahead is allowed", 0, 1.004, 1.0, {Kind::Read, 1.004}},
        {"behind: catches up without waiting", 0, 0.5, 1.0, {Kind::Read, 0.5}},
        {"within the millisecond of the last service", 2.0, 2.0004, 2.0, {Kind::None, 0}},
        {"ahead even so", 2.0, 2.0064, 2.0, {Kind::Wait, 2.0128}},
    };
    for (const Case& c : cases) {
        WaitPolicy policy;
        policy.Serviced(c.lastService);
        const auto step = policy.PollRecording(c.now, c.real);
        EXPECT_EQ(step.kind, c.expected.kind) << c.what;
        EXPECT_NEAR(step.until, c.expected.until, 1e-12) << c.what;
    }
}

TEST(WaitPolicy, AWaitEndsAtTheFirstThingThatCanChangeWithoutInput) {
    auto due = [](auto set) {
        WindowDue d;
        set(d);
        return d;
    };
    struct Case {
        const char* what;
        double now, until;
        WindowDue due;
        bool clockRead;
        double expected;
    };
    const double tick40 = SecondsOfTick(40);
    const std::vector<Case> cases = {
        {"only input can change anything", 1.0, kNever, {}, false, kNever},
        {"a tone's end", 1.0, 1.5, {}, false, 1.5},
        {"a clock read: the next tick", 1.0, kNever, {}, true, SecondsOfTick(19)},
        {"a clock read on a tick's first moment: the one after",
         tick40,
         kNever,
         {},
         true,
         SecondsOfTick(41)},
        {"a tone that ends before the next tick", 1.0, 1.01, {}, true, 1.01},
        {"a present held back", 1.0, kNever, due([](WindowDue& d) { d.heldPresent = 1.01; }), false,
         1.01},
        {"the text cursor's next blink", 0.1, kNever,
         due([](WindowDue& d) { d.cursorBlinks = true; }), false, 0.2667},
        {"the blink after that", 0.3, kNever, due([](WindowDue& d) { d.cursorBlinks = true; }),
         false, 0.5334},
        {"the hidden arrow's grace", 1.0, kNever,
         due([](WindowDue& d) { d.arrowGraceEnd = 1.016; }), false, 1.016},
        {"the full-screen check", 1.0, kNever, due([](WindowDue& d) { d.fullScreenCheck = 1.5; }),
         false, 1.5},
        {"closing an idle audio device", 1.0, kNever,
         due([](WindowDue& d) { d.toneDeviceClose = 3.0; }), false, 3.0},
        {"the earliest of several", 1.0, 2.0, due([](WindowDue& d) {
             d.fullScreenCheck = 1.5;
             d.toneDeviceClose = 1.2;
             d.heldPresent = 1.3;
         }),
         false, 1.2},
        {"something overdue: no wait at all", 1.0, kNever,
         due([](WindowDue& d) { d.heldPresent = 0.9; }), true, 0.9},
    };
    for (const Case& c : cases) {
        WaitPolicy policy;
        if (c.clockRead) policy.ClockRead();
        const double end = policy.WaitEnd(c.now, c.until, c.due);
        if (std::isinf(c.expected))
            EXPECT_EQ(end, c.expected) << c.what;
        else
            EXPECT_NEAR(end, c.expected, 1e-9) << c.what;
        EXPECT_EQ(policy.ClockReadPending(), c.clockRead && c.expected <= c.now)
            << c.what << ": a wait that happens spends the clock read, no other does";
    }
}

TEST(WaitPolicy, ASleepWaitsForItsOwnLastTickNotTheNextOne) {
    const double sleepEnd = SecondsOfTick(200);
    WaitPolicy policy;
    policy.ClockRead();  // SLEEP read the clock to know where it starts
    EXPECT_EQ(policy.SleepEnd(1.0, sleepEnd, {}), sleepEnd);
    EXPECT_FALSE(policy.ClockReadPending());
    // What changes the screen still ends it sooner.
    WindowDue blinking;
    blinking.cursorBlinks = true;
    policy.ClockRead();
    EXPECT_NEAR(policy.SleepEnd(1.0, sleepEnd, blinking), 4 * WaitPolicy::kCursorBlinkSeconds,
                1e-9);
    // A plain wait after a clock read would have ended at the next tick.
    policy.ClockRead();
    EXPECT_EQ(policy.WaitEnd(1.0, sleepEnd, {}), SecondsOfTick(19));
}

TEST(TickCount, SecondsOfTickIsTheFirstMomentTheCountReadsIt) {
    for (uint32_t tick = 0; tick < 2000000; tick += tick < 1000 ? 1 : 997) {
        const double at = SecondsOfTick(tick);
        ASSERT_EQ(TickCountAt(at), tick) << tick;
        if (tick > 0) {
            ASSERT_EQ(TickCountAt(std::nextafter(at, 0.0)), tick - 1) << tick;
        }
    }
}

// A host whose waits the test sees: each wait ends at the next wake-up
// (input, with the buttons as given) or at the tick asked for.
class SleepingBackend final : public Backend {
public:
    struct WakeUpAt {
        double seconds;
        int buttons;
    };
    void Poll() override {
        ++polls;
        now += 0.001;  // a busy wait would end too, with a poll for each millisecond
    }
    double Seconds() const override { return now; }
    CalendarTime StartTime() const override { return {}; }
    void Tone(int, double) override {}
    void WaitForTick(uint32_t tick) override {
        waits.push_back(tick);
        const double end = SecondsOfTick(tick);
        if (next < wakeUps.size() && wakeUps[next].seconds < end) {
            now = wakeUps[next].seconds;
            platform_->pointer.buttons = wakeUps[next++].buttons;
        } else {
            now = end;
        }
    }
    double now = 0.5;
    int polls = 0;
    std::vector<uint32_t> waits;
    std::vector<WakeUpAt> wakeUps;
    size_t next = 0;
};

TEST(OneWaitPerSleep, TheShellAsksTheHostOnceAndAgainOnlyAfterInputWokeIt) {
    struct Case {
        const char* what;
        int16_t ticks;
        std::vector<SleepingBackend::WakeUpAt> wakeUps;
        size_t waits;
        bool unseenPress;
    };
    const std::vector<Case> cases = {
        {"nothing wakes it", 18, {}, 1, false},
        {"the longest wait is one too", 1000, {}, 1, false},
        {"a press and its release wake it twice", 18, {{0.6, 1}, {0.7, 0}}, 3, true},
        {"input after the end is not waited for", 2, {{5.0, 1}}, 1, false},
    };
    for (const Case& c : cases) {
        auto owned = std::make_unique<SleepingBackend>();
        SleepingBackend& backend = *owned;
        backend.wakeUps = c.wakeUps;
        Platform platform(std::move(owned));
        bool unseen = false;
        platform.onUnseenPress = [&](int, int) { unseen = true; };
        InstallPlatform(&platform);
        const uint32_t start = TickCountAt(backend.now);
        WaitTicks(c.ticks);
        InstallPlatform(nullptr);
        const uint32_t ticks = std::min<int16_t>(c.ticks, kMostWaitTicks);
        EXPECT_EQ(backend.polls, 1) << c.what << ": the one read of the tick count";
        EXPECT_EQ(backend.waits, std::vector<uint32_t>(c.waits, start + ticks)) << c.what;
        EXPECT_EQ(TickCountAt(backend.now), start + ticks) << c.what;
        EXPECT_EQ(unseen, c.unseenPress) << c.what << ": the buttons are watched as after a poll";
    }
}

}  // namespace
}  // namespace zrn
