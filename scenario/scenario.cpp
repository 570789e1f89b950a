/*
 * Construction loads the window, menu and icon pictures into global surfaces, fills the quick-menu
 * and indicator tables and seeds the particles; destruction frees the heap text, the script and
 * those surfaces. The surfaces are globals, not members, so a second live CScenario would
 * overwrite the first one's pointers and then share its deletions. Pointers are nulled as they are
 * freed, which lets a later instance start from a clean set.
 */
#include "scenario/scenario.h"

#include <cstring>

#include "graphics/blender.h"
#include "graphics/degree.h"
#include "graphics/dib.h"
#include "graphics/transition.h"
#include "platform/random.h"
#include "platform/time.h"
#include "scenario/tables.h"

// Neither the constructor nor the destructor touches this pointer; the code that creates and
// deletes the scenario has to set and clear it.
CScenario* g_Scenario = nullptr;

CDib* g_WindowDib = nullptr;
CDib* g_WindowWDib = nullptr;
CDib* g_WindowLDib = nullptr;
CDib* g_TextLayerDib = nullptr;
CDib* g_WNameDib = nullptr;
CDib* g_WinNameWDib = nullptr;
CDib* g_WinNameDib = nullptr;
CDib* g_NamePlateDib = nullptr;
CDib* g_WinAreaWDib = nullptr;
CDib* g_WinAreaDib = nullptr;
CDib* g_WDayDib = nullptr;
CDib* g_WAreaDib = nullptr;
CDib* g_WinAreaLDib = nullptr;
CDib* g_WinMenuDib = nullptr;
CDib* g_WindowPDib = nullptr;
CDib* g_CWaitDib = nullptr;
CDib* g_ClickWaitDib = nullptr;
CDib* g_SelectBaseDib = nullptr;
CDib* g_TIconDib = nullptr;
CDib* g_GaijiDib = nullptr;
CDib* g_SelectPDib = nullptr;
CDib* g_LayerDib[10] = {};
CDib* g_RotateDib = nullptr;
CDib* g_CharaDib[15] = {};
// This surface and the four after it are not made by the constructor. They stay null until
// something assigns them, yet the destructor still deletes them.
CDib* g_MotionEndDib = nullptr;
CDib* g_ScreenSnapshot = nullptr;
CDib* g_FadeBaseDib = nullptr;
CDib* g_ParticleDib = nullptr;
CDib* g_OverlayDib = nullptr;

RECT g_QuickMenuCellRect[10] = {};
RECT g_QuickMenuHitRect[10] = {};
RECT g_QuickMenuDrawRect[10] = {};
RECT g_QuickMenuCellRectV[10] = {};
RECT g_QuickMenuHitRectV[10] = {};
RECT g_QuickMenuDrawRectV[10] = {};

namespace {

// A system picture in a new surface; a picture that cannot be loaded leaves
// the surface empty (0x0), which draws nothing.
CDib* LoadSystemPicture(HWND window, const char* path) {
  CDib* dib = new CDib;
  dib->LoadFile(window, path);
  return dib;
}

// A working copy of a system picture, the same size.
CDib* CopyOfPicture(HWND window, CDib* source) {
  // The source must already be loaded, since its size decides the copy's. With a 0x0 source, or
  // when Create fails, the result is an empty surface but never null.
  CDib* dib = new CDib;
  const int w = source->GetWidth(), h = source->GetHeight();
  if (w > 0 && h > 0 && dib->Create(window, w, h, 32)) CopyDib(dib, 0, 0, source, 0, 0, w, h);
  return dib;
}

// The pointer is taken by reference so that the global or member itself becomes null. Deleting a
// null pointer does nothing, so slots that were never filled need no test.
template <typename T>
void DeleteAndClear(T*& p) {
  delete p;
  p = nullptr;
}

// The array form of delete is needed because these buffers are heap arrays; surfaces go through
// DeleteAndClear instead.
template <typename T>
void FreeText(T*& p) {
  delete[] p;
  p = nullptr;
}

}  // namespace

CScenario::CScenario(HWND window) : hwnd(window) {
  // Every field not set here starts at zero (its initializer).
  indicatorOn = 1;
  particleLevel = 1;

  g_WindowDib = LoadSystemPicture(window, "system\\window.bmp");
  g_WindowWDib = LoadSystemPicture(window, "system\\window_w.bmp");
  g_WindowLDib = LoadSystemPicture(window, "system\\window_l.bmp");
  // Must follow the loading of g_WindowWDib, whose size and pixels it takes.
  g_TextLayerDib = CopyOfPicture(window, g_WindowWDib);
  g_WNameDib = LoadSystemPicture(window, "system\\w_name.bmp");
  g_WinNameWDib = LoadSystemPicture(window, "system\\win_name_w.bmp");
  g_WinNameDib = LoadSystemPicture(window, "system\\win_name.bmp");
  g_NamePlateDib = CopyOfPicture(window, g_WinNameDib);
  g_WinAreaWDib = LoadSystemPicture(window, "system\\win_area_w.bmp");
  g_WinAreaDib = LoadSystemPicture(window, "system\\win_area.bmp");
  g_WDayDib = LoadSystemPicture(window, "system\\w_day.bmp");
  g_WAreaDib = LoadSystemPicture(window, "system\\w_area.bmp");
  g_WinAreaLDib = LoadSystemPicture(window, "system\\win_area_l.bmp");
  g_WinMenuDib = LoadSystemPicture(window, "system\\win_menu.bmp");
  g_WindowPDib = LoadSystemPicture(window, "system\\window_p.bmp");
  g_CWaitDib = LoadSystemPicture(window, "system\\c_wait.bmp");
  g_ClickWaitDib = LoadSystemPicture(window, "system\\click_wait01.bmp");
  g_SelectBaseDib = LoadSystemPicture(window, "system\\select_base.bmp");
  g_TIconDib = LoadSystemPicture(window, "system\\t_icon.bmp");
  g_GaijiDib = LoadSystemPicture(window, "system\\gaiji.bmp");
  g_SelectPDib = LoadSystemPicture(window, "system\\select_p.bmp");

  // The slots are only nulled, not deleted, so a picture still held here would leak.
  for (CDib*& layer : g_LayerDib) layer = nullptr;
  g_RotateDib = new CDib;
  if (g_RotateDib->Create(window, 800, 600, 32)) g_RotateDib->Fill(0, nullptr);
  for (CDib*& sprite : g_CharaDib) sprite = nullptr;

  // Each size is that of the destination, ten RECTs, so each source table must hold at least that
  // many, even for the vertical menu with its nine buttons.
  std::memcpy(g_QuickMenuCellRect, kQuickMenuCellRect, sizeof g_QuickMenuCellRect);
  std::memcpy(g_QuickMenuHitRect, kQuickMenuHitRect, sizeof g_QuickMenuHitRect);
  std::memcpy(g_QuickMenuDrawRect, kQuickMenuDrawRect, sizeof g_QuickMenuDrawRect);
  std::memcpy(g_QuickMenuCellRectV, kQuickMenuCellRectV, sizeof g_QuickMenuCellRectV);
  std::memcpy(g_QuickMenuHitRectV, kQuickMenuHitRectV, sizeof g_QuickMenuHitRectV);
  std::memcpy(g_QuickMenuDrawRectV, kQuickMenuDrawRectV, sizeof g_QuickMenuDrawRectV);

  InitTrigTables();

  // The curves differ in length and element type: skipIconX has 39 16-bit entries (78 bytes),
  // skipIconY 40 (80 bytes). Changing a member's length therefore also changes how much is read
  // from its table.
  std::memcpy(skipIconX, kSkipIconX, sizeof skipIconX);
  std::memcpy(skipIconY, kSkipIconY, sizeof skipIconY);
  std::memcpy(autoIconY, kAutoIconY, sizeof autoIconY);
  std::memcpy(skipIconLevel, kSkipIconLevel, sizeof skipIconLevel);
  std::memcpy(autoIconLevel, kAutoIconLevel, sizeof autoIconLevel);

  // Each particle from a fresh random number and the clock (unsigned, so the
  // products wrap instead of overflowing).
  for (int set = 0; set < 3; ++set) {
    for (std::uint32_t i = 0; i < 64; ++i) {
      const std::uint32_t rt = static_cast<std::uint32_t>(platform::rand()) * timeGetTime();
      Particle& p = particleSet[set][i];
      // Both coordinates come from one product: if rt * i is 1000, x is 200 and y is 400. Particle
      // 0 of each set starts at (0, 0), because i is 0.
      p.x = static_cast<std::int32_t>(rt * i % 800);
      p.y = static_cast<std::int32_t>(rt * i % 600);
      // The cast comes before the subtraction so that a remainder of 0 gives -1 rather than a huge
      // unsigned value; drift is -1, 0 or 1.
      p.drift = static_cast<std::int32_t>(rt % 3) - 1;
      // Set 0 gets classes 2 to 3, set 1 gets 2 to 4 and set 2 gets 3 to 5. With rt = 5 the three
      // sets would give 3, 4 and 5.
      p.sizeClass = set == 0 ? static_cast<std::int32_t>(rt & 1) + 2
                             : static_cast<std::int32_t>(rt % 3) + (set == 1 ? 2 : 3);
      p.counter = 0;
    }
  }

  particlesOn = 0;
  starFieldOn = 0;
  particleState = RECT{0, 0, 800, 600};

  g_Blender = new CBlender;
}

CScenario::~CScenario() {
  FreeText(txText);
  FreeText(scriptBuffer);
  // The script pointers are only cleared, never deleted: scriptBuffer is the script's one
  // allocation, and it has just been freed.
  scriptBase = nullptr;
  scriptPc = nullptr;
  resumePc = nullptr;
  FreeText(messageText);
  FreeText(speakerName);
  FreeText(bgmNameCopy);
  for (char*& text : choiceText) FreeText(text);

  DeleteAndClear(g_ScreenSnapshot);
  // The list holds the addresses of the globals, so the loop can null each one and not just a copy
  // of its pointer.
  for (CDib** p : {&g_WindowDib, &g_WindowWDib, &g_WindowLDib, &g_TextLayerDib, &g_WNameDib, &g_WinNameWDib,
                   &g_WinNameDib, &g_NamePlateDib, &g_WinAreaWDib, &g_WinAreaDib, &g_WDayDib, &g_WAreaDib,
                   &g_WinAreaLDib, &g_WinMenuDib})
    DeleteAndClear(*p);
  DeleteAndClear(g_MotionEndDib);
  DeleteAndClear(g_SelectPDib);
  DeleteAndClear(g_SelectBaseDib);
  DeleteAndClear(g_WindowPDib);
  // Of the cdib slots, only 65 and 66 are released here; the others are left untouched.
  DeleteAndClear(cdib[65]);
  DeleteAndClear(cdib[66]);
  DeleteAndClear(g_FadeBaseDib);
  DeleteAndClear(g_TransMask);
  DeleteAndClear(g_ParticleDib);
  DeleteAndClear(g_TIconDib);
  DeleteAndClear(g_CWaitDib);
  DeleteAndClear(g_ClickWaitDib);
  for (CDib*& layer : g_LayerDib) DeleteAndClear(layer);
  DeleteAndClear(g_RotateDib);
  for (CDib*& sprite : g_CharaDib) DeleteAndClear(sprite);
  DeleteAndClear(g_Blender);
  DeleteAndClear(g_OverlayDib);
  DeleteAndClear(g_GaijiDib);
}
