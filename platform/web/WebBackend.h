// SPDX-License-Identifier: MIT
// The page's backends: the canvas with the visitor's input, and the replay of an event script.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"

namespace zrn {

// Interactive: keyboard, mouse, Web Audio and the browser's clock.
std::unique_ptr<Backend> CreatePageBackend();

// What the screen shows, in words (code page 437), for the page's live
// region: asked after each present, and told to the page when it changed.
void SetScreenWords(std::function<std::string()> words);

// Work for the time the shell waits for input, given at most that many
// milliseconds a turn; true once it is all done.
void SetIdleWork(std::function<bool(double ms)> work);

// The headless backend on virtual time, shown on the canvas as it goes,
// its shots and dumps added to the page. It gives the browser its turn now
// and then; that takes no virtual time, so the run is the same as headless.
std::unique_ptr<HeadlessBackend> CreateReplayBackend(const CalendarTime& start);

}  // namespace zrn
