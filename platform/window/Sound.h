// SPDX-License-Identifier: MIT
// The speaker: square-wave tones through the host's audio device.
#pragma once

#include <cstdint>
#include <vector>

namespace zrn {

// `sampleCount` samples of a square wave of `hertz` at `sampleRate`, starting
// high. All zeros for frequencies a speaker cannot sound here: below 37 Hz,
// or too high for the sample rate to carry (above half of it).
std::vector<int16_t> SquareWave(int hertz, int sampleCount, int sampleRate, int16_t amplitude);

// The audio device, opened at the first tone. `id` 0: none (tones are silent).
struct ToneDevice {
    uint32_t id = 0;
    int sampleRate = 0;
    bool tried = false;
};

// Starts a tone of the given length; false when it stays silent for want of a device.
bool StartTone(ToneDevice& device, int hertz, double seconds);
// Cuts off whatever is still queued.
void StopTone(ToneDevice& device);
void CloseToneDevice(ToneDevice& device);

}  // namespace zrn
