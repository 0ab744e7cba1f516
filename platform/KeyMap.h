// SPDX-License-Identifier: MIT
// Host keys to the keys a PC keyboard delivers, by lookup tables.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace zrn {

// Keys that give no text, by the physical key's USB HID usage id (SDL's
// scancodes are these ids): Enter, Esc, Backspace, Tab, F1-F12, the arrows,
// Home, End, PgUp, PgDn, Ins and Del, and the keypad's navigation keys while
// Num Lock is off. Nothing for keys whose characters come as text.
std::optional<Key> KeyForPhysicalKey(int usageId, bool numLockOn);

// Ctrl with a letter: the letter's key symbol ('a' to 'z') gives code 1 to 26.
std::optional<Key> KeyForControlLetter(int symbol);

// One character of the host's text in code page 437; nothing for characters
// the code page lacks (and for control characters, which come as keys).
std::optional<uint8_t> Cp437FromUnicode(char32_t codePoint);
// The host's UTF-8 text as keys; characters without a code page 437 form
// and malformed bytes are dropped.
std::vector<Key> KeysForText(std::string_view utf8);

// The character that code page 437 shows for `code` (ASCII below 128).
char32_t UnicodeFromCp437(uint8_t code);

}  // namespace zrn
