// The configuration screen: five sliders, nine groups of option boxes, restore
// defaults, OK and Cancel over the screen it was opened from, and its second
// page of one voice volume per character. The settings are edited in place in
// g_SystemData; volumes are heard at once, the no-effects setting and the
// full-screen choice act at once, Cancel puts back what the screen found.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CDib;

// Push buttons of the main page (buttonHover values).
constexpr std::uint8_t CONFIG_DEFAULTS = 1;
constexpr std::uint8_t CONFIG_OK = 2;
constexpr std::uint8_t CONFIG_CANCEL = 3;
// The control that opens the voice page (controlHover value).
constexpr std::uint8_t CONFIG_VOICE_PAGE = 25;
// Buttons of the voice page (buttonHover values after the 28 sample buttons).
constexpr std::uint8_t VOICE_OK = 29;
constexpr std::uint8_t VOICE_CANCEL = 30;
constexpr std::uint8_t VOICE_DEFAULTS = 31;

constexpr int kVoiceEntries = 28;

// The slider value the cursor gives on a 147-pixel track: steps of 5, 0 at the
// left edge and 100 at the right.
int SliderValueAt(int x, int left);
// The width of a slider fill for a value: 7 px at 0, 147 px at 100; a stored
// value above 100 draws the full fill.
int SliderFillWidth(int value);
// The sample voice of a voice-page entry (0..27); entry 27 plays the last name
// only when its person has been met.
const char* VoiceSampleName(int entry);
// Entry k (0..27) of the voice page is shown and reacts: its person has been
// met (a stage in CScenario::speakerStage); entry 27 always.
bool VoiceEntryShown(int entry);

class CConfigScreen {
 public:
  CConfigScreen();
  ~CConfigScreen();
  CConfigScreen(const CConfigScreen&) = delete;
  CConfigScreen& operator=(const CConfigScreen&) = delete;

  bool Step(HWND window);
  // The five slider fills and the nine option marks from the current settings.
  void DrawControls(CDib* dst);

  // Fields, in this order.
  std::uint8_t state = 0;
  std::uint8_t buttonHover = 0;       // push button 1..3 (voice page 1..31), 0 none
  std::uint8_t prevButtonHover = 0;
  std::uint8_t controlHover = 0;      // control 1..25 (voice page: slider 1..28), 0 none
  std::uint8_t prevControlHover = 0;
  std::uint32_t startTime = 0;
  std::uint8_t sampleEntry = 0;       // 1..28: the voice-page entry whose sample plays
  RECT buttonRect[3] = {};
  RECT controlRect[25] = {};
  RECT sampleRect[kVoiceEntries] = {};
  RECT voiceButtonRect[3] = {};
  RECT voiceSliderRect[kVoiceEntries] = {};
  std::uint8_t saved[48] = {};        // the settings found on entry (see SaveSettings)

 private:
  void Open(HWND window);
  void StepFadeIn();
  void StepTitle();
  void StepInput(HWND window);
  void StepFadeOut();
  void Leave();
  void StepPress();
  void StepRelease(HWND window);
  void OpenVoicePage(HWND window);
  void StepVoiceInput();
  void CloseVoicePage();
  void StepVoicePress();
  void StepVoiceRelease();

  bool Crossfade(int from, int to, int duration);
  void SaveSettings();
  void RestoreSettings();
  void DrawButton(CDib* dst, int button, bool hovered);
  void DrawControl(CDib* dst, int control, bool hovered, bool dragged);
  void DrawPressGlow(int level);
  void ClickOption(HWND window, int control);
  void DragSlider(int control);
  void MakeReturnPicture(bool ok, HWND window);
  void DrawVoiceEntry(CDib* dst, int entry, bool plate);
  void DrawVoiceButton(CDib* dst, int button, bool hovered);
  void DrawVoiceSlider(CDib* dst, int entry, bool hovered);
  void DrawVoicePressGlow(int level);
  void PlaySample(int entry);
  std::int32_t Elapsed() const;
};

extern CConfigScreen* g_ConfigScreen;
