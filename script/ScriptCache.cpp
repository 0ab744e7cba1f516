// SPDX-License-Identifier: MIT
// The scripts as last read, checked against their bytes at every open.
#include "script/ScriptCache.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "platform/TextHelpers.h"
#include "platform/host/Files.h"
#include "script/Interpreter.h"
#include "script/ScriptLines.h"

namespace zrn {

namespace {

struct ParsedScript {
    std::shared_ptr<const KnownText> text;
    std::vector<CachedLine> lines;  // one per line of text
    std::optional<std::vector<LabelLine>> labels;
};

// One script by the name a slot gives it.
struct CacheEntry {
    std::string hostPath;  // as resolved when it was first opened
    std::shared_ptr<ParsedScript> script;
};

// Scripts beyond this many are forgotten, all at once, when another comes.
constexpr size_t kMostScripts = 64;
std::map<std::string, CacheEntry> entries;

struct Reader {
    std::string name;
    std::shared_ptr<ParsedScript> script;  // what the reader compares with
};
std::array<Reader, kMaxFileNumber + 1> readers;

// Replaced scripts whose lines a statement under way may still be using.
std::vector<std::shared_ptr<ParsedScript>> retired;
int runDepth = 0;

void Retire(std::shared_ptr<ParsedScript> script) {
    if (script && runDepth > 0) retired.push_back(std::move(script));
}

bool IsCommentLine(std::string_view line) {
    const size_t first = line.find_first_not_of(' ');
    return first != std::string_view::npos && line[first] == '\'';
}

Reader* ReaderOf(int fileNumber) {
    if (fileNumber < 1 || fileNumber > kMaxFileNumber) return nullptr;
    return &readers[static_cast<size_t>(fileNumber)];
}

}  // namespace

ScriptRunScope::ScriptRunScope() { ++runDepth; }

ScriptRunScope::~ScriptRunScope() {
    if (--runDepth == 0) retired.clear();
}

void ForgetScripts() {
    for (auto& [name, entry] : entries) Retire(std::move(entry.script));
    entries.clear();
}

bool OpenScript(int fileNumber, const std::string& fileName) {
    const std::string path = TrimBlanks(fileName);
    Reader* reader = ReaderOf(fileNumber);
    // A name holding code 0 (slot 10's never-set field) names no file.
    if (!reader || path.empty() || path.find('\0') != std::string::npos) return false;
    if (entries.size() >= kMostScripts && entries.find(path) == entries.end()) ForgetScripts();
    CacheEntry& entry = entries[path];
    // Matching the name's letter case lists directories: done once, and
    // again only when the file found then is gone.
    bool opened = !entry.hostPath.empty() &&
                  OpenResolvedFile(fileNumber, entry.hostPath, path, FileMode::Input);
    if (!opened) {
        entry.hostPath = ResolvePath(path);
        opened = OpenResolvedFile(fileNumber, entry.hostPath, path, FileMode::Input);
    }
    if (!opened) {
        entries.erase(path);
        return false;
    }
    reader->name = path;
    reader->script = entry.script;
    CompareWithKnown(fileNumber,
                     entry.script ? entry.script->text : std::make_shared<const KnownText>());
    return true;
}

void CloseScript(int fileNumber) {
    Reader* reader = ReaderOf(fileNumber);
    if (reader && !reader->name.empty()) {
        const std::shared_ptr<const KnownText> known = KnownTextOf(fileNumber);
        const auto found = entries.find(reader->name);
        if (found != entries.end()) {
            CacheEntry& entry = found->second;
            const bool same = reader->script && known == reader->script->text;
            if (!known) {
                Retire(std::move(entry.script));
                entry.script = nullptr;
            } else if (!same) {
                auto fresh = std::make_shared<ParsedScript>();
                fresh->text = known;
                fresh->lines.resize(known->lines.size());
                if (reader->script) {
                    const size_t kept = std::min(known->linesKept, reader->script->lines.size());
                    std::copy_n(reader->script->lines.begin(), kept, fresh->lines.begin());
                }
                Retire(std::move(entry.script));
                entry.script = std::move(fresh);
            }
        }
        Retire(std::move(reader->script));
        *reader = Reader{};
    }
    CloseFile(fileNumber);
}

bool NextScriptLine(int fileNumber, ScriptLine& line) {
    line.cached = nullptr;
    LineReader* lines = LinesOf(fileNumber);
    if (!lines || !lines->NextLine(line.text)) return false;
    if (lines->LastLineKnown()) {
        const size_t index = lines->LinesRead() - 1;
        ParsedScript* script = readers[static_cast<size_t>(fileNumber)].script.get();
        if (script && index < script->lines.size()) line.cached = &script->lines[index];
    }
    return true;
}

void PrepareLine(CachedLine& line, std::string_view text) {
    if (IsEndLine(text)) {
        line.use = CachedLine::Use::End;
        return;
    }
    std::string tabbed(text);
    std::replace(tabbed.begin(), tabbed.end(), '\t', ' ');
    if (tabbed.empty() || IsCommentLine(tabbed)) {
        line.use = CachedLine::Use::Skip;
    } else if (tabbed.find_first_of("%{") != std::string::npos) {
        // Placeholders are put in before the line is cut, values after.
        line.use = CachedLine::Use::RunWithValues;
    } else {
        line.statement = ParseStatement(tabbed, PlaceholderValues{});
        line.entry = FindStatement(line.statement.command);
        line.use = CachedLine::Use::Run;
    }
}

const std::vector<LabelLine>* KnownLabels(int fileNumber) {
    Reader* reader = ReaderOf(fileNumber);
    if (!reader || !reader->script) return nullptr;
    ParsedScript& script = *reader->script;
    if (!script.labels) {
        std::vector<LabelLine> labels;
        for (size_t i = 0; i < script.text->lines.size(); ++i) {
            const KnownLine& line = script.text->lines[i];
            if (auto name =
                    LabelName(std::string_view(script.text->bytes).substr(line.start, line.length)))
                labels.push_back({i, std::move(*name)});
        }
        script.labels = std::move(labels);
    }
    return &*script.labels;
}

}  // namespace zrn
