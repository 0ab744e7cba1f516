// SPDX-License-Identifier: MIT
// The window state files: the active window's controls parked in the cache
// while another window has the focus.
#include "state/WindowState.h"

#include "platform/Platform.h"
#include "platform/host/Files.h"
#include "platform/host/OwnDirectory.h"
#include "state/LeftoverFiles.h"
#include "state/State.h"

namespace zrn {

namespace {

std::string RecordFileName(int slot) { return "cache\\dat" + std::to_string(slot) + "_01.tmp"; }
std::string TextFileName(int slot) { return "cache\\dat" + std::to_string(slot) + "_02.tmp"; }

void Pack(const ControlRecord& control, uint8_t (&record)[kRecordBytes]) {
    const int16_t words[] = {control.Top,   control.Left,     control.Width, control.Height,
                             control.State, control.Reserved, control.Kind};
    for (size_t i = 0; i < 7; ++i) {
        const auto word = static_cast<uint16_t>(words[i]);
        record[2 * i] = static_cast<uint8_t>(word & 0xFF);
        record[2 * i + 1] = static_cast<uint8_t>(word >> 8);
    }
}

ControlRecord Unpack(const uint8_t (&record)[kRecordBytes]) {
    int16_t words[7];
    for (size_t i = 0; i < 7; ++i)
        words[i] = static_cast<int16_t>(record[2 * i] | (record[2 * i + 1] << 8));
    return ControlRecord{words[0], words[1], words[2], words[3], words[4], words[5], words[6]};
}

// True when both files were written whole. Each is written anew and takes
// its name only when complete, so a failed write leaves no short file, and
// a link in its place is replaced rather than written through.
bool WriteStateFiles(const ShellState& shell, int slot) {
    if (!PrepareOwnDirectory(shell.homeOnHost, kCacheDirectory)) return false;
    const int recordFile = FreeFile();
    if (recordFile == 0 || !OpenFile(recordFile, RecordFileName(slot), FileMode::Output))
        return false;
    const int textFile = FreeFile();
    if (textFile == 0 || !OpenFile(textFile, TextFileName(slot), FileMode::Output)) {
        CloseFile(recordFile);
        return false;
    }
    bool written = true;
    for (size_t i = 1; i <= kControls; ++i) {
        uint8_t record[kRecordBytes];
        Pack(shell.controls[i], record);
        written = PutRecord(recordFile, record) && written;
        written = WriteLine(textFile, shell.controlText[i]) && written;
    }
    for (size_t i = 1; i <= kControls; ++i)
        written = WriteLine(textFile, shell.reservedText[i]) && written;
    written = CloseFile(textFile) && written;
    return CloseFile(recordFile) && written;
}

}  // namespace

void DeleteStateFiles(int slot) {
    if (!OwnDirectoryReady(Shell().homeOnHost, kCacheDirectory)) return;
    DeleteFilesUnder(Shell().homeOnHost, "cache\\dat" + std::to_string(slot) + "_0?.tmp");
}

void ClearTables(ShellState& shell) {
    shell.controls.fill(ControlRecord{});
    for (std::string& text : shell.controlText) text.clear();
    for (std::string& text : shell.reservedText) text.clear();
}

void SaveWindowState() {
    ShellState& shell = Shell();
    const int slot = shell.activeSlot;
    if (slot == 0) return;
    auto& parked = shell.parked[static_cast<size_t>(slot)];
    if (WriteStateFiles(shell, slot)) {
        parked.reset();
    } else {
        // The controls stay in memory rather than being lost with a cache
        // that cannot be written; half-written files would only mislead.
        parked = ParkedControls{shell.controls, shell.controlText, shell.reservedText};
        DeleteStateFiles(slot);
    }
    ClearTables(shell);
}

void LoadWindowState() {
    ShellState& shell = Shell();
    const int slot = shell.activeSlot;
    if (slot == 0) return;
    auto& parked = shell.parked[static_cast<size_t>(slot)];
    if (parked) {
        shell.controls = parked->controls;
        shell.controlText = parked->controlText;
        shell.reservedText = parked->reservedText;
        parked.reset();
        DeleteStateFiles(slot);
        return;
    }

    // A slot that was never inactive has no files and keeps what the tables
    // hold; nothing is read through a cache that is not the home's own.
    // Both files must be there; each is opened once.
    if (!OwnDirectoryReady(shell.homeOnHost, kCacheDirectory)) return;
    const int recordFile = FreeFile();
    if (recordFile == 0 || !OpenFile(recordFile, RecordFileName(slot), FileMode::RandomExisting))
        return;
    const int textFile = FreeFile();
    if (textFile == 0 || !OpenFile(textFile, TextFileName(slot), FileMode::Input)) {
        CloseFile(recordFile);
        return;
    }
    // A file cut short gives empty controls and empty texts for what is missing.
    for (size_t i = 1; i <= kControls; ++i) {
        uint8_t record[kRecordBytes];
        shell.controls[i] = GetRecord(recordFile, record) ? Unpack(record) : ControlRecord{};
        shell.controlText[i] = ReadLine(textFile).value_or("");
    }
    for (size_t i = 1; i <= kControls; ++i) shell.reservedText[i] = ReadLine(textFile).value_or("");
    CloseFile(textFile);
    CloseFile(recordFile);
    DeleteFilesUnder(shell.homeOnHost, RecordFileName(slot));
    DeleteFilesUnder(shell.homeOnHost, TextFileName(slot));
}

}  // namespace zrn
