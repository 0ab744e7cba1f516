// SPDX-License-Identifier: MIT
// The manual's examples run as shipped, naming only files they ship; its
// pictures are what the build draws now, and the scripts it shows are the
// ones that run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "script/Language.h"
#include "tests/support/Headless.h"
#include "tests/support/Png.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

const fs::path kDocs = fs::path(ZRN_SOURCE_DIR) / "docs";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> Files(const fs::path& directory, const std::string& extension) {
    std::vector<fs::path> files;
    if (!fs::exists(directory)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(directory))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path());
    return files;
}

std::vector<fs::path> ManualPages() { return Files(kDocs, ".md"); }

std::vector<fs::path> ExampleHomes() {
    std::vector<fs::path> homes;
    for (const auto& entry : fs::directory_iterator(kDocs / "examples"))
        if (entry.is_directory()) homes.push_back(entry.path());
    return homes;
}

// What a command prints on standard output and standard error, and its
// exit status.
std::pair<int, std::string> RunCommand(const std::string& command) {
    std::string output;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, ""};
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int raw = pclose(pipe);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, output};
}

TEST(Docs, ExamplesRunAndThePicturesAreCurrent) {
    TempHome fresh;
    const std::string command = "'" ZRN_SOURCE_DIR "/tools/make-docs.sh' '" ZRN_BIN_DIR "' '" +
                                fresh.path() + "' 2>'" + fresh.path() + "/errors'";
    ASSERT_EQ(std::system(command.c_str()), 0) << fresh.Read("errors").value_or("");

    std::set<std::string> made;
    for (const fs::path& picture : Files(fresh.path(), ".png")) {
        const std::string name = picture.filename().string();
        made.insert(name);
        const std::optional<PalettedImage> now = ReadPalettedPng(picture.string());
        const std::optional<PalettedImage> committed =
            ReadPalettedPng((kDocs / "pictures" / name).string());
        ASSERT_TRUE(now) << name;
        ASSERT_TRUE(committed) << "docs/pictures/" << name << " is missing: run make docs";
        EXPECT_TRUE(now->width == committed->width && now->height == committed->height &&
                    now->pixels == committed->pixels && now->palette == committed->palette)
            << "docs/pictures/" << name << " is not what the build draws now: run make docs";
    }
    for (const fs::path& picture : Files(kDocs / "pictures", ".png"))
        EXPECT_TRUE(made.count(picture.filename().string()))
            << "docs/pictures/" << picture.filename().string() << " is taken by no example";
}

// An example run by hand shows a message for an icon or a LOAD target it
// does not ship, however far its events go; the checker finds both in the
// home as it stands. Mistakes an example makes on purpose are allowed in its
// scripts, where the reader sees that they are meant.
TEST(Docs, EveryExampleShipsWhatItsScriptsName) {
    for (const fs::path& example : ExampleHomes()) {
        SCOPED_TRACE(example.filename().string());
        EXPECT_TRUE(fs::is_regular_file(example / "scripts" / "shell" / "autorun.zsf"));
        const auto [status, output] =
            RunCommand("cd '" + example.string() + "' && '" ZRN_BIN_DIR "/zrncheck'");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(output, "");
    }
}

// Icons ship beside the PNG they are made from, and are what zrnicon makes
// of it now.
TEST(Docs, ShippedIconsAreWhatTheConverterMakesOfTheirPngs) {
    std::vector<fs::path> directories = {fs::path(ZRN_SOURCE_DIR) / "demo" / "icons"};
    for (const fs::path& example : ExampleHomes()) directories.push_back(example / "icons");
    TempHome scratch;
    int icons = 0;
    for (const fs::path& directory : directories) {
        for (const fs::path& icon : Files(directory, ".icn")) {
            SCOPED_TRACE(icon.string());
            fs::path png = icon;
            png.replace_extension(".png");
            ASSERT_TRUE(fs::exists(png)) << "no PNG to make it from";
            const std::string made = scratch.path() + "/made.icn";
            const auto [status, output] =
                RunCommand("'" ZRN_BIN_DIR "/zrnicon' '" + png.string() + "' '" + made + "'");
            ASSERT_EQ(status, 0) << output;
            EXPECT_TRUE(ReadText(made) == ReadText(icon))
                << "not what zrnicon makes of its PNG: run zrnicon on it again";
            ++icons;
        }
    }
    EXPECT_GT(icons, 1);
}

// A heading's anchor as Markdown viewers make it: lower case, blanks to
// hyphens, other punctuation dropped.
std::string Anchor(const std::string& heading) {
    std::string anchor;
    for (char c : heading) {
        if (c >= 'A' && c <= 'Z')
            anchor += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            anchor += c;
        else if (c == ' ')
            anchor += '-';
    }
    return anchor;
}

std::set<std::string> Anchors(const fs::path& page) {
    std::set<std::string> anchors;
    std::istringstream lines(ReadText(page));
    bool inListing = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("```", 0) == 0) inListing = !inListing;
        if (inListing || line.empty() || line[0] != '#') continue;
        anchors.insert(Anchor(line.substr(line.find_first_not_of('#') + 1)));
    }
    return anchors;
}

// Pictures, pages and the headings links point at all exist.
TEST(Docs, EveryLinkAndPictureOfTheManualLeadsSomewhere) {
    const std::regex link(R"(\]\(([^)#:]*)(#([^)]*))?\))");
    for (const fs::path& page : ManualPages()) {
        const std::string text = ReadText(page);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), link);
             it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1].str();
            const fs::path path = target.empty() ? page : page.parent_path() / target;
            EXPECT_TRUE(fs::exists(path)) << page.filename().string() << " links to " << target;
            if ((*it)[3].matched && fs::exists(path)) {
                EXPECT_TRUE(Anchors(path).count((*it)[3].str()))
                    << page.filename().string() << " links to a heading " << target << "#"
                    << (*it)[3].str() << " that is not there";
            }
        }
    }
}

// Script and event-script listings of the manual (fenced as zsf or events)
// must each stand, line for line, in a file of some example.
TEST(Docs, ListingsAreTheExamplesThatRun) {
    std::vector<std::string> exampleFiles;
    for (const auto& entry : fs::recursive_directory_iterator(kDocs / "examples"))
        if (entry.is_regular_file()) exampleFiles.push_back("\n" + ReadText(entry.path()));
    const std::regex listing("```(zsf|events)\n([^`]*)```");
    int listings = 0;
    for (const fs::path& page : ManualPages()) {
        const std::string text = ReadText(page);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), listing);
             it != std::sregex_iterator(); ++it) {
            ++listings;
            const std::string lines = "\n" + (*it)[2].str();
            bool found = false;
            for (const std::string& file : exampleFiles)
                found = found || file.find(lines) != std::string::npos;
            EXPECT_TRUE(found) << page.filename().string()
                               << " shows a listing no example holds:" << lines;
        }
    }
    EXPECT_GT(listings, 0);
}

// The first cell of each row of a page's tables.
std::set<std::string> TableWords(const fs::path& page) {
    std::set<std::string> words;
    std::istringstream lines(ReadText(page));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        const std::string cell = line.substr(1, line.find('|', 1) - 1);
        for (size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', at + 1)) {
            const size_t end = cell.find('`', at + 1);
            words.insert(cell.substr(at + 1, end - at - 1));
            at = end;
        }
    }
    return words;
}

// The statements of the 0.9.4 language stand in the reference's table and
// those of the extension in its chapter's, as the statement table marks them.
TEST(Docs, StatementTablesFollowTheLanguagesOwnTable) {
    const std::set<std::string> reference = TableWords(kDocs / "reference.md");
    const std::set<std::string> extension = TableWords(kDocs / "extensions.md");
    for (const StatementEntry& entry : StatementTable()) {
        const std::string word(entry.word);
        const bool extended = entry.level == Level::Extension;
        EXPECT_EQ(reference.count(word), extended ? 0u : 1u) << word << " in reference.md";
        EXPECT_EQ(extension.count(word), extended ? 1u : 0u) << word << " in extensions.md";
    }
}

}  // namespace
}  // namespace zrn::test
