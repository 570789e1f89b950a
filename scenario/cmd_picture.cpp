// Picture, background, CG and sprite commands, and the redraw of the standing
// sprites from their saved names.
//
// The scene lives in the surface table: slot 1 is the scene picture (the
// background with the sprites drawn onto it), slot 65 a clean copy of the last
// picture loaded into slot 1, slot 66 the scene before the window is drawn
// over it, slot 0 the base of the screen.
#include <cstring>
#include <string>

#include "graphics/dib.h"
#include "platform/msgbox.h"
#include "resources/paths.h"
#include "scenario/picture_tables.h"
#include "scenario/scenario.h"
#include "scenario/scene_pictures.h"
#include "scenario/script_command.h"
#include "shell/game_main.h"
#include "shell/system_data.h"

std::int32_t g_LastCharaPos = 0;

namespace {

constexpr int kWorkSlots = 64;  // cdib 0..63 may be named by a script
constexpr int kNamedSlots = 10;  // CGameMain::layerName remembers slots 0..9 only
constexpr int kSpriteCount = 15;
constexpr int kLayerCount = 10;
constexpr std::size_t kNameField = 128;  // the name fields of CGameMain

// Copies text into a name field of CGameMain, cut to fit and terminated.
void StoreName(char (&field)[kNameField], const std::string& text) {
  const std::size_t n = text.size() < kNameField - 1 ? text.size() : kNameField - 1;  // clamp: the field's size
  std::memset(field, 0, kNameField);
  std::memcpy(field, text.data(), n);
}

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Byte-wise comparison without regard to the case of ASCII letters.
bool SameNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (FoldCase(*a) != FoldCase(*b)) return false;
  return *a == *b;
}

// The first four characters of name against a four-character prefix.
bool PrefixMatches(const char* name, const char* prefix) {
  for (int i = 0; i < 4; ++i) {
    if (!name[i] || FoldCase(name[i]) != FoldCase(prefix[i])) return false;
  }
  return true;
}

// Marks the first table entry equal to name as seen in the gallery.
void MarkCgSeen(const char* name) {
  for (int row = 0; row < kCgTableUsedRows; ++row) {
    for (int column = 0; column < kCgTableColumns; ++column) {
      const char* entry = g_CgFileTable[row][column];
      if (entry && SameNoCase(entry, name)) {
        g_SystemData.cgSeen[row * kCgTableColumns + column] = 1;
        return;
      }
    }
  }
}

int PlaceLabelOf(const char* name) {
  for (int i = 0; i < kPlaceLabelCount; ++i)
    if (PrefixMatches(name, g_PlaceLabelTable[i])) return i;
  return -1;
}

void MarkPlaceGroup(CScenario& s, const char* name) {
  for (int row = 0; row < kPlaceGroupRows; ++row) {
    for (int column = 0; column < kPlaceGroupColumns; ++column) {
      const char* entry = g_PlaceGroupTable[row][column];
      if (!entry || !PrefixMatches(name, entry)) continue;
      // the last row is the second form of place 4
      if (row == kPlaceGroupRows - 1)
        s.noteState[4] = 2;
      else
        s.noteState[row] = 1;
      return;
    }
  }
}

// A sprite's place and flags; its name stays.
void ForgetSprite(int i) {
  g_GameMain->spriteX[i] = 0;
  g_GameMain->spriteVisible[i] = 0;
  g_GameMain->spriteParam[i] = 0;
}

// Forgets the placed sprites and the stage layers before a new picture.
void ResetPictures(CScenario& s, bool deleteLayers, std::uint8_t labelOn) {
  if (g_GameMain) {
    for (int i = 0; i < kSpriteCount; ++i) ForgetSprite(i);
    std::memset(g_GameMain->stageLayerAttr, 0, sizeof g_GameMain->stageLayerAttr);
    std::memset(g_GameMain->stageLayerWordA, 0, sizeof g_GameMain->stageLayerWordA);
    std::memset(g_GameMain->stageLayerWordB, 0, sizeof g_GameMain->stageLayerWordB);
    std::memset(g_GameMain->stageLayerName, 0, sizeof g_GameMain->stageLayerName);
  }
  if (deleteLayers)
    for (CDib*& layer : g_LayerDib) DeleteDib(layer);
  s.screenFilter = 0;
  s.placeLabelOn = labelOn;
  s.placeLabel = 0;
  s.keepWindow = 0;
}

// The picture load shared by the three commands: the name remembered for the
// slot, the picture loaded, and slot 1's clean copies made.
void LoadScenePicture(CScenario& s, int slot, const char* name) {
  // clamp: a slot past the named ten loads without its name being kept
  if (g_GameMain && slot < kNamedSlots) StoreName(g_GameMain->layerName[slot], GetPathFileName(name));
  ReplaceByPicture(cdib[slot], s.hwnd, FOLDER_BMP, name);
  if (slot == 1) {
    ReplaceByScreenCopy(cdib[65], cdib[1]);
    ReplaceByScreenCopy(cdib[66], cdib[1]);
  }
}

// Draws a sprite with its own alpha, its left edge half its width left of x.
void DrawSprite(CDib* dst, CDib* sprite, int x, int y) {
  if (EmptyDib(dst) || EmptyDib(sprite)) return;
  const int w = sprite->GetWidth();
  BlendDib(dst, x - w / 2, y, sprite, 0, 0, w, sprite->GetHeight());
}

std::int16_t LowHalf(std::int32_t word) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(word) & 0xFFFF); }
std::int16_t HighHalf(std::int32_t word) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(word) >> 16); }

}  // namespace

bool EmptyDib(const CDib* dib) { return !dib || dib->GetWidth() <= 0 || dib->GetHeight() <= 0; }

void DeleteDib(CDib*& dib) {
  if (dib) dib->Delete();
  dib = nullptr;
}

bool ReplaceByPicture(CDib*& dib, HWND window, DWORD folder, const char* name) {
  DeleteDib(dib);
  dib = new CDib();
  const std::string path = g_ResFolder.GetResPath(folder) + name;
  return dib->LoadFile(window, path.c_str());
}

void ReplaceByScreenCopy(CDib*& dib, CDib* src) {
  // Where src does not reach (a picture that failed to load, or a small one)
  // the copy is black rather than whatever the new memory held.
  CDib* copy = new CDib();
  copy->Create(nullptr, 800, 600, 32);
  if (!src || src->GetWidth() < 800 || src->GetHeight() < 600) copy->FillRect(0, 0, 800, 600, 0);
  CopyDib(copy, 0, 0, src, 0, 0, 800, 600);
  DeleteDib(dib);
  dib = copy;
}

namespace {

enum class PictureKind { kEventCg, kBackground, kImage };

// The three picture loads: the reset, the picture with its name and slot 1's
// copies, then what each kind adds.
const std::uint8_t* LoadPicture(CScenario& s, const std::uint8_t* cmd, PictureKind kind) {
  // the event picture's slot is a signed byte
  const int slot = kind == PictureKind::kEventCg ? static_cast<std::int8_t>(s.ScrByte(cmd, 2)) : s.ScrByte(cmd, 2);
  if (slot < 0 || slot >= kWorkSlots) return s.ScrContinue(cmd);  // clamp: the slot comes from the script
  char name[256];
  s.CopyScrString(cmd, name, sizeof name);
  const bool eventCg = kind == PictureKind::kEventCg;
  ResetPictures(s, !eventCg, eventCg ? 0 : 1);
  if (eventCg) MarkCgSeen(name);
  LoadScenePicture(s, slot, name);
  if (kind == PictureKind::kBackground && g_GameMain) {
    const std::string own = GetPathFileName(name);
    const char* file = slot < kNamedSlots ? g_GameMain->layerName[slot] : own.c_str();
    const int label = PlaceLabelOf(file);
    if (label >= 0) s.placeLabel = label;
    MarkPlaceGroup(s, file);
  }
  s.blendColor = 0;
  s.slotSnapshot = 0;
  if (kind == PictureKind::kImage) s.placeLabel = 77;
  return s.ScrContinue(cmd);
}

}  // namespace

const std::uint8_t* CScenario::CmdLoadEventCg(const std::uint8_t* cmd) {
  return LoadPicture(*this, cmd, PictureKind::kEventCg);
}

const std::uint8_t* CScenario::CmdLoadBg(const std::uint8_t* cmd) {
  return LoadPicture(*this, cmd, PictureKind::kBackground);
}

const std::uint8_t* CScenario::CmdLoadImage(const std::uint8_t* cmd) {
  return LoadPicture(*this, cmd, PictureKind::kImage);
}

const std::uint8_t* CScenario::CmdLoadLayer(const std::uint8_t* cmd) {
  const int layer = ScrByte(cmd, 2);
  if (layer >= kLayerCount) return ScrContinue(cmd);  // clamp: the layer comes from the script
  char name[256];
  CopyScrString(cmd, name, sizeof name);
  if (g_GameMain) StoreName(g_GameMain->stageLayerName[layer], GetPathFileName(name));
  ReplaceByPicture(g_LayerDib[layer], hwnd, FOLDER_BMP, name);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdLoadLayerChara(const std::uint8_t* cmd) {
  const int layer = ScrByte(cmd, 2);
  if (layer >= kLayerCount) return ScrContinue(cmd);  // clamp: the layer comes from the script
  char name[256];
  CopyScrString(cmd, name, sizeof name);
  ReplaceByPicture(g_LayerDib[layer], hwnd, FOLDER_CHARA, name);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdRebuildScreen(const std::uint8_t* cmd) {
  if (cdib[65]) {
    if (ScrUShort(cmd, 6) == 1) {
      const std::string file = g_GameMain ? GetPathFileName(g_GameMain->layerName[1]) : std::string();
      ReplaceByPicture(cdib[65], hwnd, FOLDER_BMP, file.c_str());
      CopyDib(cdib[0], 0, 0, cdib[65], 0, 0, 800, 600);
      CopyDib(cdib[CDIB_SCREEN], 0, 0, cdib[65], 0, 0, 800, 600);
    } else {
      ReplaceByScreenCopy(cdib[1], cdib[65]);
    }
  }
  if (g_GameMain) {
    for (int i = 0; i < 10; ++i) ForgetSprite(i);  // sprites 10..14 keep their places
  }
  for (CDib*& layer : g_LayerDib) DeleteDib(layer);
  screenFilter = 0;
  keepWindow = 1;
  slotSnapshot = 0;
  blendColor = 0;
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdLoadChara(const std::uint8_t* cmd) {
  const int sprite = ScrByte(cmd, 2);
  if (sprite >= kSpriteCount) return ScrContinue(cmd);  // clamp: the sprite comes from the script
  char name[256];
  CopyScrString(cmd, name, sizeof name);
  if (g_GameMain) {
    StoreName(g_GameMain->spriteName[sprite], name);
    ForgetSprite(sprite);
  }
  ReplaceByPicture(g_CharaDib[sprite], hwnd, FOLDER_CHARA, name);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdShowChara(const std::uint8_t* cmd) {
  const int sprite = ScrByte(cmd, 2);
  if (sprite >= kSpriteCount) return ScrContinue(cmd);  // clamp: the sprite comes from the script
  const std::int32_t position = ScrWord(cmd, 4);
  g_LastCharaPos = position;
  CDib* picture = g_CharaDib[sprite];
  if (EmptyDib(picture)) {
    MessageBoxA(nullptr, "Not Base", "Error", MB_OK);
    return ScrContinue(cmd);
  }
  const bool canDraw = !EmptyDib(cdib[1]);
  // the sprite is still recorded, so a later rebuild of the scene shows it
  if (!canDraw) MessageBoxA(hwnd, "Not cdib[1]", "Error:SetScrCharSet", MB_OK);
  const int x = LowHalf(position), y = HighHalf(position);
  if (g_GameMain) {
    g_GameMain->spriteX[sprite] = static_cast<std::int16_t>(x);
    g_GameMain->spriteVisible[sprite] = 1;
    g_GameMain->spriteParam[sprite] = ScrByte(cmd, 3);
  }
  if (canDraw) DrawSprite(cdib[1], picture, x, y);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdShowCharaFade(const std::uint8_t* cmd) {
  const int slot = ScrByte(cmd, 2);
  if (slot >= kWorkSlots) return ScrContinue(cmd);  // clamp: the slot comes from the script
  currentLayer = static_cast<std::uint8_t>(slot);
  waitKind = ScrByte(cmd, 3);
  waitDuration = ScrWord(cmd, 4);
  if (EmptyDib(cdib[slot])) {
    MessageBoxA(hwnd, "Not Frame", "Error:SetScrCharSet", MB_OK);
  } else {
    const int x = LowHalf(g_LastCharaPos), y = HighHalf(g_LastCharaPos);
    // only the first fifteen slots have sprite fields to record into
    if (g_GameMain && slot < kSpriteCount) {
      g_GameMain->spriteX[slot] = static_cast<std::int16_t>(x);
      g_GameMain->spriteVisible[slot] = 1;
      g_GameMain->spriteParam[slot] = waitKind;
    }
    DrawSprite(cdib[1], cdib[slot], x, y);
  }
  SetGameMode(MODE_CROSSFADE);
  return ScrNext(cmd);
}

bool CScenario::SetScrCharSet(CDib* dst) {
  if (!g_GameMain) return true;
  for (int i = 0; i < kSpriteCount; ++i) {
    if (!g_GameMain->spriteName[i][0]) continue;
    const std::string file = GetPathFileName(g_GameMain->spriteName[i]);
    ReplaceByPicture(g_CharaDib[i], hwnd, FOLDER_CHARA, file.c_str());
    if (EmptyDib(g_CharaDib[i])) {
      MessageBoxA(hwnd, "Not Frame", "Error:SetScrCharSet", MB_OK);
    } else if (g_GameMain->spriteVisible[i]) {
      DrawSprite(dst, g_CharaDib[i], g_GameMain->spriteX[i], 0);
    }
  }
  return true;
}
