/*
 * Plays one Ogg file per channel and ramps its volume over time. OggOpen opens the source first
 * and then builds the stream buffer on it; Start needs both. A fade is a periodic multimedia timer
 * whose ticks work out the level from the elapsed time and set it on the buffer, so a fading
 * channel is shared between the timer thread and its callers. Volumes and enabled flags belong to
 * a kind of channel, not to one channel.
 */
#include "sound/sound_channel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/mmtimer.h"
#include "platform/msgbox.h"
#include "platform/time.h"
#include "resources/paths.h"
#include "sound/ogg_source.h"
#include "sound/sound_device.h"
#include "sound/stream_buffer.h"

std::atomic<int> g_BgmVolume{50};
// A fade-in climbs to the maximum, while plain playback starts at the volume and a fade-out falls
// from it. Voices have no maximum because they do not fade.
std::atomic<int> g_BgmMaxVolume{50};
std::atomic<int> g_BgmEnabled{1};
std::atomic<int> g_SeVolume{50};
std::atomic<int> g_SeMaxVolume{50};
std::atomic<int> g_SeEnabled{1};
std::atomic<int> g_VoiceVolume{50};
std::atomic<int> g_VoiceEnabled{1};

CBgmChannel* g_BgmChannel = nullptr;
CSeChannel* g_SeChannel[10] = {};
CVoiceChannel* g_VoiceChannel[20] = {};

namespace {

// "\"%s\"のSoundBufferを作れなかった"
const char kBufferFailedFormat[] = "\"%s\"\x82\xcc" "SoundBuffer\x82\xf0\x8d\xec\x82\xea\x82\xc8\x82\xa9\x82\xc1\x82\xbd";

}  // namespace

// DirectSound takes attenuation in hundredths of a decibel: 100 percent gives 0, 50 gives -602 and
// 10 gives -2000. Zero is handled apart since it has no logarithm.
LONG PercentToDecibels(int percent) {
  percent = std::clamp(percent, 0, 100);  // clamp: volumes come from settings files and scripts
  if (percent == 0) return DSBVOLUME_MIN;
  return static_cast<LONG>(2000.0 * std::log10(percent / 100.0));
}

CSoundChannel::CSoundChannel() : source(std::make_unique<COggSource>()) {}

CSoundChannel::~CSoundChannel() {
  if (buffer && buffer->IsValid() && buffer->IsPlaying()) buffer->Stop();
  buffer.reset();  // ends the buffer's worker thread, which reads the source
  source.reset();
}

bool CSoundChannel::Stop() {
  if (!buffer || !buffer->IsValid() || !buffer->IsPlaying()) return true;
  return buffer->Stop();
}

bool CSoundChannel::Start(int loopCount) {
  if (!buffer || !buffer->IsValid() || !source->IsOpen()) return false;
  source->SetLoopCount(loopCount);
  return buffer->Play();
}

bool CSoundChannel::SetVolume(int percent) {
  if (buffer && buffer->IsValid()) buffer->SetVolume(PercentToDecibels(percent));
  return true;
}

bool CSoundChannel::PostOpen() { return true; }

bool CSoundChannel::OggOpen(const char* path) {
  if (!source->Open(path)) return false;
  if (!g_SoundDevice.device) return false;
  if (!buffer) buffer = std::make_unique<CStreamSoundBuffer>();
  if (buffer->Create(&g_SoundDevice.device, source.get())) return true;
  char text[600];
  std::snprintf(text, sizeof(text), kBufferFailedFormat, path ? path : "");
  MessageBoxA(g_SoundHwnd, text, "Error:OggOpen", MB_OK);
  return false;
}

int CSoundChannel::ReturnZero(int, int) { return 0; }

double CSoundChannel::GetTotalTime() { return source->GetTotalTime(); }

double CSoundChannel::GetCurTime() { return source->GetCurTime(); }

CFadeChannel::CFadeChannel(std::atomic<int>& volume, std::atomic<int>& maxVolume, std::atomic<int>& enabled)
    : volume_(volume), maxVolume_(maxVolume), enabled_(enabled) {}

// A tick sets the volume on the buffer, so the timer must be gone before the base destructor frees
// it.
CFadeChannel::~CFadeChannel() { KillFadeTimer(); }

bool CFadeChannel::OpenIn(unsigned folder, const char* name) {
  std::string path = g_ResFolder.GetResPath(folder) + GetPathFileName(name ? name : "");
  return OggOpen(path.c_str());
}

bool CFadeChannel::PlayAt(bool loop) {
  // A muted kind reports success without starting anything, so true does not prove that sound is
  // playing.
  if (!enabled_) return true;
  SetVolume(volume_);
  return Start(loop ? -1 : 0);
}

int CFadeChannel::KillFadeTimer() {
  std::uint32_t id = fadeTimerId;
  if (id != 0) {
    // the id stays set until the kill has waited for a running tick, so a
    // second caller waits for that tick too
    timeKillEvent(id);
    // Clears the id only if it is still the one just killed, so a newer timer's id is not lost.
    fadeTimerId.compare_exchange_strong(id, 0);
  }
  return 0;
}

bool CFadeChannel::IsFading() { return fadingIn || fadingOut; }

int CFadeChannel::StartFade(int ms, bool in) {
  if (!enabled_) return -1;
  // The old timer goes first, or one of its ticks could mix the old start time with the new
  // direction.
  KillFadeTimer();
  fadeDuration = static_cast<std::uint32_t>(std::max(ms, 0));
  fadingIn = in ? 1 : 0;
  fadingOut = in ? 0 : 1;
  fadeStart = timeGetTime();
  FadeTick();
  // A fade shorter than 100 ms still ticks (every millisecond) until it is done.
  UINT period = std::max<UINT>(fadeDuration / 100, 1);
  UINT id = timeSetEvent(period, 20, FadeTimerProc, reinterpret_cast<DWORD_PTR>(this), TIME_PERIODIC);
  // A tick that comes before this store finds another id and is dropped. That does no harm, as the
  // level depends on elapsed time and not on the number of ticks.
  fadeTimerId = id;
  return id != 0 ? 0 : 1;
}

void CFadeChannel::FadeTick() {
  // The 32-bit subtraction stays right when timeGetTime wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  std::uint64_t elapsed = static_cast<DWORD>(timeGetTime() - fadeStart);
  std::uint32_t duration = fadeDuration;
  if (fadingIn) {
    std::uint64_t target = static_cast<std::uint32_t>(std::clamp(maxVolume_.load(), 0, 100));
    // a fade of 0 ms is over at once
    std::uint64_t level = duration ? elapsed * target / duration : target + 1;
    // For a maximum of 50 over 3000 ms, 1500 ms give level 25. At 3000 ms the level is 50, not yet
    // above the target; the fade ends from 3060 ms on, when the division yields 51.
    if (level > target) {
      volume_ = static_cast<int>(target);
      fadingIn = 0;
      level = target;
    }
    SetVolume(static_cast<int>(level));
  } else if (fadingOut) {
    // A fade-out does not change the stored volume, so each tick scales from the same start: 80
    // over 2000 ms is at 60 after 500 ms, and a later play is back at 80.
    std::uint64_t full = static_cast<std::uint32_t>(std::clamp(volume_.load(), 0, 100));
    std::uint64_t level = duration ? elapsed * full / duration : full + 1;
    if (level > full) {
      fadingOut = 0;
      level = full;
    }
    SetVolume(static_cast<int>(full - level));
  } else {
    KillFadeTimer();
  }
}

// Runs the last fade again from its beginning, with the same duration and direction. If that fade
// had finished, neither direction is set and the new timer's tick just kills it.
void CFadeChannel::RestartFade(unsigned resolution) {
  KillFadeTimer();
  fadeStart = timeGetTime();
  FadeTick();
  fadeTimerId = timeSetEvent(std::max<UINT>(fadeDuration / 100, 1), resolution, FadeTimerProc,
                             reinterpret_cast<DWORD_PTR>(this), TIME_PERIODIC);
}

void CFadeChannel::FadeTimerProc(UINT timerId, UINT, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
  auto* channel = reinterpret_cast<CFadeChannel*>(user);
  // a call of an older, killed timer does nothing
  if (channel && channel->fadeTimerId == timerId) channel->FadeTick();
}

CBgmChannel::CBgmChannel() : CFadeChannel(g_BgmVolume, g_BgmMaxVolume, g_BgmEnabled) {}

// The fade timer goes first: its callback reads the channel.
CBgmChannel::~CBgmChannel() { KillFadeTimer(); }

bool CBgmChannel::Open(const char* name) { return OpenIn(FOLDER_BGM, name); }

bool CBgmChannel::Open(HWND, const char* name) { return Open(name); }

bool CBgmChannel::Play(bool loop) { return PlayAt(loop); }

void CBgmChannel::SetMasterVolume(int percent) {
  g_BgmVolume = std::clamp(percent, 0, 100);
  SetVolume(percent);
}

// Sets only the shared value, which the next play or a running fade-out picks up.
void CBgmChannel::StoreMasterVolume(int percent) { g_BgmVolume = std::clamp(percent, 0, 100); }

void CBgmChannel::SetMute(bool mute) { g_BgmEnabled = mute ? 0 : 1; }

int CBgmChannel::FadeIn(int ms) { return StartFade(ms, true); }

int CBgmChannel::FadeOut(int ms) { return StartFade(ms, false); }

int CBgmChannel::RestartFadeTimer(unsigned resolution) {
  RestartFade(resolution);
  return 0;
}

CSeChannel::CSeChannel() : CFadeChannel(g_SeVolume, g_SeMaxVolume, g_SeEnabled) {}

CSeChannel::~CSeChannel() { KillFadeTimer(); }

bool CSeChannel::Open(const char* name) { return OpenIn(FOLDER_SE, name); }

bool CSeChannel::Play(bool loop) { return PlayAt(loop); }

void CSeChannel::SetMasterVolume(int percent) {
  g_SeVolume = std::clamp(percent, 0, 100);
  SetVolume(percent);
}

void CSeChannel::StoreMasterVolume(int percent) { g_SeVolume = std::clamp(percent, 0, 100); }

void CSeChannel::SetMute(bool mute) { g_SeEnabled = mute ? 0 : 1; }

int CSeChannel::FadeIn(int ms) { return StartFade(ms, true); }

int CSeChannel::FadeOut(int ms) { return StartFade(ms, false); }

int CSeChannel::RestartFadeTimer(unsigned resolution) {
  RestartFade(resolution);
  return 0;
}

bool CSeChannel::IsStopped() { return !buffer || !buffer->IsValid() || !buffer->IsPlaying(); }

bool CVoiceChannel::Open(const char* name) {
  std::string path = g_ResFolder.GetResPath(FOLDER_VOICE) + GetPathFileName(name ? name : "");
  return OggOpen(path.c_str());
}

bool CVoiceChannel::Play(bool loop) {
  if (!g_VoiceEnabled) return true;
  SetVolume(g_VoiceVolume);
  return Start(loop ? -1 : 0);
}

void CVoiceChannel::SetMasterVolume(int percent) {
  g_VoiceVolume = std::clamp(percent, 0, 100);
  SetVolume(percent);
}

void CVoiceChannel::StoreMasterVolume(int percent) { g_VoiceVolume = std::clamp(percent, 0, 100); }

// Holds back later plays only; a voice already sounding goes on.
void CVoiceChannel::SetMute(bool mute) { g_VoiceEnabled = mute ? 0 : 1; }

// A channel with no buffer counts as stopped, and so does one whose only Play was skipped by the
// mute.
bool CVoiceChannel::IsStopped() { return !buffer || !buffer->IsValid() || !buffer->IsPlaying(); }
