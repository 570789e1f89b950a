// The sample game's CG gallery and music room pictures, drawn by code: the
// gallery's base picture, parts sheet, the nine thumbnail sheets and the
// counter digits; the music room's base picture, parts sheet and lit rows;
// and the event pictures the sample script shows (a panorama wider than the
// screen and one scene in three variants).
#pragma once

#include <filesystem>

namespace velmora::tools {

// Writes cg_base, cg_p, sam_01 to sam_09, cg_num02, music_base, music_p and
// music_p2 .bmp into dir/system and e001, e003, e003k1 and e003k2 .bmp into
// dir/bmp; false when a file cannot be written.
bool WriteExtrasArt(const std::filesystem::path& dir);

}  // namespace velmora::tools
