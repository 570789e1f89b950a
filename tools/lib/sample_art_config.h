// The sample game's pictures of the configuration screen and its voice page,
// drawn by code, each cell where those screens take it from.
#pragma once

#include <filesystem>

namespace velmora::tools {

// Writes config_base, config_p, 0123456789_1, chara_v_base, chara_v_parts and
// voice_p .bmp into dir (the game's "system" folder); false when a file cannot
// be written.
bool WriteConfigArt(const std::filesystem::path& dir);

}  // namespace velmora::tools
