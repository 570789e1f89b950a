// One command of a script file, as it lies in the decoded buffer, and the
// numbers of the commands. Shared by the interpreter and tools/scriptasm.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct ScrCommand {
  std::uint8_t opcode;  // command number 0..123
  std::uint8_t length;  // header length; the inline string (if any) follows it
  std::uint8_t arg2;
  std::uint8_t arg3;
  std::int32_t word4;
  std::int32_t word8;
  std::int32_t word12;
};
#pragma pack(pop)
static_assert(sizeof(ScrCommand) == 16);

enum ScrOpcode : std::uint8_t {
  SCR_MESSAGE = 0,
  SCR_END = 1,
  SCR_LOAD_SCRIPT = 2,
  SCR_SET_MODE = 3,
  SCR_SET_VAR = 4,
  SCR_ADD_VAR = 5,
  SCR_JUMP_EQ = 6,
  SCR_JUMP_NE = 7,
  SCR_JUMP_GT = 8,
  SCR_JUMP_LT = 9,
  SCR_JUMP_GE = 10,
  SCR_JUMP_LE = 11,
  SCR_SET_MESSAGE_ID = 12,
  SCR_JUMP = 13,
  SCR_WAIT = 14,
  SCR_LOAD_EVENT_CG = 15,
  SCR_LOAD_BG = 16,
  SCR_REBUILD_SCREEN = 17,
  SCR_LOAD_CHARA = 18,
  SCR_SHOW_CHARA = 19,
  SCR_TRANSITION = 20,
  SCR_SCREEN_EFFECT = 21,
  SCR_FILL_SLOT = 22,
  SCR_BLEND_COLOR = 23,
  SCR_SCROLL = 24,
  SCR_COPY_RECT = 25,
  SCR_CREATE_SURFACE = 26,
  SCR_SHOW_CHOICES = 27,
  SCR_CLEAR_CHOICES = 28,
  SCR_ADD_CHOICE = 29,
  SCR_UNLOCK_SCENE = 30,
  // 31 and 32 are not commands
  SCR_SET_ENDING_FLAG = 33,
  SCR_PLAY_BGM = 34,
  SCR_STOP_BGM = 35,
  SCR_FADE_OUT_BGM = 36,
  SCR_FADE_IN_BGM = 37,
  SCR_LOWER_BGM = 38,
  SCR_VOICE = 39,
  SCR_PLAY_SE = 40,
  SCR_STOP_SE = 41,
  SCR_WAIT_VOICE = 42,
  SCR_STOP_VOICE = 43,
  SCR_FADE_OUT_SE = 44,
  SCR_FADE_IN_SE = 45,
  SCR_LOAD_VOICE = 46,
  SCR_LOAD_VOICE_ALWAYS = 47,
  SCR_LOAD_SE = 48,
  SCR_PLAY_LOADED_VOICE = 49,
  SCR_PLAY_LOADED_SE = 50,
  SCR_SET_DAY = 51,
  SCR_SET_PARTICLE_LEVEL = 52,
  SCR_EYECATCH = 53,
  SCR_SNAPSHOT_SLOT = 54,
  SCR_NOP_55 = 55,
  SCR_NOP_56 = 56,
  SCR_NOP_57 = 57,
  SCR_SET_SAVED_BYTE = 58,
  SCR_JUMP_ENDING_FLAG = 59,
  SCR_LOAD_LAYER = 60,
  SCR_LAYER_MOTION = 61,
  SCR_HIDDEN_MESSAGE = 62,
  SCR_SET_PARTICLES = 63,
  SCR_SET_WINDOW_STYLE = 64,
  SCR_SHOW_WINDOW = 65,
  SCR_LAYER_SETUP = 66,
  SCR_LAYER_PARAM = 67,
  SCR_FADE_COLOR = 68,
  SCR_WAIT_LAYERS = 69,
  SCR_LAYER_RESET = 70,
  SCR_LAYER_RESTART = 71,
  SCR_LAYER_DRAW = 72,
  SCR_NOP_73 = 73,
  SCR_SHOW_CHARA_FADE = 74,
  SCR_IDLE = 75,
  SCR_REDRAW_WINDOW = 76,
  SCR_HIDE_WINDOW = 77,
  SCR_CHAPTER_CARD = 78,
  SCR_ERASE_WINDOW = 79,
  SCR_SHAKE = 80,
  SCR_SHAKE_STOP = 81,
  SCR_WEATHER = 82,
  SCR_WEATHER_STOP = 83,
  SCR_WAIT_CLICK = 84,
  SCR_LAYER_SWAY = 85,
  SCR_LAYER_CLEAR = 86,
  SCR_SET_CLEAR_STAGE = 87,
  SCR_LOAD_LAYER_CHARA = 88,
  SCR_DAY_CARD = 89,
  SCR_MAP_MOVE = 90,
  SCR_JUMP_MAP_FLAG = 91,
  SCR_SEARCH = 92,
  SCR_SEARCH_RESET = 93,
  SCR_JUMP_SEARCH_COUNT = 94,
  SCR_INFER_ANSWER = 95,
  SCR_ADD_PERSON = 96,
  SCR_SET_PERSON_PHOTO = 97,
  SCR_NOP_98 = 98,
  SCR_SET_PERSON_JOB = 99,
  SCR_SET_PERSON_RELATION = 100,
  SCR_SET_PERSON_TEXT = 101,
  SCR_SET_AREA = 102,
  SCR_PICKS_TO_VARS = 103,
  SCR_ADD_EVIDENCE = 104,
  SCR_JUMP_PICK = 105,
  SCR_ICON_START = 106,
  SCR_ICON_END = 107,
  SCR_INFER_INTRO = 108,
  SCR_DISABLE_PERSON = 109,
  SCR_CHARA_MOTION = 110,
  SCR_CHARA_MOTION_END = 111,
  SCR_SET_INDICATOR = 112,
  SCR_START_TIMER = 113,
  SCR_JUMP_PICK_STAGE = 114,
  SCR_SET_PORTRAIT = 115,
  SCR_SET_PORTRAIT_ROWS = 116,
  SCR_SET_CHART = 117,
  SCR_SET_EVIDENCE_A = 118,
  SCR_SET_EVIDENCE_B = 119,
  SCR_SET_EVIDENCE_C = 120,
  SCR_ADD_DIARY = 121,
  SCR_SET_SPEAKER_STAGE = 122,
  SCR_LOAD_IMAGE = 123,
  SCR_OP_COUNT = 124,
};

// Where a command keeps the length of its inline string.
enum class ScrStringLength : std::uint8_t {
  kNone,    // no inline string
  kByte2,   // SCR_ADD_CHOICE
  kByte3,   // picture, sprite, layer and script commands, SCR_MESSAGE
  kByte7,   // sound and voice commands
  kByte8,   // SCR_HIDDEN_MESSAGE; also the low byte of word8 (SCR_FADE_IN_BGM, SCR_FADE_IN_SE)
};

// Which byte of the header holds the string length of a command, and how long
// the header the game's own scripts give it is.
struct ScrOpcodeInfo {
  const char* name;  // "SCR_MESSAGE"; nullptr for 31 and 32
  ScrStringLength string;
  std::uint8_t headerLength;  // 4, 8, 12, 16, 20 or 32
};

// Every opcode value 0..255; the slots without a command (31, 32, 124 up)
// have no name.
const ScrOpcodeInfo& GetScrOpcodeInfo(std::uint8_t opcode);
