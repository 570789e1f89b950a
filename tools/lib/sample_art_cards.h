// The sample game's pictures of the presentation sequences: the eye-catch
// (variant 0), the chapter card of chapter 1 with its film bars and grain,
// and the credits of the second staff roll, all drawn by code.
#pragma once

#include <filesystem>

namespace velmora::tools {

// Writes them into the system folder sys; false when a file cannot be written.
bool WriteCardsArt(const std::filesystem::path& sys);

}  // namespace velmora::tools
