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
#include "platform/host/LineReader.h"
#include "platform/host/NewFile.h"

namespace zrn {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerLetter(a[i]) != LowerLetter(b[i])) return false;
    return true;
}

bool Exists(const std::string& hostPath) {
    struct stat info;
    return lstat(hostPath.c_str(), &info) == 0;
}

bool IsRegularFile(const std::string& hostPath) {
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(const std::string& hostPath) {
    struct stat info;
    return lstat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

uint64_t listings = 0;

// The entry of `directory` that matches `name` regardless of case, or
// `name` itself when none does. Sorted scan so the choice is stable.
std::string MatchComponent(const std::string& directory, const std::string& name) {
    const std::string base = directory.empty() ? "." : directory;
    if (Exists(base + "/" + name)) return name;
    ++listings;
    DIR* dir = opendir(base.c_str());
    if (!dir) return name;
    std::string best;
    while (dirent* entry = readdir(dir)) {
        std::string candidate = entry->d_name;
        if (SameIgnoringCase(candidate, name) && (best.empty() || candidate < best))
            best = candidate;
    }
    closedir(dir);
    return best.empty() ? name : best;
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
        std::string matched =
            (part == "." || part == "..") ? part : MatchComponent(directory, part);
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
    std::FILE* stream = nullptr;  // Input and Random files
    // Input files' lines, read from the stream's descriptor past its buffer.
    std::unique_ptr<LineReader> lines;
    NewFile output;  // Output files
    FileMode mode = FileMode::Input;
    bool lastWasWrite = false;
    bool failed = false;  // a write to the stream went wrong
    std::string path;     // as the caller named it
    int linesRead = 0;
    bool InUse() const { return stream || output.descriptor >= 0; }
};

std::array<OpenFileEntry, kMaxFileNumber + 1> files;
uint64_t operations = 0;
// The numbers of the files open with a line reader, and the lines read by
// readers since closed: with those of the open readers, a count that only
// grows.
std::vector<int> readerNumbers;
uint64_t linesOfClosedReaders = 0;

OpenFileEntry* Entry(int number) {
    ++operations;
    if (number < 1 || number > kMaxFileNumber || !files[static_cast<size_t>(number)].InUse())
        return nullptr;
    return &files[static_cast<size_t>(number)];
}

// The descriptor of a regular file, or -1. Opening without waiting keeps a
// FIFO that took the name after a check from blocking the open for ever.
int OpenRegular(const std::string& hostPath, int flags, mode_t permissions = 0) {
    const int descriptor = open(hostPath.c_str(), flags | O_NONBLOCK | O_CLOEXEC, permissions);
    if (descriptor < 0) return -1;
    struct stat info;
    // The status flags are the ones asked for here (no others are set at an
    // open), so they need not be read back before clearing O_NONBLOCK.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
        fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

std::FILE* OpenStream(const std::string& hostPath, FileMode mode) {
    int descriptor = -1;
    if (mode == FileMode::Input) {
        // Checked first so that a device is never opened at all.
        if (IsRegularFile(hostPath)) descriptor = OpenRegular(hostPath, O_RDONLY);
    } else {
        IgnoreFileSizeSignal();
        struct stat info;
        if (lstat(hostPath.c_str(), &info) == 0) {
            if (S_ISREG(info.st_mode)) descriptor = OpenRegular(hostPath, O_RDWR | O_NOFOLLOW);
        } else if (errno == ENOENT && !CurrentWriteFaults().failCreate) {
            descriptor = OpenRegular(hostPath, O_RDWR | O_CREAT | O_EXCL, 0666);
        }
    }
    if (descriptor < 0) return nullptr;
    std::FILE* stream = fdopen(descriptor, mode == FileMode::Input ? "rb" : "r+b");
    if (!stream) close(descriptor);
    return stream;
}

}  // namespace

// Lines read through LinesOf pass no lookup, so they are counted here, at
// the rare caller's cost rather than the reader's.
uint64_t FileOperations() {
    uint64_t lines = linesOfClosedReaders;
    for (const int number : readerNumbers)
        lines += files[static_cast<size_t>(number)].lines->LinesRead();
    return operations + lines;
}

uint64_t DirectoryListings() { return listings; }

std::string ResolvePath(const std::string& path) { return ResolvePathUnder("", path); }

std::string ResolvePathUnder(const std::string& hostDirectory, const std::string& path) {
    ++operations;
    std::string directory, last;
    SplitResolved(path, directory, last, hostDirectory);
    if (last.empty()) return directory.empty() ? "." : directory;
    std::string name = (last == "." || last == "..") ? last : MatchComponent(directory, last);
    if (directory.empty()) return name;
    if (directory.back() != '/') directory += '/';
    return directory + name;
}

int FreeFile() {
    for (int number = 1; number <= kMaxFileNumber; ++number)
        if (!files[static_cast<size_t>(number)].InUse()) return number;
    return 0;
}

bool OpenFile(int number, const std::string& path, FileMode mode) {
    if (number < 1 || number > kMaxFileNumber || files[static_cast<size_t>(number)].InUse())
        return false;
    if (NamesNoFile(path)) return false;
    return OpenResolvedFile(number, ResolvePath(path), path, mode);
}

bool OpenResolvedFile(int number, const std::string& hostPath, const std::string& path,
                      FileMode mode) {
    if (number < 1 || number > kMaxFileNumber || files[static_cast<size_t>(number)].InUse())
        return false;
    if (NamesNoFile(path) || NamesNoFile(hostPath)) return false;
    ++operations;
    OpenFileEntry entry;
    entry.mode = mode;
    if (mode == FileMode::Output) {
        if (!BeginNewFile(entry.output, hostPath)) return false;
    } else {
        entry.stream = OpenStream(hostPath, mode);
        if (!entry.stream) return false;
        if (mode == FileMode::Input)
            entry.lines = std::make_unique<LineReader>(fileno(entry.stream));
    }
    entry.path = path;
    if (entry.lines) readerNumbers.push_back(number);
    detail::lineReaders[static_cast<size_t>(number)] = entry.lines.get();
    files[static_cast<size_t>(number)] = std::move(entry);
    return true;
}

bool CloseFile(int number) {
    OpenFileEntry* entry = Entry(number);
    if (!entry) return false;
    const bool whole = entry->mode == FileMode::Output
                           ? FinishNewFile(entry->output)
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
    if (!entry || !entry->stream) return std::nullopt;
    if (entry->lines) return entry->lines->ReadLine();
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
    if (!entry || !entry->stream) return true;
    if (entry->lines) return entry->lines->AtEnd();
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
        std::fflush(entry->stream);
        NoteFileChange();
        descriptor = fileno(entry->stream);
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
    DIR* dir = opendir(base.c_str());
    if (!dir) return false;
    std::vector<std::string> victims;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (MatchPattern(last.c_str(), name.c_str()) && !IsDirectory(base + "/" + name))
            victims.push_back(base + "/" + name);
    }
    closedir(dir);
    bool any = false;
    for (const std::string& victim : victims) any = (std::remove(victim.c_str()) == 0) || any;
    NoteFileChange();
    return any;
}

bool MakeDirectory(const std::string& path) {
    return !NamesNoFile(path) && mkdir(ResolvePath(path).c_str(), 0777) == 0;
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
    NewFile file;
    if (!BeginNewFile(file, ResolvePath(path))) return false;
    AppendToNewFile(file, bytes.data(), bytes.size());
    return FinishNewFile(file);
}

}  // namespace zrn
