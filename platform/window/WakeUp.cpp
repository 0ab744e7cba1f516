// SPDX-License-Identifier: MIT
// The wake-up pipe and the thread that turns its bytes into SDL events.
#include "platform/window/WakeUp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zrn {

namespace {
constexpr char kWake = 'w';
constexpr char kStop = 's';
}  // namespace

bool WakeUpChannel::Open() {
    eventType_ = SDL_RegisterEvents(1);
    if (eventType_ == static_cast<Uint32>(-1)) return false;
    if (pipe2(pipe_, O_CLOEXEC) != 0) return false;
    // A full pipe already holds a wake-up: the writer never blocks.
    fcntl(pipe_[1], F_SETFL, fcntl(pipe_[1], F_GETFL) | O_NONBLOCK);
    watcher_ = std::thread([this] { Watch(); });
    return true;
}

void WakeUpChannel::Watch() const {
    for (;;) {
        char byte = 0;
        const ssize_t n = read(pipe_[0], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || byte == kStop) return;
        SDL_Event event{};
        event.type = eventType_;
        SDL_PushEvent(&event);
    }
}

void WakeUpChannel::Signal() const {
    if (pipe_[1] < 0) return;
    const int saved = errno;  // a signal handler must leave errno as it found it
    [[maybe_unused]] const ssize_t n = write(pipe_[1], &kWake, 1);
    errno = saved;
}

void WakeUpChannel::Close() {
    if (watcher_.joinable()) {
        // The stop byte may wait behind a full pipe; it is read in turn.
        fcntl(pipe_[1], F_SETFL, fcntl(pipe_[1], F_GETFL) & ~O_NONBLOCK);
        [[maybe_unused]] const ssize_t n = write(pipe_[1], &kStop, 1);
        watcher_.join();
    }
    for (int& fd : pipe_) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

}  // namespace zrn
