/*
 * Runs the exit dialog over a dimmed picture of the screen it was opened from: a main box with two
 * exits and a cancel, then a Yes/No box for the exit picked. ExitDialogRun looks up the current
 * state number in the host's table and lets a short-lived Runner perform that single step, so a
 * state change takes effect at the next call. The Runner keeps nothing itself; choice, answer,
 * times and glide points live in the host's fields. Setup must come first, since the later steps
 * draw from the picture slots it fills. Yes ends in the title, the replay mode or the window's
 * destruction, No slides the main box in again, and cancel fades back to the untouched picture.
 */
#include "screens/exit_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/blender.h"
#include "graphics/degree.h"
#include "graphics/dib.h"
#include "graphics/transition.h"
#include "platform/time.h"
#include "platform/window.h"
#include "scenario/scenario.h"
#include "screens/menu_common.h"
#include "screens/screen_slots.h"
#include "screens/screen_sound.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

CExitDialog* g_ExitDialog = nullptr;

namespace {

// Work slots: the game screen as it was, the picture sheet, the dimmed copy.
constexpr int kUnder = 30, kSheet = 31, kDim = 32;

// A rectangle of the picture sheet (sx, sy, size w by h) and the screen position x, y where it is
// drawn.
struct Piece {
  int sx, sy, w, h, x, y;
};

constexpr Piece kMainBox{370, 0, 370, 190, 216, 214};
// Index 1 is the question for choice 2, index 0 the one for the other exit; see ConfirmBox.
constexpr Piece kConfirmBox[2] = {{0, 0, 370, 190, 216, 214}, {0, 190, 370, 190, 216, 214}};
constexpr Piece kItemLit[3] = {{370, 190, 234, 46, 292, 237}, {370, 236, 234, 46, 292, 302}, {708, 190, 76, 34, 500, 358}};
constexpr Piece kItemGlow[3] = {{370, 282, 234, 46, 292, 237}, {370, 328, 234, 46, 292, 302}, {708, 224, 76, 34, 500, 358}};
// Both answers in their unlit look, cut from the first confirm box: 298 - 216 = 82 and 320 - 214 =
// 106 give its source corner. The width of 234 reaches from the left edge of Yes to the right edge
// of No (428 + 104 = 532).
constexpr Piece kAnswerRow{82, 106, 234, 44, 298, 320};
constexpr Piece kAnswerLit[2] = {{604, 190, 104, 44, 298, 320}, {604, 234, 104, 44, 428, 320}};
constexpr Piece kAnswerGlow[2] = {{604, 278, 104, 44, 298, 320}, {604, 322, 104, 44, 428, 320}};

// The cursor glides onto the first item, and onto Yes.
constexpr POINT kFirstItemCentre{409, 260};
// Both points are the middle of the lit pieces: 298 + 104 / 2 = 350 and 320 + 44 / 2 = 342 here,
// 292 + 234 / 2 = 409 and 237 + 46 / 2 = 260 above.
constexpr POINT kYesCentre{350, 342};

constexpr int kSlideMs = 300, kPulseMs = 500, kGlideMs = 150, kFadeMs = 300;

CDib* Screen() { return cdib[CDIB_SCREEN]; }

void Draw(const Piece& p, int dy = 0) { BlendDib(Screen(), p.x, p.y + dy, SlotDib(kSheet), p.sx, p.sy, p.w, p.h); }

// Performs one step on the host's fields. The const on f_ covers only the bundle, whose members
// refer to the host's own variables, so assignments through it change the host.
class Runner {
 public:
  Runner(const ExitDialogFields& f, const ExitDialogHost& host, HWND hwnd) : f_(f), host_(host), hwnd_(hwnd) {}

  bool quit = false;

  void Run(ExitStep step) {
    switch (step) {
      case ExitStep::kSetup: Setup(); break;
      case ExitStep::kFadeIn: FadeIn(); break;
      case ExitStep::kSlideIn:
        if (SlideIn(kMainBox)) BoxShown(kFirstItemCentre, ExitStep::kInput);
        break;
      case ExitStep::kInput: Input(); break;
      case ExitStep::kPulse:
        if (Pulse(kMainBox, kItemGlow[std::clamp<int>(f_.choice, 1, 3) - 1])) Go(ExitStep::kSecond);
        break;
      case ExitStep::kSecond: Second(); break;
      case ExitStep::kClose: Close(); break;
      case ExitStep::kConfirm: Confirm(); break;
      case ExitStep::kAnswerPulse:
        if (Pulse(ConfirmBox(), kAnswerGlow[f_.answer == 1 ? 0 : 1])) Go(ExitStep::kFinal);
        break;
      case ExitStep::kFinal: Final(); break;
      case ExitStep::kGlide: Glide(); break;
      case ExitStep::kCount: break;
    }
  }

 private:
  std::uint8_t StateOf(ExitStep s) const { return host_.stateOf[static_cast<int>(s)]; }
  // Restarting the clock together with the state makes the next step's animation begin at zero.
  void Go(ExitStep s) {
    f_.startTime = timeGetTime();
    f_.state = StateOf(s);
  }
  std::int32_t Elapsed() const { return ElapsedSince(f_.startTime); }
  const Piece& ConfirmBox() const { return kConfirmBox[f_.choice == 2 ? 1 : 0]; }

  // Keeps two copies of the screen, one untouched for the way back and one dimmed as the
  // background that each box is drawn on. If the black picture can't be created, the second copy
  // stays undimmed and the dialog still runs.
  void Setup() {
    g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
    CopySlot(hwnd_, kUnder, Screen());
    const bool replay = !host_.inMenu && g_Scenario && g_Scenario->replayMode;
    LoadSlot(hwnd_, kSheet, replay ? "system\\EXIT_P01.bmp" : "system\\EXIT_P.bmp");
    CDib* dim = CopySlot(hwnd_, kDim, Screen());
    CDib black;
    if (black.Create(hwnd_, 800, 600, 32)) {
      black.FillRect(0, 0, 800, 600, 0);
      StretchFadeDib(dim, 0, 0, 800, 600, &black, 0, 0, 0, 800, 600, 128);
    }
    Go(ExitStep::kFadeIn);
  }

  void FadeIn() {
    const int level = PhaseValue(Elapsed(), 255, kFadeMs);
    if (level < 255 && !MenuSkip()) {
      DrawTransition(TRANS_CROSSFADE, Screen(), SlotDib(kDim), SlotDib(kUnder), 0, 0, 0, 0, 800, 600, level, 0);
      return;
    }
    CopyWhole(Screen(), SlotDib(kDim));
    Go(ExitStep::kSlideIn);
  }

  // The box moves down 34 pixels while it fades in; true at its last frame.
  bool SlideIn(const Piece& box) {
    const int level = PhaseValue(Elapsed(), 255, kSlideMs);
    if (level < 255 && !MenuSkip()) {
      CopyDib(Screen(), 216, 180, SlotDib(kDim), 216, 180, 370, 224);
      // Position is linear and opacity quadratic: at level 128 the box stands at 180 + 17 = 197
      // with opacity 64. The final frame is drawn separately, at y 214 and without a level.
      BlendDibLevel(Screen(), box.x, 180 + level * 34 / 256, SlotDib(kSheet), box.sx, box.sy, box.w, box.h,
                    level * level / 256);
      return false;
    }
    CopyWhole(Screen(), SlotDib(kDim));
    Draw(box);
    return true;
  }

  // Starts the input step, by way of the cursor glide if the player has that setting on; nextState
  // remembers where the glide has to lead.
  void BoxShown(POINT target, ExitStep next) {
    f_.startTime = timeGetTime();
    if (!g_SystemData.autoCursor) {
      f_.state = StateOf(next);
      return;
    }
    f_.glideTargetX = static_cast<std::int16_t>(target.x);
    f_.glideTargetY = static_cast<std::int16_t>(target.y);
    f_.glideStartX = static_cast<std::int16_t>(g_MouseState->x);
    f_.glideStartY = static_cast<std::int16_t>(g_MouseState->y);
    f_.nextState = StateOf(next);
    f_.state = StateOf(ExitStep::kGlide);
  }

  void Glide() {
    const std::int32_t e = Elapsed();
    if (e < kGlideMs && !g_MouseState->ctrl) {
      const int b = std::clamp(PhaseValue(e, 90, kGlideMs), 0, 89);
      // The sine falls from 1 at 90 degrees towards 0 at 179, so the cursor starts slowly and
      // speeds up. Halfway, b is 45 and the factor about 0.71, leaving 71 percent of the distance
      // to go.
      const double s = std::sin((b + 90) * 3.14159265358979323846 / 180.0);
      SetWndCursorPos(hwnd_, f_.glideTargetX + static_cast<int>((f_.glideStartX - f_.glideTargetX) * s),
                      f_.glideTargetY + static_cast<int>((f_.glideStartY - f_.glideTargetY) * s));
      return;
    }
    SetWndCursorPos(hwnd_, f_.glideTargetX, f_.glideTargetY);
    f_.startTime = timeGetTime();
    f_.state = f_.nextState;
    // A left press made during the glide is dropped, so it can't pick the item the cursor was just
    // moved onto.
    g_MouseState->lButton = 0;
  }

  // The chosen box sinks and fades while the chosen part glows; true at its
  // last frame.
  bool Pulse(const Piece& box, const Piece& glow) {
    const std::int32_t t = std::max(Elapsed(), 0);
    if (t < kPulseMs && !MenuSkip()) {
      // The sink follows a sine that slows down: at 300 ms the angle is 45 degrees and the drop 24
      // pixels, near 500 ms it is 74 degrees and 32 pixels.
      const int drop = static_cast<int>(34 * SinDeg(t * 90 / 300 / 2));
      // The glow rises and falls within the first 150 ms, with its peak of 128 at 75 ms; the cap
      // at 180 degrees keeps it dark afterwards.
      const int level = static_cast<int>(128 * SinDeg(std::min(t * 180 / 150, 180)));
      // The restored height of 224 is the box's 190 plus the 34 pixels it may sink.
      CopyDib(Screen(), 216, 214, SlotDib(kDim), 216, 214, 370, 224);
      BlendDibLevel(Screen(), box.x, box.y + drop, SlotDib(kSheet), box.sx, box.sy, box.w, box.h, 255 - t * 255 / kPulseMs);
      if (g_Blender && level > 0)
        g_Blender->AddAlpha(Screen(), glow.x, glow.y + drop, SlotDib(kSheet), glow.sx, glow.sy, glow.w, glow.h, level);
      return false;
    }
    CopyWhole(Screen(), SlotDib(kDim));
    return true;
  }

  // Finds the hovered item, 1 to 3 or 0 for none, and redraws only when it changes. The old
  // highlight is removed by putting back the dimmed background and the whole unlit box.
  void Input() {
    CMouseState& m = *g_MouseState;
    f_.prevChoice = f_.choice;
    f_.choice = 0;
    for (int i = 0; i < 3 && !f_.choice; ++i)
      if (InsideRect(f_.itemRect[i], m.x, m.y)) f_.choice = static_cast<std::uint8_t>(i + 1);
    if (f_.choice != f_.prevChoice) {
      if (f_.prevChoice) {
        CopyDib(Screen(), 216, 214, SlotDib(kDim), 216, 214, 370, 190);
        Draw(kMainBox);
      }
      if (f_.choice) Draw(kItemLit[f_.choice - 1]);
    }
    TakeClick(f_.choice, 3, ExitStep::kPulse);
  }

  // A left click on the hovered part, or a right click, which takes onRight
  // (cancel, No), is answered by the click sound and the chosen pulse.
  void TakeClick(std::uint8_t& picked, std::uint8_t onRight, ExitStep pulse) {
    CMouseState& m = *g_MouseState;
    // A left press beside every item doesn't count and is left unconsumed; if both buttons are
    // down over an item, the left one wins.
    const bool left = m.lButton && picked;
    if (!left && !m.rButton) return;
    PlayScreenClick("sys_a002.ogg");
    if (left) {
      m.lButton = 0;
    } else {
      m.rButton = 0;
      picked = onRight;
    }
    Go(pulse);
  }

  // Splits on the main choice: an exit brings in its confirm box, while cancel (3) fades from the
  // dimmed picture to the untouched one and then hands control back to the menu or goes on to the
  // close step.
  void Second() {
    if (f_.choice != 3) {
      if (!SlideIn(ConfirmBox())) return;
      // Clears the answer of an earlier round, so the confirm step starts with nothing
      // highlighted.
      f_.answer = 0;
      BoxShown(kYesCentre, ExitStep::kConfirm);
      return;
    }
    const int level = PhaseValue(Elapsed(), 255, kFadeMs);
    if (level < 255 && !MenuSkip()) {
      DrawTransition(TRANS_CROSSFADE, Screen(), SlotDib(kUnder), SlotDib(kDim), 0, 0, 0, 0, 800, 600, level, 0);
      return;
    }
    g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
    CopyWhole(Screen(), SlotDib(kUnder));
    if (host_.inMenu) {
      // the menu goes on where it was
      for (int i = kUnder; i <= 34; ++i) FreeSlot(i);
      f_.startTime = timeGetTime();
      f_.state = host_.menuInput;
      return;
    }
    Go(ExitStep::kClose);
  }

  // The screen is restored before the slots are freed because the copy reads from one of them.
  void Close() {
    CopyWhole(Screen(), SlotDib(kUnder));
    for (int i = kUnder; i <= 34; ++i) FreeSlot(i);
    g_GameMain->mode = g_GameMain->returnMode;
  }

  void Confirm() {
    CMouseState& m = *g_MouseState;
    f_.prevAnswer = f_.answer;
    f_.answer = 0;
    for (int i = 0; i < 2 && !f_.answer; ++i)
      if (InsideRect(f_.confirmRect[i], m.x, m.y)) f_.answer = static_cast<std::uint8_t>(i + 1);
    if (f_.answer != f_.prevAnswer) {
      if (f_.prevAnswer) Draw(kAnswerRow);
      if (f_.answer) Draw(kAnswerLit[f_.answer - 1]);
    }
    TakeClick(f_.answer, 2, ExitStep::kAnswerPulse);
  }

  // Acts on the answer: anything but Yes (1) returns to the main box, Yes with choice 2 destroys
  // the window, and Yes otherwise leaves for the title or, from a replayed scene, for the replay
  // mode.
  void Final() {
    if (f_.answer != 1) {
      CopyWhole(Screen(), SlotDib(kDim));
      Go(ExitStep::kSlideIn);
      return;
    }
    if (f_.choice == 2) {
      // the window's destruction ends the program and deletes the host: nothing
      // of it may be touched after this call
      quit = true;
      DestroyWindow(hwnd_);
      return;
    }
    f_.state = 0;
    for (int i = kUnder; i <= 46; ++i) FreeSlot(i);
    // the looping effect of the scene stops; an empty channel is skipped
    if (CSeChannel* loop = g_SeChannel[1]) {
      loop->Stop();
      loop->KillFadeTimer();
      delete loop;
      g_SeChannel[1] = nullptr;
    }
    std::memset(g_GameMain->loopSeName, 0, sizeof g_GameMain->loopSeName);
    const bool replay = !host_.inMenu && g_Scenario && g_Scenario->replayMode;
    g_GameMain->mode = replay ? MODE_SCENE_REPLAY : MODE_TITLE;
  }

  const ExitDialogFields& f_;
  const ExitDialogHost& host_;
  HWND hwnd_;
};

// State numbers of the dialog when it runs on its own, indexed by ExitStep; they have gaps, so a
// state is looked up and never used as an index.
const ExitDialogHost kOwnHost{{0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 22}, false, 0};

}  // namespace

// The hit areas equal the screen places of the lit pieces, for example 292 + 234 = 526 and 237 +
// 46 = 283. Move a piece and its rectangle here must move too.
void ExitDialogSetRects(RECT* itemRect, RECT* confirmRect) {
  itemRect[0] = RECT{292, 237, 526, 283};
  itemRect[1] = RECT{292, 302, 526, 348};
  itemRect[2] = RECT{500, 358, 576, 392};
  confirmRect[0] = RECT{298, 320, 402, 364};
  confirmRect[1] = RECT{428, 320, 532, 364};
}

// Returns true if the state belonged to the dialog and its step was run, false if the host has to
// handle the state itself.
bool ExitDialogRun(const ExitDialogFields& f, const ExitDialogHost& host, HWND hwnd, bool* quit) {
  *quit = false;
  for (int s = 0; s < static_cast<int>(ExitStep::kCount); ++s) {
    if (host.stateOf[s] != f.state) continue;
    // the one step a host shares with it: the menu leaves the dialog's close out
    if (host.inMenu && static_cast<ExitStep>(s) == ExitStep::kClose) return false;
    // The Runner is a local, so its quit flag can still be read after the window's destruction has
    // deleted the object that f refers to.
    Runner runner(f, host, hwnd);
    runner.Run(static_cast<ExitStep>(s));
    *quit = runner.quit;
    return true;
  }
  return false;
}

CExitDialog::CExitDialog() { ExitDialogSetRects(itemRect, confirmRect); }

CExitDialog::~CExitDialog() = default;

bool CExitDialog::Step(HWND window) {
  if (!g_MouseState || !g_GameMain) return true;
  // Binds this object's members to the shared field bundle, in the order ExitDialogFields declares
  // them.
  const ExitDialogFields f{state,     nextState,   answer,       prevAnswer,   choice,      prevChoice, startTime,
                           itemRect,  confirmRect, glideTargetX, glideTargetY, glideStartX, glideStartY};
  bool quit = false;
  ExitDialogRun(f, kOwnHost, window, &quit);
  return true;  // after a quit this object is gone
}
