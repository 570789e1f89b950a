// The scenario object: the script, its interpreter and the scene state.
// Stand-in: holds the fields the shell reads and every step of the mode table,
// which do nothing yet. The shake offset is the amplitude, constant in time.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CDib;

class CScenario {
 public:
  explicit CScenario(HWND window);
  ~CScenario();
  CScenario(const CScenario&) = delete;
  CScenario& operator=(const CScenario&) = delete;

  // The offset of a painted line while a shake runs (signed 16-bit).
  std::int16_t GetShakeOffset(int line);

  // The painters of the end of a frame.
  bool ComposeStage();
  bool DrawMessageWindow();
  bool ClickQuickMenu(std::uint8_t button, int unused);
  bool RunQuickMenu(std::uint8_t button);

  // The steps of the mode table.
  bool StepScript();
  bool StepText(char* text);
  bool StepTextVert(char* text);
  bool StepTextLetterbox(char* text);
  bool StepHiddenText(char* text);
  bool StepTransition(std::uint8_t kind, std::int32_t duration);
  bool StepShake(std::uint8_t kind, std::int32_t duration);
  bool StepChoice();
  bool StepTimedWait();
  bool StepEyeCatch();
  bool StepInlineVoice();
  bool StepScroll();
  bool StepCinematic();
  bool StepFadeColor();
  bool StepWindowFadeIn();
  bool StepWindowFadeOut();
  bool StepLayerWait();
  bool StepCrossfade();
  bool StepIdle();
  bool StepDayCard();
  bool StepChapterCard();
  bool StepWhiteCaptionSequence();
  bool StepClickWait();
  bool StepVoiceWait();
  bool StepVoiceStop();
  bool StepPageWait();
  bool StepMapMove();
  bool StepSearch();
  bool StepInferAnswer();
  bool StepInferIntro();

  HWND hwnd = nullptr;
  char* messageText = nullptr;  // the current message line (heap)
  std::int32_t messageId = 0;   // index of the line's read flag
  std::uint8_t subState = 0;
  std::uint8_t windowStyle = 0;
  std::uint8_t windowHidden = 0;
  std::uint8_t keepWindow = 0;
  std::uint8_t quickMenuHover = 0;
  std::uint8_t forceSkip = 0;
  std::uint8_t skipMode = 0;
  std::uint8_t autoMode = 0;
  std::uint8_t skipEffects = 0;
  std::uint8_t replayMode = 0;
  std::uint8_t openedFromPlay = 0;
  std::uint8_t waitKind = 0;
  std::int32_t waitDuration = 0;
  std::uint8_t shakeActive = 0;
  std::uint8_t shakeRepeat = 0;
  std::uint32_t shakeStart = 0;
  std::int32_t shakePeriod = 0;
  std::int16_t shakeAmplitude = 0;
  std::uint8_t shakeKind = 0;
  std::int32_t shakeDirection = 0;
};

extern CScenario* g_Scenario;
// The game screen captured before a menu screen opens; whoever captures a new
// one deletes the old one.
extern CDib* g_ScreenSnapshot;
