// SPDX-License-Identifier: MIT
// Waking the window's blocked wait for host events from a signal handler or another thread.
#pragma once

#include <SDL.h>

#include <thread>

namespace zrn {

// A pipe and a thread that sleeps on it: Signal() writes one byte (safe in
// a signal handler), and the thread turns it into an SDL event of
// `EventType()`, which ends an SDL_WaitEvent at once.
class WakeUpChannel {
public:
    ~WakeUpChannel() { Close(); }
    bool Open();  // after SDL_Init
    void Close();
    void Signal() const;
    Uint32 EventType() const { return eventType_; }

private:
    void Watch() const;

    int pipe_[2] = {-1, -1};
    Uint32 eventType_ = 0;
    std::thread watcher_;
};

}  // namespace zrn
