/*
 * Turns the first three bytes of a voice name into a playback volume. FindVoiceCode gives an index
 * into one of two code tables, and VoiceReplayVolume uses that index for the mute groups and, in
 * the first table, for the speaker's own volume and person. The tables are thus tied by position:
 * moving a code changes its mute group, and in the first table its volume and person too.
 */
#include "scenario/voice_tables.h"

#include "shell/system_data.h"

const char* const g_VoiceCodeTable[kVoiceCodeCount] = {
    "aya", "hal", "kei", "mio", "nat", "rin", "sor", "tak", "yuk", "ren", "shu", "kan", "aki", "mas",
    "hik", "gor", "ino", "jun", "kob", "mur", "oda", "sak", "tom", "ued", "wat", "yam", "zen",
};

const char* const g_VoiceCodeTable2[kVoiceCodeCount2] = {
    "fa1", "fa2", "fa3", "fb1", "fb2", "fb3", "fc1", "ma1", "ma2", "ma3", "mb1", "mb2",
    "mb3", "mc1", "mc2", "mc3", "md1", "md2", "md3", "me1", "me2", "me3", "mf1", "mf2",
};

const std::uint8_t g_VoiceSpeakerPerson[28] = {
    6, 2, 7, 11, 10, 9, 12, 5, 18, 21, 30, 29, 26, 27, 25, 13, 14, 16, 4, 17, 22, 19, 15, 20, 24, 31, 23, 3,
};

int FindVoiceCode(const char* const* table, int count, const char* voice) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (int i = 0; i < count; ++i) {
    int k = 0;
    while (k < 3 && voice[k] && lower(voice[k]) == lower(table[i][k])) ++k;
    if (k == 3) return i;
  }
  return count;
}

int VoiceReplayVolume(const std::uint8_t* speakerStage, const char* voice) {
  const std::uint8_t* volumes = g_SystemData.voiceVolume;
  constexpr int kOther = sizeof(SystemData::voiceVolume) - 1;
  constexpr unsigned kPersons = 45;
  const bool mute1 = g_SystemData.voiceOffGroup1 == 1;
  const bool mute2 = g_SystemData.voiceOffGroup2 == 1;
  const int i = FindVoiceCode(g_VoiceCodeTable, kVoiceCodeCount, voice);
  if (i < kVoiceCodeCount) {
    if ((mute1 && i <= 14) || (mute2 && i >= 15)) return -1;
    // For "KEI01" the index is 2 and the person 7, so volumes[2] applies once speakerStage[7] is
    // nonzero.
    const std::uint8_t person = g_VoiceSpeakerPerson[i];
    const bool met = person < kPersons && speakerStage[person] != 0;
    return met ? volumes[i] : volumes[kOther];
  }
  const int j = FindVoiceCode(g_VoiceCodeTable2, kVoiceCodeCount2, voice);
  // A voice in neither table gives j = 24, which fails both tests, so no group mutes it.
  if ((mute1 && j <= 6) || (mute2 && j >= 7 && j < kVoiceCodeCount2)) return -1;
  return volumes[kOther];
}
