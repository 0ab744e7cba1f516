// SPDX-License-Identifier: MIT
// The window backend on a machine without a display, or without its module:
// the shell ends at once with the reason.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

TEST(Windowless, NoDisplayEndsTheShellAtOnceWithTheReason) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", "sub script_load\r\nend sub\r\n");
    const ProgramResult result =
        RunProgram("zrngui", "/DEV", home.path(),
                   {{"ZRN_VIDEO", "sdl"}, {"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":7777"}});
    EXPECT_NE(result.status, 0);
    // SDL's own refusal: the window module loaded and reached it.
    EXPECT_NE(result.errors.find("cannot open a window"), std::string::npos) << result.errors;
    EXPECT_FALSE(home.Exists("cache")) << "the start-up never ran";
}

// No display at all: one line says so, and the launcher does not start the
// shell again (each start would only say it again).
TEST(Windowless, WithoutADisplayTheLauncherStopsAfterOneClearMessage) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", "sub script_load\r\nend sub\r\n");
    const ProgramResult result = RunProgram(
        "zarno", "", home.path(),
        {{"ZRN_VIDEO", "sdl"}, {"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors,
              "zrngui: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is "
              "set)\n");
}

// A copy of the shell in a directory of its own has no window module beside it.
TEST(Windowless, AMissingWindowModuleEndsTheShellAtOnceWithTheReason) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", "sub script_load\r\nend sub\r\n");
    const fs::path program = fs::path(home.path()) / "bin" / "zrngui";
    fs::create_directories(program.parent_path());
    fs::copy_file(ZRN_BIN_DIR "/zrngui", program);
    const std::string errorsFile = home.path() + "/errors";
    const std::string command = "cd '" + home.path() + "' && ZRN_VIDEO=sdl '" + program.string() +
                                "' /DEV >/dev/null 2>'" + errorsFile + "'";
    const int raw = std::system(command.c_str());
    std::ostringstream errors;
    errors << std::ifstream(errorsFile).rdbuf();
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) != 0) << raw;
    EXPECT_NE(errors.str().find("cannot load the window module: "), std::string::npos)
        << errors.str();
    EXPECT_NE(errors.str().find("zrnwindow.so"), std::string::npos) << errors.str();
    EXPECT_FALSE(home.Exists("cache")) << "the start-up never ran";
}

}  // namespace
}  // namespace zrn::test
