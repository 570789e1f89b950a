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

// The index of the voice's speaker code (its first three bytes, letters in
// either case) in the table, or count when absent. A name shorter than three
// bytes is compared as far as it goes, so it matches no code.
int FindVoiceCode(const char* const* table, int count, const char* voice);

// The volume a replayed voice plays at by its speaker, or -1 when the
// speaker's mute group is switched off. speakerStage is the scenario's table
// of met persons (45 entries): a speaker not met yet is heard at the volume of
// every other voice. The voices-off switch is the caller's to test.
int VoiceReplayVolume(const std::uint8_t* speakerStage, const char* voice);
