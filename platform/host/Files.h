// SPDX-License-Identifier: MIT
// File services: DOS-style relative paths over the host file system, and
// the table of open files by number.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/LineReader.h"

namespace zrn {

// Host path for a system path: "\" or "/" separate components, relative
// paths start at the current directory, and every existing component is
// matched regardless of letter case (an exact match wins); components that
// do not exist are kept as written, so new files get the name as written.
std::string ResolvePath(const std::string& path);
// The same below a host directory, taken as the host names it: any byte of
// it, "\" included, is part of a name there. Only `path` is in the
// system's form.
std::string ResolvePathUnder(const std::string& hostDirectory, const std::string& path);
// The same, with the kind of the last entry (DT_DIR, DT_LNK, DT_REG...,
// kNoEntry when none is there) when the lookup has just looked at the disk
// for it; DT_UNKNOWN when it did not (the name was matched in a listing
// kept from earlier in the pass).
std::string ResolvePathUnder(const std::string& hostDirectory, const std::string& path,
                             int& kindSeen);

// A name holding code 0 names no file: every operation below that opens,
// makes or deletes a file fails on it.
// No mode opens a FIFO, a device or a directory: such an entry fails to open.
enum class FileMode {
    Input,  // fails when missing or not a regular file
    // Creates or empties: the lines go to a new file beside the name, which
    // replaces the old entry (a symbolic link too, never followed) at close
    // and only when every byte was written.
    Output,
    // Records at a running position; creates when missing, never empties;
    // refuses a symbolic link rather than writing through it.
    Random,
    // The same for a file that must be there already: fails when missing.
    RandomExisting,
};

constexpr int kMaxFileNumber = 255;

// The next number that no open file uses, 0 when all are taken.
int FreeFile();
// False when the number is in use or the file cannot be opened in the mode.
bool OpenFile(int number, const std::string& path, FileMode mode);
// True when the file opens for reading as an Input file would. The file
// stays open for an OpenFile of the same name as Input that follows in the
// same lookup pass (see DirectoryListings.h), which then opens nothing.
bool FileOpensForReading(const std::string& path);
// The same for a path already resolved (ResolvePath), opened as it stands;
// `path` is the name the file goes by (OpenedPath).
bool OpenResolvedFile(int number, const std::string& hostPath, const std::string& path,
                      FileMode mode);
// False when something written to the file did not reach it (an Output file
// is then left as it was before the open), or the number was not open.
bool CloseFile(int number);
void CloseAllFiles();
bool IsOpen(int number);

// Text lines: a line ends at CR LF, LF or CR. nullopt at the end of file.
std::optional<std::string> ReadLine(int number);
// The same without a copy (false at the end of file): the view lasts until the next read or close
// of the number. `knownLine`, when given, is set to the index of the line in the text given to
// CompareWithKnown when the line is that one, else kNotKnown.
constexpr size_t kNotKnown = static_cast<size_t>(-1);
bool NextLine(int number, std::string_view& line, size_t* knownLine = nullptr);
// The reader of an Input file's lines (nullptr for other numbers), for a
// caller that reads every line of it: what NextLine does, with no lookup.
namespace detail {
extern std::array<LineReader*, kMaxFileNumber + 1> lineReaders;  // the files' readers by number
}
inline LineReader* LinesOf(int number) {
    return number >= 1 && number <= kMaxFileNumber
               ? detail::lineReaders[static_cast<size_t>(number)]
               : nullptr;
}
// For an Input file just opened: every block read is compared with what the
// file held before, so that lines found unchanged need no search (see
// LineReader). KnownTextOf gives what the file is known to hold after the
// reading so far, for the next open; nothing for a file of other modes.
void CompareWithKnown(int number, std::shared_ptr<const KnownText> known);
// Passes up to `count` lines that are known ones (as NextLine would give
// them, with no view); how many it passed.
size_t SkipKnownLines(int number, size_t count);
std::shared_ptr<const KnownText> KnownTextOf(int number);
// How many lines ReadLine has given since the file was opened, so the last
// one read is line LinesRead; and the path the file was opened by.
int LinesRead(int number);
std::string OpenedPath(int number);
bool WriteLine(int number, const std::string& line);  // adds CR LF
bool AtEndOfFile(int number);
int64_t FileLength(int number);  // -1 for a number that is not open

// Fixed-size records at the running position of a Random file (an Output
// file takes them one after another). A record read past the end comes back
// short: the missing bytes are 0 and the result is false.
constexpr int kRecordBytes = 14;
bool PutRecord(int number, const uint8_t (&record)[kRecordBytes]);
bool GetRecord(int number, uint8_t (&record)[kRecordBytes]);

// Deletes the entries whose last component matches the pattern ("?" one
// character, "*" any run; letter case ignored), except directories; a
// symbolic link goes itself, never what it points to. False when none matched.
bool DeleteFiles(const std::string& pattern);
// The same for a pattern below a host directory (as for ResolvePathUnder).
bool DeleteFilesUnder(const std::string& hostDirectory, const std::string& pattern);
bool MakeDirectory(const std::string& path);  // false when it exists or fails
// The current directory as the host reports it (no trailing separator
// except for the root); nothing when it cannot be read.
std::optional<std::string> CurrentDirectory();

// How many file operations have run so far, each line read included: the
// window and page backends tell a shell at work (a script reads its lines)
// from one that only polls.
uint64_t FileOperations();
// How many directories have been listed so far to match a name's letter case.
uint64_t DirectoryListings();

// At most `maxBytes` from the start of a regular file, with as few system
// calls as possible (for data read on every paint); nothing when it cannot
// be opened or is not a regular file.
std::optional<std::string> ReadFileStart(const std::string& path, size_t maxBytes);

// Whole-file helpers for tools, dumps and tests; paths as for ResolvePath.
// Reading takes only a regular file. Writing is whole or not at all, as for
// an Output file: a new file that replaces the name (a link too, never
// followed) only once every byte is written; a FIFO, a device or a
// directory in the name's place is left alone and the write fails.
std::optional<std::string> ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes);
// True when both names, as for ResolvePath, lead to one existing file
// (the same device and inode), however each is spelt or linked.
bool SameFile(const std::string& first, const std::string& second);
// A whole file named by a host path, taken as it stands.
std::optional<std::string> ReadHostFile(const std::string& hostPath);

// Test hook: files opened from now on fail as on a broken or full disk;
// {} ends it.
struct WriteFaults {
    bool failCreate = false;             // no new file can be made
    std::optional<uint64_t> spaceBytes;  // Output files take this many bytes more
    bool failClose = false;              // closing an Output file reports an error
};
void SimulateWriteFaults(const WriteFaults& faults);

}  // namespace zrn
