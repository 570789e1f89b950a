#include "scenario/voice_tables.h"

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
