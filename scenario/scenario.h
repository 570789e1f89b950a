// The scenario object: the loaded script and its interpreter, the script
// variables, the current line, the play switches, the wait-mode parameters,
// the scene state the investigation screens read and saved games keep, and
// the state of the message window, quick menu, choices, stage layers, icons
// and character motions. There is one instance for the whole run.
//
// The methods are defined by concern, one file each (scenario/*.cpp); the
// command handlers take the address of their command and return the address
// of the next one, and every handler reads its command only through the
// script access helpers below, which never read outside the script buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

class CDib;
class CBlender;

// Character motion states and kinds (CScenario::charaMotionState, charaMotionType).
constexpr std::uint8_t CHARA_STATE_START = 0;
constexpr std::uint8_t CHARA_STATE_RUN = 1;
constexpr std::uint8_t CHARA_STATE_FINAL = 2;
constexpr std::uint8_t CHARA_STATE_IDLE_BOB = 3;
constexpr std::uint8_t CHARA_MOTION_LINEAR = 0;
constexpr std::uint8_t CHARA_MOTION_EASE = 1;
constexpr std::uint8_t CHARA_MOTION_BOB = 2;
constexpr std::uint8_t CHARA_MOTION_HOP2 = 3;
constexpr std::uint8_t CHARA_MOTION_HOP1 = 4;

// The placement attributes of a stage layer, in the order the commands and
// the save mirror use.
struct LayerRect {
  std::int16_t dstX, dstY, dstW, dstH;
  std::int16_t srcX, srcY, srcW, srcH;
};

// One of the ten stage layers; all zero after construction.
struct StageLayer {
  LayerRect from;
  std::int16_t pulseFloor;
  std::int32_t angleHold;
  std::int32_t angleFrom;
  LayerRect cur;
  std::int16_t level;
  std::int32_t angle;
  LayerRect to;
  std::int16_t pulsePeak;
  std::int32_t easeEnd;
  std::int32_t angleTo;
  std::uint32_t pulseTime;
  std::uint32_t motionTime;
  std::uint32_t startDelay;
  std::uint32_t restartTime;
  std::uint32_t motionStart;
  std::uint32_t pulseStart;
  std::uint8_t started;
  std::int32_t pulseFrom;
  std::int32_t pulseTo;
  std::uint8_t pulseOn;
  std::uint8_t motionKind;
};

// One falling particle of the particle overlay.
struct Particle {
  std::int32_t x, y, drift, sizeClass, counter;
};

class CScenario {
 public:
  explicit CScenario(HWND window);
  ~CScenario();
  CScenario(const CScenario&) = delete;
  CScenario& operator=(const CScenario&) = delete;

  // ---- Script files and the interpreter ----------------------------------

  // Replaces the running script; returns its first byte (the new program
  // counter). A missing file loads as an empty script.
  const std::uint8_t* LoadScript(const char* name);
  // One command at the program counter.
  bool StepScript();

  // Script access helpers. Every byte of a command is read through these: a
  // byte outside the loaded script (its last byte is the trailing zero) reads
  // as 0, so a command near the end never reads past the buffer.
  std::uint8_t ScrByte(const std::uint8_t* cmd, int offset) const;
  std::int16_t ScrShort(const std::uint8_t* cmd, int offset) const;    // little-endian
  std::uint16_t ScrUShort(const std::uint8_t* cmd, int offset) const;  // little-endian
  std::int32_t ScrWord(const std::uint8_t* cmd, int offset) const;     // little-endian
  // The command's inline string (not terminated) and its length, taken from
  // the header byte the command's opcode names; null with length 0 for a
  // command without one. The string lies inside the script.
  const char* ScrString(const std::uint8_t* cmd, std::size_t* length) const;
  // The inline string copied into out (cut to size - 1 bytes), terminated.
  void CopyScrString(const std::uint8_t* cmd, char* out, std::size_t size) const;
  // The next command: header length (byte 1) + string length. One that would
  // lie past the end of the script is the trailing zero byte instead.
  const std::uint8_t* ScrNext(const std::uint8_t* cmd) const;
  // A jump target (an offset from the first byte); one outside the script is
  // the trailing zero byte, where the interpreter stops.
  const std::uint8_t* ScrJump(std::int32_t offset) const;
  // The trailing zero byte after the script.
  const std::uint8_t* ScrEnd() const;
  // Sets CGameMain::mode when the controller exists.
  void SetGameMode(std::uint8_t mode) const;
  // What a handler that only goes on does: MODE_SCRIPT and the next command.
  const std::uint8_t* ScrContinue(const std::uint8_t* cmd);

  // ---- Command handlers, by opcode ---------------------------------------
  const std::uint8_t* CmdMessage(const std::uint8_t* cmd);            // 0
  const std::uint8_t* CmdEnd(const std::uint8_t* cmd);                // 1
  const std::uint8_t* CmdLoadScript(const std::uint8_t* cmd);         // 2
  const std::uint8_t* CmdSetMode(const std::uint8_t* cmd);            // 3
  const std::uint8_t* CmdSetVar(const std::uint8_t* cmd);             // 4
  const std::uint8_t* CmdAddVar(const std::uint8_t* cmd);             // 5
  const std::uint8_t* CmdJumpEq(const std::uint8_t* cmd);             // 6
  const std::uint8_t* CmdJumpNe(const std::uint8_t* cmd);             // 7
  const std::uint8_t* CmdJumpGt(const std::uint8_t* cmd);             // 8
  const std::uint8_t* CmdJumpLt(const std::uint8_t* cmd);             // 9
  const std::uint8_t* CmdJumpGe(const std::uint8_t* cmd);             // 10
  const std::uint8_t* CmdJumpLe(const std::uint8_t* cmd);             // 11
  const std::uint8_t* CmdSetMessageId(const std::uint8_t* cmd);       // 12
  const std::uint8_t* CmdJump(const std::uint8_t* cmd);               // 13
  const std::uint8_t* CmdWait(const std::uint8_t* cmd);               // 14
  const std::uint8_t* CmdLoadEventCg(const std::uint8_t* cmd);        // 15
  const std::uint8_t* CmdLoadBg(const std::uint8_t* cmd);             // 16
  const std::uint8_t* CmdRebuildScreen(const std::uint8_t* cmd);      // 17
  const std::uint8_t* CmdLoadChara(const std::uint8_t* cmd);          // 18
  const std::uint8_t* CmdShowChara(const std::uint8_t* cmd);          // 19
  const std::uint8_t* CmdTransition(const std::uint8_t* cmd);         // 20
  const std::uint8_t* CmdScreenEffect(const std::uint8_t* cmd);       // 21
  const std::uint8_t* CmdFillSlot(const std::uint8_t* cmd);           // 22
  const std::uint8_t* CmdBlendColor(const std::uint8_t* cmd);         // 23
  const std::uint8_t* CmdScroll(const std::uint8_t* cmd);             // 24
  const std::uint8_t* CmdCopyRect(const std::uint8_t* cmd);           // 25
  const std::uint8_t* CmdCreateSurface(const std::uint8_t* cmd);      // 26
  const std::uint8_t* CmdShowChoices(const std::uint8_t* cmd);        // 27
  const std::uint8_t* CmdClearChoices(const std::uint8_t* cmd);       // 28
  const std::uint8_t* CmdAddChoice(const std::uint8_t* cmd);          // 29
  const std::uint8_t* CmdUnlockScene(const std::uint8_t* cmd);        // 30
  const std::uint8_t* CmdSetEndingFlag(const std::uint8_t* cmd);      // 33
  const std::uint8_t* CmdPlayBgm(const std::uint8_t* cmd);            // 34
  const std::uint8_t* CmdStopBgm(const std::uint8_t* cmd);            // 35
  const std::uint8_t* CmdFadeOutBgm(const std::uint8_t* cmd);         // 36
  const std::uint8_t* CmdFadeInBgm(const std::uint8_t* cmd);          // 37
  const std::uint8_t* CmdLowerBgm(const std::uint8_t* cmd);           // 38
  const std::uint8_t* CmdVoice(const std::uint8_t* cmd);              // 39
  const std::uint8_t* CmdPlaySe(const std::uint8_t* cmd);             // 40
  const std::uint8_t* CmdStopSe(const std::uint8_t* cmd);             // 41
  const std::uint8_t* CmdWaitVoice(const std::uint8_t* cmd);          // 42
  const std::uint8_t* CmdStopVoice(const std::uint8_t* cmd);          // 43
  const std::uint8_t* CmdFadeOutSe(const std::uint8_t* cmd);          // 44
  const std::uint8_t* CmdFadeInSe(const std::uint8_t* cmd);           // 45
  const std::uint8_t* CmdLoadVoice(const std::uint8_t* cmd);          // 46
  const std::uint8_t* CmdLoadVoiceAlways(const std::uint8_t* cmd);    // 47
  const std::uint8_t* CmdLoadSe(const std::uint8_t* cmd);             // 48
  const std::uint8_t* CmdPlayLoadedVoice(const std::uint8_t* cmd);    // 49
  const std::uint8_t* CmdPlayLoadedSe(const std::uint8_t* cmd);       // 50
  const std::uint8_t* CmdSetDay(const std::uint8_t* cmd);             // 51
  const std::uint8_t* CmdSetParticleLevel(const std::uint8_t* cmd);   // 52
  const std::uint8_t* CmdEyecatch(const std::uint8_t* cmd);           // 53
  const std::uint8_t* CmdSnapshotSlot(const std::uint8_t* cmd);       // 54
  const std::uint8_t* CmdNop55(const std::uint8_t* cmd);              // 55
  const std::uint8_t* CmdNop56(const std::uint8_t* cmd);              // 56
  const std::uint8_t* CmdNop57(const std::uint8_t* cmd);              // 57
  const std::uint8_t* CmdSetSavedByte(const std::uint8_t* cmd);       // 58
  const std::uint8_t* CmdJumpEndingFlag(const std::uint8_t* cmd);     // 59
  const std::uint8_t* CmdLoadLayer(const std::uint8_t* cmd);          // 60
  const std::uint8_t* CmdLayerMotion(const std::uint8_t* cmd);        // 61
  const std::uint8_t* CmdHiddenMessage(const std::uint8_t* cmd);      // 62
  const std::uint8_t* CmdSetParticles(const std::uint8_t* cmd);       // 63
  const std::uint8_t* CmdSetWindowStyle(const std::uint8_t* cmd);     // 64
  const std::uint8_t* CmdShowWindow(const std::uint8_t* cmd);         // 65
  const std::uint8_t* CmdLayerSetup(const std::uint8_t* cmd);         // 66
  const std::uint8_t* CmdLayerParam(const std::uint8_t* cmd);         // 67
  const std::uint8_t* CmdFadeColor(const std::uint8_t* cmd);          // 68
  const std::uint8_t* CmdWaitLayers(const std::uint8_t* cmd);         // 69
  const std::uint8_t* CmdLayerReset(const std::uint8_t* cmd);         // 70
  const std::uint8_t* CmdLayerRestart(const std::uint8_t* cmd);       // 71
  const std::uint8_t* CmdLayerDraw(const std::uint8_t* cmd);          // 72
  const std::uint8_t* CmdNop73(const std::uint8_t* cmd);              // 73
  const std::uint8_t* CmdShowCharaFade(const std::uint8_t* cmd);      // 74
  const std::uint8_t* CmdIdle(const std::uint8_t* cmd);               // 75
  const std::uint8_t* CmdRedrawWindow(const std::uint8_t* cmd);       // 76
  const std::uint8_t* CmdHideWindow(const std::uint8_t* cmd);         // 77
  const std::uint8_t* CmdChapterCard(const std::uint8_t* cmd);        // 78
  const std::uint8_t* CmdEraseWindow(const std::uint8_t* cmd);        // 79
  const std::uint8_t* CmdShake(const std::uint8_t* cmd);              // 80
  const std::uint8_t* CmdShakeStop(const std::uint8_t* cmd);          // 81
  const std::uint8_t* CmdWeather(const std::uint8_t* cmd);            // 82
  const std::uint8_t* CmdWeatherStop(const std::uint8_t* cmd);        // 83
  const std::uint8_t* CmdWaitClick(const std::uint8_t* cmd);          // 84
  const std::uint8_t* CmdLayerSway(const std::uint8_t* cmd);          // 85
  const std::uint8_t* CmdLayerClear(const std::uint8_t* cmd);         // 86
  const std::uint8_t* CmdSetClearStage(const std::uint8_t* cmd);      // 87
  const std::uint8_t* CmdLoadLayerChara(const std::uint8_t* cmd);     // 88
  const std::uint8_t* CmdDayCard(const std::uint8_t* cmd);            // 89
  const std::uint8_t* CmdMapMove(const std::uint8_t* cmd);            // 90
  const std::uint8_t* CmdJumpMapFlag(const std::uint8_t* cmd);        // 91
  const std::uint8_t* CmdSearch(const std::uint8_t* cmd);             // 92
  const std::uint8_t* CmdSearchReset(const std::uint8_t* cmd);        // 93
  const std::uint8_t* CmdJumpSearchCount(const std::uint8_t* cmd);    // 94
  const std::uint8_t* CmdInferAnswer(const std::uint8_t* cmd);        // 95
  const std::uint8_t* CmdAddPerson(const std::uint8_t* cmd);          // 96
  const std::uint8_t* CmdSetPersonPhoto(const std::uint8_t* cmd);     // 97
  const std::uint8_t* CmdNop98(const std::uint8_t* cmd);              // 98
  const std::uint8_t* CmdSetPersonJob(const std::uint8_t* cmd);       // 99
  const std::uint8_t* CmdSetPersonRelation(const std::uint8_t* cmd);  // 100
  const std::uint8_t* CmdSetPersonText(const std::uint8_t* cmd);      // 101
  const std::uint8_t* CmdSetArea(const std::uint8_t* cmd);            // 102
  const std::uint8_t* CmdPicksToVars(const std::uint8_t* cmd);        // 103
  const std::uint8_t* CmdAddEvidence(const std::uint8_t* cmd);        // 104
  const std::uint8_t* CmdJumpPick(const std::uint8_t* cmd);           // 105
  const std::uint8_t* CmdIconStart(const std::uint8_t* cmd);          // 106
  const std::uint8_t* CmdIconEnd(const std::uint8_t* cmd);            // 107
  const std::uint8_t* CmdInferIntro(const std::uint8_t* cmd);         // 108
  const std::uint8_t* CmdDisablePerson(const std::uint8_t* cmd);      // 109
  const std::uint8_t* CmdCharaMotion(const std::uint8_t* cmd);        // 110
  const std::uint8_t* CmdCharaMotionEnd(const std::uint8_t* cmd);     // 111
  const std::uint8_t* CmdSetIndicator(const std::uint8_t* cmd);       // 112
  const std::uint8_t* CmdStartTimer(const std::uint8_t* cmd);         // 113
  const std::uint8_t* CmdJumpPickStage(const std::uint8_t* cmd);      // 114
  const std::uint8_t* CmdSetPortrait(const std::uint8_t* cmd);        // 115
  const std::uint8_t* CmdSetPortraitRows(const std::uint8_t* cmd);    // 116
  const std::uint8_t* CmdSetChart(const std::uint8_t* cmd);           // 117
  const std::uint8_t* CmdSetEvidenceA(const std::uint8_t* cmd);       // 118
  const std::uint8_t* CmdSetEvidenceB(const std::uint8_t* cmd);       // 119
  const std::uint8_t* CmdSetEvidenceC(const std::uint8_t* cmd);       // 120
  const std::uint8_t* CmdAddDiary(const std::uint8_t* cmd);           // 121
  const std::uint8_t* CmdSetSpeakerStage(const std::uint8_t* cmd);    // 122
  const std::uint8_t* CmdLoadImage(const std::uint8_t* cmd);          // 123

  // ---- Standing sprites ----------------------------------------------------

  // Reloads the sprites named in CGameMain::spriteName and draws the visible
  // ones onto dst at y 0; after the configuration screen and a loaded game.
  bool SetScrCharSet(CDib* dst);
  // Advances and draws the active character motions onto the back surface;
  // the window painter calls it right after copying slot 0 there.
  bool AnimateCharSprites();

  // ---- Used by a loaded game only -----------------------------------------
  // messageText becomes a fresh copy of text.
  void SetMessageText(const char* text);
  void SetSubState(int value);
  // Frees the name of the playing music.
  void ClearBgmName();

  // ---- Painters of the end of a frame ------------------------------------

  // The offset of a painted line while a shake runs (signed 16-bit).
  std::int16_t GetShakeOffset(int line);
  // The weather band and the particle drawers; no frame calls them.
  bool DrawOverlayBand();
  bool DrawParticles(bool move);
  bool DrawRandomParticles(CDib* target);
  bool ComposeStage();
  // One stage layer: brought up to the clock, then drawn by its depth and mode.
  bool DrawLayer(int layer);
  // Recomputes a stage layer's current attributes, level and angle from the clock.
  bool TweenLayer(int layer);
  bool DrawMessageWindow();
  bool ClickQuickMenu(std::uint8_t button, int unused);
  bool RunQuickMenu(std::uint8_t button);

  // ---- Message text rules, renderers and window ----------------------------
  // Shift-JIS tests of the message text (p points into a terminated line).
  static bool IsLeadByte(const char* p);
  static bool IsNoLineStartChar(const char* p);
  static bool IsNewlineMark(const char* p);
  static bool IsPageEndMark(const char* p);
  // tag points at the '#' of a tag at position index of its line; performs it
  // and returns the position after it (never beyond the line's 255th byte).
  std::uint8_t ExecTextTag(const char* tag, std::uint8_t index);
  // reading points at the second '<' of a ruby span at position index; draws
  // the reading over the recorded span and returns the position after the '>'.
  std::uint8_t DrawRuby(CDib* target, const char* reading, std::uint8_t index);
  bool HandleRightClick();
  bool EndSkipAuto();
  // The side quick menu's indicator over the open panel, and its end by a click.
  bool DrawSkipAutoIndicator();
  bool EndSkipAutoSide();
  bool DrawClickWaitIcon(int x, int y);
  // The quick menu and the icons the renderers and the window painter call.
  std::uint8_t HitTestQuickMenu();
  bool DrawQuickMenuHover(std::uint8_t button, std::uint8_t previous);
  bool AnimateIcons();

  // ---- The steps of the mode table ---------------------------------------
  bool StepText(char* text);
  bool StepTextVert(char* text);
  bool StepTextLetterbox(char* text);
  bool StepHiddenText(char* text);
  bool StepTransition(std::uint8_t kind, std::int32_t duration);
  bool StepShake(std::uint8_t kind, std::int32_t duration);
  bool StepChoice();
  void StepChoiceInput(std::uint32_t now);  // the choice screen waiting for input
  bool StepTimedWait();
  bool StepEyeCatch();
  bool StepInlineVoice();
  bool StepScroll();
  bool StepCinematic();
  bool StepFadeColor();
  bool StepWindowFadeIn();
  bool StepWindowFadeOut();
  bool StepLayerWait();
  bool StepCrossfade();
  bool StepIdle();
  bool StepDayCard();
  bool StepChapterCard();
  bool StepWhiteCaptionSequence();
  bool StepGoSequence();  // a fixed sequence that no mode enters
  bool StepClickWait();
  bool StepVoiceWait();
  bool StepVoiceStop();
  bool StepPageWait();
  bool StepMapMove();
  bool InitMapMove();  // the map's set-up once its pictures are loaded
  bool StepSearch();
  bool StepInferAnswer();
  bool StepInferIntro();
  // The deduction screens' sheets of the question's group into slots 3..13,
  // and the list of that group drawn onto dst shifted right by x.
  bool LoadInferSheets();
  bool DrawInferList(CDib* dst, std::int16_t x, std::uint16_t level);

  // ---- 1. Notebook text page ---------------------------------------------
  // The deduction screens' text pages: LoadTx reads a page into txText (the
  // previous one freed first), DrawTx draws it into the box with its first
  // line at y.
  char* LoadTx(const char* name);
  bool DrawTx(CDib* dst, int y);
  char* txText = nullptr;  // heap

  // ---- 2. Timer, icons and character motions ------------------------------
  std::uint8_t timerActive = 0;
  std::uint32_t timerStart = 0;
  std::uint32_t timerValue = 0;  // only ever cleared
  std::uint8_t iconActive[5] = {};  // 1 running, 2 finish
  std::uint8_t iconType[5] = {};
  std::int16_t iconX[5] = {};
  std::int16_t iconY[5] = {};
  std::int16_t iconW[5] = {};  // drawn width
  std::int16_t iconH[5] = {};  // drawn height
  std::uint32_t iconStart[5] = {};
  std::int32_t iconElapsed[5] = {};
  std::uint8_t iconSubState[5] = {};
  std::int16_t iconAlpha[5] = {};  // level
  std::int32_t iconDuration[5] = {};
  std::uint8_t charaMotionState[5] = {};  // CHARA_STATE_*
  std::uint8_t charaMotionType[5] = {};   // CHARA_MOTION_*
  std::int16_t charaMotionFromX[5] = {};
  std::int16_t charaMotionToX[5] = {};
  std::int16_t charaMotionFromLevel[5] = {};
  std::int16_t charaMotionToLevel[5] = {};
  std::int32_t charaMotionDuration[5] = {};  // ms
  std::int32_t charaMotionAngle[5] = {};     // degrees
  std::uint32_t charaMotionStart[5] = {};
  std::int32_t charaMotionElapsed[5] = {};
  std::uint8_t charaMotionActive[5] = {};

  // ---- 3. Play switches ---------------------------------------------------
  std::uint8_t forceSkip = 0;  // only ever cleared
  std::uint8_t skipMode = 0;
  std::uint8_t autoMode = 0;
  std::uint8_t dayNumber = 0;
  std::uint8_t particleLevel = 0;
  std::uint8_t skipEffects = 0;
  std::uint8_t choiceBlock = 0;
  std::uint8_t replayMode = 0;
  std::uint8_t shakeActive = 0;
  std::uint8_t shakeRepeat = 0;
  std::uint32_t shakeStart = 0;
  std::int32_t shakePeriod = 0;      // ms
  std::int16_t shakeAmplitude = 0;   // px
  std::uint8_t shakeKind = 0;
  std::int32_t shakeDirection = 0;
  std::uint8_t bgmActive = 0;
  std::uint8_t loopSeActive = 0;
  std::uint8_t keepWindow = 0;
  std::uint8_t windowPreDrawn = 0;

  // ---- 4. Current line, window style and scene switches -------------------
  std::uint8_t savedByte = 0;
  std::uint8_t voiceChannel = 0;
  char lineText[256] = {};
  char lineVoice[256] = {};
  char lineRaw[256] = {};
  std::int32_t fillColor = 0;
  std::int32_t blendColor = 0;
  std::int32_t slotSnapshot = 0;
  std::int32_t messageId = 0;
  std::uint8_t openedFromPlay = 0;
  std::uint8_t windowStyle = 0;
  char* speakerName = nullptr;  // heap
  std::uint8_t screenFilter = 0;
  std::uint8_t indicatorOn = 0;
  std::int32_t placeLabel = 0;

  // ---- 5. Scene state kept for the investigation screens ------------------
  std::uint8_t speakerStage[45] = {};
  std::uint8_t noteState[19] = {};
  std::uint8_t inferQuestion = 0;
  // the deduction screens' own state (not saved) around the picks they leave
  std::uint8_t inferHover = 0;      // 1-based list position or row under the mouse
  std::uint8_t inferHoverPrev = 0;
  RECT inferEntryRect[40] = {};
  std::uint8_t inferPicked[256] = {};  // by 1-based position in the whole list
  std::uint8_t inferPick[5] = {};  // ids chosen, ascending
  std::uint8_t inferPickNeed = 0;
  std::uint8_t inferPickCount = 0;
  std::uint8_t inferDisabled[40] = {};
  std::uint8_t inferDecideHover = 0;
  std::uint8_t inferDecideHoverPrev = 0;
  RECT inferDecideRect = {};
  RECT inferDecideRect2 = {};  // the confirmation's second button
  std::uint8_t inferPhase = 0;  // 0 picking, 1 all picks made, 2 decide button shown
  std::int8_t inferLastPage = 0;
  std::uint8_t inferPageCount[10] = {};
  std::uint8_t inferPageHover = 0;
  std::uint8_t inferPageHoverPrev = 0;
  RECT inferPageRect[4] = {};  // first, previous, next, last
  std::int8_t inferPage = 0;
  std::uint8_t searchScene = 0;
  std::uint8_t searchZoom = 0;
  std::uint8_t searchCount[20] = {};  // clicks per hotspot id 1..20
  std::uint8_t searchHotspot = 0;      // the two search bytes after the counters
  std::uint8_t searchHotspotPrev = 0;
  std::uint8_t chapterNumber = 0;
  std::uint8_t notePage = 0;
  std::uint8_t personNameStage[45] = {};
  std::uint8_t personPhoto[45] = {};
  std::uint8_t personJob[45] = {};
  std::uint8_t personRelation[45] = {};
  std::uint8_t personTextStage[45] = {};
  std::uint8_t personList[45] = {};  // ids in order of appearance
  std::uint8_t personCount = 0;
  std::uint8_t personKnown[45] = {};
  std::uint8_t evidenceStage[256] = {};
  std::uint8_t evidenceList[256] = {};
  std::uint8_t evidenceCount = 0;
  std::uint8_t evidenceAttrA[256] = {};
  std::uint8_t evidenceAttrB[256] = {};
  std::uint8_t evidenceAttrC[256] = {};
  std::uint8_t evidenceObtained[256] = {};
  std::uint8_t diaryCount = 0;
  std::uint8_t diaryA[100] = {};
  std::uint8_t diaryB[100] = {};
  std::uint8_t areaState[9] = {};
  std::uint8_t portraitShown[50] = {};
  std::uint8_t portraitAttrA[50] = {};
  std::uint8_t portraitAttrB[50] = {};
  std::uint8_t chartOn[50] = {};
  std::uint8_t chartValue[50] = {};

  // ---- 6. Quick menu and indicator animation ------------------------------
  std::uint8_t popupState = 0;
  std::uint8_t quickMenuPhase = 0;
  std::uint8_t quickMenuItem = 0;
  std::uint32_t popupStart = 0;
  std::uint8_t popupFrame = 0;
  // The indicator curves, filled by the constructor: the skip indicator's
  // path and level over 40 frames, the auto indicator's over 34.
  std::int16_t skipIconX[39] = {};
  std::int16_t skipIconY[40] = {};
  std::int16_t autoIconY[34] = {};
  std::uint8_t skipIconLevel[40] = {};
  std::uint8_t autoIconLevel[39] = {};

  // ---- 7. Music name and overlay ------------------------------------------
  char* bgmNameCopy = nullptr;  // heap
  std::uint8_t placeLabelOn = 0;
  std::uint8_t weatherKind = 0;
  std::int32_t overlayScroll = 0;
  std::uint32_t overlayStepTime = 0;
  std::uint16_t titleAlpha = 0;
  RECT particleState{};  // the stage rectangle the compositor redraws
  Particle particleSet[3][64] = {};
  std::int32_t particleWork[64] = {};
  std::int16_t particleWork16[64] = {};
  std::uint32_t particleTime = 0;
  std::uint8_t particlesOn = 0;
  std::uint8_t starFieldOn = 0;

  // ---- 8. Window, side menu and map ---------------------------------------
  std::uint8_t quickMenuHover = 0;
  std::uint8_t quickMenuLast = 0;
  std::uint8_t windowHidden = 0;
  std::uint8_t sideMenuHover = 0;
  std::uint8_t sideMenuHoverLast = 0;
  std::uint8_t mapRow = 0;
  std::uint8_t mapFlag = 0;
  std::uint8_t mapVisited[10] = {};  // flags of destinations 1..7 (room for the saved record's ten)
  RECT sideMenuRect[8] = {};
  POINT sideMenuItemPos[6] = {};
  std::uint8_t sideMenuState = 0;
  // The map movement screen's own state, filled on every entry (not saved).
  std::uint8_t mapHover = 0;       // position 1..count under the mouse; 0 none, or visited
  std::uint8_t mapHoverPrev = 0;
  std::uint8_t mapHoverPhase = 0;  // 0 nothing shown, 1 name and preview opening, 2 settled
  RECT mapHotspot[10] = {};        // each place's label rectangle
  RECT mapLabelCell[10] = {};      // x, y, width, height of its label in system\map_move_p01.bmp
  RECT mapHitRect[10] = {};        // the part of the label that reacts to the mouse

  // ---- 9. Message pen -----------------------------------------------------
  std::uint8_t namePlate = 0;  // name-plate cell 1..49 of the next line
  std::uint8_t textLine = 0;
  std::uint8_t textColumn = 0;
  std::uint8_t textPage = 0;
  std::int16_t penX = 0;
  std::int16_t penY = 0;
  std::int16_t rubyStartX = 0;
  std::int16_t rubyStartY = 0;
  std::uint8_t rubyOpen = 0;
  std::int16_t rubyEndX = 0;
  std::uint32_t charDelayStart = 0;  // start of the running per-character delay
  std::uint32_t autoWaitStart = 0;   // the line finished drawing (auto-mode clock)
  std::uint32_t lineDoneTime = 0;    // click-wait icon clock
  std::int32_t iconFrame = 0;        // click-wait icon frame
  std::int32_t fontHeight = 24;      // the horizontal text font last chosen
  char inlineVoiceName[256] = {};    // voice of the last voice tag
  std::uint8_t inlineVoicePending = 0;
  std::uint8_t windowShown = 0;
  std::int16_t saveTime[5] = {};  // year, month, day, hour, minute

  // ---- 10. Step state -----------------------------------------------------
  std::uint8_t subState = 0;
  std::uint8_t subState2 = 0;
  std::uint32_t stepStart = 0;
  std::uint32_t stepElapsed = 0;
  char* messageText = nullptr;  // heap: the current message line
  char* choiceText[4] = {};     // heap
  std::int32_t choiceTarget[4] = {};
  std::uint8_t choiceLength[4] = {};
  std::uint8_t choiceCount = 0;
  std::uint8_t choiceHover = 0;
  std::uint8_t choiceHoverLast = 0;
  std::int16_t choiceTop = 0;
  RECT choiceRect[4] = {};
  std::int16_t glideTarget[2] = {};
  std::int16_t glideStart[2] = {};

  // ---- 11. Script machine -------------------------------------------------
  std::uint8_t* scriptBuffer = nullptr;  // heap: length + 1 bytes, decoded, zero at the end
  std::uint8_t* scriptBase = nullptr;
  const std::uint8_t* scriptPc = nullptr;
  const std::uint8_t* resumePc = nullptr;
  std::int32_t scriptLength = 0;
  std::int32_t scriptVars[256] = {};

  // ---- 12. Wait-mode and effect parameters --------------------------------
  std::uint8_t scrollBlend = 0;
  std::int16_t scrollFromX = 0;
  std::int16_t scrollFromY = 0;
  std::int16_t scrollToX = 0;
  std::int16_t scrollToY = 0;
  std::uint32_t waitStart = 0;
  std::int32_t waitDuration = 0;  // ms
  std::uint8_t waitKind = 0;
  std::uint16_t fadeLevel = 0;
  std::uint16_t waveAmpX = 0;
  std::uint16_t waveAmpY = 0;
  StageLayer stageLayers[10] = {};
  std::uint32_t layerWaitTime = 0;
  std::uint32_t layerWaitStart = 0;
  std::uint8_t layerWaitKind = 0;
  std::uint32_t fadeColor = 0;  // 0xAARRGGBB
  std::uint8_t layerMask = 0;
  std::uint8_t currentLayer = 0;
  std::uint32_t fxStart = 0;
  std::int32_t fxDuration = 0;
  std::uint8_t fxKind = 0;
  std::uint8_t fxCutShort = 0;  // the running transition was ended early (Ctrl, skip, effects off)
  std::uint32_t noiseTime = 0;  // the chapter card's last film-noise step

  // ---- 13. --------------------------------------------------------------
  HWND hwnd = nullptr;
  std::uint8_t devScriptPage = 0;  // the script-select screen's page (0 or 1), kept between its visits
};

extern CScenario* g_Scenario;

// Surfaces owned by the scenario object (null when absent); the constructor
// makes the system pictures, the destructor deletes them all.
extern CDib* g_WindowDib;
extern CDib* g_WindowWDib;
extern CDib* g_WindowLDib;
extern CDib* g_TextLayerDib;  // working copy of window_w
extern CDib* g_WNameDib;
extern CDib* g_WinNameWDib;
extern CDib* g_WinNameDib;
extern CDib* g_NamePlateDib;  // working copy of win_name
extern CDib* g_WinAreaWDib;
extern CDib* g_WinAreaDib;
extern CDib* g_WDayDib;
extern CDib* g_WAreaDib;
extern CDib* g_WinAreaLDib;
extern CDib* g_WinMenuDib;
extern CDib* g_WindowPDib;
extern CDib* g_CWaitDib;
extern CDib* g_ClickWaitDib;
extern CDib* g_SelectBaseDib;
extern CDib* g_TIconDib;
extern CDib* g_GaijiDib;
extern CDib* g_SelectPDib;
extern CDib* g_LayerDib[10];  // stage-layer pictures
extern CDib* g_RotateDib;     // 800x600 canvas of the rotated layers
extern CDib* g_CharaDib[15];  // standing sprites
extern CDib* g_MotionEndDib;  // the scene as it looks when the running character motion ends
// The position word of the last SCR_SHOW_CHARA: x low, y high (signed halves).
extern std::int32_t g_LastCharaPos;
// The game screen captured before a menu screen opens; whoever captures a new
// one deletes the old one.
extern CDib* g_ScreenSnapshot;
extern CDib* g_FadeBaseDib;
extern CDib* g_ParticleDib;
extern CDib* g_OverlayDib;
// The sparkles of the hovered choice box, reused by every choice screen.
constexpr int kSparkleCount = 64;
extern std::int16_t g_SparkleX[kSparkleCount];  // from the box's left edge
extern std::int16_t g_SparkleY[kSparkleCount];  // from the box's top edge
extern std::int16_t g_SparkleSize[kSparkleCount];
extern std::int16_t g_SparkleSwing[kSparkleCount];
extern std::int16_t g_SparkleSpeed[kSparkleCount];  // degrees per tick
extern std::uint32_t g_SparkleAngle[kSparkleCount];  // degrees, 0..179
extern std::uint32_t g_SparkleTime;  // last tick, and the start of the cursor glide
// The search screen's cursor ("cursor1.cur"), read once; null until then or
// when the file is missing.
extern HANDLE g_SearchCursor;
// g_Blender (graphics/blender.h) and g_TransMask (graphics/transition.h) are
// made and deleted by the scenario object too.

// The quick-menu tables, filled by the constructor, indexed by button - 1.
// The cell tables hold (x, y, width, height) in system\window_p.bmp in the
// four fields; the others are screen rectangles (left, top, right, bottom).
extern RECT g_QuickMenuCellRect[10];
extern RECT g_QuickMenuHitRect[10];
extern RECT g_QuickMenuDrawRect[10];
extern RECT g_QuickMenuCellRectV[10];  // vertical writing: nine buttons
extern RECT g_QuickMenuHitRectV[10];
extern RECT g_QuickMenuDrawRectV[10];

// The 49 speaker names whose name plates "system\w_name.bmp" holds.
constexpr int kSpeakerNameCount = 49;
extern const char* const g_SpeakerNameTable[kSpeakerNameCount];
// The horizontal click-wait icon: the brightness of its eight cells and its
// fading half.
extern std::uint16_t g_ClickWaitLevel[8];
extern std::uint8_t g_ClickWaitFading;
