// SPDX-License-Identifier: MIT
// The launcher's rule as a table: the last start's status and the request, the next step.
#include <gtest/gtest.h>

#include "launcher/Policy.h"
#include "state/ShellStatus.h"
#include "state/StartToken.h"

namespace zrn {
namespace {

// AfterShell takes the failure count by reference and updates it, so each row gives the count
// before and after the call. An unset end means the call returns nothing and the request is looked
// at next. Statuses above 128 follow the shell convention of 128 plus the signal number: 15, 2 and
// 1 end the launcher with that same status and leave the count alone.
TEST(LauncherPolicy, WhatTheShellsStatusAsks) {
    struct Case {
        int status;
        int failuresBefore;
        std::optional<EndReason> end;  // none: the request decides
        int launcherStatus;
        int failuresAfter;
    };
    // A status of 0 clears the count (2 becomes 0), while a plain failure adds one. With 2
    // failures before, status 1 or 127 makes 3 and ends with launcher status 1.
    const Case cases[] = {
        {0, 2, std::nullopt, 0, 0},
        {1, 0, std::nullopt, 0, 1},
        {1, 1, std::nullopt, 0, 2},
        {1, 2, EndReason::FailedThrice, 1, 3},
        {127, 2, EndReason::FailedThrice, 1, 3},
        {126, 1, std::nullopt, 0, 2},
        {kExitWithoutMarkerStatus, 2, EndReason::ExitWithoutMarker, 0, 2},
        {kNoWindowStatus, 0, EndReason::NoWindow, 1, 0},
        {128 + 15, 0, EndReason::Signal, 128 + 15, 0},
        {128 + 2, 2, EndReason::Signal, 128 + 2, 2},
        {128 + 1, 0, EndReason::Signal, 128 + 1, 0},
        {128 + 9, 2, EndReason::FailedThrice, 1, 3},  // not a signal the system ends on
    };
    for (const Case& c : cases) {
        int failures = c.failuresBefore;
        const std::optional<Next> next = AfterShell(c.status, failures);
        EXPECT_EQ(next.has_value(), c.end.has_value()) << c.status;
        // A mismatch is already reported above; the guard keeps the checks from reading an empty
        // optional.
        if (next && c.end) {
            EXPECT_EQ(next->step, Step::End) << c.status;
            EXPECT_EQ(next->reason, *c.end) << c.status;
            EXPECT_EQ(next->status, c.launcherStatus) << c.status;
        }
        EXPECT_EQ(failures, c.failuresAfter) << c.status;
    }
}

// The start token counts only as the whole command: with one blank added it is run like any other
// command. beforeAnyStart changes the reason, not the step, and a failed delete ends with status 1
// whatever the command says.
TEST(LauncherPolicy, WhatTheRequestAsks) {
    struct Case {
        Reading reading;
        std::string command;
        bool beforeAnyStart;
        Step step;
        EndReason reason;
        int status;
    };
    const Case cases[] = {
        {Reading::NoRequest, "", false, Step::StartShell, EndReason::None, 0},
        {Reading::Request, "ls -l", false, Step::RunCommand, EndReason::None, 0},
        {Reading::Request, kStartToken, false, Step::End, EndReason::ExitMarker, 0},
        {Reading::Request, kStartToken, true, Step::End, EndReason::LeftoverMarker, 0},
        {Reading::Request, kStartToken + " ", false, Step::RunCommand, EndReason::None, 0},
        {Reading::DeleteFailed, kStartToken, false, Step::End, EndReason::DeleteFailed, 1},
        {Reading::DeleteFailed, "", true, Step::End, EndReason::DeleteFailed, 1},
    };
    for (const Case& c : cases) {
        const Next next = ForRequest(c.reading, c.command, c.beforeAnyStart);
        EXPECT_EQ(next.step, c.step) << c.command;
        EXPECT_EQ(next.reason, c.reason) << c.command;
        EXPECT_EQ(next.status, c.status) << c.command;
    }
}

}  // namespace
}  // namespace zrn
