// Shake and weather commands, and the shake offset the window's paint
// handler asks for.
#include "graphics/dib.h"
#include "scenario/scenario.h"

// stand-in: the offset is the amplitude, constant in time
std::int16_t CScenario::GetShakeOffset(int) { return shakeAmplitude; }

// stand-in
const std::uint8_t* CScenario::CmdShake(const std::uint8_t* cmd) { return ScrContinue(cmd); }

const std::uint8_t* CScenario::CmdShakeStop(const std::uint8_t* cmd) {
  shakeActive = 0;
  shakeKind = 0;
  return ScrContinue(cmd);
}

// stand-in
const std::uint8_t* CScenario::CmdWeather(const std::uint8_t* cmd) { return ScrContinue(cmd); }

const std::uint8_t* CScenario::CmdWeatherStop(const std::uint8_t* cmd) {
  weatherKind = 0;
  overlayScroll = 0;
  overlayStepTime = 0;
  delete g_OverlayDib;
  g_OverlayDib = nullptr;
  return ScrContinue(cmd);
}
