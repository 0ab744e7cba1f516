// Icons for window painting, which must tell a missing file from the rest.
#pragma once

#include <string>

namespace zrn {

enum class IconFile { Missing, Read };

// DrawIcon that also says whether the file could be read at all. One read
// serves both the existence test and the image: icons are read on every paint.
IconFile DrawIconFromFile(int control);

// Why the file at `path` (as an icon control's text names it) cannot be an
// icon: "" when it can be drawn.
std::string IconFileProblem(const std::string& path);

}  // namespace zrn
