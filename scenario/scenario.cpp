#include "scenario/scenario.h"

#include "graphics/dib.h"

CScenario* g_Scenario = nullptr;
CDib* g_ScreenSnapshot = nullptr;

CScenario::CScenario(HWND window) : hwnd(window) {}

CScenario::~CScenario() {
  delete[] messageText;
  delete g_ScreenSnapshot;
  g_ScreenSnapshot = nullptr;
}

std::int16_t CScenario::GetShakeOffset(int) { return shakeAmplitude; }

bool CScenario::ComposeStage() { return true; }

bool CScenario::DrawMessageWindow() { return true; }

bool CScenario::ClickQuickMenu(std::uint8_t, int) { return true; }

bool CScenario::RunQuickMenu(std::uint8_t) { return true; }

bool CScenario::StepScript() { return true; }

bool CScenario::StepText(char*) { return true; }

bool CScenario::StepTextVert(char*) { return true; }

bool CScenario::StepTextLetterbox(char*) { return true; }

bool CScenario::StepHiddenText(char*) { return true; }

bool CScenario::StepTransition(std::uint8_t, std::int32_t) { return true; }

bool CScenario::StepShake(std::uint8_t, std::int32_t) { return true; }

bool CScenario::StepChoice() { return true; }

bool CScenario::StepTimedWait() { return true; }

bool CScenario::StepEyeCatch() { return true; }

bool CScenario::StepInlineVoice() { return true; }

bool CScenario::StepScroll() { return true; }

bool CScenario::StepCinematic() { return true; }

bool CScenario::StepFadeColor() { return true; }

bool CScenario::StepWindowFadeIn() { return true; }

bool CScenario::StepWindowFadeOut() { return true; }

bool CScenario::StepLayerWait() { return true; }

bool CScenario::StepCrossfade() { return true; }

bool CScenario::StepIdle() { return true; }

bool CScenario::StepDayCard() { return true; }

bool CScenario::StepChapterCard() { return true; }

bool CScenario::StepWhiteCaptionSequence() { return true; }

bool CScenario::StepClickWait() { return true; }

bool CScenario::StepVoiceWait() { return true; }

bool CScenario::StepVoiceStop() { return true; }

bool CScenario::StepPageWait() { return true; }

bool CScenario::StepMapMove() { return true; }

bool CScenario::StepSearch() { return true; }

bool CScenario::StepInferAnswer() { return true; }

bool CScenario::StepInferIntro() { return true; }
