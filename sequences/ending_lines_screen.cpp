/*
 * Plays an ending in two parts, one Step call a frame, with phase choosing the work. The phases
 * run 0, 11, 12, 13, 10, 6, 7, 1, 2, 3, 4: black bars close in, voiced lines are typed into the
 * lower bar with pictures between them, the screen turns white, and a roll climbs through drifting
 * particles before all fades to white. Phase 5 is the short way out. Inside phase 12, lineStep
 * walks through one line and its picture effects while typeStep walks through its text. The phases
 * share numbered picture slots, with 0 and 1 as the two sides of a cross-fade, and stepStart,
 * which is set anew at each change so that the next timing starts from zero.
 */
#include "sequences/ending_lines_screen.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "platform/random.h"
#include "platform/time.h"
#include "resources/paths.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "sequences/sequence_util.h"
#include "sequences/timeline.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

CEndingLinesScreen* g_EndingLinesScreen = nullptr;

namespace {

using namespace timeline;

constexpr int kFontHeight = 22;
constexpr int kRowBytes = 70;  // bytes of a row of the lower bar
// All in milliseconds. The pan's fade-in runs inside the pan's own 7600, not before it.
constexpr DWORD kLetterbox = 1500, kNoVoiceWait = 5000, kPictureFade = 2500, kDarken = 800, kPan = 7600,
                kPanFadeIn = 1000, kToWhite = 1500, kPause = 1500, kParticlesIn = 5000, kRoll = 140000,
                kHold = 3500, kFadeOut = 6000, kMusicFade = 3500, kParticleTick = 33;
// The roll's travel is its 3950 rows plus the 600 of the screen, so that it starts just below the
// bottom edge and ends with its last row gone at the top. A change to the roll picture's height
// must change both numbers.
constexpr int kBarRows = 110, kPanTravel = 450, kRollTravel = 4550, kRollRows = 3950, kRollX = 240,
              kRollW = 320;
// Move and Draw index the particle arrays up to these counts, so none may exceed the size of its
// EndingParticles record; Seed fills the whole record whatever the count.
constexpr int kSmallUsed = 64, kMediumUsed = 32, kLargeUsed = 32;
// The seen flag of the first event picture: variant 0 of gallery row 75.
constexpr int kEventPictureSeen = 750;

DWORD Now() { return timeGetTime(); }

// Every random value of the particle field: the generator's next value times
// the clock, as an unsigned 32-bit product.
std::uint32_t Random() { return static_cast<std::uint32_t>(platform::rand()) * Now(); }

bool Ctrl() { return g_MouseState->ctrl != 0; }
bool SkipEffects() { return g_Scenario && g_Scenario->skipEffects; }

void SetWholeDirty() {
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
}

// A new 800x600 surface in slot dst holding slot src.
void CopySlotToSlot(int dst, int src) {
  CreateSlot(dst, kBlack);
  CopyDib(Slot(dst), 0, 0, Slot(src), 0, 0, 800, 600);
}

void FillBack(int x, int y, int w, int h, DWORD colour) {
  if (Back()) Back()->FillRect(x, y, w, h, colour);
}

// Takes the zero-based line index, so 6 is the seventh line. These lines follow the second voice
// group's switch in LineVolume.
bool FirstSpeaker(int line) { return line == 6 || line == 12 || line == 15 || line == 17 || line == 20; }

// The numbers cross over: group 2 goes with voiceVolume[1], group 1 with voiceVolume[2]. A group
// switched off yields volume 0, and StartVoice is still called with it.
int LineVolume(int line) {
  if (FirstSpeaker(line)) return g_SystemData.voiceOffGroup2 == 1 ? 0 : g_SystemData.voiceVolume[1];
  return g_SystemData.voiceOffGroup1 == 1 ? 0 : g_SystemData.voiceVolume[2];
}

// The first music plays as a sound effect on effect channel 0.
void StartFirstMusic() {
  // Done before the test of the music switch, so channel 0 is emptied even when no music follows.
  DeleteSeChannel(0);
  if (g_SystemData.bgmOff == 1) return;
  CSeChannel* se = g_SeChannel[0] = new CSeChannel;
  SetBaseDir(g_ResFolder.GetResPath(FOLDER_SE));
  se->Open("bgm047.ogg");
  se->PostOpen();
  se->SetMasterVolume(g_SystemData.bgmVolume);
  se->Play(false);
  // the music's volume stays on its channel; later sound effects play at their own
  CSeChannel::StoreMasterVolume(g_SystemData.seVolume);
}

// The casts matter: where char is signed, a byte such as 0x81 is negative and would never equal
// the constant.
bool IsGaijiMark(const char* p) {
  return static_cast<unsigned char>(p[0]) == 0x81 && static_cast<unsigned char>(p[1]) == 0xE8;
}

// Position of the first '＄' at an even byte, or n.
int FirstEvenBreak(const char* text, int n) {
  // Stepping by two keeps to the starts of two-byte characters, so the second byte of one and the
  // first of the next are not taken together for a mark.
  for (int k = 0; k + 1 < n; k += 2)
    if (CScenario::IsNewlineMark(text + k)) return k;
  return n;
}

// Each pair of bytes moves the start left by 11, half of the 22 pixel font height: 20 bytes give
// 290, 70 bytes give 15. An odd last byte is dropped by the division.
std::int16_t CentredX(int bytes) { return static_cast<std::int16_t>(400 - (bytes / 2) * 11); }

template <int N>
void Seed(EndingParticles<N>& g, int amplitudeStep) {
  for (int i = 0; i < N; ++i) {
    g.x[i] = static_cast<std::int32_t>(Random() % 800);
    g.y[i] = static_cast<std::int32_t>(Random() % 600);
    g.dx[i] = static_cast<std::int32_t>(Random() & 1) + 1;
    g.dy[i] = static_cast<std::int32_t>(Random() % 3) + 2;
    g.amplitude[i] = static_cast<std::int32_t>(Random() & 7) * amplitudeStep;
    // the sway starts level, not from whatever the record held
    g.angle[i] = 0;
  }
}

enum class Size { kSmall, kMedium, kLarge };

template <int N>
void Move(EndingParticles<N>& g, int used, Size size) {
  // The test in the loop uses the position without the sway. Small and medium limits equal the
  // size they are drawn at, so such a particle is replaced only when its unswayed square is past
  // the edge; the large ones, drawn 24 wide, go 8 pixels further.
  const int edge = size == Size::kSmall ? -8 : size == Size::kMedium ? -16 : -32;
  for (int i = 0; i < used; ++i) {
    g.x[i] -= g.dx[i];
    g.y[i] -= g.dy[i];
    g.angle[i] = (g.angle[i] + 1) % 360;  // the sine repeats; the count never overflows
    if (g.x[i] >= edge && g.y[i] >= edge) continue;
    // reborn below the screen
    g.x[i] = static_cast<std::int32_t>(Random() % 800) + 200;
    // Rows 600 to 649 lie under the last visible row, 599, so the particle rises into view. The
    // 200 added to x makes up for the constant drift to the left.
    g.y[i] = static_cast<std::int32_t>(Random() % 50) + 600;
    g.dx[i] = static_cast<std::int32_t>(Random() & 1) + 1;
    // Rebirth uses its own ranges, not those of Seed: amplitudes become 0 to 3, 4 to 7 and 8 to
    // 15, so the larger the particle, the wider it sways.
    switch (size) {
      case Size::kSmall:
        g.dy[i] = static_cast<std::int32_t>(Random() & 1) + 1;
        g.amplitude[i] = static_cast<std::int32_t>(Random() & 3);
        break;
      case Size::kMedium:
        g.dy[i] = static_cast<std::int32_t>(Random() & 1) + 2;
        g.amplitude[i] = static_cast<std::int32_t>(Random() & 3) + 4;
        break;
      case Size::kLarge:
        g.dy[i] = static_cast<std::int32_t>(Random() % 3) + 2;
        g.amplitude[i] = static_cast<std::int32_t>(Random() & 7) + 8;
        break;
    }
  }
}

// The sideways sway of a particle: a whole turn of the sine every 360 ticks,
// on both sides (the degree table folds its second half onto the first).
int Sway(std::int32_t angle, std::int32_t amplitude, std::int32_t x) {
  return static_cast<int>(std::sin(angle * std::numbers::pi / 180.0) * amplitude + x);
}

template <int N>
void Draw(CDib* dst, const EndingParticles<N>& g, int used, int slot, int size, bool sways, int level) {
  for (int i = 0; i < used; ++i) {
    const int x = sways ? Sway(g.angle[i], g.amplitude[i], g.x[i]) : g.x[i];
    BlendDibLevel(dst, x, g.y[i], Slot(slot), 0, 0, size, size, level);
  }
}

}  // namespace

CEndingLinesScreen::CEndingLinesScreen() = default;

CEndingLinesScreen::~CEndingLinesScreen() = default;

bool CEndingLinesScreen::Step(HWND) {
  if (!g_MouseState) return true;
  // The jump is open only once endingSeen[1] is set. Both keys are cleared so that the press is
  // not acted on again, and phase 5 then runs in this same call.
  if (g_SystemData.endingSeen[1] && (g_MouseState->rButton || g_MouseState->ctrl)) {
    g_MouseState->rButton = 0;
    g_MouseState->ctrl = 0;
    phase = 5;
  }
  switch (phase) {
    case 0: SetUp(); break;
    case 11: Letterbox(); break;
    case 12: Lines(); break;
    case 13: ToWhite(); break;
    case 10: RollSetUp(); break;
    case 6: StepWaitA(); break;
    case 7: StepWaitB(); break;
    case 1: ParticlesIn(); break;
    case 2: Roll(); break;
    case 3: Hold(); break;
    case 4: FadeOut(); break;
    case 5: Skip(); break;
    default: break;
  }
  return true;
}

// Only sets the phase; the picture and mode change when Step next reaches Skip.
bool CEndingLinesScreen::TestSkip() {
  if (!TakeSkipKeys()) return false;
  phase = 5;
  return true;
}

void CEndingLinesScreen::SetUp() {
  SetWholeDirty();
  // Slot 1 keeps the untouched scene, from which Letterbox rebuilds every frame under bars of
  // growing height.
  CopySlotToSlot(1, 0);
  if (g_GlyphRenderer) g_GlyphRenderer->SetFont(kFontHeight, 0);
  stepStart = Now();
  lastElapsed = 0;
  phase = 11;
}

void CEndingLinesScreen::Letterbox() {
  const DWORD now = Now();
  const int c = Ramp(Elapsed(now, stepStart), kBarRows, kLetterbox);
  // Ctrl or the skip-effects setting ends the movement at once; the code below then draws the bars
  // at full height whatever c had reached.
  if (c < kBarRows && !Ctrl() && !SkipEffects()) {
    ScreenFromSlot(1);
    FillBack(0, 0, 800, c, kBlack);
    FillBack(0, 600 - c, 800, c, kBlack);
    return;
  }
  g_MouseState->ctrl = 0;
  ScreenFromSlot(1);
  FillBack(0, 0, 800, kBarRows, kBlack);
  FillBack(0, 600 - kBarRows, 800, kBarRows, kBlack);
  // Slot 0 now holds the scene with its bars and is the side that later fades start from. The bars
  // leave rows 110 to 489 free, the 380 rows that the pan fills.
  CopyScreenToSlot(0);
  StartFirstMusic();
  lineStep = 0;
  stepStart = now;
  phase = 12;
}

void CEndingLinesScreen::Lines() {
  const DWORD now = Now();
  const DWORD e = Elapsed(now, stepStart);
  // Keeps the voice and text tables from being read past their end when a picture effect has
  // returned to step 0 after the last line.
  if (lineIndex >= kEndingLineCount && lineStep <= 1) lineStep = 3;
  switch (lineStep) {
    case 0:
      if (const char* voice = g_EndingLineVoices[lineIndex]) StartVoice(voice, LineVolume(lineIndex));
      lineStep = 1;
      break;
    case 1:
      DrawLine(g_EndingLineTexts[lineIndex]);
      break;
    case 2: {
      const int finished = lineIndex++;
      if (finished == 5) {
        LoadSlot(1, "bmp\\e075a.bmp");
        g_SystemData.cgSeen[kEventPictureSeen] = 1;
        stepStart = now;
        lineStep = 4;
      } else if (finished == 18) {
        LoadSlot(1, "bmp\\e075a.bmp");
        CDib black;
        if (black.Create(nullptr, 800, 600, 32)) {
          black.FillRect(0, 0, 800, 600, kBlack);
          // the picture keeps 35/255 of its brightness
          StretchFadeDib(Slot(1), 0, 0, 800, 600, &black, 0, 0, 0, 800, 600, 220);
        }
        stepStart = now;
        lineStep = 5;
      } else {
        // the first music, on the effect channel, plays on under the second
        if (finished == 14) StartMusicOnce("bgm045.ogg", now);
        lineStep = lineIndex < kEndingLineCount ? 0 : 3;
      }
      break;
    }
    case 3:
      CreateSlot(1, kWhite);
      stepStart = now;
      phase = 13;
      typeStep = 0;
      lineStep = 0;
      break;
    case 4:
    case 5: {
      const int p = Ramp(e, 255, lineStep == 4 ? kPictureFade : kDarken);
      if (p < 255) {
        CrossFadeScreen(0, 1, p);
        break;
      }
      ScreenFromSlot(1);
      // The picture just reached becomes the new starting side, which frees slot 1 for the pan
      // picture or the final white.
      CopySlotToSlot(0, 1);
      if (lineStep == 4) {
        lineStep = 0;
        break;
      }
      LoadSlot(1, "bmp\\f027a.bmp");
      // deliberately no second seen flag here: the byte it would be lies in
      // the read flags of the story's lines, past the gallery's rows
      stepStart = now;
      lineStep = 6;
      break;
    }
    case 6: {
      const int d = Ramp(e, kPanTravel, kPan);
      if (d >= kPanTravel) {
        // the last frame of the pan stays behind the following lines
        lineStep = 0;
        break;
      }
      ScreenFromSlot(0);
      // The source window slides from x 450 down to 0, so the picture appears to move right inside
      // its fixed frame; with d at 150 the window starts at x 300.
      StretchFadeDib(Back(), 80, 110, 250, 380, Slot(1), 0, kPanTravel - d, 0, 250, 380, Ramp(e, 255, kPanFadeIn));
      break;
    }
    default:
      break;
  }
}

void CEndingLinesScreen::DrawLine(const char* text) {
  CDib* back = Back();
  // Measured anew on each call, as the text is drawn over several frames' calls: steps 0 and 1
  // prepare, step 2 draws the whole line in one go, step 3 waits.
  const int n = message::LineLength(text);
  switch (typeStep) {
    case 0:
      delete[] pendingText;
      pendingText = nullptr;
      typeStep = 1;
      break;
    case 1:
      FillBack(0, 490, 800, kBarRows, kBlack);
      textPos = 0;
      textColumn = 0;
      spareText = 0;
      // Up to 70 bytes stand on one row at 530. Longer text starts higher, at 518, and only the
      // part before its first break is centred here: with the break at byte 30, penX is 400 - 15 *
      // 11 = 235.
      if (n <= kRowBytes) {
        penY = 530;
        penX = CentredX(n);
      } else {
        penY = 518;
        penX = CentredX(FirstEvenBreak(text, n));
      }
      // clamp: the count never runs past the entries the history keeps
      if (g_GameMain && g_GameMain->historyCount < kHistoryMax) ++g_GameMain->historyCount;
      typeStep = 2;
      break;
    case 2: {
      int i = 0;
      while (i < n) {
        const char* p = text + i;
        // The tag's handler returns the index to go on from. The index is passed as 8 bits, so a
        // line must stay under 256 bytes.
        if (*p == '#' && g_Scenario) {
          i = g_Scenario->ExecTextTag(p, static_cast<std::uint8_t>(i));
          continue;
        }
        // The first '<' marks where the base text begins and is stepped over; that text is then
        // drawn as usual. The second '<' closes the span at the current pen and draws the reading
        // 10 pixels above it.
        if (*p == '<' && g_Scenario) {
          if (!rubyOpen) {
            rubyX = penX;
            rubyY = static_cast<std::int16_t>(penY - 10);
            rubyOpen = 1;
            ++i;
          } else {
            rubyEndX = penX;
            // the reading is drawn over this span; the scenario's own span and
            // font stay as the message window left them
            CScenario& s = *g_Scenario;
            const std::int16_t sx = s.rubyStartX, sy = s.rubyStartY, ex = s.rubyEndX;
            const std::int32_t height = s.fontHeight;
            s.rubyStartX = rubyX;
            s.rubyStartY = rubyY;
            s.rubyEndX = rubyEndX;
            i = s.DrawRuby(back, p, static_cast<std::uint8_t>(i));
            s.rubyStartX = sx;
            s.rubyStartY = sy;
            s.rubyEndX = ex;
            s.fontHeight = height;
            if (g_GlyphRenderer) g_GlyphRenderer->SetFont(kFontHeight, 0);
            rubyOpen = 0;
          }
          continue;
        }
        const int bytes = CScenario::IsLeadByte(p) ? 2 : 1;
        if (g_GlyphRenderer) penX = static_cast<std::int16_t>(penX + g_GlyphRenderer->DrawGlyph(back, penX, penY, p, kWhite));
        i += bytes;
        if (i > n) i = n;  // a lead byte cut off by the line's end
        textPos = static_cast<std::uint8_t>(textPos + bytes);
        textColumn = static_cast<std::uint8_t>(textColumn + bytes);
        // the marks that follow a character; each must lie wholly inside the line
        if (i + 3 < n && IsGaijiMark(text + i)) {
          // Two digits follow the mark and number a 24 pixel cell: '1' and '2' give cell 12,
          // copied from x 288. The advance of 26 is the cell plus the 2 pixel gap before it.
          const int cell = (10 * (static_cast<unsigned char>(text[i + 2]) - '0') +
                            (static_cast<unsigned char>(text[i + 3]) - '0')) & 0xFF;
          CopyDib(back, penX + 2, penY, g_GaijiDib, cell * 24, 0, 24, 24);
          penX = static_cast<std::int16_t>(penX + 26);
          i += 4;
          textPos = static_cast<std::uint8_t>(textPos + 4);
          textColumn = static_cast<std::uint8_t>(textColumn + 4);
        }
        if (i + 1 < n && CScenario::IsNewlineMark(text + i)) {
          i += 2;
          textPos = static_cast<std::uint8_t>(textPos + 2);
          textColumn = 0;
          penY = static_cast<std::int16_t>(penY + 24);
          // In plain text of 80 bytes with its break at byte 30, textPos is now 32, so the
          // remaining 48 bytes start at 400 - 24 * 11 = 136.
          penX = CentredX(n - textPos);  // the rest of the line centred
          continue;
        }
        // A full row wraps without a mark: down 35 instead of the 24 of a written break, and to a
        // fixed left margin instead of a centred one.
        if (textColumn < kRowBytes) continue;
        if (i + 1 < n && CScenario::IsNoLineStartChar(text + i)) {
          // kept at the end of the full row
          if (g_GlyphRenderer) g_GlyphRenderer->DrawGlyph(back, penX, penY, text + i, kWhite);
          i += 2;
          textPos = static_cast<std::uint8_t>(textPos + 2);
        }
        penY = static_cast<std::int16_t>(penY + 35);
        penX = 72;
        textColumn = 0;
      }
      g_MouseState->lButton = 0;
      // Taken after the drawing, so the wait for a line without a voice counts from when it is
      // visible.
      lineShownAt = Now();
      typeStep = 3;
      break;
    }
    case 3: {
      // With a voice, the line stays until the voice has stopped, however long that takes; the
      // 5000 ms apply only when channel 0 is empty.
      if (CVoiceChannel* voice = g_VoiceChannel[0]) {
        // a voice that never started counts as ended
        if (!voice->IsStopped()) break;
        StopVoice();
      } else if (Elapsed(Now(), lineShownAt) <= kNoVoiceWait) {
        break;
      }
      delete[] pendingText;
      pendingText = nullptr;
      typeStep = 0;
      // Hands control back to Lines, whose step 2 chooses what follows this line.
      lineStep = 2;
      break;
    }
    default:
      break;
  }
}

void CEndingLinesScreen::ToWhite() {
  const DWORD now = Now();
  const int p = Ramp(Elapsed(now, stepStart), 255, kToWhite);
  if (p < 255) {
    CrossFadeScreen(0, 1, p);
    return;
  }
  particleLevel = 0;
  g_MouseState->ctrl = 0;
  ScreenFromSlot(1);
  stepStart = phaseMark = particleTick = now;
  phase = 10;
}

void CEndingLinesScreen::RollSetUp() {
  SetWholeDirty();
  // ToWhite left the screen white, so slots 0 and 1 are both white and the cross-fade in
  // ParticlesIn changes nothing but the particles' own level.
  CopyScreenToSlot(0);
  CreateSlot(1, kWhite);
  LoadSlot(2, "system\\s_r_font03.bmp");
  LoadSlot(5, "system\\tama_03.bmp");
  LoadSlot(6, "system\\tama_02.bmp");
  LoadSlot(7, "system\\tama_01.bmp");
  SeedParticles();
  phase = 6;
  typeStep = 0;
  lineIndex = 0;
  stepStart = Now();
  lastElapsed = 0;
}

// The steps give opening amplitudes of up to 56, 91 and 175 pixels. The small particles' value has
// no effect, since they are drawn without sway.
void CEndingLinesScreen::SeedParticles() {
  Seed(smallParticles, 8);
  Seed(mediumParticles, 13);
  Seed(largeParticles, 25);
}

// The two waits run one after the other and draw nothing, leaving the white screen for 3000 ms in
// all.
bool CEndingLinesScreen::StepWaitA() {
  const DWORD now = Now();
  if (Elapsed(now, stepStart) >= kPause) {
    stepStart = phaseMark = now;
    phase = 7;
  }
  return true;
}

bool CEndingLinesScreen::StepWaitB() {
  const DWORD now = Now();
  if (Elapsed(now, stepStart) >= kPause) {
    stepStart = phaseMark = now;
    phase = 1;
  }
  return true;
}

void CEndingLinesScreen::ParticlesIn() {
  const DWORD now = Now();
  const int p = Ramp(Elapsed(now, stepStart), 255, kParticlesIn);
  if (p < 255) {
    // DrawParticles uses this as the opacity, so it must be set before the call below.
    particleLevel = static_cast<std::uint16_t>(p);
    CrossFadeScreen(0, 1, p);
    DrawParticles(Back());
    return;
  }
  particleLevel = 255;
  g_MouseState->ctrl = 0;
  ScreenFromSlot(1);
  DrawParticles(Back());
  stepStart = phaseMark = particleTick = now;
  phase = 2;
}

void CEndingLinesScreen::Roll() {
  const DWORD now = Now();
  const DWORD e = Elapsed(now, stepStart);
  lastElapsed = e;
  // Below 600, a is the number of rows risen from the bottom edge. From 600 the source starts at
  // row a - 600; at 3950 exactly 600 rows are left, and at 4549 a single one, so no blend reads
  // beyond the picture's 3950 rows.
  const int a = Ramp(e, kRollTravel, kRoll);
  if (a < kRollTravel) {
    ScreenFromSlot(1);
    DrawParticles(Back());
    // the roll enters from the bottom, fills the column, then leaves at the top
    if (a < 600)
      BlendDib(Back(), kRollX, 600 - a, Slot(2), 0, 0, kRollW, a);
    else if (a < kRollRows)
      BlendDib(Back(), kRollX, 0, Slot(2), 0, a - 600, kRollW, 600);
    else
      BlendDib(Back(), kRollX, 0, Slot(2), 0, a - 600, kRollW, kRollRows - (a - 600));
    return;
  }
  if (g_BgmChannel && !(g_SystemData.bgmVolume == 0 && g_SystemData.bgmOff)) {
    // This fade and the hold that starts now both last 3500 ms, so the music is gone as the
    // picture begins to fade, unless a click shortens the hold.
    g_BgmChannel->FadeOut(static_cast<int>(kMusicFade));
    if (g_Scenario) g_Scenario->bgmActive = 0;
  }
  CreateSlot(0, kWhite);
  CreateSlot(3, kWhite);
  stepStart = now;
  phase = 3;
}

void CEndingLinesScreen::Hold() {
  const DWORD now = Now();
  const DWORD e = Elapsed(now, stepStart);
  lastElapsed = e;
  ScreenFromSlot(1);
  DrawParticles(Back());
  // A left click ends the hold early; it is cleared below so that it does not count again.
  if (e < kHold && !g_MouseState->lButton) return;
  g_MouseState->lButton = 0;
  stepStart = now;
  phase = 4;
}

void CEndingLinesScreen::FadeOut() {
  const int p = Ramp(Elapsed(Now(), stepStart), 255, kFadeOut);
  if (p < 255 && !Ctrl() && !SkipEffects()) {
    ScreenFromSlot(1);
    DrawParticles(Back());
    // White is laid over the finished frame with rising opacity, so the particles keep moving
    // while they vanish.
    StretchFadeDib(Back(), 0, 0, 800, 600, Slot(3), 0, 0, 0, 800, 600, p);
    return;
  }
  StopMusic(true);
  g_MouseState->ctrl = 0;
  ScreenFromSlot(1);
  CopyScreenToSlot(0);
  Leave();
}

// Music, voice and effect channels are left playing.
void CEndingLinesScreen::Skip() {
  for (int n = 1; n <= 4; ++n) FreeSlot(n);
  // This way out leaves a black screen, whereas FadeOut ends on white.
  FillBack(0, 0, 800, 600, kBlack);
  Leave();
}

void CEndingLinesScreen::Leave() {
  // the message window's own font again, as the menu screens leave it
  if (g_GlyphRenderer) {
    if (g_Scenario && g_Scenario->windowStyle == 1)
      g_GlyphRenderer->SetFont(22, 1);
    else if (g_Scenario && g_Scenario->windowStyle == 2)
      g_GlyphRenderer->SetFont(22, 0);
    else
      g_GlyphRenderer->SetFont(g_Scenario ? g_Scenario->fontHeight : 24, 0);
  }
  // With the mode back on the script, the sequence is over; both ways out pass through here.
  if (g_GameMain) g_GameMain->mode = MODE_SCRIPT;
}

void CEndingLinesScreen::DrawParticles(CDib* dst) {
  const DWORD now = Now();
  // At most one move per call, however much time has passed, so a slow frame slows the particles
  // instead of making them jump.
  if (Elapsed(now, particleTick) > kParticleTick) {
    frameCounter = (frameCounter + 1) % 8;
    Move(smallParticles, kSmallUsed, Size::kSmall);
    Move(mediumParticles, kMediumUsed, Size::kMedium);
    Move(largeParticles, kLargeUsed, Size::kLarge);
    particleTick = now;
  }
  // Drawn from small to large, so the large ones pass in front.
  Draw(dst, smallParticles, kSmallUsed, 5, 8, false, particleLevel);
  Draw(dst, mediumParticles, kMediumUsed, 6, 16, true, particleLevel);
  Draw(dst, largeParticles, kLargeUsed, 7, 24, true, particleLevel);
}
