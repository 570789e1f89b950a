// The sample game's notebook: its page bases, tabs, name and item sheets,
// photos, calendar, map and chart pictures (system\), and the description
// pages of its persons, items and diary entries (script\*.tx), all made by
// code.
#pragma once

#include <filesystem>

namespace velmora::tools {

// Writes system\ pictures and script\ text pages below dir; false when a file
// cannot be written.
bool WriteNotebookArt(const std::filesystem::path& dir);

}  // namespace velmora::tools
