// The sample game's pictures for the two previews, drawn by code: the
// lettering sheets with every piece where the sequences cut it, the night
// photographs of the clock mansion (each at least as large as the farthest
// window the sequences read of it), and the closing picture.
#pragma once

#include <filesystem>

namespace velmora::tools {

// Writes the previews' pictures into dir (the game's "system" folder); false
// when a file cannot be written.
bool WritePreviewArt(const std::filesystem::path& dir);

}  // namespace velmora::tools
