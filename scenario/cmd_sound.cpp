// The sound commands of the script: music, effects and voices by name, with
// the skip and mute rules that decide whether a sound plays at all, the
// per-speaker voice volume, the notebook-button timer and the two voice wait
// modes. A channel or slot number outside its table leaves every channel as
// it was.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/time.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "scenario/voice_tables.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

namespace {

constexpr int kSeChannels = 9;  // the script's effect channels 0..8 are slots 1..9
constexpr int kVoiceSlots = sizeof(g_VoiceChannel) / sizeof(g_VoiceChannel[0]);
constexpr int kSpeakerVolumes = sizeof(SystemData::voiceVolume);
constexpr int kOtherVoices = kSpeakerVolumes - 1;  // the volume entry of every other voice
constexpr std::uint32_t kReadFlagCount = sizeof(SystemData::readFlags);

// The file a name stands for: its stem (no folder, no extension) and ".ogg".
std::string SoundFileName(const CScenario& s, const std::uint8_t* cmd) {
  std::size_t n = 0;
  const char* name = s.ScrString(cmd, &n);
  return GetPathStem(std::string(name ? name : "", n)) + ".ogg";
}

// Copies a text into a fixed field, cut to fit with its terminating zero.
void CopyField(char* field, std::size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

bool SameNameIgnoringCase(const char* a, std::string b) {
  if (!a) return false;
  std::string x = a;
  ToLowerSjis(x);
  ToLowerSjis(b);
  return x == b;
}

// The effect slot of a script channel (signed byte), or -1 outside 0..8.
int SeSlot(const CScenario& s, const std::uint8_t* cmd) {
  int c = static_cast<std::int8_t>(s.ScrByte(cmd, 2));
  return c >= 0 && c < kSeChannels ? c + 1 : -1;
}

int VoiceSlot(const CScenario& s, const std::uint8_t* cmd) {
  int v = static_cast<std::int8_t>(s.ScrByte(cmd, 2));
  return v >= 0 && v < kVoiceSlots ? v : -1;
}

bool CtrlHeld() { return g_MouseState && g_MouseState->ctrl; }

bool LineRead(const CScenario& s) {
  std::uint32_t id = static_cast<std::uint32_t>(s.messageId);
  return id < kReadFlagCount && g_SystemData.readFlags[id] != 0;
}

// The three skip tests, in the forms the commands use.
bool VoiceSkipped(const CScenario& s) {
  std::uint8_t all = g_SystemData.skipAll;
  return CtrlHeld() && (all == 1 || (all == 0 && LineRead(s)));
}

bool MusicSkipped(const CScenario& s) {
  return CtrlHeld() && (g_SystemData.skipAll == 0 || LineRead(s));
}

bool SkipModeSkips(const CScenario& s) { return s.skipMode && (LineRead(s) || g_SystemData.skipAll == 1); }

bool VoiceHeld(const CScenario& s) { return VoiceSkipped(s) || g_SystemData.voiceOff || SkipModeSkips(s); }

void DeleteBgm() {
  if (!g_BgmChannel) return;
  g_BgmChannel->KillFadeTimer();
  g_BgmChannel->Stop();
  delete g_BgmChannel;
  g_BgmChannel = nullptr;
}

void DeleteSe(int slot) {
  CSeChannel*& c = g_SeChannel[slot];
  if (!c) return;
  c->KillFadeTimer();
  c->Stop();
  delete c;
  c = nullptr;
}

void DeleteVoice(int slot) {
  CVoiceChannel*& c = g_VoiceChannel[slot];
  if (!c) return;
  c->Stop();
  delete c;
  c = nullptr;
}

// A new channel in the slot, opened on the file; true when it opened.
bool ReplaceBgm(const std::string& file) {
  DeleteBgm();
  g_BgmChannel = new CBgmChannel();
  return g_BgmChannel->Open(file.c_str());
}

bool ReplaceSe(int slot, const std::string& file) {
  DeleteSe(slot);
  g_SeChannel[slot] = new CSeChannel();
  return g_SeChannel[slot]->Open(file.c_str());
}

bool ReplaceVoice(int slot, const std::string& file) {
  DeleteVoice(slot);
  g_VoiceChannel[slot] = new CVoiceChannel();
  return g_VoiceChannel[slot]->Open(file.c_str());
}

// The speaker code of a voice file is its first three bytes.
int FindSpeakerCode(const char* const* table, int count, const char* voice) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (int i = 0; i < count; ++i) {
    if (lower(voice[0]) == lower(table[i][0]) && lower(voice[1]) == lower(table[i][1]) &&
        lower(voice[2]) == lower(table[i][2])) {
      return i;
    }
  }
  return count;
}

// The volume of the pending line's voice, or -1 when its speaker group is muted.
int SpeakerVolume(const CScenario& s) {
  const std::uint8_t* volumes = g_SystemData.voiceVolume;
  bool mute1 = g_SystemData.voiceOffGroup1 == 1;
  bool mute2 = g_SystemData.voiceOffGroup2 == 1;
  int i = FindSpeakerCode(g_VoiceCodeTable, kVoiceCodeCount, s.lineVoice);
  if (i < kVoiceCodeCount) {
    if ((mute1 && i <= 14) || (mute2 && i >= 15)) return -1;
    // a speaker not met yet is heard at the common volume
    return s.speakerStage[g_VoiceSpeakerPerson[i]] != 0 ? volumes[i] : volumes[kOtherVoices];
  }
  int j = FindSpeakerCode(g_VoiceCodeTable2, kVoiceCodeCount2, s.lineVoice);
  if ((mute1 && j <= 6) || (mute2 && j >= 7 && j < kVoiceCodeCount2)) return -1;
  return volumes[kOtherVoices];
}

// A voice name recorded for the next history entry.
void RecordLineVoice(CScenario& s, const std::string& file) { CopyField(s.lineVoice, sizeof(s.lineVoice), file); }

// The remembered name of the music the script last started.
void RememberBgm(CScenario& s, const std::string& file) {
  delete[] s.bgmNameCopy;
  s.bgmNameCopy = new char[file.size() + 1];
  std::memcpy(s.bgmNameCopy, file.c_str(), file.size() + 1);
}

void ForgetBgm(CScenario& s) {
  delete[] s.bgmNameCopy;
  s.bgmNameCopy = nullptr;
}

void ClearGameBgmName() {
  if (g_GameMain) std::memset(g_GameMain->bgmName, 0, sizeof(g_GameMain->bgmName));
}

void ClearLoopSeName() {
  if (g_GameMain) std::memset(g_GameMain->loopSeName, 0, sizeof(g_GameMain->loopSeName));
}

}  // namespace

const std::uint8_t* CScenario::CmdPlayBgm(const std::uint8_t* cmd) {
  std::string file = SoundFileName(*this, cmd);
  if (g_GameMain) CopyField(g_GameMain->bgmName, sizeof(g_GameMain->bgmName), file);
  // the music goes on (fading or not) when the same track is asked for again
  if (!SameNameIgnoringCase(bgmNameCopy, file)) {
    RememberBgm(*this, file);
    ReplaceBgm(file);
    g_BgmChannel->SetMasterVolume(g_SystemData.bgmVolume);
    g_BgmChannel->Play(ScrByte(cmd, 3) == 1);
    bgmActive = 1;
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdStopBgm(const std::uint8_t* cmd) {
  if (g_BgmChannel) {
    DeleteBgm();
    bgmActive = 0;
  }
  ForgetBgm(*this);
  ClearGameBgmName();
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdFadeOutBgm(const std::uint8_t* cmd) {
  if (g_BgmChannel && (g_SystemData.bgmVolume != 0 || g_SystemData.bgmOff == 0)) {
    // the channel is kept: it ends the fade silent and plays on until replaced
    g_BgmChannel->FadeOut(ScrWord(cmd, 4));
    bgmActive = 0;
    ForgetBgm(*this);
  }
  ClearGameBgmName();
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdFadeInBgm(const std::uint8_t* cmd) {
  std::string file = SoundFileName(*this, cmd);
  if (g_GameMain) CopyField(g_GameMain->bgmName, sizeof(g_GameMain->bgmName), file);
  if (!SameNameIgnoringCase(bgmNameCopy, file)) {
    RememberBgm(*this, file);
    bgmActive = 1;
    ReplaceBgm(file);
    if (g_SystemData.bgmVolume == 0 || MusicSkipped(*this)) {
      g_BgmChannel->SetMasterVolume(g_SystemData.bgmVolume);
      g_BgmChannel->Play(true);  // this path always loops
    } else {
      // starts silent and rises to the setting, which is the class volume again at the end
      g_BgmMaxVolume = g_SystemData.bgmVolume;
      g_BgmChannel->SetMasterVolume(0);
      g_BgmChannel->FadeIn(ScrWord(cmd, 4));
      g_BgmChannel->Play(ScrByte(cmd, 2) == 1);
    }
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdVoice(const std::uint8_t* cmd) {
  std::string file = SoundFileName(*this, cmd);
  // recorded with an empty history too, so the first voiced line keeps its voice
  RecordLineVoice(*this, file);
  if (!VoiceHeld(*this)) {
    int volume = SpeakerVolume(*this);
    if (volume >= 0 && ReplaceVoice(0, file)) {
      g_VoiceChannel[0]->SetMasterVolume(volume);
      g_VoiceChannel[0]->Play(ScrByte(cmd, 3) == 1);
    }
  }
  // letterbox captions keep no voice in the history
  if (windowStyle == 2) std::memset(lineVoice, 0, sizeof(lineVoice));
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdPlaySe(const std::uint8_t* cmd) {
  int slot = SeSlot(*this, cmd);
  if (slot < 0) return ScrContinue(cmd);
  std::string file = SoundFileName(*this, cmd);
  bool loop = ScrByte(cmd, 3) == 1;
  if (loop && g_GameMain) CopyField(g_GameMain->loopSeName, sizeof(g_GameMain->loopSeName), file);
  if (slot == 2) loopSeActive = 1;
  // while skipping only the looping ambient effect of channel 1 still starts
  if (!MusicSkipped(*this) || (loop && slot == 2)) {
    if (ReplaceSe(slot, file)) {
      g_SeChannel[slot]->SetMasterVolume(g_SystemData.seVolume);
      g_SeChannel[slot]->Play(loop);
    }
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdStopSe(const std::uint8_t* cmd) {
  int slot = SeSlot(*this, cmd);
  if (slot < 0) return ScrContinue(cmd);
  DeleteSe(slot);
  if (slot == 2) ClearLoopSeName();
  loopSeActive = 0;
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdWaitVoice(const std::uint8_t* cmd) {
  int slot = VoiceSlot(*this, cmd);
  if (slot < 0) return ScrContinue(cmd);
  voiceChannel = static_cast<std::uint8_t>(slot);
  SetGameMode(MODE_VOICE_WAIT);
  return ScrNext(cmd);
}

const std::uint8_t* CScenario::CmdStopVoice(const std::uint8_t* cmd) {
  int slot = VoiceSlot(*this, cmd);
  if (slot < 0) return ScrContinue(cmd);
  voiceChannel = static_cast<std::uint8_t>(slot);
  SetGameMode(MODE_VOICE_STOP);
  return ScrNext(cmd);
}

const std::uint8_t* CScenario::CmdFadeOutSe(const std::uint8_t* cmd) {
  int slot = SeSlot(*this, cmd);
  if (slot < 0) return ScrContinue(cmd);
  ClearLoopSeName();
  // the channel is kept and plays on silently
  if (g_SeChannel[slot] && (g_SystemData.seVolume != 0 || g_SystemData.seOff == 0)) {
    g_SeChannel[slot]->FadeOut(ScrWord(cmd, 4));
  }
  loopSeActive = 0;
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdFadeInSe(const std::uint8_t* cmd) {
  int slot = SeSlot(*this, cmd);
  // only looping effects fade in
  if (slot < 0 || ScrByte(cmd, 3) != 1) return ScrContinue(cmd);
  std::string file = SoundFileName(*this, cmd);
  if (g_GameMain) CopyField(g_GameMain->loopSeName, sizeof(g_GameMain->loopSeName), file);
  loopSeActive = 1;
  ReplaceSe(slot, file);  // the channel stays in the slot whether or not it opened
  CSeChannel* c = g_SeChannel[slot];
  c->PostOpen();
  if (g_SystemData.seVolume == 0 || VoiceSkipped(*this)) {
    c->SetMasterVolume(g_SystemData.seVolume);
  } else {
    g_SeMaxVolume = g_SystemData.seVolume;
    c->SetMasterVolume(0);
    c->FadeIn(ScrWord(cmd, 4));
  }
  c->Play(true);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdLoadVoice(const std::uint8_t* cmd) {
  int slot = VoiceSlot(*this, cmd);
  if (slot < 0) return ScrContinue(cmd);
  std::string file = SoundFileName(*this, cmd);
  RecordLineVoice(*this, file);
  // the speaker groups are not tested here
  if (!VoiceHeld(*this) && !ReplaceVoice(slot, file)) DeleteVoice(slot);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdLoadVoiceAlways(const std::uint8_t* cmd) {
  int slot = VoiceSlot(*this, cmd);
  if (slot >= 0 && !ReplaceVoice(slot, SoundFileName(*this, cmd))) DeleteVoice(slot);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdLoadSe(const std::uint8_t* cmd) {
  int slot = SeSlot(*this, cmd);
  if (slot >= 0 && !ReplaceSe(slot, SoundFileName(*this, cmd))) DeleteSe(slot);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdPlayLoadedVoice(const std::uint8_t* cmd) {
  int slot = VoiceSlot(*this, cmd);
  std::uint8_t speaker = ScrByte(cmd, 3);
  if (slot < 0 || speaker >= kSpeakerVolumes) return ScrContinue(cmd);
  bool muted = (g_SystemData.voiceOffGroup2 == 1 && speaker == 1) ||
               (g_SystemData.voiceOffGroup1 == 1 && (speaker == 0 || speaker == 14));
  if (!VoiceHeld(*this) && !muted && g_VoiceChannel[slot]) {
    // the speaker's own volume, met or not
    g_VoiceChannel[slot]->SetMasterVolume(g_SystemData.voiceVolume[speaker]);
    g_VoiceChannel[slot]->Play(false);
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdPlayLoadedSe(const std::uint8_t* cmd) {
  int slot = SeSlot(*this, cmd);
  if (slot >= 0 && g_SeChannel[slot]) {
    g_SeChannel[slot]->SetMasterVolume(g_SystemData.seVolume);
    g_SeChannel[slot]->Play(ScrByte(cmd, 3) == 1);
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdStartTimer(const std::uint8_t* cmd) {
  if (!replayMode) {
    timerActive = 1;
    timerStart = timeGetTime();
    timerValue = 0;
  }
  return ScrContinue(cmd);
}

namespace {

void DeleteAllVoices() {
  for (int slot = 0; slot < kVoiceSlots; ++slot) DeleteVoice(slot);
}

}  // namespace

// A state byte left over from elsewhere starts the wait over, so the mode
// never hangs on a state it does not know.
bool CScenario::StepVoiceWait() {
  switch (subState) {
    case 1: {
      int slot = voiceChannel < kVoiceSlots ? voiceChannel : 0;  // clamp: a loaded game's byte
      CVoiceChannel* c = g_VoiceChannel[slot];
      if (CtrlHeld() || skipMode || skipEffects || !c || c->IsStopped()) subState = 2;
      break;
    }
    case 2:
      DeleteAllVoices();
      SetGameMode(MODE_SCRIPT);
      subState = 0;
      voiceChannel = 0;
      break;
    default:
      subState = 1;
      break;
  }
  return true;
}

bool CScenario::StepVoiceStop() {
  if (subState != 2) {
    subState = 2;
    return true;
  }
  if (voiceChannel < kVoiceSlots) DeleteVoice(voiceChannel);
  SetGameMode(MODE_SCRIPT);
  subState = 0;
  voiceChannel = 0;
  return true;
}
