// SPDX-License-Identifier: MIT
// Charging presents to inputs: only the inputs that changed the picture
// wait for a present, whatever comes after them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/InputLatency.h"

namespace zrn {
namespace {

// A click that only activates a window: the press redraws, the release
// changes nothing, and the next press 0.4 s later redraws again. The
// release is not charged with that present.
TEST(InputLatency, AReleaseThatChangesNothingIsNotChargedWithTheNextPresent) {
    InputLatency latency;
    latency.Input(10.000, 1);  // press
    latency.PictureChanged();  // the shell redrew before service 2
    latency.Presented(10.002);
    latency.Input(10.150, 5);   // release; services 6 to 40 see no change
    latency.Input(10.550, 41);  // the next press
    latency.PictureChanged();
    latency.Presented(10.553);
    EXPECT_EQ(latency.Delays().size(), 2u);
    for (double delay : latency.Delays()) EXPECT_LT(delay, 0.005);
    EXPECT_EQ(latency.Unanswered(), 1u);
}

// A key's press and its text arrive in one service: one change answers both.
TEST(InputLatency, InputsOfOneServiceShareTheChangeThatFollows) {
    InputLatency latency;
    latency.Input(5.000, 7);
    latency.Input(5.000, 7);
    latency.PictureChanged();
    latency.Presented(5.003);
    ASSERT_EQ(latency.Delays().size(), 2u);
    for (double delay : latency.Delays()) EXPECT_NEAR(delay, 0.003, 1e-9);
    EXPECT_EQ(latency.Unanswered(), 0u);
}

// A change made before an input came is not its answer: the input waits
// for a change of its own.
TEST(InputLatency, AChangeFromBeforeTheInputDoesNotAnswerIt) {
    InputLatency latency;
    latency.Input(1.000, 1);
    latency.PictureChanged();
    latency.Input(1.001, 2);  // came while the change waited for its present
    latency.Presented(1.010);
    ASSERT_EQ(latency.Delays().size(), 1u);
    latency.PictureChanged();
    latency.Presented(1.030);
    ASSERT_EQ(latency.Delays().size(), 2u);
    EXPECT_NEAR(latency.Delays()[1], 0.029, 1e-9);
}

TEST(InputLatency, ThePointersOwnMoveAnswersAtOnceAndSilenceExpires) {
    InputLatency latency;
    latency.Input(2.0, 1);
    latency.LastInputChangedPicture();  // the arrow followed
    latency.Presented(2.0005);
    latency.Input(3.0, 9);  // nothing follows
    latency.Expire(3.5);
    latency.Expire(4.0);
    latency.PictureChanged();  // a timer's redraw later is no answer
    latency.Presented(4.1);
    EXPECT_EQ(latency.Delays().size(), 1u);
    EXPECT_EQ(latency.Unanswered(), 1u);
}

}  // namespace
}  // namespace zrn
