// The sample game's deduction pictures, drawn by code: the two answer panels,
// the shade and the parts sheet (pick mark, decide button, the confirmation's
// buttons), each cell where the screens take it from. The name sheets, photos
// and item pictures they also read are the notebook's (sample_art_notebook).
#pragma once

#include <filesystem>

namespace velmora::tools {

// Writes the pictures into dir (the game's "system" folder); false when a
// file cannot be written.
bool WriteInferenceArt(const std::filesystem::path& dir);

}  // namespace velmora::tools
