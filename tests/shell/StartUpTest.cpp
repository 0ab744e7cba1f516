// SPDX-License-Identifier: MIT
// The shell's entry and start-up, end to end and in-process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "shell/StartUp.h"
#include "state/FileExists.h"
#include "state/ShellStatus.h"
#include "state/State.h"
#include "tests/support/Headless.h"
#include "tests/support/Png.h"

namespace zrn::test {
namespace {

// One row of the table below. RunProgram pastes the arguments into a shell command without quoting
// them, so the single quotes inside a row are taken off by the shell and keep the blanks between
// them in one argument.
struct CommandLineCase {
    const char* arguments;  // as the shell would pass them
    bool accepted;
};

// Accepted runs end with status 0, refused ones with 1. The rows fix the rule: upper and lower
// case are alike and leading blanks are skipped, but a blank or tab after the switch, a second
// word, a missing slash or no argument at all is refused.
TEST(ShellCommandLine, OnlyTheTokenOrTheDeveloperSwitch) {
    const CommandLineCase cases[] = {
        {"/DEV", true},    {"/dev", true}, {"'   /DEV'", true}, {"'/DEV '", false},
        {"/DEV X", false}, {"", false},    {"DEV", false},      {"'/DEV\t'", false},
    };
    TempHome home;
    // With "end" as the whole script an accepted shell finishes at once with status 0, so the
    // status alone tells the two outcomes apart.
    home.Write("events", "end\n");
    for (const CommandLineCase& c : cases) {
        ProgramResult result =
            RunProgram("zrngui", c.arguments, home.path(), {{"ZRN_EVENTS", "events"}});
        EXPECT_EQ(result.status, c.accepted ? 0 : 1) << "arguments: " << c.arguments;
    }
    // The token comes already wrapped in single quotes, which makes it one argument in the command
    // line that RunProgram builds.
    ProgramResult token =
        RunProgram("zrngui", StartTokenArgument(), home.path(), {{"ZRN_EVENTS", "events"}});
    EXPECT_EQ(token.status, 0);
}

TEST(ShellCommandLine, RefusalPrintsTheNoticeAndTouchesNothing) {
    TempHome home;
    // Started through popen because the notice goes to standard output, which RunProgram throws
    // away. No event script is given: a refusal must end without waiting for a key.
    std::string command =
        "cd '" + home.path() + "' && ZRN_VIDEO=headless '" ZRN_BIN_DIR "/zrngui' nope";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string printed;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, out)) printed.append(buffer, n);
    // pclose returns a wait status, not the exit code, so the code has to be taken out with
    // WEXITSTATUS.
    int status = pclose(out);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(printed,
              "\nThis program is a part of The Zarno GUI and should not be started directly.\n"
              "Run zarno instead.\n\n");
    EXPECT_FALSE(home.Exists("cache"));
}

// The splash on black, then the autorun message, then the empty desktop.
TEST(ShellStartUp, SplashThenMissingAutorunThenEmptyDesktop) {
    // The home has no scripts/shell/autorun.zsf, which is what brings up the second message. Of
    // the two cache files, one has a state file's name and must go, while the other must stay.
    TempHome home;
    home.Write("cache/dat3_01.tmp", "old");
    home.Write("cache/keep.txt", "kept");
    // Each shot comes before the key that dismisses the box it shows, so the order of the lines
    // decides what each picture holds. The state is dumped before F10, while the plain desktop is
    // still up, and the manager is dumped after it.
    home.Write("events",
               "shot splash.png\n"
               "key x\n"
               "shot autorun.png\n"
               "key y\n"
               "shot desktop.png\n"
               "dump state.json\n"
               "key F10\n"
               "dump manager.json\n"
               "end\n");
    ProgramResult result = RunProgram("zrngui", "/DEV", home.path(), {{"ZRN_EVENTS", "events"}});
    ASSERT_EQ(result.status, 0) << result.errors;

    auto splash = ReadPalettedPng(home.path() + "/splash.png");
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->width, 640);
    EXPECT_EQ(splash->At(0, 0), 0);      // black: the desktop colour is not set yet
    // This point lies inside both message boxes and is the probe in the later shots too: 7 means
    // that a box is up, 9 that the desktop shows through.
    EXPECT_EQ(splash->At(195, 175), 7);  // the box
    // Columns 191 and 448 mirror each other: 191 pixels lie to the left of the first and 639 - 448
    // = 191 to the right of the second, so the box is centred.
    EXPECT_EQ(splash->At(191, 150), 15);
    EXPECT_EQ(splash->At(448, 150), 0);
    // Palette entry 1 is full blue while a message box is up.
    EXPECT_EQ(splash->palette[1], (std::array<uint8_t, 3>{0, 0, 255}));
    // The first line, "The Zarno GUI v. 0.9.4", is 22 characters from x 232.
    bool ink = false;
    // 22 characters of 8 pixels are 176, and (640 - 176) / 2 = 232 is the centred start. One black
    // pixel in the 16 rows is enough, as the box itself is colour 7.
    for (int y = 149; y < 165; ++y)
        for (int x = 232; x < 232 + 176; ++x) ink = ink || splash->At(x, y) == 0;
    EXPECT_TRUE(ink);

    auto autorun = ReadPalettedPng(home.path() + "/autorun.png");
    ASSERT_TRUE(autorun);
    EXPECT_EQ(autorun->At(0, 0), 9);  // now on the light-blue desktop
    EXPECT_EQ(autorun->At(195, 175), 7);

    auto desktop = ReadPalettedPng(home.path() + "/desktop.png");
    ASSERT_TRUE(desktop);
    EXPECT_EQ(desktop->At(0, 0), 9);
    EXPECT_EQ(desktop->At(195, 175), 9);
    // White may appear in the bottom 15 rows only from x 461 to 636, which is 176 columns or 22
    // characters of 8 pixels. The count is needed because the range checks alone would pass if no
    // text were drawn.
    int versionInk = 0;
    for (int y = 465; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (desktop->At(x, y) == 15) {
                ++versionInk;
                EXPECT_GE(x, 461);
                EXPECT_LE(x, 636);
            }
    EXPECT_GT(versionInk, 50);

    auto state = home.Read("state.json");
    ASSERT_TRUE(state);
    // Slots in use are numbered from 1, so 0 says that no window is active.
    EXPECT_NE(state->find("\"active\": 0,"), std::string::npos);
    // The home ends in one backslash, which the JSON dump writes as two; the literal here needs
    // four for that.
    EXPECT_NE(state->find("\"home\": \"" + home.path() + "\\\\\""), std::string::npos) << *state;
    EXPECT_NE(state->find("\"cursor_visible\": true"), std::string::npos);
    EXPECT_FALSE(home.Exists("cache/dat3_01.tmp"));
    EXPECT_TRUE(home.Exists("cache/keep.txt"));

    // F10 still reaches the task manager with no script at all.
    auto manager = home.Read("manager.json");
    ASSERT_TRUE(manager);
    EXPECT_NE(manager->find("\"mode\": \"text\""), std::string::npos);
}

// The first key dismisses the splash, the shot and the dump catch the message about the mouse, and
// the second key ends the program with a failing status.
TEST(ShellStartUp, NoMouseEndsOnTheMessageAfterAKey) {
    TempHome home;
    // There is no "end" line: the shell has to stop by itself after key b. The empty error output
    // checked below shows that it did not wait for a further event.
    home.Write("events", "key a\nshot mouse.png\ndump mouse.json\nkey b\n");
    ProgramResult result = RunProgram("zrngui", "/DEV", home.path(),
                                      {{"ZRN_EVENTS", "events"}, {"ZRN_MOUSE", "none"}});
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(result.errors, "");  // ended by itself with no event left over
    auto mouse = ReadPalettedPng(home.path() + "/mouse.png");
    ASSERT_TRUE(mouse);
    EXPECT_EQ(mouse->At(195, 175), 7);
    auto dump = home.Read("mouse.json");
    ASSERT_TRUE(dump);
    EXPECT_NE(dump->find("\"cursor_visible\": false"), std::string::npos);
    EXPECT_FALSE(home.Exists("cache/RUN.DAT"));
}

TEST(ShellStartUp, KeysTypedAheadDismissTheSplash) {
    TempHome home;
    // Both keys arrive with no delay, so each of the two boxes has to accept a key that may be
    // waiting before the box is drawn. A shell that emptied the keyboard first would still stand
    // at a box when the dump comes.
    home.Write("events", "+0 key a\n+0 key b\n+20 dump state.json\nend\n");
    ProgramResult result = RunProgram("zrngui", "/DEV", home.path(), {{"ZRN_EVENTS", "events"}});
    ASSERT_EQ(result.status, 0);
    auto dump = home.Read("state.json");
    ASSERT_TRUE(dump);
    // Both messages are gone: the desktop stands empty, no box in the middle.
    EXPECT_NE(dump->find("\"desktop_colour\": 9"), std::string::npos);
}

// Whatever holds a state file's name from an earlier run goes, and a link
// goes without what it points to; other names and directories stay.
TEST(ShellStartUp, EntriesNamedLikeStateFilesGoWhateverTheyAre) {
    // Each entry tries a different kind of file under a state file's name: a directory, a pipe, a
    // link to a file and a link to a device. Only the name and the kind may decide what happens to
    // them, never the content.
    TempHome home;
    home.Write("outside.txt", "kept");
    // Writing the inner file creates both the cache and a directory with a state file's name. It
    // has to come first, since mkfifo and create_symlink do not make missing parent directories.
    home.Write("cache/dat4_01.tmp/inner", "");
    const std::string cache = home.path() + "/cache/";
    // Opening a pipe for reading blocks until a writer comes, so a start-up that opened this entry
    // instead of unlinking it would hang the test.
    ASSERT_EQ(mkfifo((cache + "dat1_02.tmp").c_str(), 0666), 0);
    ASSERT_EQ(mkfifo((cache + "keep.pipe").c_str(), 0666), 0);
    std::filesystem::create_symlink(home.path() + "/outside.txt", cache + "dat2_01.tmp");
    // Reading /dev/zero never reaches an end, so the link has to be removed without following it.
    std::filesystem::create_symlink("/dev/zero", cache + "dat3_02.tmp");
    home.Write("events", "key x\nkey y\nend\n");
    ProgramResult result = RunProgram("zrngui", "/DEV", home.path(), {{"ZRN_EVENTS", "events"}});
    ASSERT_EQ(result.status, 0) << result.errors;
    // directory_iterator gives the entries in no fixed order; sorting makes the comparison exact.
    // It also catches a file that start-up might add, which checks on single names would miss.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(cache))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"dat4_01.tmp", "keep.pipe"}));
    EXPECT_EQ(home.Read("outside.txt"), "kept");
}

// Outside a home the shell makes no cache until it needs one, and removes
// only the names it makes itself, there and in data/.
TEST(ShellStartUp, MakesNoCacheUntilNeededAndRemovesOnlyItsOwnFiles) {
    // The event script lies directly in the home, so nothing in the set-up creates a cache.
    // Start-up, both messages and a dump have to get by without one.
    TempHome bare;
    bare.Write("events", "key x\nkey y\ndump state.json\nend\n");
    ProgramResult result = RunProgram("zrngui", "/DEV", bare.path(), {{"ZRN_EVENTS", "events"}});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_TRUE(bare.Exists("state.json"));
    EXPECT_FALSE(bare.Exists("cache"));

    TempHome home;
    // The names to be removed cover both limits of the pattern: dat1 and DAT10 go, in either case,
    // while dat11 in the next list stays. The .new- names go in cache/ and in data/.
    const std::vector<std::string> own = {"cache/dat1_01.tmp", "cache/DAT10_02.TMP",
                                          "cache/.new-12-3.tmp", "data/.new-12-4.tmp"};
    // Ending in .tmp is not enough to be removed: notes.tmp and mine.tmp belong to someone else
    // and must keep their content, not merely exist.
    const std::vector<std::string> theirs = {"cache/notes.tmp", "cache/dat11_01.tmp",
                                             "data/mine.tmp", "data/store.dat"};
    for (const std::string& name : own) home.Write(name, "left");
    for (const std::string& name : theirs) home.Write(name, "kept");
    home.Write("events", "key x\nkey y\nend\n");
    result = RunProgram("zrngui", "/DEV", home.path(), {{"ZRN_EVENTS", "events"}});
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const std::string& name : own) EXPECT_FALSE(home.Exists(name)) << name;
    for (const std::string& name : theirs) EXPECT_EQ(home.Read(name), "kept") << name;
}

// A cache that is a link (to a directory too) or a plain file is named in
// a message box and never used: nothing is read, written or removed there.
TEST(ShellStartUp, ACacheThatIsALinkOrAFileIsRefused) {
    // Both kinds share one scenario. SCOPED_TRACE adds the kind to each failure message, as the
    // checks are the same lines for both.
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a plain file");
        TempHome home;
        // Autorun loads A first and B second, so A gets slot 1 and B slot 2, and B is the active
        // window when the click comes.
        home.Write("scripts/shell/autorun.zsf",
                   "sub script_load\nLOAD a.zsf\nLOAD b.zsf\nend sub\n");
        home.Write("scripts/a.zsf",
                   "sub script_load\nGUI.SETWINDOW A, 10, 10, 200, 150\nend sub\n");
        home.Write("scripts/b.zsf",
                   "sub script_load\nGUI.SETWINDOW B, 300, 10, 200, 150\nend sub\n");
        home.Write("elsewhere/x.tmp", "kept");
        // In a real cache this name would be removed at start-up. Its survival shows that the link
        // was not followed.
        home.Write("elsewhere/dat1_01.tmp", "kept");
        if (link)
            std::filesystem::create_directory_symlink(home.path() + "/elsewhere",
                                                      home.path() + "/cache");
        else
            home.Write("cache", "kept");
        // The splash, then the message; then a click on A parks B's controls.
        home.Write("events",
                   "key x\nshot message.png\nkey y\nclick 100 12\n+4 dump state.json\n"
                   "key F10\nkey e\nkey y\n");
        // F10, e and y leave through the task manager instead of an "end" line, so the status
        // checked here is the one the shell itself chooses.
        const ProgramResult result =
            RunProgram("zrngui", "/DEV", home.path(), {{"ZRN_EVENTS", "events"}});
        EXPECT_EQ(result.status, kExitWithoutMarkerStatus) << result.errors;
        const auto shot = ReadPalettedPng(home.path() + "/message.png");
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->At(195, 175), 7) << "the message box";
        // The click made slot 1 active, so the switch from B to A works without a cache. A missing
        // dump becomes an empty text, which fails this check instead of reading an empty optional.
        EXPECT_NE(home.Read("state.json").value_or("").find("\"active\": 1,"), std::string::npos);
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(home.path() + "/elsewhere"))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"dat1_01.tmp", "x.tmp"}));
        EXPECT_EQ(home.Read("elsewhere/dat1_01.tmp"), "kept");
        // In the link case "cache" is a directory, so only the plain file has content to compare.
        if (!link) {
            EXPECT_EQ(home.Read("cache"), "kept");
        }
    }
}

// These tests call ShellMain inside the test process, so they can change the backend beforehand
// and look at the text screen and the shell state afterwards, which a separate program would not
// allow.
class ShellStartUpInProcess : public HeadlessTest {};

TEST_F(ShellStartUpInProcess, UnreadableCurrentDirectoryShowsTheErrorScreen) {
    const std::string gone = home->path() + "/gone";
    // Removing the directory while the process stands in it leaves a current directory without a
    // path, so asking for its name fails. It has to be entered first, because a removed one can no
    // longer be entered.
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    Events("key a\n+50 key b\n");
    auto status = RunUntilEnd([] { ShellMain("/DEV"); });
    // A value means that ShellMain ended the program; no value would mean that it returned. The
    // status can be read only after this check.
    ASSERT_TRUE(status);
    EXPECT_NE(*status, 0);
    EXPECT_EQ(platform->mode, ScreenMode::Text);
    TextScreen& text = platform->text;
    EXPECT_EQ(TrimRight(text.RowText(1)), "An error occurred while trying to start The Zarno GUI.");
    EXPECT_EQ(TrimRight(text.RowText(3)), "Technical information about the error:");
    EXPECT_EQ(TrimRight(text.RowText(5)), "Error code: 76");
    EXPECT_EQ(TrimRight(text.RowText(6)),
              "Error info: Path not found: the current directory cannot be read");
    EXPECT_EQ(TrimRight(text.RowText(8)),
              "Consult the documentation for help and further information.");
    EXPECT_EQ(TrimRight(text.RowText(11)), "Press any key to exit.");
    // Puts the process back into a directory that exists. A failed ASSERT above skips this line,
    // but TearDown changes to the earlier directory by an absolute path and so does not depend on
    // it.
    std::filesystem::current_path(home->path());
}

TEST_F(ShellStartUpInProcess, UnsupportedGraphicsShowsTheHardwareMessage) {
    // Has to be set before ShellMain runs, since the shell finds out about the graphics mode
    // during start-up.
    backend->graphicsSupported = false;
    Events("key a\n");
    auto status = RunUntilEnd([] { ShellMain("/DEV"); });
    ASSERT_TRUE(status);
    EXPECT_NE(*status, 0);
    TextScreen& text = platform->text;
    // The first line is 85 characters long and wraps onto the second row.
    EXPECT_EQ(text.RowText(1),
              "The screen resolution the GUI uses, 640x480 (16 colors) VGA, is not supported by");
    EXPECT_EQ(TrimRight(text.RowText(2)), " your");
    EXPECT_EQ(TrimRight(text.RowText(3)), "hardware.");
    EXPECT_EQ(TrimRight(text.RowText(5)), "This computer cannot run The Zarno GUI.");
    EXPECT_EQ(TrimRight(text.RowText(7)), "Press any key to exit.");
    // The graphics check comes before anything is written to the home.
    EXPECT_FALSE(home->Exists("cache"));
}

// The result is a number, -1 for yes and 0 for no. Case does not matter and both slashes separate
// directories; a directory and an empty name count as no file.
TEST_F(ShellStartUpInProcess, FileExistsOnlyForReadableFiles) {
    home->Write("Scripts/One.zsf", "x");
    std::filesystem::create_directory(home->path() + "/dir");
    EXPECT_EQ(FileExists("scripts\\one.zsf"), -1);
    EXPECT_EQ(FileExists("SCRIPTS/ONE.ZSF"), -1);
    EXPECT_EQ(FileExists("dir"), 0);
    EXPECT_EQ(FileExists(""), 0);
    EXPECT_EQ(FileExists("scripts\\two.zsf"), 0);
}

TEST_F(ShellStartUpInProcess, AutorunLoadingTwoScriptsLeavesThemAndFreesSlotNine) {
    // Autorun itself runs in slot 9, while the scripts it loads take the free slots from 1 up.
    // Once it has finished, slot 9 has to be empty again.
    home->Write("scripts/shell/autorun.zsf",
                "sub script_load\r\nLOAD a.zsf\r\nLOAD b.zsf\r\nend sub\r\n");
    const std::string window =
        "sub script_load\r\nGUI.SETWINDOW W, 10, 10, 200, 100\r\nend sub\r\n";
    // Both files hold the same text, so only the file names in the slots tell which script went
    // where.
    home->Write("scripts/a.zsf", window);
    home->Write("scripts/b.zsf", window);
    Events("key a\n+5 end\n");
    auto status = RunUntilEnd([] { ShellMain("/DEV"); });
    // Comparing the optional with 0 also fails when it is empty, so this covers both a wrong
    // status and a ShellMain that returned.
    ASSERT_EQ(status, 0);
    const ShellState& shell = Shell();
    EXPECT_EQ(TrimRight(shell.slots[1].FileName), "SCRIPTS\\a.zsf");
    EXPECT_EQ(TrimRight(shell.slots[2].FileName), "SCRIPTS\\b.zsf");
    // ZOrder counts from the top: B was loaded last and has 1, A lies below it with 2. A slot
    // outside the stack has 0, as slot 9 shows.
    EXPECT_EQ(shell.slots[2].ZOrder, 1);
    EXPECT_EQ(shell.slots[1].ZOrder, 2);
    EXPECT_EQ(shell.activeSlot, 2);
    EXPECT_FALSE(SlotInUse(9));
    EXPECT_EQ(shell.slots[9].ZOrder, 0);
}

// GUI.UNLOAD ME frees slot 9 while autorun is still running, so the usual closing after it finds
// nothing to do. Closing again could disturb the window order, so A must still be on top with
// ZOrder 1.
TEST_F(ShellStartUpInProcess, AutorunThatUnloadsItselfIsNotClosedTwice) {
    home->Write("scripts/shell/autorun.zsf",
                "sub script_load\r\nLOAD a.zsf\r\nGUI.UNLOAD ME\r\nend sub\r\n");
    home->Write("scripts/a.zsf",
                "sub script_load\r\nGUI.SETWINDOW A, 10, 10, 200, 100\r\nend sub\r\n");
    Events("key a\n+5 end\n");
    auto status = RunUntilEnd([] { ShellMain("/DEV"); });
    ASSERT_EQ(status, 0);
    const ShellState& shell = Shell();
    EXPECT_TRUE(SlotInUse(1));
    EXPECT_EQ(shell.slots[1].ZOrder, 1);
    EXPECT_EQ(shell.activeSlot, 1);
    EXPECT_FALSE(SlotInUse(9));
}

}  // namespace
}  // namespace zrn::test

namespace zrn::test {
namespace {

// Without a display the reason alone, in one line, and the status that
// stops the launcher; a refused command line still gets only its notice.
TEST(ShellWithoutAScreen, OneLineWithTheReasonOrTheNotice) {
    TempHome home;
    // These assignments follow the ZRN_VIDEO=headless that RunProgram puts first, and env lets the
    // later one win. An empty DISPLAY or WAYLAND_DISPLAY counts as none.
    const std::map<std::string, std::string> noDisplay = {
        {"ZRN_VIDEO", "sdl"}, {"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    ProgramResult shell = RunProgram("zrngui", "/DEV", home.path(), noDisplay);
    EXPECT_EQ(shell.status, kNoWindowStatus);
    EXPECT_EQ(shell.errors,
              "zrngui: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is "
              "set)\n");
    // The command line is checked before the window is opened, so the missing display is not
    // reported here. The notice goes to standard output and leaves the error text empty.
    ProgramResult refused = RunProgram("zrngui", "nope", home.path(), noDisplay);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors, "");
}

TEST(LauncherEventScript, ABadScriptStopsTheLauncherBeforeAnyStart) {
    TempHome home;
    home.Write("events", "key a\nbogus line\n");
    ProgramResult result = RunProgram("zarno", "", home.path(), {{"ZRN_EVENTS", "events"}});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.errors.find("events:2:"), std::string::npos) << result.errors;
    EXPECT_FALSE(home.Exists("cache"));  // no shell was started
}

}  // namespace
}  // namespace zrn::test

namespace zrn::test {
namespace {

TEST(ShellSettings, AMisspeltSettingIsRefusedEvenForTheWindow) {
    TempHome home;
    // Settings are checked before the video backend is started: the result is status 2 with the
    // setting's name, although ZRN_VIDEO asks for a window and not for the headless machine.
    ProgramResult result =
        RunProgram("zrngui", "/DEV", home.path(), {{"ZRN_VIDEO", "sdl"}, {"ZRN_MOUSE", "nonee"}});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.errors.find("ZRN_MOUSE"), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("This computer cannot run"), std::string::npos);
}

}  // namespace
}  // namespace zrn::test
