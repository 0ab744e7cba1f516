// The window backend on a machine without a display: the shell ends at once.
#include <gtest/gtest.h>

#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

TEST(Windowless, NoDisplayEndsTheShellAtOnceWithTheReason) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", "sub script_load\r\nend sub\r\n");
    const ProgramResult result =
        RunProgram("zrngui", "/DEV", home.path(),
                   {{"ZRN_VIDEO", "sdl"}, {"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":7777"}});
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.errors.find("cannot open a window"), std::string::npos) << result.errors;
    EXPECT_FALSE(home.Exists("cache")) << "the start-up never ran";
}

}  // namespace
}  // namespace zrn::test
