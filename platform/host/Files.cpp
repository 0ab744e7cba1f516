// SPDX-License-Identifier: MIT
// File services over the host file system.
#include "platform/host/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/TextHelpers.h"
#include "platform/host/DirectoryListings.h"
#include "platform/host/LineReader.h"
#include "platform/host/NewFile.h"

namespace zrn {

namespace {

bool IsRegularFile(const std::string& hostPath) {
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A link to a directory is not a directory here, which lets DeleteFilesUnder remove the link
// itself.
bool IsDirectory(const std::string& hostPath) {
    struct stat info;
    return lstat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

uint64_t listings = 0;

// What a lookup learnt of the entry it named: its kind as a directory
// listing gives it (DT_UNKNOWN when it learnt nothing), or kMissing.
constexpr int kMissing = kNoEntry;
// Added to a kind the lookup has just seen on the disk rather than in a
// listing kept from earlier in the pass.
constexpr int kLookedNow = 0x100;

int KindOf(mode_t mode) { return IFTODT(mode); }

std::string Matched(const std::vector<ListedEntry>& listing, const std::string& name, int& kind) {
    const ListedEntry* entry = MatchingEntry(listing, name);
    kind = entry ? entry->type : kMissing;
    return entry ? entry->name : name;
}

// The entry of `directory` that matches `name` regardless of case (an
// exact match wins, else the first in byte order), or `name` itself when
// none does. A name that exists as written costs one lstat; any other is
// matched in the directory's listing, made once per lookup pass.
std::string MatchComponent(const std::string& directory, const std::string& name, int& kind) {
    const std::string base = directory.empty() ? "." : directory;
    if (const std::vector<ListedEntry>* listing = KeptListing(base))
        return Matched(*listing, name, kind);
    struct stat info;
    if (lstat((base + "/" + name).c_str(), &info) == 0) {
        kind = KindOf(info.st_mode) | kLookedNow;
        return name;
    }
    ++listings;
    const std::vector<ListedEntry>* listing = ListDirectory(base);
    if (!listing) {
        kind = DT_UNKNOWN;
        return name;
    }
    std::string matched = Matched(*listing, name, kind);
    kind |= kLookedNow;
    return matched;
}

// A name with code 0 in it names no file: the host would read it only up
// to that byte, and find another file.
bool NamesNoFile(const std::string& path) { return path.find('\0') != std::string::npos; }

// Split into the host directory part and the last component, both resolved
// except the last, which is returned as written. A relative path starts at
// `base`, a host directory taken as it is ("" for the current directory).
void SplitResolved(const std::string& path, std::string& directory, std::string& last,
                   const std::string& base = "") {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    const bool absolute = !path.empty() && (path[0] == '\\' || path[0] == '/');
    directory = absolute ? "/" : base;
    last.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (i + 1 == parts.size()) {
            last = part;
            break;
        }
        if (part.empty()) continue;
        int kind;
        std::string matched =
            (part == "." || part == "..") ? part : MatchComponent(directory, part, kind);
        if (!directory.empty() && directory.back() != '/') directory += '/';
        directory += matched;
    }
}

bool MatchPattern(const char* pattern, const char* name) {
    for (; *pattern; ++pattern) {
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                if (MatchPattern(pattern + 1, rest)) return true;
                if (!*rest) return false;
            }
        }
        if (!*name) return false;
        if (*pattern != '?' && LowerLetter(*pattern) != LowerLetter(*name)) return false;
        ++name;
    }
    return *name == '\0';
}

struct OpenFileEntry {
    std::FILE* stream = nullptr;  // Random files
    int input = -1;               // Input files, read by their lines
    // Input files' lines, read from the descriptor.
    std::unique_ptr<LineReader> lines;
    NewFile output;  // Output files
    FileMode mode = FileMode::Input;
    bool lastWasWrite = false;
    bool failed = false;  // a write to the stream went wrong
    std::string path;     // as the caller named it
    int linesRead = 0;
    bool InUse() const { return stream || input >= 0 || output.descriptor >= 0; }
};

// Each entry made when its number is first used: a table of whole entries
// would be built, page by page, at every start.
std::array<std::unique_ptr<OpenFileEntry>, kMaxFileNumber + 1> files;
uint64_t operations = 0;
// The numbers of the files open with a line reader, and the lines read by
// readers since closed: with those of the open readers, a count that only
// grows.
std::vector<int> readerNumbers;
uint64_t linesOfClosedReaders = 0;

bool NumberInUse(int number) {
    const auto& entry = files[static_cast<size_t>(number)];
    return entry && entry->InUse();
}

OpenFileEntry* Entry(int number) {
    ++operations;
    if (number < 1 || number > kMaxFileNumber || !NumberInUse(number)) return nullptr;
    return files[static_cast<size_t>(number)].get();
}

// A file FileOpensForReading opened, kept for the open of the same name
// that follows in the same lookup pass.
struct CheckedFile {
    std::string path;
    std::string hostPath;
    int descriptor = -1;
    size_t size = 0;
    uint64_t version = 0;  // NameVersion of its last name
};

std::string LastName(const std::string& hostPath) {
    const size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}
CheckedFile checked;

void DropCheckedFile() {
    if (checked.descriptor >= 0) close(checked.descriptor);
    checked = CheckedFile{};
}

// The checked file when `path` is its name (or `hostPath` its host path)
// and nothing of its name has changed since in this pass: its descriptor
// then moves to `taken`. One that is no longer fresh goes; one of another
// name waits for its own open.
bool TakeCheckedFile(const std::string& path, const std::string& hostPath, CheckedFile& taken) {
    if (checked.descriptor < 0) return false;
    if (checked.version != NameVersion(LastName(checked.hostPath))) {
        DropCheckedFile();
        return false;
    }
    if (checked.path != path && checked.hostPath != hostPath)
        return false;  // kept for its own open
    taken = checked;
    checked.descriptor = -1;
    DropCheckedFile();
    return true;
}

// The descriptor of a regular file, or -1. Opening without waiting keeps a
// FIFO that took the name after a check from blocking the open for ever.
// O_NONBLOCK stays set: it means nothing to a regular file.
// `size`, when given, gets the file's size as the open found it.
int OpenRegular(const std::string& hostPath, int flags, mode_t permissions = 0,
                size_t* size = nullptr) {
    const int descriptor = open(hostPath.c_str(), flags | O_NONBLOCK | O_CLOEXEC, permissions);
    if (descriptor < 0) return -1;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return -1;
    }
    if (size) *size = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    return descriptor;
}

// An Input file's descriptor. Its kind is checked before the open, so that
// a device is never opened at all; what the name's lookup learnt (`kind`)
// spares asking again.
int OpenForReading(const std::string& hostPath, int kind, size_t& size) {
    if (kind == kMissing) return -1;
    if (kind != DT_REG && !IsRegularFile(hostPath)) return -1;
    return OpenRegular(hostPath, O_RDONLY, 0, &size);
}

// A Random file's stream; `kind` is what the name's lookup learnt of it.
std::FILE* OpenStream(const std::string& hostPath, FileMode mode, int kind) {
    int descriptor = -1;
    {
        IgnoreFileSizeSignal();
        if (kind == DT_UNKNOWN || kind == DT_LNK) {
            // Looked at again: a link is refused, never written through.
            struct stat info;
            kind = lstat(hostPath.c_str(), &info) == 0 ? KindOf(info.st_mode)
                   : errno == ENOENT                   ? kMissing
                                                       : DT_UNKNOWN;
        }
        if (kind == DT_REG) {
            descriptor = OpenRegular(hostPath, O_RDWR | O_NOFOLLOW);
        } else if (kind == kMissing && mode == FileMode::Random &&
                   !CurrentWriteFaults().failCreate) {
            descriptor = OpenRegular(hostPath, O_RDWR | O_CREAT | O_EXCL, 0666);
            if (descriptor >= 0) NoteEntryMade(hostPath, DT_REG);
        }
    }
    if (descriptor < 0) return nullptr;
    std::FILE* stream = fdopen(descriptor, "r+b");
    if (!stream) close(descriptor);
    return stream;
}

}  // namespace

// Lines read through LinesOf pass no lookup, so they are counted here, at
// the rare caller's cost rather than the reader's.
uint64_t FileOperations() {
    uint64_t lines = linesOfClosedReaders;
    for (const int number : readerNumbers)
        lines += files[static_cast<size_t>(number)]->lines->LinesRead();
    return operations + lines;
}

uint64_t DirectoryListings() { return listings; }

std::string ResolvePath(const std::string& path) { return ResolvePathUnder("", path); }

namespace {

// The host path and what the lookup learnt of its last entry.
std::string Resolve(const std::string& hostDirectory, const std::string& path, int& kind) {
    ++operations;
    kind = DT_UNKNOWN;
    std::string directory, last;
    SplitResolved(path, directory, last, hostDirectory);
    if (last.empty()) return directory.empty() ? "." : directory;
    std::string name = (last == "." || last == "..") ? last : MatchComponent(directory, last, kind);
    if (directory.empty()) return name;
    if (directory.back() != '/') directory += '/';
    return directory + name;
}

bool OpenKnownFile(int number, const std::string& hostPath, const std::string& path, FileMode mode,
                   int kind, int readable = -1, size_t readableSize = 0);

}  // namespace

namespace {

// What the last ResolvePathUnder learnt of its entry, for the open of that
// host path that usually follows (OpenResolvedFile) in the same pass.
struct LastLookup {
    std::string hostPath;
    int kind = DT_UNKNOWN;
    uint64_t pass = 0;
};
LastLookup lastLookup;

}  // namespace

std::string ResolvePathUnder(const std::string& hostDirectory, const std::string& path,
                             int& kindSeen) {
    std::string hostPath = Resolve(hostDirectory, path, kindSeen);
    kindSeen = (kindSeen & kLookedNow) ? kindSeen & ~kLookedNow : DT_UNKNOWN;
    return hostPath;
}

std::string ResolvePathUnder(const std::string& hostDirectory, const std::string& path) {
    // The file just found to open needs no second lookup.
    if (hostDirectory.empty() && checked.descriptor >= 0 && checked.path == path &&
        checked.version == NameVersion(LastName(checked.hostPath))) {
        ++operations;
        lastLookup = LastLookup{checked.hostPath, DT_REG, LookupPassNumber()};
        return checked.hostPath;
    }
    int kind;
    std::string hostPath = Resolve(hostDirectory, path, kind);
    lastLookup = LastLookup{hostPath, kind, LookupPassNumber()};
    return hostPath;
}

int FreeFile() {
    for (int number = 1; number <= kMaxFileNumber; ++number)
        if (!NumberInUse(number)) return number;
    return 0;
}

bool OpenFile(int number, const std::string& path, FileMode mode) {
    if (number < 1 || number > kMaxFileNumber || NumberInUse(number)) return false;
    if (NamesNoFile(path)) return false;
    CheckedFile taken;
    if (mode == FileMode::Input && TakeCheckedFile(path, "", taken))
        return OpenKnownFile(number, taken.hostPath, path, mode, DT_REG, taken.descriptor,
                             taken.size);
    int kind;
    const std::string hostPath = Resolve("", path, kind);
    return OpenKnownFile(number, hostPath, path, mode, kind);
}

bool FileOpensForReading(const std::string& path) {
    DropCheckedFile();
    if (path.empty() || NamesNoFile(path)) return false;
    int kind;
    const std::string hostPath = Resolve("", path, kind);
    size_t size = 0;
    const int descriptor = OpenForReading(hostPath, kind & ~kLookedNow, size);
    if (descriptor < 0) return false;
    // Kept only while a pass can end it.
    if (LookupPassesOn())
        checked = CheckedFile{path, hostPath, descriptor, size, NameVersion(LastName(hostPath))};
    else
        close(descriptor);
    return true;
}

bool OpenResolvedFile(int number, const std::string& hostPath, const std::string& path,
                      FileMode mode) {
    CheckedFile taken;
    if (mode == FileMode::Input && TakeCheckedFile("", hostPath, taken))
        return OpenKnownFile(number, hostPath, path, mode, DT_REG, taken.descriptor, taken.size);
    const bool known = lastLookup.pass == LookupPassNumber() && lastLookup.hostPath == hostPath;
    return OpenKnownFile(number, hostPath, path, mode, known ? lastLookup.kind : DT_UNKNOWN);
}

namespace {

bool OpenKnownFile(int number, const std::string& hostPath, const std::string& path, FileMode mode,
                   int kind, int readable, size_t readableSize) {
    if (number < 1 || number > kMaxFileNumber || NumberInUse(number) || NamesNoFile(path) ||
        NamesNoFile(hostPath)) {
        if (readable >= 0) close(readable);
        return false;
    }
    ++operations;
    OpenFileEntry entry;
    entry.mode = mode == FileMode::RandomExisting ? FileMode::Random : mode;
    // What replaces a name trusts only a kind just seen: a FIFO or a device
    // that took the name since must be left alone.
    const bool lookedNow = (kind & kLookedNow) != 0;
    kind &= ~kLookedNow;
    if (mode == FileMode::Output) {
        if (!BeginNewFile(entry.output, hostPath, lookedNow ? kind : DT_UNKNOWN)) return false;
    } else if (mode == FileMode::Input) {
        size_t size = readableSize;
        entry.input = readable >= 0 ? readable : OpenForReading(hostPath, kind, size);
        if (entry.input < 0) return false;
        entry.lines = std::make_unique<LineReader>(entry.input, size);
    } else {
        entry.stream = OpenStream(hostPath, mode, kind);
        if (!entry.stream) return false;
    }
    entry.path = path;
    if (entry.lines) readerNumbers.push_back(number);
    detail::lineReaders[static_cast<size_t>(number)] = entry.lines.get();
    auto& slot = files[static_cast<size_t>(number)];
    if (!slot) slot = std::make_unique<OpenFileEntry>();
    *slot = std::move(entry);
    return true;
}

}  // namespace

bool CloseFile(int number) {
    OpenFileEntry* entry = Entry(number);
    if (!entry) return false;
    const bool whole = entry->mode == FileMode::Output ? FinishNewFile(entry->output)
                       : entry->mode == FileMode::Input
                           ? close(entry->input) == 0
                           : std::fclose(entry->stream) == 0 && !entry->failed;
    if (entry->mode != FileMode::Input) NoteFileChange();
    if (entry->lines) {
        linesOfClosedReaders += entry->lines->LinesRead();
        readerNumbers.erase(std::find(readerNumbers.begin(), readerNumbers.end(), number));
    }
    *entry = OpenFileEntry{};
    detail::lineReaders[static_cast<size_t>(number)] = nullptr;
    return whole;
}

void CloseAllFiles() {
    for (int number = 1; number <= kMaxFileNumber; ++number) CloseFile(number);
}

bool IsOpen(int number) { return Entry(number) != nullptr; }

namespace detail {
std::array<LineReader*, kMaxFileNumber + 1> lineReaders{};
}

bool NextLine(int number, std::string_view& line, size_t* knownLine) {
    if (knownLine) *knownLine = kNotKnown;
    OpenFileEntry* entry = Entry(number);
    if (!entry || !entry->lines || !entry->lines->NextLine(line)) return false;
    if (knownLine && entry->lines->LastLineKnown()) *knownLine = entry->lines->LinesRead() - 1;
    return true;
}

void CompareWithKnown(int number, std::shared_ptr<const KnownText> known) {
    OpenFileEntry* entry = Entry(number);
    if (entry && entry->lines && entry->lines->LinesRead() == 0)
        entry->lines->CompareWith(std::move(known));
}

size_t SkipKnownLines(int number, size_t count) {
    OpenFileEntry* entry = Entry(number);
    if (!entry || !entry->lines) return 0;
    return entry->lines->SkipKnownLines(count);
}

std::shared_ptr<const KnownText> KnownTextOf(int number) {
    OpenFileEntry* entry = Entry(number);
    return entry && entry->lines ? entry->lines->Known() : nullptr;
}

std::optional<std::string> ReadLine(int number) {
    OpenFileEntry* entry = Entry(number);
    if (!entry) return std::nullopt;
    if (entry->lines) return entry->lines->ReadLine();
    if (!entry->stream) return std::nullopt;
    std::FILE* stream = entry->stream;
    int c = std::getc(stream);
    if (c == EOF) return std::nullopt;
    ++entry->linesRead;
    std::string line;
    while (c != EOF && c != '\n' && c != '\r') {
        line += static_cast<char>(c);
        c = std::getc(stream);
    }
    if (c == '\r') {
        int next = std::getc(stream);
        if (next != '\n' && next != EOF) std::ungetc(next, stream);
    }
    return line;
}

int LinesRead(int number) {
    const OpenFileEntry* entry = Entry(number);
    if (!entry) return 0;
    return entry->lines ? static_cast<int>(entry->lines->LinesRead()) : entry->linesRead;
}

std::string OpenedPath(int number) {
    const OpenFileEntry* entry = Entry(number);
    return entry ? entry->path : std::string();
}

bool WriteLine(int number, const std::string& line) {
    OpenFileEntry* entry = Entry(number);
    if (!entry) return false;
    if (entry->mode == FileMode::Output)
        return AppendToNewFile(entry->output, line.data(), line.size()) &&
               AppendToNewFile(entry->output, "\r\n", 2);
    if (entry->mode != FileMode::Random) return false;
    const bool written = std::fwrite(line.data(), 1, line.size(), entry->stream) == line.size() &&
                         std::fputs("\r\n", entry->stream) >= 0;
    NoteFileChange();
    entry->failed = entry->failed || !written;
    return written;
}

bool AtEndOfFile(int number) {
    OpenFileEntry* entry = Entry(number);
    if (!entry) return true;
    if (entry->lines) return entry->lines->AtEnd();
    if (!entry->stream) return true;
    int c = std::getc(entry->stream);
    if (c == EOF) return true;
    std::ungetc(c, entry->stream);
    return false;
}

int64_t FileLength(int number) {
    OpenFileEntry* entry = Entry(number);
    if (!entry) return -1;
    int descriptor = entry->output.descriptor;
    if (entry->mode == FileMode::Output) {
        FlushNewFile(entry->output);
    } else {
        if (entry->stream) {
            std::fflush(entry->stream);
            NoteFileChange();
        }
        descriptor = entry->stream ? fileno(entry->stream) : entry->input;
    }
    struct stat info;
    if (fstat(descriptor, &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

bool PutRecord(int number, const uint8_t (&record)[kRecordBytes]) {
    OpenFileEntry* entry = Entry(number);
    if (entry && entry->mode == FileMode::Output)
        return AppendToNewFile(entry->output, record, kRecordBytes);
    if (!entry || entry->mode != FileMode::Random) return false;
    if (!entry->lastWasWrite) std::fseek(entry->stream, 0, SEEK_CUR);  // switch direction
    entry->lastWasWrite = true;
    const bool written = std::fwrite(record, 1, kRecordBytes, entry->stream) == kRecordBytes;
    NoteFileChange();
    entry->failed = entry->failed || !written;
    return written;
}

bool GetRecord(int number, uint8_t (&record)[kRecordBytes]) {
    for (uint8_t& b : record) b = 0;
    OpenFileEntry* entry = Entry(number);
    if (!entry || entry->mode != FileMode::Random) return false;
    // The switch to reading writes what the stream held back.
    if (entry->lastWasWrite) {
        std::fseek(entry->stream, 0, SEEK_CUR);
        NoteFileChange();
    }
    entry->lastWasWrite = false;
    return std::fread(record, 1, kRecordBytes, entry->stream) == kRecordBytes;
}

bool DeleteFiles(const std::string& pattern) { return DeleteFilesUnder("", pattern); }

bool DeleteFilesUnder(const std::string& hostDirectory, const std::string& pattern) {
    if (NamesNoFile(pattern) || NamesNoFile(hostDirectory)) return false;
    std::string directory, last;
    SplitResolved(pattern, directory, last, hostDirectory);
    if (last.empty()) return false;
    const std::string base = directory.empty() ? "." : directory;
    const std::vector<ListedEntry>* listing = ListDirectory(base);
    if (!listing) return false;
    std::vector<std::string> victims;
    for (const ListedEntry& entry : *listing) {
        if (!MatchPattern(last.c_str(), entry.name.c_str()) || entry.type == DT_DIR) continue;
        const std::string victim = base + "/" + entry.name;
        if (entry.type == DT_UNKNOWN && IsDirectory(victim)) continue;
        victims.push_back(victim);
    }
    bool any = false;
    // unlink, never remove: a name that became a directory meanwhile stays.
    for (const std::string& victim : victims) {
        if (unlink(victim.c_str()) != 0) continue;
        any = true;
        NoteEntryGone(victim);
    }
    NoteFileChange();
    return any;
}

bool MakeDirectory(const std::string& path) {
    if (NamesNoFile(path)) return false;
    const std::string hostPath = ResolvePath(path);
    if (mkdir(hostPath.c_str(), 0777) != 0) return false;
    NoteEntryMade(hostPath, DT_DIR);
    return true;
}

std::optional<std::string> CurrentDirectory() {
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer)) return std::nullopt;
    return std::string(buffer);
}

std::optional<std::string> ReadFileStart(const std::string& path, size_t maxBytes) {
    // The name as written is tried first: when every component exists as
    // written, that is the file the case-matching resolution would find.
    if (NamesNoFile(path)) return std::nullopt;
    std::string direct = path;
    std::replace(direct.begin(), direct.end(), '\\', '/');
    // Opening without waiting keeps a FIFO from blocking; the check on the descriptor below then
    // rejects anything but a regular file. This direct attempt does not raise the operation
    // counter, whereas the fallback through ResolvePath does.
    int fd = direct.empty() ? -1 : open(direct.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fd = open(ResolvePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string bytes(maxBytes, '\0');
    size_t filled = 0;
    // One read may return less than asked, so it repeats until the limit or the end. With a limit
    // of 512 and a 300-byte file, the string is cut to 300 afterwards.
    while (filled < maxBytes) {
        const ssize_t n = read(fd, bytes.data() + filled, maxBytes - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        filled += static_cast<size_t>(n);
    }
    close(fd);
    bytes.resize(filled);
    return bytes;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    if (NamesNoFile(path)) return std::nullopt;
    return ReadHostFile(ResolvePath(path));
}

std::optional<std::string> ReadHostFile(const std::string& hostPath) {
    // Takes the host path exactly as given, without case matching. The type is checked by name
    // first so that a device is not opened, and again on the descriptor by OpenRegular in case the
    // name changed in between.
    if (NamesNoFile(hostPath) || !IsRegularFile(hostPath)) return std::nullopt;
    const int descriptor = OpenRegular(hostPath, O_RDONLY);
    if (descriptor < 0) return std::nullopt;
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(descriptor, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    close(descriptor);
    return bytes;
}

bool SameFile(const std::string& first, const std::string& second) {
    if (NamesNoFile(first) || NamesNoFile(second)) return false;
    // Inode numbers are unique only within one file system, so the device is compared too. stat
    // follows links, so a link equals its target; a missing file equals nothing, not even itself.
    struct stat one, other;
    return stat(ResolvePath(first).c_str(), &one) == 0 &&
           stat(ResolvePath(second).c_str(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

// Through a new file renamed over the name, as Output files are: a full disk
// leaves what the name held, a link is replaced rather than followed, and a
// FIFO or a device is never opened.
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    if (NamesNoFile(path)) return false;
    // Held locally rather than in the table, so this works even when every file number is taken.
    NewFile file;
    if (!BeginNewFile(file, ResolvePath(path))) return false;
    AppendToNewFile(file, bytes.data(), bytes.size());
    return FinishNewFile(file);
}

}  // namespace zrn
