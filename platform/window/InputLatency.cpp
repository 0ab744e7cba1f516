// SPDX-License-Identifier: MIT
// Charging presents to the inputs whose changes they show.
#include "platform/window/InputLatency.h"

#include <algorithm>

namespace zrn {

namespace {

// Two inputs closer than a frame (a key's press and its text) may both be
// answered by one change.
constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kUnansweredSeconds = 1.0;

}  // namespace

void InputLatency::Input(double now, uint64_t service) {
    const auto unchanged =
        std::remove_if(waiting_.begin(), waiting_.end(), [&](const Waiting& input) {
            return !input.changedPicture && input.service < service &&
                   now - input.at >= kFrameSeconds;
        });
    unanswered_ += static_cast<uint64_t>(waiting_.end() - unchanged);
    waiting_.erase(unchanged, waiting_.end());
    waiting_.push_back(Waiting{now, service, false});
}

void InputLatency::LastInputChangedPicture() {
    if (!waiting_.empty()) waiting_.back().changedPicture = true;
}

void InputLatency::PictureChanged() {
    for (Waiting& input : waiting_) input.changedPicture = true;
}

void InputLatency::Presented(double now) {
    // Inputs the shell has not answered yet wait for a later present.
    const auto answered =
        std::stable_partition(waiting_.begin(), waiting_.end(),
                              [](const Waiting& input) { return !input.changedPicture; });
    for (auto input = answered; input != waiting_.end(); ++input)
        delays_.push_back(now - input->at);
    waiting_.erase(answered, waiting_.end());
}

void InputLatency::Expire(double now) {
    const auto stale = std::remove_if(waiting_.begin(), waiting_.end(), [&](const Waiting& input) {
        return now - input.at >= kUnansweredSeconds;
    });
    unanswered_ += static_cast<uint64_t>(waiting_.end() - stale);
    waiting_.erase(stale, waiting_.end());
}

}  // namespace zrn
