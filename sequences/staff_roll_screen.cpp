#include "sequences/staff_roll_screen.h"

#include <cstdint>
#include <string>

#include "graphics/dib.h"
#include "platform/time.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "screens/screen_slots.h"
#include "sequences/sequence_util.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

// Skip once: A after any of the first three endings, B after the third, C
// after the first, D after the second.
const StaffRollParams g_StaffRollParams[4] = {
    {0x07, "system\\s_r_base.bmp", "system\\s_r_font01.bmp", "system\\s_r_base01.bmp", "bgm05.ogg", 1000, 400, 400,
     3500, 86000, 0, 3800, 0xFFFFFF},
    {0x04, nullptr, "system\\s_r_font01.bmp", nullptr, "bgm042.ogg", 1000, 240, 320, 3950, 131000, 4200, 3500,
     0x000000},
    {0x01, "system\\staff_base01.bmp", "system\\staff01.bmp", nullptr, "staffroll1.ogg", 1000, 290, 220, 4520,
     131000, 4770, 3500, 0x000000},
    {0x02, "system\\staff_base02.bmp", "system\\staff02.bmp", nullptr, "staffroll2.ogg", 2000, 450, 220, 4520,
     131000, 4770, 3500, 0x000000},
};

namespace {

// The slots of a roll: the screen at entry (later at the fade-out), the base
// (later the end colour), the credits, A's closing picture.
constexpr int kFrom = 0, kBase = 1, kRoll = 2, kClosing = 3;
constexpr std::uint32_t kHoldLong = 1500, kHoldShort = 500, kClosingFade = 1500, kClosingWait = 3500,
                        kFadeOut = 1000;

bool SkipAllowed(const StaffRollParams& p) {
  for (int e = 0; e < 3; ++e)
    if ((p.skipEndings >> e & 1) && g_SystemData.endingSeen[e]) return true;
  return false;
}

std::uint32_t Elapsed(std::uint32_t since) { return timeGetTime() - since; }

void FadeMusic(std::uint32_t ms) {
  if (!g_BgmChannel) return;
  g_BgmChannel->FadeOut(static_cast<int>(ms));
  if (g_Scenario) g_Scenario->bgmActive = 0;
}

}  // namespace

void CStaffRollScreen::Next(std::uint8_t next) {
  state = next;
  phaseStart = timeGetTime();
}

bool CStaffRollScreen::StepKind(HWND window, int kind) {
  const StaffRollParams& p = g_StaffRollParams[kind];
  CMouseState* mouse = g_MouseState;
  // also in the first frame: a held key skips before the roll opens
  if (mouse && SkipAllowed(p) && (mouse->rButton || mouse->ctrl)) {
    mouse->rButton = 0;
    mouse->ctrl = 0;
    state = STAFF_SKIP;
  }
  switch (state) {
    case STAFF_OPEN:
      Open(window, p);
      break;
    case STAFF_HOLD_LONG:
      HoldLongKind();
      break;
    case STAFF_HOLD_SHORT:
      HoldShortKind();
      break;
    case STAFF_FADE_IN:
      FadeInKind(kind);
      break;
    case STAFF_ROLL:
      Roll(p);
      break;
    case STAFF_CLOSING_PICTURE: {
      const std::uint32_t level = PhaseLevel(Elapsed(phaseStart), 255, kClosingFade);
      if (level < 255) {
        CrossfadeScreen(SlotDib(kClosing), SlotDib(kBase), static_cast<int>(level));
        break;
      }
      FadeMusic(p.musicFade);
      if (mouse) mouse->ctrl = 0;
      ShowWhole(SlotDib(kClosing));
      Next(STAFF_CLOSING_WAIT);
      break;
    }
    case STAFF_CLOSING_WAIT:
      ClosingWait(window, p);
      break;
    case STAFF_FADE_OUT:
      FadeOut(window, p);
      break;
    case STAFF_SKIP:
      Skip(p);
      break;
    default:
      break;
  }
  return true;
}

void CStaffRollScreen::Open(HWND window, const StaffRollParams& p) {
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
  CopySlot(window, kFrom, cdib[CDIB_SCREEN]);
  if (p.base)
    LoadSlot(window, kBase, p.base);
  else
    FillSlot(window, kBase, 0x000000);
  LoadSlot(window, kRoll, p.roll);
  if (p.closing) LoadSlot(window, kClosing, p.closing);
  DeleteBgmChannel();
  if (g_SystemData.bgmOff != 1) {
    g_BgmChannel = new CBgmChannel();
    SetBaseDir(g_ResFolder.GetResPath(FOLDER_BGM));
    g_BgmChannel->Open(window, p.music);
    g_BgmChannel->PostOpen();
    g_BgmChannel->SetMasterVolume(g_SystemData.bgmVolume);
    g_BgmChannel->Play(false);
  }
  // named also with the music off, as the script's music is
  if (g_Scenario) ReplaceBgmNameCopy(*g_Scenario, p.music);
  Next(STAFF_HOLD_LONG);
}

bool CStaffRollScreen::TestSkipKeyKind() {
  CMouseState* mouse = g_MouseState;
  if (!mouse || !(mouse->rButton || mouse->ctrl)) return false;
  mouse->rButton = 0;
  mouse->ctrl = 0;
  state = STAFF_SKIP;
  return true;
}

// The picture of the scene before the roll stays while the music begins.
bool CStaffRollScreen::HoldLongKind() {
  if (Elapsed(phaseStart) >= kHoldLong) Next(STAFF_HOLD_SHORT);
  return true;
}

bool CStaffRollScreen::HoldShortKind() {
  if (Elapsed(phaseStart) >= kHoldShort) Next(STAFF_FADE_IN);
  return true;
}

// Neither Ctrl nor the no-effects setting shortens the fade-in.
bool CStaffRollScreen::FadeInKind(int kind) {
  const std::uint32_t level = PhaseLevel(Elapsed(phaseStart), 255, g_StaffRollParams[kind].fadeIn);
  if (level < 255) {
    CrossfadeScreen(SlotDib(kBase), SlotDib(kFrom), static_cast<int>(level));
    return true;
  }
  if (g_MouseState) g_MouseState->ctrl = 0;
  ShowWhole(SlotDib(kBase));
  Next(STAFF_ROLL);
  return true;
}

void CStaffRollScreen::Roll(const StaffRollParams& p) {
  const std::uint64_t travel = p.rows + 600;
  const std::uint64_t pos = static_cast<std::uint64_t>(Elapsed(phaseStart)) * travel / p.duration;
  if (pos >= travel) {
    // the screen keeps the last frame of the roll
    if (!p.rest) {
      Next(STAFF_CLOSING_PICTURE);
    } else {
      FadeMusic(p.musicFade);
      Next(STAFF_CLOSING_WAIT);
    }
    return;
  }
  // the band of the column drawn at this position: y, the roll's first row,
  // the block's height and the rows of the base redrawn under it
  const long long P = static_cast<long long>(pos), H = p.rows, T = static_cast<long long>(travel), R = p.rest;
  long long y = 0, sy = P - 600, h = 600, hb = 600;
  if (P < 600) {
    y = 600 - P, sy = 0, h = P;
  } else if (P <= H) {
    // the column is full
  } else if (!R || P < R) {
    h = T - P;
  } else {
    // the end of the credits stays where it stands; only the rows above it move on
    h = hb = R + 270 - P;
  }
  CDib* back = cdib[CDIB_SCREEN];
  if (hb > 0) CopyDib(back, p.columnX, 0, SlotDib(kBase), p.columnX, 0, p.columnW, static_cast<int>(hb));
  if (h > 0)
    BlendDib(back, p.columnX, static_cast<int>(y), SlotDib(kRoll), 0, static_cast<int>(sy), p.columnW,
             static_cast<int>(h));
}

void CStaffRollScreen::ClosingWait(HWND window, const StaffRollParams& p) {
  CMouseState* mouse = g_MouseState;
  if (Elapsed(phaseStart) < kClosingWait && !(mouse && mouse->lButton)) return;
  if (g_BgmChannel) {
    // in A this cuts the closing music fade short
    DeleteBgmChannel();
    if (g_Scenario) ReplaceBgmNameCopy(*g_Scenario, nullptr);
  }
  CopySlot(window, kFrom, cdib[CDIB_SCREEN]);
  FillSlot(window, kBase, p.endColour);
  if (mouse) mouse->lButton = 0;
  Next(STAFF_FADE_OUT);
}

void CStaffRollScreen::FadeOut(HWND window, const StaffRollParams&) {
  CMouseState* mouse = g_MouseState;
  const std::uint32_t level = PhaseLevel(Elapsed(phaseStart), 255, kFadeOut);
  const bool cut = (mouse && mouse->ctrl) || (g_Scenario && g_Scenario->skipEffects);
  if (level < 255 && !cut) {
    CrossfadeScreen(SlotDib(kBase), SlotDib(kFrom), static_cast<int>(level));
    return;
  }
  if (mouse) mouse->ctrl = 0;
  ShowWhole(SlotDib(kBase));
  CopySlot(window, kFrom, cdib[CDIB_SCREEN]);
  if (g_GameMain) g_GameMain->mode = MODE_SCRIPT;
}

// The music, its name and slot 0 stay as they are.
void CStaffRollScreen::Skip(const StaffRollParams& p) {
  for (int slot = kBase; slot <= 4; ++slot) FreeSlot(slot);
  if (cdib[CDIB_SCREEN]) cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, p.endColour);
  if (g_GameMain) g_GameMain->mode = MODE_SCRIPT;
}
