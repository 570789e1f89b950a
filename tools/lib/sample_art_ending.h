// The sample game's pictures for the voiced ending, drawn by code: the hall's
// pendulum clock at dawn, the wide night view of the square that the ending
// pans across, the closing credits roll (dark lettering on clear, for the
// white screen) and the three drifting particles.
#pragma once

#include <filesystem>

namespace velmora::tools {

// Writes the ending's pictures below dir (its "bmp" and "system" folders);
// false when a file cannot be written.
bool WriteEndingArt(const std::filesystem::path& dir);

}  // namespace velmora::tools
