/*
 * Constant data that ties each search scene to its pictures and its hotspots to script names. Both
 * tables go by scene number, the first directly and the second in steps of ten, so a scene's place
 * must agree in both.
 */
#include "investigation/search_tables.h"

// The row number is the scene number. A close-up need not have a mark: scene 0 has a picture but
// -1, while scene 3 marks entry 90.
const SearchScenePictures g_SearchScenes[kSearchSceneCount] = {
    {"bmp\\bg55s.bmp", "bmp\\bg55u.bmp", -1},    {"bmp\\bg56s.bmp", nullptr, -1},
    {"bmp\\bg05s.bmp", nullptr, -1},             {"bmp\\bg57s.bmp", "bmp\\bg57u.bmp", 90},
    {"bmp\\bg58s.bmp", "bmp\\bg58u.bmp", 240},   {"bmp\\bg64s.bmp", nullptr, -1},
    {"bmp\\bg49s.bmp", nullptr, -1},             {"bmp\\bg48s.bmp", nullptr, -1},
    {"bmp\\bg52s.bmp", "bmp\\bg52u.bmp", 850},   {"bmp\\bg54s.bmp", nullptr, -1},
};

// Scene 4, hotspot 3 is entry 43, "06a_0316_0200c.s". The nulls keep each scene at ten entries;
// dropping one would shift the scripts of later scenes without a compile error. Hotspot 0 must not
// be looked up, as in scene 6 it would find scene 5's script. The last null is entry 100, so id 10
// of scene 9 stays inside the table.
const char* const g_SearchScriptTable[kSearchScriptCount] = {
    // scene 0
    nullptr, "00a_0229_0200a.s", "00a_0229_0200b.s", "00a_0229_0200c.s", "00a_0229_0200d.s", "00a_0229_0200e.s",
    "00a_0229_0200f.s", "00a_0229_0200g.s", nullptr, nullptr,
    // scene 1
    nullptr, "01a_0305_0200a.s", "01a_0305_0200b.s", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    // scene 2
    nullptr, "02a_0307_0300a.s", "02a_0307_0300b.s", "02a_0307_0300c.s", "02a_0307_0300d.s", "02a_0307_0300e.s",
    "02a_0307_0300f.s", "02a_0307_0300g.s", "02a_0307_0300h.s", nullptr,
    // scene 3
    nullptr, "03a_0312_0300a.s", "03a_0312_0300b.s", "03a_0312_0300c.s", "03a_0312_0300d.s", "03a_0312_0300e.s",
    "03a_0312_0300f.s", nullptr, nullptr, nullptr,
    // scene 4
    nullptr, "06a_0316_0200a.s", "06a_0316_0200b.s", "06a_0316_0200c.s", "06a_0316_0200d.s", "06a_0316_0200e.s",
    "06a_0316_0200f.s", "06a_0316_0200g.s", "06a_0316_0200h.s", nullptr,
    // scene 5
    nullptr, "06a_0316_0300a.s", "06a_0316_0300b.s", "06a_0316_0300c.s", "06a_0316_0300d.s", "06a_0316_0300e.s",
    "06a_0316_0300f.s", "06a_0316_0300g.s", "06a_0316_0300h.s", "06a_0316_0300i.s",
    // scene 6; its slot 0 is scene 5's tenth hotspot
    "06a_0316_0300j.s", "07a_0317_0700a.s", "07a_0317_0700b.s", "07a_0317_0700c.s", "07a_0317_0700d.s",
    "07a_0317_0700e.s", nullptr, nullptr, nullptr, nullptr,
    // scene 7
    nullptr, "13a_0412_0710a.s", "13a_0412_0710b.s", "13a_0412_0710c.s", "13a_0412_0710d.s", "13a_0412_0710e.s",
    "13a_0412_0710f.s", nullptr, nullptr, nullptr,
    // scene 8
    nullptr, "15a_0413_0710a.s", "15a_0413_0710b.s", "15a_0413_0710c.s", "15a_0413_0710d.s", "15a_0413_0710e.s",
    "15a_0413_0710f.s", "15a_0413_0710g.s", "15a_0413_0710h.s", nullptr,
    // scene 9
    nullptr, "15a_0413_0800a.s", "15a_0413_0800b.s", "15a_0413_0800c.s", "15a_0413_0800d.s", "15a_0413_0800e.s",
    "15a_0413_0800f.s", "15a_0413_0800g.s", nullptr, nullptr,
    // past the last scene
    nullptr,
};
