// Sound channels: one sound file played by name, with a class-wide volume in
// percent, once or looping, and (music and effects) timed fades.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/types.h"

class COggSource;
class CStreamSoundBuffer;

// Percent 0..100 (clamped) to hundredths of a decibel; 0 is silence (-10000).
LONG PercentToDecibels(int percent);

class CSoundChannel {
 public:
  CSoundChannel();
  // Not virtual: owners delete a channel through its concrete class.
  ~CSoundChannel();
  CSoundChannel(const CSoundChannel&) = delete;
  CSoundChannel& operator=(const CSoundChannel&) = delete;

  virtual bool Stop();
  virtual bool Start(int loopCount);
  virtual bool SetVolume(int percent);
  virtual bool PostOpen();
  virtual bool OggOpen(const char* path);
  virtual int ReturnZero(int, int);
  virtual double GetTotalTime();
  virtual double GetCurTime();

  std::unique_ptr<COggSource> source;
  std::unique_ptr<CStreamSoundBuffer> buffer;  // made by the first OggOpen
};

// Class-wide values of each kind. The fade timer thread reads and writes them
// too, so they are atomic.
extern std::atomic<int> g_BgmVolume;
extern std::atomic<int> g_BgmMaxVolume;
extern std::atomic<int> g_BgmEnabled;
extern std::atomic<int> g_SeVolume;
extern std::atomic<int> g_SeMaxVolume;
extern std::atomic<int> g_SeEnabled;
extern std::atomic<int> g_VoiceVolume;
extern std::atomic<int> g_VoiceEnabled;

// Music ("bgm\") and sound effects ("se\") share the fade machinery; only the
// folder and the class values differ.
class CFadeChannel : public CSoundChannel {
 public:
  ~CFadeChannel();

  int KillFadeTimer();
  bool IsFading();
  virtual void FadeTick();

  std::atomic<std::uint32_t> fadeTimerId{0};
  std::atomic<std::uint32_t> fadeStart{0};
  std::atomic<std::uint32_t> fadeDuration{0};
  std::atomic<std::uint8_t> fadingIn{0};
  std::atomic<std::uint8_t> fadingOut{0};

 protected:
  CFadeChannel(std::atomic<int>& volume, std::atomic<int>& maxVolume, std::atomic<int>& enabled);
  bool OpenIn(unsigned folder, const char* name);
  bool PlayAt(bool loop);
  int StartFade(int ms, bool in);
  void RestartFade(unsigned resolution);
  static void FadeTimerProc(UINT timerId, UINT message, std::uintptr_t user, std::uintptr_t, std::uintptr_t);

 private:
  std::atomic<int>& volume_;
  std::atomic<int>& maxVolume_;
  std::atomic<int>& enabled_;
};

class CBgmChannel final : public CFadeChannel {
 public:
  CBgmChannel();
  ~CBgmChannel();

  bool Open(const char* name);
  // The screens pass the main window too; the sound module's boxes are owned
  // by the window InitDirectSound remembered.
  bool Open(HWND hwnd, const char* name);
  bool Play(bool loop);
  void SetMasterVolume(int percent);
  static void StoreMasterVolume(int percent);
  static void SetMute(bool mute);
  int FadeIn(int ms);
  int FadeOut(int ms);
  int RestartFadeTimer(unsigned resolution);
};

class CSeChannel final : public CFadeChannel {
 public:
  CSeChannel();
  ~CSeChannel();

  bool Open(const char* name);
  bool Play(bool loop);
  void SetMasterVolume(int percent);
  static void StoreMasterVolume(int percent);
  static void SetMute(bool mute);
  int FadeIn(int ms);
  int FadeOut(int ms);
  int RestartFadeTimer(unsigned resolution);
  bool IsStopped();
};

class CVoiceChannel final : public CSoundChannel {
 public:
  CVoiceChannel() = default;
  ~CVoiceChannel() = default;

  virtual bool Open(const char* name);
  bool Play(bool loop);
  void SetMasterVolume(int percent);
  static void StoreMasterVolume(int percent);
  static void SetMute(bool mute);
  bool IsStopped();
};

extern CBgmChannel* g_BgmChannel;
extern CSeChannel* g_SeChannel[10];
extern CVoiceChannel* g_VoiceChannel[20];
