// The sample game's logo and title pictures, drawn by code: the three logo
// cards, the title background and the title sheets (labels, hover and large
// labels, ambient strips, opening pieces, the logo with its shadow), each cell
// where the title screen takes it from.
#pragma once

#include <filesystem>

namespace velmora::tools {

// Writes logo01, logo02, logo04, title_bg and title_p* .bmp into dir (the
// game's "system" folder); false when a file cannot be written.
bool WriteTitleArt(const std::filesystem::path& dir);

}  // namespace velmora::tools
