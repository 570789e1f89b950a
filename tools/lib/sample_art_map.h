// The sample game's map and search pictures, drawn by code: the town map with
// its place labels, names and previews, the side quick menu's panel, the
// search's icons, and the study's search scene with its close-up of the desk
// and the hit masks whose blue byte names each hotspot.
#pragma once

#include <filesystem>

namespace velmora::tools {

// Writes system\ and bmp\ pictures below dir (the game folder); false when a
// file cannot be written.
bool WriteMapArt(const std::filesystem::path& dir);

}  // namespace velmora::tools
