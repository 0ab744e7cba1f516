// SPDX-License-Identifier: MIT
// Icons: a block image read from its file on every paint, put whole or not at all.
#include "ui/Icon.h"

#include <optional>
#include <string>

#include "platform/Platform.h"
#include "platform/host/Files.h"
#include "ui/Controls.h"
#include "ui/Geometry.h"
#include "ui/IconFile.h"

namespace zrn {

IconFile DrawIconFromFile(int control) {
    if (!IsControlNumber(control)) return IconFile::Read;
    const std::string path = TrimRight(Shell().controlText[static_cast<size_t>(control)]);
    // Never more than the header and a full buffer, however long the file.
    const std::optional<std::string> file = ReadFileStart(path, kIconFileReadBytes);
    if (!file) return IconFile::Missing;
    const IconData icon = ReadIconData(*file);
    if (icon.problem) return IconFile::Read;  // an unusable file draws nothing
    const ScreenRect r = ControlRect(control);
    // The screen refuses an image that is not wholly inside the clip, and
    // one whose width and height need more data than the file held.
    Sys().graphics.PutImage(r.x1, r.y1, reinterpret_cast<const uint8_t*>(icon.data.data()),
                            icon.data.size());
    return IconFile::Read;
}

void DrawIcon(int control) { DrawIconFromFile(control); }

}  // namespace zrn
