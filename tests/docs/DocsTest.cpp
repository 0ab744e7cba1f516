// The manual's examples run, its pictures are what the build draws now, and
// the scripts it shows are the ones that run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace zrn::test
