// The fixed data of the search screen: each scene's pictures, the seen-CG mark
// of its close-up, and the scripts its hotspots start.
#pragma once

constexpr int kSearchSceneCount = 10;
constexpr int kSearchIdMax = 10;  // hotspot ids 1 to 10 (the mask's blue byte)

struct SearchScenePictures {
  const char* background;  // "bmp\..."
  const char* closeUp;     // null: the scene has none
  int cgSeenEntry;         // SystemData::cgSeen entry marked when the close-up opens; -1 none
};
extern const SearchScenePictures g_SearchScenes[kSearchSceneCount];

// The script of hotspot id i (1 to 10) of scene s is entry s * 10 + i; entry
// s * 10 is empty, except entry 60, which is id 10 of scene 5, the only scene
// with ten hotspots. Empty entries are null.
constexpr int kSearchScriptCount = 101;
extern const char* const g_SearchScriptTable[kSearchScriptCount];
