// SPDX-License-Identifier: MIT
// Square-wave tones queued on an SDL audio device.
#include "platform/window/Sound.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zrn {

namespace {
constexpr int kLowestHertz = 37;
constexpr int16_t kAmplitude = 6000;  // a quarter of full scale: a speaker, not an alarm
}  // namespace

std::vector<int16_t> SquareWave(int hertz, int sampleCount, int sampleRate, int16_t amplitude) {
    std::vector<int16_t> samples(static_cast<size_t>(std::max(sampleCount, 0)), 0);
    if (sampleRate <= 0 || hertz < kLowestHertz || hertz > sampleRate / 2) return samples;
    // Half periods counted exactly in integers, so long tones do not drift.
    for (size_t i = 0; i < samples.size(); ++i) {
        const int64_t halfPeriods = static_cast<int64_t>(i) * 2 * hertz / sampleRate;
        samples[i] = (halfPeriods & 1) ? static_cast<int16_t>(-amplitude) : amplitude;
    }
    return samples;
}

namespace {

// The host's sound libraries report a machine without a sound card on
// standard error; the tone is silent there by design, so their words are
// kept out of the terminal while the device is looked for.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(2);
        const int nowhere = open("/dev/null", O_WRONLY);
        if (nowhere >= 0) {
            dup2(nowhere, 2);
            close(nowhere);
        }
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
    }

private:
    int saved_ = -1;
};

bool OpenDevice(ToneDevice& device) {
    if (device.tried) return device.id != 0;
    device.tried = true;
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    device.id =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device.id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device.sampleRate = obtained.freq;
    SDL_PauseAudioDevice(device.id, 0);
    return true;
}

}  // namespace

bool StartTone(ToneDevice& device, int hertz, double seconds) {
    if (!OpenDevice(device)) return false;
    SDL_ClearQueuedAudio(device.id);
    const int count = static_cast<int>(std::lround(seconds * device.sampleRate));
    const std::vector<int16_t> samples = SquareWave(hertz, count, device.sampleRate, kAmplitude);
    return SDL_QueueAudio(device.id, samples.data(),
                          static_cast<Uint32>(samples.size() * sizeof(int16_t))) == 0;
}

void StopTone(ToneDevice& device) {
    if (device.id != 0) SDL_ClearQueuedAudio(device.id);
}

void CloseToneDevice(ToneDevice& device) {
    if (device.id != 0) {
        SDL_CloseAudioDevice(device.id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device = ToneDevice{};
}

}  // namespace zrn
