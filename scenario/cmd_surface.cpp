// Surface and window commands: fill, tint, copy and create picture slots, the
// snapshot of the base picture, the message-window styles with their pictures
// and font, and showing, redrawing, hiding and erasing the window.
#include <cstring>

#include "graphics/blender.h"
#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "graphics/pixel_buf.h"
#include "platform/window.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"

namespace {

constexpr RECT kWholeScreen{0, 0, 800, 600};

// A picture slot named by a command: the work slots, the back surface and the
// two extra slots; anything else is no slot.
bool ValidSlot(int slot) { return slot >= 0 && slot < CDIB_COUNT; }

// A new w x h surface of defined (black) pixels in the slot; the back surface
// keeps its DIB section, which the window is painted from.
bool NewSlotSurface(int slot, int w, int h) {
  auto* dib = new CDib;
  if (slot == CDIB_SCREEN) dib->SetFlags(DIB_SECTION);
  if (!dib->Create(nullptr, w, h, 32)) {
    delete dib;
    return false;
  }
  dib->FillRect(0, 0, w, h, 0);
  delete cdib[slot];
  cdib[slot] = dib;
  return true;
}

// The pictures and the font of a message-window style.
struct WindowStyleSet {
  const char* background;
  const char* frame;  // null: the frame stays empty
  const char* buttons;
  const char* clickWait;
  int fontHeight;
  int vertical;
  enum Layer { kNone, kCopyOfFrame, kFrameOverClear } layer;
};

constexpr WindowStyleSet kHorizontalSet{"system\\window.bmp", "system\\window_w.bmp", "system\\window_p.bmp",
                                        "system\\click_wait01.bmp", 24, 0, WindowStyleSet::kCopyOfFrame};
constexpr WindowStyleSet kVerticalSet{"system\\window2.bmp", "system\\window2_w.bmp", "system\\window2_p.bmp",
                                      "system\\click_wait03.bmp", 22, 1, WindowStyleSet::kFrameOverClear};
constexpr WindowStyleSet kLetterboxSet{"system\\window3.bmp", nullptr, "system\\window_p3.bmp",
                                       "system\\click_wait03.bmp", 22, 0, WindowStyleSet::kNone};
// Styles other than 0, 1, 2 and 10 load the horizontal pictures but keep no text layer.
constexpr WindowStyleSet kOtherSet{"system\\window.bmp", "system\\window_w.bmp", "system\\window_p.bmp",
                                   "system\\click_wait01.bmp", 24, 0, WindowStyleSet::kNone};

const WindowStyleSet& StyleSet(int style) {
  switch (style) {
    case 0:
    case 10: return kHorizontalSet;
    case 1: return kVerticalSet;
    case 2: return kLetterboxSet;
    default: return kOtherSet;
  }
}

CDib* NewPicture(HWND window, const char* path) {
  auto* dib = new CDib;
  if (path) dib->LoadFile(window, path);
  return dib;
}

void Replace(CDib*& slot, CDib* with) {
  delete slot;
  slot = with;
}

}  // namespace

const std::uint8_t* CScenario::CmdFillSlot(const std::uint8_t* cmd) {
  const int slot = ScrByte(cmd, 2);
  const std::int32_t colour = ScrWord(cmd, 4);
  // clamp: the slot comes from the script
  if (!ValidSlot(slot) || !NewSlotSurface(slot, 800, 600)) return ScrContinue(cmd);
  fillColor = colour;
  cdib[slot]->FillRect(0, 0, 800, 600, static_cast<DWORD>(colour));
  if (slot == 1) message::ReplaceWithCopy(cdib[65], cdib[1]);
  if (g_GameMain) {
    CGameMain& g = *g_GameMain;
    std::memset(g.spriteX, 0, sizeof g.spriteX);
    std::memset(g.spriteVisible, 0, sizeof g.spriteVisible);
    std::memset(g.spriteParam, 0, sizeof g.spriteParam);
    std::memset(g.stageLayerAttr, 0, sizeof g.stageLayerAttr);
    std::memset(g.stageLayerWordA, 0, sizeof g.stageLayerWordA);
    std::memset(g.stageLayerWordB, 0, sizeof g.stageLayerWordB);
    std::memset(g.stageLayerName, 0, sizeof g.stageLayerName);
    // clamp: only the ten picture slots have a name
    if (slot < 10) {
      std::memset(g.layerName[slot], 0, sizeof g.layerName[slot]);
      g.layerName[slot][0] = 1;  // the mark of a colour fill
    }
  }
  screenFilter = 0;
  placeLabelOn = 0;
  keepWindow = 0;
  placeLabel = 0;
  slotSnapshot = 0;
  blendColor = 0;
  particleState = kWholeScreen;
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdBlendColor(const std::uint8_t* cmd) {
  if (!cdib[1]) return ScrContinue(cmd);
  const std::uint8_t level = ScrByte(cmd, 4);
  const std::uint32_t colour = static_cast<std::uint32_t>(level) << 24 | static_cast<std::uint32_t>(ScrByte(cmd, 5)) << 16 |
                               static_cast<std::uint32_t>(ScrByte(cmd, 6)) << 8 | ScrByte(cmd, 7);
  blendColor = static_cast<std::int32_t>(colour);
  CDib tint;
  if (tint.Create(nullptr, 800, 600, 32)) {
    tint.FillRect(0, 0, 800, 600, colour);
    StretchFadeDib(cdib[1], 0, 0, 800, 600, &tint, 0, 0, 0, 800, 600, level);
  }
  slotSnapshot = 0;
  keepWindow = 0;
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdCopyRect(const std::uint8_t* cmd) {
  const int dst = ScrByte(cmd, 2), src = ScrByte(cmd, 8);
  if (ValidSlot(dst) && ValidSlot(src))
    CopyDib(cdib[dst], ScrShort(cmd, 4), ScrShort(cmd, 6), cdib[src], ScrShort(cmd, 12), ScrShort(cmd, 14),
            ScrShort(cmd, 16), ScrShort(cmd, 18));
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdCreateSurface(const std::uint8_t* cmd) {
  const int slot = ScrByte(cmd, 2);
  const int w = ScrShort(cmd, 4), h = ScrShort(cmd, 6);
  // a size the surfaces refuse leaves the slot as it was
  if (ValidSlot(slot) && w > 0 && h > 0) NewSlotSurface(slot, w, h);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdSnapshotSlot(const std::uint8_t* cmd) {
  const int slot = ScrByte(cmd, 2);
  if (ValidSlot(slot)) {
    message::ReplaceWithCopy(cdib[slot], cdib[65]);
    // no overlay picture is ever loaded for the snapshot: the copy stays as it is
    keepWindow = 0;
    slotSnapshot = 1;
    blendColor = 0;
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdSetWindowStyle(const std::uint8_t* cmd) {
  windowStyle = ScrByte(cmd, 2);
  const WindowStyleSet& set = StyleSet(windowStyle);
  if (windowStyle == 1) message::ReplaceWithCopy(cdib[66], cdib[CDIB_SCREEN]);
  Replace(g_WindowDib, NewPicture(hwnd, set.background));
  Replace(g_WindowWDib, NewPicture(hwnd, set.frame));
  Replace(g_WindowPDib, NewPicture(hwnd, set.buttons));
  Replace(g_ClickWaitDib, NewPicture(hwnd, set.clickWait));
  Replace(g_TextLayerDib, new CDib);
  if (set.layer != WindowStyleSet::kNone) {
    const int w = g_WindowDib->GetWidth(), h = g_WindowDib->GetHeight();
    if (w > 0 && h > 0 && g_TextLayerDib->Create(hwnd, w, h, 32)) {
      g_TextLayerDib->FillRect(0, 0, w, h, 0);
      message::ResetTextLayer(set.layer == WindowStyleSet::kFrameOverClear ? 1 : 0);
    }
  }
  if (g_GlyphRenderer) g_GlyphRenderer->SetFont(set.fontHeight, set.vertical);
  if (!set.vertical) fontHeight = set.fontHeight;
  if (windowStyle != 1) return ScrContinue(cmd);
  penX = 680;
  textPage = 0;
  if (g_GameMain) g_GameMain->dirtyRect = kWholeScreen;
  subState = 0;
  SetGameMode(MODE_WINDOW_FADE_IN);
  return ScrNext(cmd);
}

const std::uint8_t* CScenario::CmdShowWindow(const std::uint8_t* cmd) {
  if (cdib[1]) {
    message::ReplaceWithCopy(cdib[66], cdib[1]);
    message::ReplaceWithCopy(g_FadeBaseDib, cdib[1]);
    if (g_WindowDib)
      BlendDibLevel(cdib[1], 0, 0, g_WindowDib, 0, 0, g_WindowDib->GetWidth(), g_WindowDib->GetHeight(),
                    message::WindowAlpha());
    if (g_TextLayerDib) {
      const int w = g_TextLayerDib->GetWidth(), h = g_TextLayerDib->GetHeight();
      BlendDib(cdib[1], 0, 0, g_TextLayerDib, 0, 0, w, h);
      BlendDib(cdib[0], 0, 0, g_TextLayerDib, 0, 0, w, h);
    }
  }
  windowPreDrawn = 1;
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdRedrawWindow(const std::uint8_t* cmd) {
  if (windowStyle == 1) {
    penX = 680;
    textPage = 0;
    // the base kept by the window commands may be gone (a choice deletes it)
    if (g_FadeBaseDib) message::CopyWhole(cdib[0], g_FadeBaseDib);
    if (g_WindowDib)
      BlendDibLevel(cdib[0], 0, 0, g_WindowDib, 0, 0, g_WindowDib->GetWidth(), g_WindowDib->GetHeight(),
                    message::WindowAlpha());
  }
  message::ResetTextLayer(windowStyle);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdHideWindow(const std::uint8_t* cmd) {
  waitDuration = ScrWord(cmd, 4);
  penX = 680;
  textPage = 0;
  if (g_WindowWDib && g_TextLayerDib)
    g_WindowWDib->CopyTo(g_TextLayerDib, 0, 0, 0, 0, g_WindowWDib->GetWidth(), g_WindowWDib->GetHeight());
  subState = 0;
  SetGameMode(MODE_WINDOW_FADE_OUT);
  return ScrNext(cmd);
}

const std::uint8_t* CScenario::CmdEraseWindow(const std::uint8_t* cmd) {
  windowShown = 0;
  const int w = g_TextLayerDib ? g_TextLayerDib->GetWidth() : 0, h = g_TextLayerDib ? g_TextLayerDib->GetHeight() : 0;
  CopyDib(cdib[CDIB_SCREEN], 0, 480, cdib[0], 0, 480, w, h);
  const RECT band{0, 480, w, 480 + h};
  if (g_GameMain) g_GameMain->dirtyRect = band;
  InvalidateRect(hwnd, &band, FALSE);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdSetIndicator(const std::uint8_t* cmd) {
  indicatorOn = ScrByte(cmd, 2);
  return ScrContinue(cmd);
}
