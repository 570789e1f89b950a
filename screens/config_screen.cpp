/*
 * Runs the settings screen, and the voice page that opens over it, as one state machine that Step
 * advances. The main page goes through opening, fade-in and title animation to StepInput; a
 * pressed button then passes through a press and a release phase, and the release carries out its
 * action. Changes go into g_SystemData as they are made, and Cancel puts back the copy taken at
 * construction. Pictures are composed in work slots, and a control is erased by copying its area
 * from a clean slot. Both pages share the hover fields, which are therefore cleared on the way in
 * and out.
 */
#include "screens/config_screen.h"

#include <algorithm>
#include <cstring>

#include "graphics/blender.h"
#include "graphics/dib.h"
#include "graphics/transition.h"
#include "platform/time.h"
#include "resources/paths.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "scenario/voice_tables.h"
#include "screens/screen_slots.h"
#include "screens/screen_sound.h"
#include "shell/display.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

CConfigScreen* g_ConfigScreen = nullptr;

namespace {

// Work slots of the main page.
constexpr int kClean = 19;    // the entry screen under config_base: source of every restore
constexpr int kPage = 20;     // the composed page; after OK or Cancel the picture to return to
constexpr int kBase = 21;
constexpr int kShown = 23;    // the entry screen; after OK or Cancel the page as last shown
constexpr int kParts = 24;
constexpr int kVoiceUnder = 26;
constexpr int kDigits = 27;
// Work slots of the voice page.
constexpr int kVoiceFrom = 30;  // the main page as the voice page opened over it
constexpr int kVoiceBase = 31;
constexpr int kVoicePage = 32;
constexpr int kVoiceClean = 33;
constexpr int kVoiceParts = 34;
constexpr int kVoicePlates = 35;

constexpr int kTrackW = 147, kTrackH = 11;
constexpr int kFadeInMs = 300, kTitleMs = 300, kFadeOutMs = 750;
constexpr int kVoiceInMs = 300, kVoiceOutMs = 500, kVoicePressMs = 300;

CDib* Screen() { return cdib[CDIB_SCREEN]; }
CDib* Slot(int i) { return SlotDib(i); }

// Cuts the timed phases short: with Ctrl held or effects off they go straight to their end
// picture. The flag read is the scenario's copy and not the one in g_SystemData, so code that
// changes the setting has to write both.
bool Skip() { return (g_MouseState && g_MouseState->ctrl) || (g_Scenario && g_Scenario->skipEffects); }
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// A level of 0 draws nothing, so a press glow at level 0 is simply the restored button area.
void Glow(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  if (g_Blender && dst && src && level > 0) g_Blender->AddAlpha(dst, x, y, src, sx, sy, w, h, level);
}

// The sliders: setting, track's top-left.
struct SliderDef {
  // The pointer to member ties a control to its setting, so drawing and dragging work from the
  // table without a case for each setting.
  std::uint8_t SystemData::*field;
  int x, y;
};
// The position is the control number minus 1, and DragSlider relies on it: control 1 has to stay
// the effect volume and control 2 the music volume.
constexpr SliderDef kSliders[5] = {
    {&SystemData::seVolume, 131, 171},       {&SystemData::bgmVolume, 131, 204},
    {&SystemData::textSpeed, 131, 295},      {&SystemData::autoSpeed, 131, 328},
    {&SystemData::windowTransparency, 434, 328},
};

// The option boxes (controls 6..24): setting, the value the box stands for, its top-left.
struct OptionDef {
  std::uint8_t SystemData::*field;
  std::uint8_t value;
  int x, y;
};
// Entries with the same field form a group in which at most one box is marked: controls 10, 11 and
// 12 are rightClickAction 0, 1 and 2. The position is the control number minus 6, so the order
// here has to match the control numbers.
constexpr OptionDef kOptions[19] = {
    {&SystemData::skipAll, 0, 169, 344},          {&SystemData::skipAll, 1, 281, 344},
    {&SystemData::autoCursor, 0, 153, 405},       {&SystemData::autoCursor, 1, 265, 405},
    {&SystemData::rightClickAction, 0, 175, 447}, {&SystemData::rightClickAction, 1, 319, 447},
    {&SystemData::rightClickAction, 2, 175, 466}, {&SystemData::skipMotion, 0, 527, 175},
    {&SystemData::skipMotion, 1, 608, 175},       {&SystemData::skipEffects, 0, 527, 210},
    {&SystemData::skipEffects, 1, 608, 210},      {&SystemData::fullScreen, 0, 477, 281},
    {&SystemData::fullScreen, 1, 612, 281},       {&SystemData::voiceOffGroup1, 0, 417, 420},
    {&SystemData::voiceOffGroup1, 1, 488, 420},   {&SystemData::voiceOffGroup2, 0, 556, 420},
    {&SystemData::voiceOffGroup2, 1, 627, 420},   {&SystemData::stopVoiceOnClick, 0, 556, 438},
    {&SystemData::stopVoiceOnClick, 1, 627, 438},
};
constexpr int kFirstOption = 6, kLastOption = 24;

const OptionDef& Option(int control) { return kOptions[control - kFirstOption]; }
bool HoldsValue(int control) { return g_SystemData.*Option(control).field == Option(control).value; }

// The push buttons: hit rectangle, drawing area, hover cell, press-glow cell.
struct ButtonDef {
  RECT hit;
  int x, y, w, h;
  int hoverX, hoverY;
  int glowX, glowY;
};
constexpr ButtonDef kButtons[3] = {
    {{673, 123, 783, 161}, 666, 116, 124, 32, 180, 16, 180, 16},
    {{690, 414, 766, 439}, 684, 408, 88, 38, 0, 50, 88, 50},
    {{690, 448, 766, 473}, 684, 442, 88, 38, 0, 88, 88, 88},
};
constexpr int kDefaultsHoverLevel = 64;
// The voice-page control: its drawing area and cells.
constexpr RECT kVoicePageHit{442, 458, 572, 476};
constexpr int kVoicePageX = 436, kVoicePageY = 451, kVoicePageW = 142, kVoicePageH = 32;

// The voice page's three buttons, as above (OK, Cancel, defaults).
constexpr ButtonDef kVoiceButtons[3] = {
    {{476, 17, 552, 42}, 468, 10, 92, 40, 147, 38, 239, 38},
    {{564, 17, 640, 42}, 556, 10, 92, 40, 147, 78, 239, 78},
    {{672, 15, 782, 49}, 666, 8, 122, 32, 0, 80, 0, 80},
};
constexpr int kVoiceDefaultsHoverLevel = 98;

// The voice page's grid: entry k in column k mod 2, row k div 2.
int EntryX(int k) { return 398 * (k % 2); }
// The last entry, 27, is in column 1, row 13, which is 398 to the right of entry 0 and 494 below
// it.
int EntryY(int k) { return 38 * (k / 2); }

// The sample voice of each entry: the speaker's code and a line of its own;
// the last stands for every other voice.
const char* const kVoiceSamples[kVoiceEntries] = {
    "aya0001.ogg", "hal0001.ogg", "kei0001.ogg", "mio0001.ogg", "nat0001.ogg", "rin0001.ogg", "sor0001.ogg",
    "tak0001.ogg", "yuk0001.ogg", "ren0001.ogg", "shu0001.ogg", "kan0001.ogg", "aki0001.ogg", "mas0001.ogg",
    "hik0001.ogg", "gor0001.ogg", "ino0001.ogg", "jun0001.ogg", "kob0001.ogg", "mur0001.ogg", "oda0001.ogg",
    "sak0001.ogg", "tom0001.ogg", "ued0001.ogg", "wat0001.ogg", "yam0001.ogg", "zen0001.ogg", "fa10001.ogg",
};
constexpr char kUnmetOtherSample[] = "aok0003.ogg";

// Stage 0 hides an entry, and it is also the answer without a scenario or for a person past the
// end of the stage table. Higher stages choose the name plate. The entry itself is not checked
// here, so callers pass 0 to 27.
int PersonStage(int entry) {
  const int person = g_VoiceSpeakerPerson[entry];
  return g_Scenario && person < static_cast<int>(sizeof g_Scenario->speakerStage) ? g_Scenario->speakerStage[person]
                                                                                  : 0;
}

// The voice-page entry (1..28) is silenced by its mute group.
bool EntryMuted(int e) {
  // Takes the number counted from 1 that the hover fields use, unlike PersonStage: 1 to 15 belong
  // to the first group, 16 to 28 to the second.
  return e <= 15 ? g_SystemData.voiceOffGroup1 == 1 : g_SystemData.voiceOffGroup2 == 1;
}

}  // namespace

// Integer division makes 21 steps of 7 pixels over the 147-pixel track, 5 apart in value: 73
// pixels from the left gives 73 / 7 = 10, so 50, and the last step, pixels 140 to 146, gives 100.
// A position beyond either end is clamped.
int SliderValueAt(int x, int left) { return std::clamp((x - left) / 7 * 5, 0, 100); }

// The counterpart of SliderValueAt: the bar reaches the right edge of the step under the cursor.
// 50 gives 10 * 7 + 7 = 77, 0 still shows 7 pixels and 100 fills all 147. Values between steps
// round down, and one above 100 cannot run past the track.
int SliderFillWidth(int value) { return std::min(value, 100) / 5 * 7 + 7; }

bool VoiceEntryShown(int entry) {
  if (entry < 0 || entry >= kVoiceEntries) return false;
  return entry == kVoiceEntries - 1 || PersonStage(entry) != 0;
}

// The entry counts from 0. One out of range gets the same sample as the last entry at stage 0, so
// the result is never null.
const char* VoiceSampleName(int entry) {
  if (entry < 0 || entry >= kVoiceEntries) return kUnmetOtherSample;
  if (entry == kVoiceEntries - 1 && PersonStage(entry) == 0) return kUnmetOtherSample;
  return kVoiceSamples[entry];
}

// Controls are numbered from 1 and control c has its rectangle at c - 1: the sliders, the option
// boxes, then the voice page.
CConfigScreen::CConfigScreen() {
  for (int k = 0; k < 3; ++k) buttonRect[k] = kButtons[k].hit;
  for (int k = 0; k < 5; ++k)
    controlRect[k] = RECT{kSliders[k].x, kSliders[k].y, kSliders[k].x + kTrackW, kSliders[k].y + kTrackH};
  for (int c = kFirstOption; c <= kLastOption; ++c)
    controlRect[c - 1] = RECT{Option(c).x, Option(c).y, Option(c).x + 10, Option(c).y + 10};
  controlRect[CONFIG_VOICE_PAGE - 1] = kVoicePageHit;
  // opened here and never played: the channel stays ready while the screen is up
  message::DeleteSeSlot(3);
  SetBaseDir(g_ResFolder.GetResPath(FOLDER_SE));
  g_SeChannel[3] = new CSeChannel;
  g_SeChannel[3]->Open("sys_e002.ogg");
  g_SeChannel[3]->PostOpen();
  // Taken before the user can change anything, so Cancel returns to the settings from before the
  // screen, whatever was tried in between.
  SaveSettings();
}

CConfigScreen::~CConfigScreen() = default;

// The byte order has to match RestoreSettings exactly. StepVoiceRelease also depends on it: it
// reads the voice volumes at offset 11, right after the 11 single bytes written first, so a
// setting added to the first list moves that offset. The buffer needs 20 bytes plus the size of
// voiceVolume.
void CConfigScreen::SaveSettings() {
  const SystemData& d = g_SystemData;
  std::uint8_t* p = saved;
  for (std::uint8_t v : {d.fullScreen, d.textSpeed, d.skipAll, d.spare03, d.bgmVolume, d.seVolume, d.voiceOffGroup2,
                         d.voiceOffGroup1, d.rightClickAction, d.stopVoiceOnClick, d.windowTransparency})
    *p++ = v;
  std::memcpy(p, d.voiceVolume, sizeof d.voiceVolume);
  p += sizeof d.voiceVolume;
  for (std::uint8_t v :
       {d.skipEffects, d.spare26, d.skipMotion, d.bgmOff, d.seOff, d.voiceOff, d.autoCursor, d.autoSpeed, d.autoMode})
    *p++ = v;
}

// Everything found on entry except full screen, which the display already shows.
void CConfigScreen::RestoreSettings() {
  SystemData& d = g_SystemData;
  const std::uint8_t* p = saved + 1;
  for (std::uint8_t* f : {&d.textSpeed, &d.skipAll, &d.spare03, &d.bgmVolume, &d.seVolume, &d.voiceOffGroup2,
                          &d.voiceOffGroup1, &d.rightClickAction, &d.stopVoiceOnClick, &d.windowTransparency})
    *f = *p++;
  std::memcpy(d.voiceVolume, p, sizeof d.voiceVolume);
  p += sizeof d.voiceVolume;
  for (std::uint8_t* f : {&d.skipEffects, &d.spare26, &d.skipMotion, &d.bgmOff, &d.seOff, &d.voiceOff, &d.autoCursor,
                          &d.autoSpeed, &d.autoMode})
    *f = *p++;
  // Written back at once, so the fade that follows Cancel already obeys the restored setting.
  if (g_Scenario) g_Scenario->skipEffects = d.skipEffects;
}

// The unsigned difference stays right when timeGetTime wraps round to 0, after about 49.7 days.
std::int32_t CConfigScreen::Elapsed() const { return static_cast<std::int32_t>(timeGetTime() - startTime); }

// One frame of a crossfade between two slots; at its end (or at once with Ctrl
// or no effects) the target is on the screen and true is returned.
bool CConfigScreen::Crossfade(int from, int to, int duration) {
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
  const std::int32_t t = Elapsed();
  if (t < duration && !Skip()) {
    DrawTransition(TRANS_CROSSFADE, Screen(), Slot(to), Slot(from), 0, 0, 0, 0, 800, 600,
                   PhaseValue(t, 255, duration), 0);
    return false;
  }
  CopyWhole(Screen(), Slot(to));
  return true;
}

bool CConfigScreen::Step(HWND window) {
  // Without a mouse state no handler runs, which is why they use g_MouseState unchecked.
  if (!g_MouseState) return true;
  switch (state) {
    case 0: Open(window); break;
    case 1: StepFadeIn(); break;
    case 2: StepTitle(); break;
    case 3: StepInput(window); break;
    case 4: StepFadeOut(); break;
    case 5: Leave(); break;
    case 8: StepPress(); break;
    case 9: StepRelease(window); break;
    case 10: OpenVoicePage(window); break;
    case 11:
      if (Crossfade(kVoiceFrom, kVoicePage, kVoiceInMs)) state = 12;
      break;
    case 12: StepVoiceInput(); break;
    case 13:
      if (Crossfade(kVoicePage, kVoiceFrom, kVoiceOutMs)) state = 14;
      break;
    case 14: CloseVoicePage(); break;
    case 15: StepVoicePress(); break;
    case 16: StepVoiceRelease(); break;
    default: break;
  }
  return true;
}

// ---- Drawing -----------------------------------------------------------------------

void CConfigScreen::DrawControls(CDib* dst) {
  if (!dst) return;
  for (int c = 1; c <= 5; ++c) DrawControl(dst, c, false, false);
  // Only draws marks and erases none, so the target has to come with empty boxes; the sliders
  // above erase their own track.
  for (int c = kFirstOption; c <= kLastOption; ++c)
    if (HoldsValue(c)) {
      const OptionDef& o = Option(c);
      BlendDib(dst, o.x - 2, o.y - 2, Slot(kParts), 180, 114, 22, 10);
    }
}

// Button 0, which stands for no hover, is ignored, so StepInput can pass its old and new numbers
// without testing them.
void CConfigScreen::DrawButton(CDib* dst, int button, bool hovered) {
  if (button < 1 || button > 3 || !dst) return;
  const ButtonDef& b = kButtons[button - 1];
  CopyDib(dst, b.x, b.y, Slot(kClean), b.x, b.y, b.w, b.h);
  if (!hovered) return;
  if (button == CONFIG_DEFAULTS)
    Glow(dst, b.x, b.y, Slot(kParts), b.hoverX, b.hoverY, b.w, b.h, kDefaultsHoverLevel);
  else
    BlendDib(dst, b.x, b.y, Slot(kParts), b.hoverX, b.hoverY, b.w, b.h);
}

// A control in its normal or hover look; a slider also in its drag look.
void CConfigScreen::DrawControl(CDib* dst, int control, bool hovered, bool dragged) {
  if (!dst) return;
  if (control >= 1 && control <= 5) {
    const SliderDef& s = kSliders[control - 1];
    CopyDib(dst, s.x, s.y, Slot(kClean), s.x, s.y, kTrackW, kTrackH);
    const int fill = SliderFillWidth(g_SystemData.*s.field);
    // The lit bar lies 147 pixels to the right of the plain one on the sheet. Cutting the bar to
    // the fill width shows the level, and the copy above removes what a longer bar left behind.
    BlendDib(dst, s.x, s.y, Slot(kParts), hovered || dragged ? 147 : 0, 126, fill, kTrackH);
  } else if (control >= kFirstOption && control <= kLastOption) {
    // a box holding its group's value keeps its mark
    if (HoldsValue(control)) return;
    const OptionDef& o = Option(control);
    CopyDib(dst, o.x, o.y, Slot(kClean), o.x, o.y, 10, 10);
    if (hovered) BlendDib(dst, o.x, o.y, Slot(kParts), 304, 16, 10, 10);
  } else if (control == CONFIG_VOICE_PAGE) {
    CopyDib(dst, kVoicePageX, kVoicePageY, Slot(kClean), kVoicePageX, kVoicePageY, kVoicePageW, kVoicePageH);
    if (hovered) BlendDib(dst, kVoicePageX, kVoicePageY, Slot(kParts), 180, 50, kVoicePageW, kVoicePageH);
  }
}

// The running button's area from the composed page, its press glow over it.
void CConfigScreen::DrawPressGlow(int level) {
  // A buttonHover of 0 means the voice-page control, which has no button number. The area is
  // restored on every call, since the glow is added light and would pile up from frame to frame.
  CDib* screen = Screen();
  if (buttonHover >= 1 && buttonHover <= 3) {
    const ButtonDef& b = kButtons[buttonHover - 1];
    CopyDib(screen, b.x, b.y, Slot(kPage), b.x, b.y, b.w, b.h);
    Glow(screen, b.x, b.y, Slot(kParts), b.glowX, b.glowY, b.w, b.h, level);
    // the defaults button's glow is added twice
    if (buttonHover == CONFIG_DEFAULTS) Glow(screen, b.x, b.y, Slot(kParts), b.glowX, b.glowY, b.w, b.h, level);
  } else {
    CopyDib(screen, kVoicePageX, kVoicePageY, Slot(kPage), kVoicePageX, kVoicePageY, kVoicePageW, kVoicePageH);
    Glow(screen, kVoicePageX, kVoicePageY, Slot(kParts), 180, 82, kVoicePageW, kVoicePageH, level);
  }
}

// ---- Opening -----------------------------------------------------------------------

void CConfigScreen::Open(HWND window) {
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
  // The entry screen is copied to three slots before the base picture goes over it: kShown stays
  // bare as the origin of the fade-in, while kPage and kClean receive the base.
  CDib* page = CopySlot(window, kPage, Screen());
  LoadSlot(window, kBase, "system\\config_base.bmp");
  LoadSlot(window, kParts, "system\\config_p.bmp");
  LoadSlot(window, kDigits, "system\\0123456789_1.bmp");
  CopySlot(window, kShown, page);
  CDib* clean = CopySlot(window, kClean, page);
  BlendDib(page, 0, 0, Slot(kBase), 0, 0, 800, 600);
  BlendDib(clean, 0, 0, Slot(kBase), 0, 0, 800, 600);
  // Copied after the base and before the controls, so that no slider or mark of the main page
  // shows under the voice page.
  CopySlot(window, kVoiceUnder, page);
  DrawControls(page);
  buttonHover = prevButtonHover = controlHover = prevControlHover = 0;
  startTime = timeGetTime();
  state = 1;
}

void CConfigScreen::StepFadeIn() {
  if (!Crossfade(kShown, kPage, kFadeInMs)) return;
  startTime = timeGetTime();
  state = 2;
}

// The page title drops in and the subtitle slides right, both fading up; they
// are drawn on the screen only.
void CConfigScreen::StepTitle() {
  CDib* screen = Screen();
  const std::int32_t t = Elapsed();
  if (t < kTitleMs && !Skip()) {
    // While d grows from 0 to 16, the title moves from y 16 to 0 and the subtitle from x 230 to
    // 246, which are the places drawn when the phase is over.
    const int d = PhaseValue(t, 16, kTitleMs), level = PhaseValue(t, 255, kTitleMs);
    // Wipes the previous frame's title and subtitle. The area covers both paths, since the
    // subtitle ends at 246 + 186 = 432 at most.
    CopyDib(screen, 0, 0, Slot(kPage), 0, 0, 518, 100);
    BlendDibLevel(screen, 26, 16 - d, Slot(kParts), 0, 0, 180, 50, level);
    BlendDibLevel(screen, 230 + d, 34, Slot(kParts), 180, 0, 186, 16, level);
    return;
  }
  CopyWhole(screen, Slot(kPage));
  BlendDibLevel(screen, 26, 0, Slot(kParts), 0, 0, 180, 50, 255);
  BlendDibLevel(screen, 246, 34, Slot(kParts), 180, 0, 186, 16, 255);
  state = 3;
}

// ---- Input -------------------------------------------------------------------------

void CConfigScreen::StepInput(HWND window) {
  // Works in a fixed order: hits, then the buttons and the voice-page control, which leave for the
  // press phase, then the other controls. Comparing with the previous numbers limits the redrawing
  // to what changed.
  CMouseState& m = *g_MouseState;
  CDib* screen = Screen();
  prevButtonHover = buttonHover;
  prevControlHover = controlHover;
  buttonHover = 0;
  for (int k = 0; k < 3 && !buttonHover; ++k)
    if (Inside(buttonRect[k], m.x, m.y)) buttonHover = static_cast<std::uint8_t>(k + 1);
  controlHover = 0;
  for (int k = 0; k < 25 && !controlHover; ++k)
    if (Inside(controlRect[k], m.x, m.y)) controlHover = static_cast<std::uint8_t>(k + 1);

  if (buttonHover != prevButtonHover) {
    DrawButton(screen, prevButtonHover, false);
    DrawButton(screen, buttonHover, true);
  }
  if (buttonHover && m.lButton) {
    if (buttonHover == CONFIG_DEFAULTS) {
      PlayScreenClick("sys_010.ogg");
    } else {
      message::StopMessageVoice();
      PlayScreenClick("sys_a002.ogg");
    }
    m.lButton = 0;
    startTime = timeGetTime();
    state = 8;
    return;
  }
  // buttonHover is 0 here, since a click on a button has already returned above. The press and
  // release phases take that 0 as the voice page.
  if (controlHover == CONFIG_VOICE_PAGE && m.lButton) {
    message::StopMessageVoice();
    PlayScreenClick("sys_a002.ogg");
    m.lButton = 0;
    startTime = timeGetTime();
    state = 8;
    return;
  }
  if (controlHover != prevControlHover) {
    DrawControl(screen, prevControlHover, false, false);
    DrawControl(screen, controlHover, true, false);
  }
  const bool onSlider = controlHover >= 1 && controlHover <= 5;
  if (onSlider && m.lButton) {
    // the button stays held: the value follows the cursor while it is on the track
    DragSlider(controlHover);
  } else if (m.lButton) {
    if (controlHover >= kFirstOption && controlHover <= kLastOption) ClickOption(window, controlHover);
    m.lButton = 0;  // a click on empty space is taken too
  }
  // A right click stands for Cancel. Setting the button number by hand makes the glow and the
  // release act on Cancel wherever the cursor is.
  if (m.rButton) {
    message::StopMessageVoice();
    PlayScreenClick("sys_a002.ogg");
    buttonHover = CONFIG_CANCEL;
    startTime = timeGetTime();
    state = 8;
    m.lButton = m.rButton = 0;
  }
}

void CConfigScreen::DragSlider(int control) {
  const SliderDef& s = kSliders[control - 1];
  // Runs on each frame of the drag, so picture and setting keep up with the cursor, in steps of 5.
  const int value = SliderValueAt(g_MouseState->x, s.x);
  g_SystemData.*s.field = static_cast<std::uint8_t>(value);
  DrawControl(Screen(), control, true, true);
  if (control == 1 && g_Scenario && g_Scenario->loopSeActive) {
    // the looping effects are heard at the new volume at once; the click channel
    // takes it when the screen leaves
    for (int i = 1; i < 10; ++i)
      if (g_SeChannel[i]) g_SeChannel[i]->SetMasterVolume(value);
  } else if (control == 2 && g_BgmChannel && g_Scenario && g_Scenario->bgmActive) {
    g_BgmChannel->SetMasterVolume(value);
  }
}

void CConfigScreen::ClickOption(HWND window, int control) {
  CDib* screen = Screen();
  const OptionDef& o = Option(control);
  PlayScreenClick("se\\sys_f003.ogg");
  // The marked box is looked up before the new value is stored, because HoldsValue reads the live
  // setting. -1 remains when the stored value matches no box, and then there is no mark to erase.
  int old = -1;
  for (int c = kFirstOption; c <= kLastOption; ++c)
    if (Option(c).field == o.field && HoldsValue(c)) old = c;
  // start-up takes any byte but 0 as full screen: the display switches when the look changes
  if (o.field == &SystemData::fullScreen && (g_SystemData.fullScreen != 0) != (o.value != 0) && g_Display)
    g_Display->ToggleFullScreen(window);
  // Stored only after the comparison above. With a full-screen byte of 2, a click on the box for 1
  // changes the byte but not the display, since both count as full screen.
  g_SystemData.*o.field = o.value;
  if (o.field == &SystemData::skipEffects && g_Scenario) g_Scenario->skipEffects = o.value;
  // The area of 22 by 12 takes in the whole mark, which starts 2 pixels left of and above its box.
  // If the clicked box was already marked, the mark is erased and drawn again.
  if (old >= 0) CopyDib(screen, Option(old).x - 2, Option(old).y - 2, Slot(kClean), Option(old).x - 2, Option(old).y - 2, 22, 12);
  CopyDib(screen, o.x - 2, o.y - 2, Slot(kClean), o.x - 2, o.y - 2, 22, 12);
  BlendDib(screen, o.x - 2, o.y - 2, Slot(kParts), 180, 114, 22, 10);
}

// ---- Buttons -----------------------------------------------------------------------

void CConfigScreen::StepPress() {
  // buttonHover has to stay as it is through press and release, because StepRelease chooses its
  // action by it. The voice-page control, number 0, glows up to 128 instead of 255.
  const bool defaults = buttonHover == CONFIG_DEFAULTS;
  const int duration = defaults ? 200 : 250;
  const int top = buttonHover ? 255 : 128;
  const std::int32_t t = Elapsed();
  if (t < duration && !Skip()) {
    DrawPressGlow(PhaseValue(t, top, duration));
    return;
  }
  // The peak is drawn once more because the timed frames may stop short of it, or may not have run
  // at all when effects are skipped.
  DrawPressGlow(top);
  startTime = timeGetTime();
  state = 9;
}

void CConfigScreen::StepRelease(HWND window) {
  const int duration = buttonHover == CONFIG_DEFAULTS ? 200 : 400;
  const std::int32_t t = Elapsed();
  if (t < duration && !Skip()) {
    DrawPressGlow(255 - PhaseValue(t, 255, duration));
    return;
  }
  DrawPressGlow(0);
  CMouseState& m = *g_MouseState;
  switch (buttonHover) {
    case CONFIG_DEFAULTS: {
      SystemData& d = g_SystemData;
      d.textSpeed = 50;
      d.skipAll = d.spare03 = d.autoCursor = 0;
      d.rightClickAction = 1;
      d.stopVoiceOnClick = 1;
      d.windowTransparency = 40;
      d.bgmVolume = d.seVolume = 50;
      d.voiceOffGroup2 = d.voiceOffGroup1 = 0;
      std::memset(d.voiceVolume, 50, sizeof d.voiceVolume);
      d.autoSpeed = 50;
      d.skipEffects = d.spare26 = d.skipMotion = d.bgmOff = d.seOff = d.voiceOff = 0;
      d.autoMode = 0;
      if (g_Scenario) g_Scenario->skipEffects = 0;
      // the full-screen choice stays; the channels take the volumes when the screen leaves
      CopyDib(Screen(), 0, 75, Slot(kClean), 0, 75, 800, 525);
      // The restore above removed all marks and bars. It starts at y 75 so that the title and
      // subtitle, which are on the screen but in no slot of the main page, survive.
      DrawControls(Screen());
      // With the numbers at 0, the next input frame takes whatever is under the cursor as newly
      // hovered and lights it on the repainted page.
      buttonHover = prevButtonHover = controlHover = prevControlHover = 0;
      startTime = timeGetTime();
      state = 3;
      break;
    }
    case CONFIG_OK:
    case CONFIG_CANCEL:
      // The fade-out starts from the controls as last drawn, which kPage does not show: it was
      // composed at opening and is about to be replaced.
      CopySlot(window, kShown, Screen());
      if (buttonHover == CONFIG_CANCEL) RestoreSettings();
      MakeReturnPicture(buttonHover == CONFIG_OK, window);
      m.rButton = 0;
      buttonHover = prevButtonHover = controlHover = prevControlHover = 0;
      startTime = timeGetTime();
      state = 4;
      break;
    default:
      CopyDib(Screen(), kVoicePageX, kVoicePageY, Slot(kPage), kVoicePageX, kVoicePageY, kVoicePageW, kVoicePageH);
      state = 10;
      break;
  }
}

// Slot 20 becomes the picture the screen fades to: always a surface of its own,
// since leaving deletes it (the snapshot and the scene picture belong to others).
void CConfigScreen::MakeReturnPicture(bool ok, HWND window) {
  // There are three outcomes: black when the screen was not opened from play, a rebuilt scene
  // after OK with window style 1, and the snapshot otherwise. Past the first test g_Scenario is
  // known to exist, so it is used unchecked from there on.
  const bool fromPlay = g_Scenario && g_Scenario->openedFromPlay;
  if (!fromPlay) {
    FillSlot(window, kPage, 0);
    return;
  }
  if (ok && g_Scenario->windowStyle == 1 && cdib[65]) {
    // the vertical window is rebuilt over the scene at the transparency just chosen
    CDib* page = CopySlot(window, kPage, cdib[65]);
    g_Scenario->SetScrCharSet(page);
    // The layers go from back to front: scene, window, text. A negative alpha is raised to 0
    // before it reaches the blend.
    if (g_WindowDib)
      BlendDibLevel(page, 0, 0, g_WindowDib, 0, 0, g_WindowDib->GetWidth(), g_WindowDib->GetHeight(),
                    std::max(0, message::WindowAlpha()));
    if (g_TextLayerDib && g_WindowWDib)
      BlendDib(page, 0, 0, g_TextLayerDib, 0, 0, g_WindowWDib->GetWidth(), g_WindowWDib->GetHeight());
    g_Scenario->subState = 3;
    CopyWhole(cdib[0], page);
    return;
  }
  // no snapshot gives black
  CopySlot(window, kPage, g_ScreenSnapshot);
}

void CConfigScreen::StepFadeOut() {
  if (Crossfade(kShown, kPage, kFadeOutMs)) state = 5;
}

// The channels take the stored volumes here whichever button closed the screen. After Cancel this
// also takes back a music volume that was heard while its slider was dragged.
void CConfigScreen::Leave() {
  state = 0;
  for (int i = 0; i <= 1; ++i)
    if (g_SeChannel[i]) g_SeChannel[i]->SetMasterVolume(g_SystemData.seVolume);
  if (g_BgmChannel && g_Scenario && g_Scenario->bgmActive) g_BgmChannel->SetMasterVolume(g_SystemData.bgmVolume);
  for (int i = 20; i <= 47; ++i) FreeSlot(i);
  message::DeleteSeSlot(3);
  if (g_GameMain)
    g_GameMain->mode = g_Scenario && g_Scenario->openedFromPlay ? g_GameMain->returnMode
                                                                : static_cast<std::uint8_t>(MODE_TITLE);
}

// ---- The voice page ----------------------------------------------------------------

void CConfigScreen::DrawVoiceSlider(CDib* dst, int entry, bool hovered) {
  const RECT& r = voiceSliderRect[entry];
  CopyDib(dst, r.left, r.top, Slot(kVoiceClean), r.left, r.top, kTrackW, kTrackH);
  BlendDib(dst, r.left, r.top, Slot(kVoiceParts), 0, hovered ? 69 : 58, SliderFillWidth(g_SystemData.voiceVolume[entry]),
           kTrackH);
}

// Button 1..28 is a sample button, 29..31 the page's buttons.
void CConfigScreen::DrawVoiceButton(CDib* dst, int button, bool hovered) {
  if (!dst) return;
  if (button >= 1 && button <= kVoiceEntries) {
    // The drawn button starts 6 pixels left of and 4 above the sample rectangle that reacts to the
    // cursor, and is 10 wider and 8 higher.
    const int k = button - 1, x = 296 + EntryX(k), y = 58 + EntryY(k);
    CopyDib(dst, x, y, Slot(kVoiceClean), x, y, 90, 20);
    BlendDib(dst, x, y, Slot(kVoiceParts), 0, hovered ? 38 : 112, 90, 20);
  } else if (button >= VOICE_OK && button <= VOICE_DEFAULTS) {
    const ButtonDef& b = kVoiceButtons[button - VOICE_OK];
    CopyDib(dst, b.x, b.y, Slot(kVoiceClean), b.x, b.y, b.w, b.h);
    if (!hovered) return;
    if (button == VOICE_DEFAULTS)
      Glow(dst, b.x, b.y, Slot(kVoiceParts), b.hoverX, b.hoverY, b.w, b.h, kVoiceDefaultsHoverLevel);
    else
      BlendDib(dst, b.x, b.y, Slot(kVoiceParts), b.hoverX, b.hoverY, b.w, b.h);
  }
}

// An entry's slider and sample button, and with plate its name plate.
void CConfigScreen::DrawVoiceEntry(CDib* dst, int k, bool plate) {
  // The plate sheet has a column for each stage and a row for each entry: stage 2 of entry 3 is
  // the cell at 380, 114. The last entry gets no plate.
  const int stage = PersonStage(k);
  if (plate && k < kVoiceEntries - 1 && stage > 0)
    BlendDib(dst, 12 + EntryX(k), 57 + EntryY(k), Slot(kVoicePlates), 380 * (stage - 1), 38 * k, 380, 38);
  DrawVoiceSlider(dst, k, false);
  DrawVoiceButton(dst, k + 1, false);
}

void CConfigScreen::OpenVoicePage(HWND window) {
  CopySlot(window, kVoiceFrom, Screen());
  LoadSlot(window, kVoiceBase, "system\\chara_v_base.bmp");
  CDib* page = CopySlot(window, kVoicePage, Slot(kVoiceUnder));
  BlendDib(page, 0, 0, Slot(kVoiceBase), 0, 0, 800, 600);
  // Split off before any control is drawn. The plates are then blended onto both pictures, so
  // erasing a slider or a sample button brings back the plate beneath it.
  CDib* clean = CopySlot(window, kVoiceClean, page);
  LoadSlot(window, kVoiceParts, "system\\chara_v_parts.bmp");
  LoadSlot(window, kVoicePlates, "system\\voice_p.bmp");
  for (int k = 0; k < kVoiceEntries; ++k) {
    const int X = EntryX(k), Y = EntryY(k);
    voiceSliderRect[k] = RECT{237 + X, 81 + Y, 384 + X, 92 + Y};
    sampleRect[k] = RECT{302 + X, 62 + Y, 382 + X, 74 + Y};
  }
  for (int k = 0; k < kVoiceEntries - 1; ++k) {
    const int stage = PersonStage(k);
    if (stage > 0) BlendDib(clean, 12 + EntryX(k), 57 + EntryY(k), Slot(kVoicePlates), 380 * (stage - 1), 38 * k, 380, 38);
  }
  for (int k = 0; k < kVoiceEntries; ++k)
    if (VoiceEntryShown(k)) DrawVoiceEntry(page, k, true);
  for (int k = 0; k < 3; ++k) voiceButtonRect[k] = kVoiceButtons[k].hit;
  buttonHover = prevButtonHover = controlHover = prevControlHover = 0;
  sampleEntry = 0;
  startTime = timeGetTime();
  state = 11;
}

void CConfigScreen::PlaySample(int e) {
  sampleEntry = static_cast<std::uint8_t>(e);
  message::StopMessageVoice();
  CVoiceChannel* voice = g_VoiceChannel[0] = new CVoiceChannel;
  SetBaseDir(g_ResFolder.GetResPath(FOLDER_VOICE));
  voice->Open(VoiceSampleName(e - 1));
  voice->PostOpen();
  voice->SetMasterVolume(g_SystemData.voiceVolume[e - 1]);
  voice->Play(false);
}

void CConfigScreen::StepVoiceInput() {
  CMouseState& m = *g_MouseState;
  CDib* screen = Screen();
  prevButtonHover = buttonHover;
  prevControlHover = controlHover;
  buttonHover = 0;
  for (int k = 0; k < kVoiceEntries && !buttonHover; ++k)
    if (VoiceEntryShown(k) && Inside(sampleRect[k], m.x, m.y)) buttonHover = static_cast<std::uint8_t>(k + 1);
  for (int k = 0; k < 3 && !buttonHover; ++k)
    if (Inside(voiceButtonRect[k], m.x, m.y)) buttonHover = static_cast<std::uint8_t>(VOICE_OK + k);
  controlHover = 0;
  for (int k = 0; k < kVoiceEntries && !controlHover; ++k)
    if (VoiceEntryShown(k) && Inside(voiceSliderRect[k], m.x, m.y)) controlHover = static_cast<std::uint8_t>(k + 1);

  if (buttonHover != prevButtonHover) {
    DrawVoiceButton(screen, prevButtonHover, false);
    DrawVoiceButton(screen, buttonHover, true);
  }
  if (buttonHover >= VOICE_OK && m.lButton) {
    PlayScreenClick("sys_a002.ogg");
    m.lButton = 0;
    startTime = timeGetTime();
    state = 15;
    return;
  }
  if (buttonHover >= 1 && buttonHover <= kVoiceEntries && m.lButton) {
    // a muted group's sample button only takes the click
    if (!EntryMuted(buttonHover)) PlaySample(buttonHover);
    m.lButton = 0;
  }
  // The button is not cleared, so the drag goes on in the next frame while the cursor is on a
  // track.
  if (controlHover && m.lButton) {
    const int k = controlHover - 1;
    const int value = SliderValueAt(m.x, voiceSliderRect[k].left);
    g_SystemData.voiceVolume[k] = static_cast<std::uint8_t>(value);
    DrawVoiceSlider(screen, k, true);
    // the sample playing follows its own slider
    if (g_VoiceChannel[0] && controlHover == sampleEntry) g_VoiceChannel[0]->SetMasterVolume(value);
  }
  if (controlHover != prevControlHover) {
    if (prevControlHover) DrawVoiceSlider(screen, prevControlHover - 1, false);
    if (controlHover) DrawVoiceSlider(screen, controlHover - 1, true);
  }
  if (m.rButton) {
    PlayScreenClick("sys_a002.ogg");
    m.lButton = m.rButton = 0;
    buttonHover = VOICE_CANCEL;
    startTime = timeGetTime();
    state = 15;
  }
}

void CConfigScreen::DrawVoicePressGlow(int level) {
  if (buttonHover < VOICE_OK || buttonHover > VOICE_DEFAULTS) return;
  const ButtonDef& b = kVoiceButtons[buttonHover - VOICE_OK];
  CopyDib(Screen(), b.x, b.y, Slot(kVoiceClean), b.x, b.y, b.w, b.h);
  Glow(Screen(), b.x, b.y, Slot(kVoiceParts), b.glowX, b.glowY, b.w, b.h, level);
}

void CConfigScreen::StepVoicePress() {
  const std::int32_t t = Elapsed();
  if (t < kVoicePressMs && !Skip()) {
    DrawVoicePressGlow(PhaseValue(t, 255, kVoicePressMs));
    return;
  }
  DrawVoicePressGlow(255);
  startTime = timeGetTime();
  state = 16;
}

// Defaults stays on this page, while OK and Cancel go on to the fade back. OK merely keeps the
// volumes for now: Cancel on the main page still undoes them, because the saved copy includes
// them.
void CConfigScreen::StepVoiceRelease() {
  const std::int32_t t = Elapsed();
  if (t < kVoicePressMs && !Skip()) {
    DrawVoicePressGlow(255 - PhaseValue(t, 255, kVoicePressMs));
    return;
  }
  DrawVoicePressGlow(0);
  if (buttonHover == VOICE_DEFAULTS) {
    std::memset(g_SystemData.voiceVolume, 50, sizeof g_SystemData.voiceVolume);
    // The clean slot already carries the name plates, so the entries are drawn over it without
    // theirs.
    CopyWhole(Screen(), Slot(kVoiceClean));
    for (int k = 0; k < kVoiceEntries; ++k)
      if (VoiceEntryShown(k)) DrawVoiceEntry(Screen(), k, false);
    buttonHover = prevButtonHover = controlHover = prevControlHover = 0;
    state = 12;
    return;
  }
  // A right click left over from the glow would otherwise cancel the main page once it takes input
  // again.
  g_MouseState->rButton = 0;
  // The slot still shows the sliders as they were at opening; the fade has to start from them as
  // last shown.
  CopyWhole(Slot(kVoicePage), Screen());
  // Cancel goes back to the volumes the screen found, not those of the page's opening
  if (buttonHover == VOICE_CANCEL) std::memcpy(g_SystemData.voiceVolume, saved + 11, sizeof g_SystemData.voiceVolume);
  message::StopMessageVoice();
  startTime = timeGetTime();
  state = 13;
}

// Runs after the fade has put the main page back on the screen, title included, from kVoiceFrom,
// so that slot is no longer needed.
void CConfigScreen::CloseVoicePage() {
  for (int i = kVoiceFrom; i <= kVoiceParts; ++i) FreeSlot(i);
  // the main page's hover starts afresh: the page's own numbers mean other things there
  buttonHover = prevButtonHover = controlHover = prevControlHover = 0;
  state = 3;
}
