// The sample game's scene replay pictures, drawn by code: the list's base
// picture, its parts sheet (back button, tabs, hover frames, locked tile) and
// the sheet of twelve thumbnails, each cell where the list takes it from.
#pragma once

#include <filesystem>

namespace velmora::tools {

// Writes scene_base, scene_p and sam_scene01 .bmp into dir (the game's
// "system" folder); false when a file cannot be written.
bool WriteReplayArt(const std::filesystem::path& dir);

}  // namespace velmora::tools
