// SPDX-License-Identifier: MIT
// The calls between the program and the page around it (library.js holds the page's side).
#pragma once

#include <cstdint>
#include <string>

extern "C" {
// Gives the browser its turn for up to `ms` milliseconds, or until input
// arrives; 0 yields once. The program's stack is set aside meanwhile.
void zrn_wait(int ms);
// The next host input: its kind (0 when none) and up to three fields.
int zrn_take_event(int* fields);
// Where the page marks that input waits (1) or none does (0).
void zrn_input_flag(int* flag);
// Shows the `width` x `height` RGBA picture on the canvas, where it may
// differ from the last: the rectangle at (x, y) of `changedWidth` x
// `changedHeight` (all of it after a change of size).
void zrn_present(const uint8_t* rgba, int width, int height, int x, int y, int changedWidth,
                 int changedHeight);
// Starts a square wave of that many hertz for that many seconds.
void zrn_tone(int hertz, double seconds);
// Adds a shot (1: PNG bytes) or a dump (2: JSON text) to the page.
void zrn_output(int kind, const char* name, const uint8_t* bytes, int length);
// A line for the visitor under the screen ("" clears it).
void zrn_notice(const char* utf8);
// The screen in words (UTF-8), for a screen reader, whenever they change.
void zrn_announce(const char* utf8);
// The replay has ended with that exit status.
void zrn_done(int status);
// Before each start: the page writes the home's files (as the visitor
// edited them) into the home directory, which it names (UTF-8).
void zrn_prepare_start(char* home, int size);
}

namespace zrn {

// The kinds zrn_take_event reports.
enum class PageInput {
    None = 0,
    Key = 1,      // USB HID usage id, flags (PageKeyFlags), Unicode code point of the text
    Move = 2,     // x, y in screen pixels of the 640x480 graphics screen
    Button = 3,   // button bit (1 left, 2 right), 1 down or 0 up, 1 for a touch or pen
    Release = 4,  // the page lost the focus: every button is up
    Text = 5,     // Unicode code point of a character typed, composed or pasted
    Restart = 6,  // the visitor asked for a new start on the edited files
};

// The exit status of a start the visitor ended with Run: the next start
// follows at once, as after a restart.
constexpr int kRestartStatus = -1;

enum PageKeyFlags { kNumLockOn = 1, kControlDown = 2, kAltDown = 4 };

// One character as UTF-8.
std::string Utf8(char32_t codePoint);
// Text of the system (code page 437 bytes) as UTF-8 for the page.
std::string Utf8FromCp437(const std::string& text);

}  // namespace zrn
