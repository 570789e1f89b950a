/*
 * Runs the music room as a state machine, one state a Step. Setup composes the room in a work slot
 * and keeps a copy of the bare background; after the fade in, StepInput repaints on the screen
 * only what changes, restoring from that copy and blending the new picture. currentTrack and
 * playing decide which row is lit, which middle button shows and what the buttons do. The gallery
 * and replay tabs only change the game mode, while the way to the title goes through the back
 * button's glow and Close, which frees the slots.
 */
#include "screens/music_room_screen.h"

#include <cstring>

#include "graphics/dib.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "screens/extras_tabs.h"
#include "screens/menu_common.h"
#include "screens/scene_replay_screen.h"
#include "screens/screen_slots.h"
#include "screens/screen_sound.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

CMusicRoomScreen* g_MusicRoomScreen = nullptr;

const char* const g_MusicRoomTracks[30] = {
    "bgm01a.ogg", "bgm01b.ogg", "bgm02a.ogg", "bgm02b.ogg", "bgm03a.ogg", "bgm03b.ogg", "bgm04a.ogg",
    "bgm04b.ogg", "bgm05.ogg",  "bgm06.ogg",  "bgm07.ogg",  "bgm08a.ogg", "bgm08b.ogg", "bgm09.ogg",
    "bgm10a.ogg", "bgm10b.ogg", "bgm11a.ogg", "bgm11b.ogg", "bgm12.ogg",  "bgm13.ogg",  "bgm14a.ogg",
    "bgm14b.ogg", "bgm15.ogg",  "bgm16.ogg",  "bgm17.ogg",  "opa.ogg",    nullptr,      nullptr,
    nullptr,      nullptr,
};

namespace {

// The work slots of the room.
constexpr int kSlotStart = 0;   // the screen on entry
constexpr int kSlotRoom = 1;    // the composed room
constexpr int kSlotParts = 2;   // system\music_p.bmp
constexpr int kSlotClean = 3;   // the bare background, to erase highlights
constexpr int kSlotLit = 4;     // system\music_p2.bmp: every track row lit
constexpr int kSlotListPlaying = 5;  // the older list's bands while playing

constexpr int kFadeMs = 500;

constexpr int kRowW = 350, kRowH = 25;
constexpr int kRowFrameW = 354, kRowFrameH = 29;
constexpr int kButtonW = 95, kButtonH = 35;

// Cells of the parts sheet.
constexpr POINT kMusicTabLit{256, 20};
constexpr POINT kRowFrameCell{0, 134};
constexpr int kButtonNormalY = 64, kButtonHoverY = 99;
// The fourth 95-pixel cell of the button rows (3 x 95 = 285) holds the middle button's picture
// while nothing plays.
constexpr int kStoppedButtonX = 285;
constexpr ExtrasIntro kIntro{413, 450, 444, 213, 450, 214};
constexpr ExtrasTabCells kTabCells{0, {0, 40}, {132, 40}, 24};

constexpr char kTabSe[] = "sys_a002.ogg";
constexpr char kBackSe[] = "sys_010.ogg";

enum : std::uint8_t { kButtonPrevious = 1, kButtonPlay = 2, kButtonNext = 3 };

CDib* Screen() { return cdib[CDIB_SCREEN]; }
CDib* Slot(int i) { return SlotDib(i); }

void Restore(int x, int y, int w, int h) { CopyDib(Screen(), x, y, Slot(kSlotClean), x, y, w, h); }

// The lit sheet has the same 13-row columns as the room: track 20 is column 1, row 7, so its cell
// is (350, 217), drawn at (423, 284).
POINT LitCell(int track) { return POINT{kRowW * (track / 13), 31 * (track % 13)}; }

// The name copy is an owned array; clearing the pointer keeps a later delete[] from freeing it
// twice.
void DropTrackName() {
  if (!g_Scenario) return;
  delete[] g_Scenario->bgmNameCopy;
  g_Scenario->bgmNameCopy = nullptr;
}

}  // namespace

CMusicRoomScreen::CMusicRoomScreen() = default;

CMusicRoomScreen::~CMusicRoomScreen() = default;

bool CMusicRoomScreen::Step(HWND window) {
  switch (state) {
    case 0: Setup(window); break;
    case 1: StepFadeIn(); break;
    case 2: StepInput(window); break;
    case 3: StepFadeOut(); break;
    case 4: Close(); break;
    case 5: StepBackButton(); break;
    case 10: StepIntro(); break;
    default: break;
  }
  return true;
}

bool CMusicRoomScreen::Setup(HWND window) {
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};

  CopySlot(window, kSlotStart, Screen());
  LoadSlot(window, kSlotRoom, "system\\music_base.bmp");
  LoadSlot(window, kSlotParts, "system\\music_p.bmp");
  // Copied before any row, button or tab is blended in. Taken later, the copy would hold them, and
  // restoring from it would not erase a highlight.
  CopySlot(window, kSlotClean, Slot(kSlotRoom));
  LoadSlot(window, kSlotLit, "system\\music_p2.bmp");

  CDib* room = Slot(kSlotRoom);
  for (int i = 0; i < kMusicRoomTracks; ++i) {
    const int x = 26 + 397 * (i / 13), y = 67 + 31 * (i % 13);
    trackRect[i] = RECT{x, y, x + kRowW, y + kRowH};
  }
  // Unlit rows are part of the background picture, so only the current track needs drawing.
  const POINT lit = LitCell(currentTrack);
  BlendDib(room, trackRect[currentTrack].left, trackRect[currentTrack].top, Slot(kSlotLit), lit.x, lit.y, kRowW,
           kRowH);
  for (int k = 0; k < 3; ++k) {
    buttonRect[k] = RECT{224 + 110 * k, 498, 319 + 110 * k, 533};
    BlendDib(room, buttonRect[k].left, buttonRect[k].top, Slot(kSlotParts), kButtonW * k, kButtonNormalY, kButtonW,
             kButtonH);
  }
  DrawExtrasTabs(room, Slot(kSlotParts), kTabCells, REPLAY_TAB_MUSIC, kMusicTabLit);
  std::memcpy(tabRect, g_ExtrasTabRect, sizeof tabRect);

  // the music is left as it is: the title's track is lit and counts as playing
  playing = 1;
  // Read last, so loading does not eat into the fade.
  phaseStart = timeGetTime();
  state = 1;
  return true;
}

bool CMusicRoomScreen::StepFadeIn() {
  if (!StepExtrasCrossfade(phaseStart, elapsed, Slot(kSlotRoom), Slot(kSlotStart))) return true;
  state = 2;
  CopyWhole(Screen(), Slot(kSlotRoom));
  return true;
}

void CMusicRoomScreen::StartTrack(HWND window, int track) {
  // a track asked for again starts from its beginning
  StopScreenMusic();
  DropTrackName();
  // track must be 0 to 25: the four entries after those are null.
  StartScreenMusic(window, g_MusicRoomTracks[track]);
}

void CMusicRoomScreen::LightTrack(int track) {
  const RECT& r = trackRect[track];
  const POINT lit = LitCell(track);
  // The area is two pixels larger than the row on each side, to take the hover frame with it; at
  // 29 high in rows 31 apart it leaves the neighbours alone.
  Restore(r.left - 2, r.top - 2, kRowFrameW, kRowFrameH);
  BlendDib(Screen(), r.left, r.top, Slot(kSlotLit), lit.x, lit.y, kRowW, kRowH);
}

void CMusicRoomScreen::UnlightTrack(int track) {
  const RECT& r = trackRect[track];
  Restore(r.left - 2, r.top - 2, kRowFrameW, kRowFrameH);
}

void CMusicRoomScreen::DrawButton(int button, bool hovered) {
  const RECT& r = buttonRect[button - 1];
  const int x = button == kButtonPlay && !playing ? kStoppedButtonX : kButtonW * (button - 1);
  // button is 1 to 3. The background has no buttons, so the old picture has to be cleared before
  // the next is blended.
  Restore(r.left, r.top, kButtonW, kButtonH);
  BlendDib(Screen(), r.left, r.top, Slot(kSlotParts), x, hovered ? kButtonHoverY : kButtonNormalY, kButtonW,
           kButtonH);
}

void CMusicRoomScreen::UpdateHighlights() {
  if (!Screen()) return;
  if (hoverTrack != prevHoverTrack) {
    if (prevHoverTrack) {
      const int t = prevHoverTrack - 1;
      // The current track stays lit when the cursor leaves; plain restoring would put it out.
      if (t == currentTrack)
        LightTrack(t);
      else
        UnlightTrack(t);
    }
    if (hoverTrack && hoverTrack - 1 != currentTrack) {
      const RECT& r = trackRect[hoverTrack - 1];
      BlendDib(Screen(), r.left - 2, r.top - 2, Slot(kSlotParts), kRowFrameCell.x, kRowFrameCell.y, kRowFrameW,
               kRowFrameH);
    }
  }
  if (hoverTab != prevHoverTab) MoveTabHighlight(Screen(), Slot(kSlotClean), Slot(kSlotParts), kTabCells, prevHoverTab, hoverTab);
  if (hoverButton != prevHoverButton) {
    if (hoverButton) DrawButton(hoverButton, true);
    if (prevHoverButton) DrawButton(prevHoverButton, false);
  }
}

void CMusicRoomScreen::StopMusicOnTheWayBack() {
  // With no channel there is nothing to stop, and the stored names stay as they are.
  if (!g_BgmChannel) return;
  StopScreenMusic();
  DropTrackName();
  if (g_GameMain) std::memset(g_GameMain->bgmName, 0, sizeof g_GameMain->bgmName);
}

bool CMusicRoomScreen::StepInput(HWND window) {
  if (!g_MouseState) return true;
  CMouseState& mouse = *g_MouseState;
  // The last call's hits are kept first; UpdateHighlights compares the two sets and draws only
  // where they differ.
  prevHoverTrack = hoverTrack;
  prevHoverTab = hoverTab;
  prevHoverButton = hoverButton;

  hoverTrack = 0;
  for (int i = 0; i < kMusicRoomTracks; ++i)
    if (InsideRect(trackRect[i], mouse.x, mouse.y)) {
      hoverTrack = static_cast<std::uint8_t>(i + 1);
      break;
    }
  hoverTab = 0;
  for (int t = 0; t < 4; ++t)
    if (InsideRect(tabRect[t], mouse.x, mouse.y)) {
      // The room's own tab counts as no hit, so it neither lights nor takes a click.
      if (t + 1 != REPLAY_TAB_MUSIC) hoverTab = static_cast<std::uint8_t>(t + 1);
      break;
    }
  hoverButton = 0;
  for (int k = 0; k < 3; ++k)
    if (InsideRect(buttonRect[k], mouse.x, mouse.y)) {
      hoverButton = static_cast<std::uint8_t>(k + 1);
      break;
    }

  UpdateHighlights();
  // With music switched off, rows and buttons still change, but no track is started.
  const bool musicOn = g_SystemData.bgmOff == 0;

  if (hoverTab && mouse.lButton) {
    // Taking the click here keeps the button and track tests below from using it again.
    mouse.lButton = 0;
    switch (hoverTab) {
      case REPLAY_TAB_GALLERY:
        PlayScreenClick(kTabSe);
        if (g_GameMain) g_GameMain->mode = MODE_CG_GALLERY;
        break;
      case REPLAY_TAB_REPLAY:
        PlayScreenClick(kTabSe);
        if (g_GameMain) g_GameMain->mode = MODE_SCENE_REPLAY;
        break;
      default:
        PlayScreenClick(kBackSe);
        StopMusicOnTheWayBack();
        phaseStart = timeGetTime();
        state = 5;
        break;
    }
  }
  if (hoverButton && mouse.lButton) {
    mouse.lButton = 0;
    if (hoverButton == kButtonPlay) {
      PlayScreenClick(kTabSe);
      if (!playing) {
        playing = 1;
        if (musicOn) StartTrack(window, currentTrack);
      } else {
        // currentTrack is kept, so the next press plays the same track from its beginning.
        StopScreenMusic();
        playing = 0;
      }
      // The hover has not changed, so UpdateHighlights would not redraw the button; its new
      // picture is drawn here.
      DrawButton(kButtonPlay, true);
    } else {
      // The old row is cleared while currentTrack still names it.
      UnlightTrack(currentTrack);
      const int step = hoverButton == kButtonPrevious ? -1 : 1;
      // Adding 26 keeps the sum from going negative: previous from track 0 gives 25, next from 25
      // gives 0.
      currentTrack = static_cast<std::int8_t>((currentTrack + step + kMusicRoomTracks) % kMusicRoomTracks);
      // while a track plays the next one starts at once, with no click
      if (!playing)
        PlayScreenClick(kTabSe);
      else if (musicOn)
        StartTrack(window, currentTrack);
      LightTrack(currentTrack);
    }
  }
  if (hoverTrack && mouse.lButton) {
    mouse.lButton = 0;
    if (musicOn) StartTrack(window, hoverTrack - 1);
    UnlightTrack(currentTrack);
    playing = 1;
    currentTrack = static_cast<std::int8_t>(hoverTrack - 1);
    LightTrack(currentTrack);
    // playing is now 1, so the middle button may have to change from its stopped picture; the
    // cursor is on a row, so it is drawn unhovered.
    DrawButton(kButtonPlay, false);
  }
  if (mouse.rButton) {
    // a right click anywhere is the back button
    mouse.rButton = 0;
    PlayScreenClick(kBackSe);
    StopMusicOnTheWayBack();
    phaseStart = timeGetTime();
    state = 5;
    hoverTab = REPLAY_TAB_BACK;
  }
  return true;
}

bool CMusicRoomScreen::StepBackButton() {
  if (!GlowBackButton(phaseStart, Screen(), Slot(kSlotClean), Slot(kSlotParts), kTabCells)) return true;
  state = 4;
  phaseStart = timeGetTime();
  return true;
}

bool CMusicRoomScreen::Close() {
  for (int i = 1; i <= 6; ++i) FreeSlot(i);
  state = 0;
  if (g_GameMain) g_GameMain->mode = MODE_TITLE;
  return true;
}

bool CMusicRoomScreen::StepFadeOut() {
  elapsed = ElapsedSince(phaseStart);
  const int q = PhaseValue(elapsed, 255, kFadeMs);
  CopyWhole(Screen(), Slot(kSlotRoom));
  if (q < 255 && !MenuSkip()) {
    CDib* parts = Slot(kSlotParts);
    if (parts) BlendDibLevel(Screen(), 190, 198, parts, 0, 0, parts->GetWidth(), parts->GetHeight(), 255 - q);
    return true;
  }
  state = 4;
  return true;
}

bool CMusicRoomScreen::StepIntro() {
  if (StepExtrasIntro(introPhase, phaseStart, Screen(), Slot(kSlotRoom), Slot(kSlotParts), kIntro)) state = 2;
  return true;
}

void CMusicRoomScreen::DrawTrackList() {
  Restore(143, 77, 515, 380);
  const int band = playing ? kSlotListPlaying : kSlotLit;
  BlendDib(Screen(), 143, 77 + 76 * currentTrack, Slot(band), 0, 76 * currentTrack, 515, 68);
}
