// Screenshots: the screen as it stands, as an 8-bit paletted PNG.
#pragma once

#include <string>

namespace zrn {

class Platform;

// Graphics mode: 640x480 of palette indices; text mode: 720x400 of 9x16
// cells. Neither cursor is drawn. False when the file cannot be written.
bool WriteScreenshot(const Platform& platform, const std::string& hostPath);

}  // namespace zrn
