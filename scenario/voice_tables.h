// The speaker codes of the voice files (the first three letters of a voice
// file's name) and what they mean for the voice volume settings.
#pragma once

#include <cstdint>

// Speakers with a volume setting of their own: code i uses
// SystemData::voiceVolume[i]. Codes 0..14 form the first mute group, 15..26
// the second.
constexpr int kVoiceCodeCount = 27;
extern const char* const g_VoiceCodeTable[kVoiceCodeCount];

// Further speakers, heard at the volume of every other voice (entry 27).
// Codes 0..6 belong to the first mute group, 7..23 to the second.
constexpr int kVoiceCodeCount2 = 24;
extern const char* const g_VoiceCodeTable2[kVoiceCodeCount2];

// For each code of the first table, the person whose CScenario::speakerStage
// entry tells whether the speaker has been met; entry 27 stands for every
// other voice.
extern const std::uint8_t g_VoiceSpeakerPerson[28];
