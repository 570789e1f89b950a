// The sample game's backlog, exit dialog and system menu pictures, drawn by
// code: every cell where its screen takes it from.
#pragma once

#include <filesystem>

namespace velmora::tools {

// Writes backlog_base, backlog_p, backlog_w, EXIT_P, EXIT_P01, sys_m_base,
// sys_m_moji and sys_m_p02 .bmp into dir (the game's "system" folder); false
// when a file cannot be written.
bool WriteMenuArt(const std::filesystem::path& dir);

}  // namespace velmora::tools
