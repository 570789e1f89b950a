// The search screen: a picture of a place examined with a magnifier; the blue
// byte of its hit mask under the cursor names the hotspot, whose click is
// counted and starts the script the table names. Four scenes open a close-up
// of their first hotspot once it has been examined. The side quick menu and
// the right click lead to the system screens; the screen's own cursor shows
// while the side menu is collapsed.
#include <cstdio>
#include <cstring>

#include "graphics/dib.h"
#include "graphics/transition.h"
#include "investigation/search_tables.h"
#include "platform/cursor.h"
#include "platform/time.h"
#include "resources/paths.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "scenario/side_menu.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"

HCURSOR g_SearchCursor = nullptr;

namespace {

constexpr std::uint32_t kFadeInMs = 300;
// Icons of system\search_p.bmp, 55 x 51 each.
constexpr int kIconW = 55, kIconH = 51;
constexpr int kMagnifier = 0, kMagnifierHot = 1, kLeave = 2, kZoom = 3;

CDib* Screen() { return cdib[CDIB_SCREEN]; }

// Without its file the arrow serves as the search cursor.
HCURSOR SearchCursor() { return g_SearchCursor ? g_SearchCursor : LoadCursorA(nullptr, IDC_ARROW); }

void ShowCursor(HWND hwnd, HCURSOR cursor) {
  SetClassLongA(hwnd, GCL_HCURSOR, static_cast<LONG>(reinterpret_cast<std::uintptr_t>(cursor)));
  SetCursor(cursor);
}

void ShowArrow(HWND hwnd) { ShowCursor(hwnd, LoadCursorA(nullptr, IDC_ARROW)); }

void NewSlot(int slot, const char* path, HWND hwnd) {
  delete cdib[slot];
  cdib[slot] = new CDib;
  if (path) cdib[slot]->LoadFile(hwnd, path);
}

bool Skipping(const CScenario& s) {
  const CMouseState* m = g_MouseState;
  return (m && (m->ctrl || m->lButton)) || s.skipEffects || s.skipMode;
}

void DrawIcon(int icon, int x, int y) {
  const int top = icon == kZoom ? y - 18 : y - kIconH;
  BlendDib(Screen(), x, top, cdib[3], kIconW * icon, 0, kIconW, kIconH);
}

// The hotspot under (x, y): the mask's blue byte, when the scene has a
// script for it; 0 otherwise.
std::uint8_t ReadHotspot(const CScenario& s, int x, int y) {
  if (s.searchScene >= kSearchSceneCount || !cdib[2]) return 0;
  const std::uint32_t* p = cdib[2]->PixelAt(x, y);
  // a missing or small mask has no hotspot there
  if (!p) return 0;
  const std::uint32_t id = *p & 0xFF;
  if (id == 0 || id > kSearchIdMax || !g_SearchScriptTable[s.searchScene * 10 + id]) return 0;
  return static_cast<std::uint8_t>(id);
}

// The scene's first hotspot opens the close-up after enough runs of its script.
bool OpensCloseUp(const CScenario& s) {
  switch (s.searchScene) {
    case 0:
    case 3:
    case 8: return s.searchCount[0] >= 1;
    case 4: return s.searchCount[0] >= 2;
    default: return false;
  }
}

// The highest id of the normal view whose click starts a script (scenes 3
// and 4 leave their higher ids to the close-up).
int HighestScriptId(const CScenario& s) {
  switch (s.searchScene) {
    case 3: return 3;
    case 4: return 2;
    default: return kSearchIdMax;
  }
}

}  // namespace

bool CScenario::StepSearch() {
  CDib* screen = Screen();
  CMouseState* mouse = g_MouseState;
  const std::uint32_t now = timeGetTime();
  switch (subState) {
    case 0: {
      if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
      // read once and kept; a missing file is looked for again at the next entry only
      if (!g_SearchCursor) g_SearchCursor = LoadCursorFromFileA("cursor1.cur");
      message::ReplaceWithCopy(cdib[0], screen);
      // a scene past the table has no picture and no hotspot
      const SearchScenePictures* scene = searchScene < kSearchSceneCount ? &g_SearchScenes[searchScene] : nullptr;
      // a close-up asked of a scene without one shows its normal view
      if (searchZoom && (!scene || !scene->closeUp)) searchZoom = 0;
      const char* picture = scene ? (searchZoom ? scene->closeUp : scene->background) : nullptr;
      NewSlot(1, picture, hwnd);
      if (g_GameMain) {
        std::memset(g_GameMain->layerName[1], 0, sizeof g_GameMain->layerName[1]);
        if (picture) {
          const std::string name = GetPathFileName(picture);
          std::snprintf(g_GameMain->layerName[1], sizeof g_GameMain->layerName[1], "%s", name.c_str());
        }
      }
      char mask[32] = {};
      if (g_GameMain && g_GameMain->layerName[1][0])
        std::snprintf(mask, sizeof mask, "bmp\\%.5s_m.bmp", g_GameMain->layerName[1]);
      NewSlot(2, mask[0] ? mask : nullptr, hwnd);
      if (scene && searchZoom && scene->cgSeenEntry >= 0) g_SystemData.cgSeen[scene->cgSeenEntry] = 1;
      NewSlot(3, "system\\search_p.bmp", hwnd);
      message::ReplaceWithCopy(cdib[5], cdib[1]);
      side_menu::LoadPanel(*this);
      side_menu::DrawTab(cdib[1]);
      side_menu::Setup(*this);
      stepStart = now;
      subState = 1;
      return true;
    }
    case 1: {
      const std::uint64_t level = static_cast<std::uint64_t>(now - stepStart) * 255 / kFadeInMs;
      if (level > 254 || Skipping(*this)) {
        fadeLevel = 255;
        message::CopyWhole(screen, cdib[1]);
        if (mouse) mouse->ctrl = mouse->lButton = 0;
        stepStart = now;
        subState = 2;
      } else {
        DrawTransition(TRANS_CROSSFADE, screen, cdib[1], cdib[0], 0, 0, 0, 0, 800, 600, static_cast<int>(level), 0);
      }
      return true;
    }
    case 2: {
      if (!mouse) return true;
      const int mx = mouse->x, my = mouse->y;
      sideMenuHoverLast = sideMenuHover;
      side_menu::HitTest(*this, mx, my);
      side_menu::Gate(*this);
      side_menu::CollapseOrIndicator(*this, mx, my);
      side_menu::ChangeOfHover(*this, now);
      side_menu::SlideOut(*this, now);
      if (side_menu::ItemClick(*this, now, cdib[1])) {
        if (g_GameMain && g_GameMain->mode != MODE_SEARCH) ShowArrow(hwnd);
        return true;
      }
      if (sideMenuState != 0) {
        ShowArrow(hwnd);
        return true;
      }
      ShowCursor(hwnd, SearchCursor());
      if (searchZoom) {
        if (mx >= 81 && mx <= 719 && my >= 87 && my <= 567) {
          message::CopyWhole(screen, cdib[1]);
          DrawIcon(searchHotspot ? kMagnifierHot : kMagnifier, mx, my);
          searchHotspot = ReadHotspot(*this, mx, my);
          if (mouse->lButton && searchHotspot) {
            mouse->lButton = 0;
            subState = 3;
            return true;
          }
        } else {
          message::CopyWhole(screen, cdib[1]);
          DrawIcon(kLeave, mx, my);
          searchHotspot = 0;
          if (mouse->lButton) {
            mouse->lButton = 0;
            searchZoom = 0;
            stepStart = now;
            subState = 0;
            return true;
          }
        }
        // the right button leaves the close-up; it never opens the system menu here
        if (mouse->rButton) {
          mouse->rButton = 0;
          searchZoom = 0;
          searchHotspot = 0;
          stepStart = now;
          subState = 0;
        }
        return true;
      }
      if (mx >= 1 && mx <= 799 && my >= 61 && my <= 599) {
        message::CopyWhole(screen, cdib[1]);
        const std::uint8_t previous = searchHotspot;
        if (previous == 1 && OpensCloseUp(*this)) DrawIcon(kZoom, mx, my);
        else DrawIcon(previous ? kMagnifierHot : kMagnifier, mx, my);
        searchHotspot = ReadHotspot(*this, mx, my);
      } else {
        message::CopyWhole(screen, cdib[1]);
        searchHotspot = 0;
      }
      if (mouse->lButton && searchHotspot) {
        if (searchHotspot == 1 && OpensCloseUp(*this)) {
          mouse->lButton = 0;
          searchZoom = 1;
          searchHotspot = 0;
          subState = 0;
          return true;
        }
        // a higher id of scenes 3 and 4 does nothing here and leaves the button set
        if (searchHotspot <= HighestScriptId(*this)) {
          mouse->lButton = 0;
          subState = 3;
          return true;
        }
      }
      if (mouse->rButton) {
        side_menu::OpenMenu(*this, cdib[1]);
        side_menu::ForgetPanel(*this);
        SetGameMode(MODE_SYSTEM_MENU);
        mouse->rButton = 0;
        ShowArrow(hwnd);
      }
      return true;
    }
    case 3: {
      windowShown = 0;
      // the hotspot's script goes on over the clean picture, without the tab
      message::CopyWhole(cdib[1], cdib[5]);
      message::CopyWhole(cdib[0], cdib[5]);
      message::CopyWhole(screen, cdib[5]);
      subState = 0;
      if (mouse) mouse->ctrl = mouse->lButton = mouse->rButton = 0;
      const int id = searchHotspot;
      if (id >= 1 && id <= 20 && searchCount[id - 1] < 255) ++searchCount[id - 1];
      const int entry = searchScene * 10 + id;
      if (id >= 1 && entry < kSearchScriptCount && g_SearchScriptTable[entry]) LoadScript(g_SearchScriptTable[entry]);
      SetGameMode(MODE_SCRIPT);
      ShowArrow(hwnd);
      return true;
    }
    default: return true;
  }
}
