// Settings and shared progress: one record, stored whole as "save\Config.dat"
// under the current directory. The file is the raw image of the record. It
// lives with the shell, above the sound channels and the scenario object that
// reading it hands the settings to, so resources/ depends on neither.
#pragma once

#include <cstddef>
#include <cstdint>

struct SystemData {
  std::uint8_t fullScreen;
  std::uint8_t textSpeed;
  std::uint8_t skipAll;
  std::uint8_t spare03;
  std::uint8_t bgmVolume;
  std::uint8_t seVolume;
  std::uint8_t voiceOffGroup2;
  std::uint8_t voiceOffGroup1;
  std::uint8_t voiceVolume[28];  // entry 27 applies to every other voice
  std::uint8_t clearStage;
  std::uint8_t skipEffects;
  std::uint8_t spare26;
  std::uint8_t skipMotion;
  std::uint8_t bgmOff;
  std::uint8_t seOff;
  std::uint8_t voiceOff;
  std::uint8_t autoCursor;
  std::uint8_t autoSpeed;
  std::uint8_t autoMode;
  std::uint8_t rightClickAction;
  std::uint8_t stopVoiceOnClick;
  std::uint8_t windowTransparency;
  std::uint8_t saveLoadPage;
  std::uint8_t spare32;
  std::uint8_t galleryPage;
  std::uint8_t choiceTaken[400];
  std::uint8_t sceneUnlocked[20];
  std::uint8_t endingSeen[8];
  std::uint16_t spare1E0;
  std::uint8_t cgSeen[1100];
  std::uint8_t readFlags[60000];
  std::uint8_t devFlags[500];
};

static_assert(sizeof(SystemData) == 62082);
static_assert(offsetof(SystemData, voiceVolume) == 0x0008);
static_assert(offsetof(SystemData, clearStage) == 0x0024);
static_assert(offsetof(SystemData, autoSpeed) == 0x002C);
static_assert(offsetof(SystemData, windowTransparency) == 0x0030);
static_assert(offsetof(SystemData, galleryPage) == 0x0033);
static_assert(offsetof(SystemData, choiceTaken) == 0x0034);
static_assert(offsetof(SystemData, sceneUnlocked) == 0x01C4);
static_assert(offsetof(SystemData, endingSeen) == 0x01D8);
static_assert(offsetof(SystemData, spare1E0) == 0x01E0);
static_assert(offsetof(SystemData, cgSeen) == 0x01E2);
static_assert(offsetof(SystemData, readFlags) == 0x062E);
static_assert(offsetof(SystemData, devFlags) == 0xF08E);

extern SystemData g_SystemData;

// Every default, then the default volume 50 to the three channel classes.
void ResetSystemData();
// The defaults, then the file over them (a short file leaves the rest at the defaults).
void ReadSystemData();
// The whole record to the file. The old file stays until the new one is complete.
void WriteSystemData();
