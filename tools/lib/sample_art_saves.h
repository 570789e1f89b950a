// The sample game's save and load screens, drawn by code: the two page frames
// with their tabs and back button, the two parts sheets (slot boxes, tab and
// back highlights, the confirmation box, yes and no highlights and glows), the
// slot-number labels, the date digits, the event-picture covers and the
// chapter and day labels, each cell where the screens take it from.
#pragma once

#include <filesystem>

namespace velmora::tools {

// Writes save_base, save_parts, load_base, load_parts, FilleNo, number, ssam,
// curtain and s_day .bmp into dir (the game's "system" folder); false when a
// file cannot be written.
bool WriteSavesArt(const std::filesystem::path& dir);

}  // namespace velmora::tools
