// SPDX-License-Identifier: MIT
// A backend on which nothing moves: no input, no time, no sound; for
// benchmarks that only need a platform to draw or parse on.
#pragma once

#include "platform/Platform.h"

namespace zrn::bench {

class StillBackend final : public Backend {
public:
    void Poll() override {}
    double Seconds() const override { return 0; }
    CalendarTime StartTime() const override { return {}; }
    void Tone(int, double) override {}
};

}  // namespace zrn::bench
