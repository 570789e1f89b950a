// The sample game's pictures other than the logo and title: backgrounds, the
// characters, the rule picture of the dissolves and the message-window set of
// the system folder, all drawn by code.
#pragma once

#include <filesystem>

namespace velmora::tools {

// Writes bmp\, chara\ and system\ pictures below dir (the game folder); false
// when a file cannot be written.
bool WriteSampleArt(const std::filesystem::path& dir);

}  // namespace velmora::tools
