// SPDX-License-Identifier: MIT
// The key tables: physical keys to PC scan codes, Unicode to code page 437.
#include "platform/KeyMap.h"

#include <array>
#include <unordered_map>

namespace zrn {

namespace {

// A PC key: an ordinary code, or code 0 and a scan code.
struct PcKey {
    // A nonzero code wins over the scan code; both zero marks a table slot with no key, which
    // Lookup reports as nothing.
    uint8_t code = 0;
    uint8_t scan = 0;
};

// One source row for MakeUsageTable, which uses usageId as an index without a check, so it must
// lie in 0 to 255.
struct PhysicalEntry {
    int usageId;
    PcKey key;
};

// USB HID usage ids of the keyboard page.
constexpr PhysicalEntry kPhysicalKeys[] = {
    {40, {13, 0}}, {41, {27, 0}}, {42, {8, 0}},   {43, {9, 0}},    // Enter Esc Backspace Tab
    {88, {13, 0}},                                                 // keypad Enter
    {58, {0, 59}}, {59, {0, 60}}, {60, {0, 61}},  {61, {0, 62}},   // F1-F4
    {62, {0, 63}}, {63, {0, 64}}, {64, {0, 65}},  {65, {0, 66}},   // F5-F8
    {66, {0, 67}}, {67, {0, 68}}, {68, {0, 133}}, {69, {0, 134}},  // F9-F12
    {73, {0, 82}}, {74, {0, 71}}, {75, {0, 73}},                   // Ins Home PgUp
    {76, {0, 83}}, {77, {0, 79}}, {78, {0, 81}},                   // Del End PgDn
    {79, {0, 77}}, {80, {0, 75}}, {81, {0, 80}},  {82, {0, 72}},   // Right Left Down Up
};

// The keypad digits and point while Num Lock is off.
constexpr PhysicalEntry kKeypadNavigation[] = {
    {89, {0, 79}}, {90, {0, 80}}, {91, {0, 81}},  // 1 End, 2 Down, 3 PgDn
    {92, {0, 75}}, {94, {0, 77}},                 // 4 Left, 6 Right
    {95, {0, 71}}, {96, {0, 72}}, {97, {0, 73}},  // 7 Home, 8 Up, 9 PgUp
    {98, {0, 82}}, {99, {0, 83}},                 // 0 Ins, . Del
};

using UsageTable = std::array<PcKey, 256>;

// Spreads the short entry list over a table indexed by usage id, so a lookup is one array access.
// Ids without an entry keep the zeroed PcKey, and a repeated id would take its last entry.
template <size_t N>
UsageTable MakeUsageTable(const PhysicalEntry (&entries)[N]) {
    UsageTable table{};
    for (const PhysicalEntry& entry : entries)
        table[static_cast<size_t>(entry.usageId)] = entry.key;
    return table;
}

std::optional<Key> Lookup(const UsageTable& table, int usageId) {
    // Tested before the cast to size_t, which would turn a negative id into a huge index.
    if (usageId < 0 || usageId >= static_cast<int>(table.size())) return std::nullopt;
    const PcKey key = table[static_cast<size_t>(usageId)];
    // Count-and-character constructor: usage id 40 gives the one-character string holding 13.
    if (key.code != 0) return Key(1, static_cast<char>(key.code));
    // Usage id 58 gives two characters, 0 and then 59.
    if (key.scan != 0) return ExtendedKey(key.scan);
    return std::nullopt;
}

// Code page 437, codes 128 to 255.
constexpr char32_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The reverse of kUpperHalf, built on the first call and kept for the rest of the run, so the
// returned reference stays valid.
const std::unordered_map<char32_t, uint8_t>& UpperHalfByCodePoint() {
    static const std::unordered_map<char32_t, uint8_t> table = [] {
        std::unordered_map<char32_t, uint8_t> t;
        // Index i stands for code 128 + i: entry 2, 0x00E9, maps to 130.
        for (int i = 0; i < 128; ++i) t.emplace(kUpperHalf[i], static_cast<uint8_t>(128 + i));
        return t;
    }();
    return table;
}

// Decodes one UTF-8 sequence at `at`; nothing (and one byte consumed) when malformed.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& at) {
    // char may be signed, so bytes from 0x80 up are made unsigned before they are compared or
    // masked.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    // The lead byte is consumed before any test, so every outcome moves `at` forward. The caller
    // must ensure that `at` is inside the text.
    const uint8_t lead = byte(at++);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t value = 0;
    // The lead's high bits tell how many continuation bytes follow; its remaining low bits start
    // the value.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        // A continuation byte without a lead, or a byte from 0xF8 up.
        return std::nullopt;
    }
    if (at + static_cast<size_t>(extra) > text.size()) return std::nullopt;
    for (int i = 0; i < extra; ++i) {
        // `at` still points just past the lead here, so the bytes after a broken lead are decoded
        // afresh: C3 41 drops C3 and then yields 'A'.
        if ((byte(at + static_cast<size_t>(i)) & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (byte(at + static_cast<size_t>(i)) & 0x3F);
    }
    at += static_cast<size_t>(extra);
    return value;
}

}  // namespace

// The main table is asked first and ignores Num Lock. The keypad table answers only while Num Lock
// is off: id 89 then gives scan code 79, otherwise nothing.
std::optional<Key> KeyForPhysicalKey(int usageId, bool numLockOn) {
    static const UsageTable physical = MakeUsageTable(kPhysicalKeys);
    static const UsageTable keypad = MakeUsageTable(kKeypadNavigation);
    if (auto key = Lookup(physical, usageId)) return key;
    if (!numLockOn) return Lookup(keypad, usageId);
    return std::nullopt;
}

// 'c' gives code 3; capitals and other symbols give nothing.
std::optional<Key> KeyForControlLetter(int symbol) {
    if (symbol < 'a' || symbol > 'z') return std::nullopt;
    return Key(1, static_cast<char>(symbol - 'a' + 1));
}

// Printable ASCII passes unchanged. Codes below 32 and 127 fall through to the map, which has no
// entry for them, and so give nothing.
std::optional<uint8_t> Cp437FromUnicode(char32_t codePoint) {
    if (codePoint >= 32 && codePoint < 127) return static_cast<uint8_t>(codePoint);
    const auto& table = UpperHalfByCodePoint();
    if (auto found = table.find(codePoint); found != table.end()) return found->second;
    return std::nullopt;
}

std::vector<Key> KeysForText(std::string_view utf8) {
    std::vector<Key> keys;
    // No increment here: DecodeUtf8 advances `at` by at least one byte each time, which ends the
    // loop even on malformed text.
    for (size_t at = 0; at < utf8.size();) {
        if (auto codePoint = DecodeUtf8(utf8, at))
            if (auto code = Cp437FromUnicode(*codePoint))
                keys.push_back(Key(1, static_cast<char>(*code)));
    }
    return keys;
}

// Codes below 128 return as they are, control codes included, though Cp437FromUnicode does not
// accept those back.
char32_t UnicodeFromCp437(uint8_t code) { return code >= 128 ? kUpperHalf[code - 128] : code; }

}  // namespace zrn
