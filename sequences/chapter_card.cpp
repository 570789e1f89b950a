// The chapter card, in the manner of an old film: the scene cross-fades to a
// letterboxed card whose film bars scroll sideways under flickering grain,
// the chapter's title fades in, the card holds and fades to black, with a
// projector-like loop on effect channel 2.
#include "sequences/chapter_card.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "graphics/dib.h"
#include "platform/time.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "scenario/scene_pictures.h"
#include "sequences/sequence_util.h"
#include "shell/game_main.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

std::uint16_t g_CardFilmWords[8] = {};

namespace {

// Slots: the scene left (later black), the card, the film bars, the noise
// sheet, the chapter's title.
constexpr int kScene = 0, kCard = 1, kBars = 2, kNoise = 3, kTitle = 4;
constexpr int kLoopChannel = 2;
constexpr std::uint32_t kPhaseLength[4] = {800, 800, 2000, 800};
constexpr std::uint32_t kNoiseStep = 16;  // ms
constexpr int kNoiseCells = 18;

void ClearFilmWords() { std::memset(g_CardFilmWords, 0, sizeof g_CardFilmWords); }

void StartLoop() {
  DeleteSeChannel(kLoopChannel);
  CSeChannel* c = new CSeChannel();
  g_SeChannel[kLoopChannel] = c;
  // an archived effect is found through the base directory of its folder
  SetBaseDir(g_ResFolder.GetResPath(FOLDER_SE));
  if (!c->Open("se\\se054.ogg")) return;  // without its sound the card plays silently
  c->SetMasterVolume(g_SystemData.seVolume);
  // the channel is made either way, but sound effects switched off stay off
  if (g_SystemData.seOff != 1) c->Play(true);
}

// The film over the frame's picture: the grain stretched over the picture
// band, then both bars scrolled left and wrapped round.
void DrawFilm(CScenario& s, int noiseLevel) {
  CDib* back = cdib[CDIB_SCREEN];
  const std::uint32_t now = timeGetTime();
  if (now - s.noiseTime >= kNoiseStep) {
    g_CardFilmScroll = static_cast<std::uint16_t>(g_CardFilmScroll + 4 >= 800 ? 0 : g_CardFilmScroll + 4);
    g_CardNoiseFrame = static_cast<std::uint16_t>(g_CardNoiseFrame + 1 >= kNoiseCells ? 0 : g_CardNoiseFrame + 1);
    s.noiseTime = now;
  }
  const int cell = g_CardNoiseFrame % kNoiseCells;
  StretchBlendDibLevel(back, 0, 80, 800, 440, cdib[kNoise], 400 * (cell % 3), 300 * (cell / 3), 400, 220,
                       noiseLevel);
  const int scroll = g_CardFilmScroll % 800;
  for (int bar = 0; bar < 2; ++bar) {
    const int y = bar == 0 ? 0 : 520;
    BlendDib(back, 0, y, cdib[kBars], scroll, 80 * bar, 800 - scroll, 80);
    if (scroll > 0) BlendDib(back, 800 - scroll, y, cdib[kBars], 0, 80 * bar, scroll, 80);
  }
}

}  // namespace

bool CScenario::StepChapterCard() {
  CDib* back = cdib[CDIB_SCREEN];
  const std::uint32_t now = timeGetTime();

  if (subState == 0) {
    if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
    ReplaceByPicture(cdib[kCard], hwnd, FOLDER_SYSTEM, "maku_base.bmp");
    ReplaceByScreenCopy(cdib[kScene], back);
    ReplaceByPicture(cdib[kBars], hwnd, FOLDER_SYSTEM, "maku_w.bmp");
    ReplaceByPicture(cdib[kNoise], hwnd, FOLDER_SYSTEM, "noise.bmp");
    char name[32];
    std::snprintf(name, sizeof name, "maku_t_%02d.bmp", chapterNumber);
    ReplaceByPicture(cdib[kTitle], hwnd, FOLDER_SYSTEM, name);
    StartLoop();
    stepStart = now;
    noiseTime = now;
    ClearFilmWords();
    fadeLevel = 0;
    subState = 1;
    subState2 = 0;
    return true;
  }

  if (subState == 1) {
    const std::uint8_t phase = subState2 < 4 ? subState2 : 3;
    stepElapsed = now - stepStart;
    const std::uint32_t level = PhaseLevel(stepElapsed, 255, kPhaseLength[phase]);
    fadeLevel = static_cast<std::uint16_t>(level < 255 ? level : 255);
    const bool over = level >= 255 || PhaseCutShort(*this);
    CDib* card = cdib[kCard];
    if (!over) {
      switch (phase) {
        case 0:
          CrossfadeScreen(card, cdib[kScene], static_cast<int>(level));
          break;
        case 1:
          ShowWhole(card);
          BlendDibLevel(back, 520, 80, cdib[kTitle], 0, 0, 230, 440, static_cast<int>(level));
          break;
        case 2:
          ShowWhole(card);
          break;
        default:
          CrossfadeScreen(cdib[kScene], card, static_cast<int>(level));
          break;
      }
    } else {
      ClearCtrlAndLeft();
      stepStart = now;
      switch (phase) {
        case 0:
          ShowWhole(card);
          subState2 = 1;
          break;
        case 1:
          BlendDib(card, 520, 80, cdib[kTitle], 0, 0, 230, 440);
          ShowWhole(card);
          subState2 = 2;
          break;
        case 2: {
          ShowWhole(card);
          if (cdib[kScene]) cdib[kScene]->FillRect(0, 0, 800, 600, 0);
          CSeChannel* loop = g_SeChannel[kLoopChannel];
          if (loop && (g_SystemData.seVolume != 0 || g_SystemData.seOff == 0)) loop->FadeOut(800);
          subState2 = 3;
          break;
        }
        default:
          ShowWhole(cdib[kScene]);
          subState = 2;
          return true;  // the last frame carries no film
      }
    }
    DrawFilm(*this, phase == 3 && !over ? 255 - fadeLevel : 254);
    return true;
  }

  ShowWhole(cdib[kScene]);
  ClearFilmWords();
  for (int slot = kCard; slot <= kTitle; ++slot) DeleteDib(cdib[slot]);
  DeleteSeChannel(kLoopChannel);
  subState = 0;
  subState2 = 0;
  SetGameMode(MODE_SCRIPT);
  return true;
}
