// SPDX-License-Identifier: MIT
// Icons for window painting, which must tell a missing file from the rest.
#pragma once

namespace zrn {

enum class IconFile { Missing, Read };

// DrawIcon that also says whether the file could be read at all. One read
// serves both the existence test and the image: icons are read on every paint.
IconFile DrawIconFromFile(int control);

}  // namespace zrn
