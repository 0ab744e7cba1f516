// ZARNO: the launcher program. Its command line is ignored.
#include "launcher/Launcher.h"
#include "platform/Process.h"

int main() { return zrn::LauncherMain(zrn::ProgramDirectory()); }
