// The music room: the game's music tracks in two columns, each played by a
// click, with previous, play/stop and next buttons below the list. The room
// plays through the one music channel, so a track chosen here goes on when
// the player switches to another extras screen until that screen replaces it.
#pragma once

#include <cstdint>

#include "platform/types.h"

constexpr int kMusicRoomTracks = 26;

// The music files of the tracks, then four empty entries.
extern const char* const g_MusicRoomTracks[30];

class CMusicRoomScreen {
 public:
  CMusicRoomScreen();
  ~CMusicRoomScreen();
  CMusicRoomScreen(const CMusicRoomScreen&) = delete;
  CMusicRoomScreen& operator=(const CMusicRoomScreen&) = delete;

  bool Step(HWND window);

  bool Setup(HWND window);
  bool StepFadeIn();
  bool StepInput(HWND window);
  bool StepFadeOut();
  bool Close();
  bool StepBackButton();
  bool StepIntro();
  // An older one-column list that nothing draws any more.
  void DrawTrackList();

  // 0 set-up, 1 fade in, 2 input, 3 fade out, 4 close, 5 back glow, 10 header animation
  std::uint8_t state = 0;
  std::uint8_t hoverTrack = 0;  // track 1..26 under the cursor
  std::uint8_t prevHoverTrack = 0;
  std::uint8_t hoverTab = 0;  // 1 gallery, 2 scene replay, 4 back; never the room's own tab
  std::uint8_t prevHoverTab = 0;
  std::uint8_t hoverButton = 0;  // 1 previous, 2 play/stop, 3 next
  std::uint8_t prevHoverButton = 0;
  std::uint8_t introPhase = 0;
  // what the room believes: the play/stop picture and the previous and next
  // buttons follow it, not the channel
  std::uint8_t playing = 0;
  std::uint32_t phaseStart = 0;
  std::int32_t elapsed = 0;
  RECT trackRect[kMusicRoomTracks] = {};
  RECT tabRect[4] = {};
  RECT buttonRect[3] = {};
  std::int8_t currentTrack = 20;  // bgm14a.ogg, the music of the title and the extras

 private:
  void StartTrack(HWND window, int track);
  void LightTrack(int track);
  void UnlightTrack(int track);
  void DrawButton(int button, bool hovered);
  void StopMusicOnTheWayBack();
  void UpdateHighlights();
};

extern CMusicRoomScreen* g_MusicRoomScreen;
