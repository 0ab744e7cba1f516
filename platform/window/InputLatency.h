// SPDX-License-Identifier: MIT
// ZRN_STATS: which present showed what each input changed, and how long after it came.
#pragma once

#include <cstdint>
#include <vector>

namespace zrn {

// Times are in seconds. A present is charged only to the inputs that
// changed the picture: an input that another follows before anything
// changed, with the shell given its turn in between, changed nothing, and
// so does one that no change follows within a second.
class InputLatency {
public:
    // An input read in the window's service number `service`.
    void Input(double now, uint64_t service);
    // The last input changed the picture by itself (the arrow follows the pointer).
    void LastInputChangedPicture();
    // The shell changed the picture since the window's last service: after
    // every input waiting so far.
    void PictureChanged();
    // A present: each waiting input whose change it shows gets its delay.
    void Presented(double now);
    // Inputs waiting a second for a change are given up.
    void Expire(double now);

    const std::vector<double>& Delays() const { return delays_; }
    uint64_t Unanswered() const { return unanswered_; }

private:
    struct Waiting {
        double at = 0;
        uint64_t service = 0;
        bool changedPicture = false;
    };
    std::vector<Waiting> waiting_;
    std::vector<double> delays_;
    uint64_t unanswered_ = 0;
};

}  // namespace zrn
