// Temporary weak definitions so the tree links while subsystems land.
#include <string>

#include "events/Dispatch.h"
#include "events/TaskManager.h"
#include "events/WindowState.h"
#include "launcher/Launcher.h"
#include "platform/Backends.h"
#include "script/Flow.h"
#include "script/Interpreter.h"
#include "script/Numbers.h"
#include "script/Parse.h"
#include "script/RunSub.h"
#include "shell/Dump.h"
#include "shell/MainLoop.h"
#include "shell/MessageBox.h"
#include "shell/Shutdown.h"
#include "shell/StartUp.h"
#include "ui/Controls.h"
#include "ui/Desktop.h"
#include "ui/Drag.h"
#include "ui/EditTextBox.h"
#include "ui/Text.h"
#include "ui/ZOrder.h"

// Defines WEAK, the GCC and Clang attribute that marks a definition as weak: where an ordinary
// definition of the same symbol is linked too, the linker takes that one instead of reporting a
// duplicate.
#define WEAK __attribute__((weak))
namespace zrn {
}  // namespace zrn
