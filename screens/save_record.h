// A saved game: one fixed image of everything that puts a running game back
// on screen, stored whole as "save\savefileNN.sav" (NN 00..59). The image has
// no header, version or checksum, so a file from disk is checked by
// ValidateSaveRecord before any of it reaches the game.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

#pragma pack(push, 1)
struct SaveRecord {
  std::uint8_t thumbnail[75][100][4];  // every eighth pixel of every eighth row: B, G, R, fourth byte
  std::int32_t scriptOffset;           // resume point in the current script
  std::uint8_t returnMode;
  char layerName[10][128];  // a name that is the single byte 1 marks a colour fill
  char spriteName[15][128];
  char stageLayerName[10][128];
  std::uint8_t reserved086B5;
  std::int16_t stageLayerAttr[9][10];
  std::uint8_t reserved0876A[2];
  std::int32_t stageLayerWordA[10];
  std::int32_t stageLayerWordB[10];
  std::uint8_t reserved087BC[40];
  char bgmName[128];
  char scriptName[128];
  char loopSeName[128];
  std::uint8_t spriteParam[15];
  std::uint8_t reserved08973;
  std::int16_t spriteX[15];
  std::int16_t spriteVisible[15];  // 0 or 1
  std::int32_t fillColor;
  std::int32_t blendColor;
  std::int32_t slotSnapshot;
  char lineText[256];
  char lineRaw[256];
  char speakerName[128];  // written only
  std::int32_t scriptVars[256];
  std::uint8_t reserved0903C[2];
  std::uint8_t particleLevel;
  std::uint8_t dayNumber;
  std::uint8_t chapterNumber;
  std::uint8_t indicatorOn;
  std::uint8_t screenFilter;
  std::uint8_t reserved09043;
  std::int32_t historyCount;
  std::int32_t textLine;  // the live read position minus 2
  std::uint8_t textColumn;
  std::uint8_t placeLabelOn;
  std::uint8_t reserved0904E[2];
  std::int32_t placeLabel;
  std::uint8_t savedByte;
  std::uint8_t particlesOn;
  std::uint8_t windowStyle;
  std::uint8_t reserved09057;
  std::int16_t penX;
  std::int16_t penY;
  std::uint8_t textPage;
  std::uint8_t notePage;
  std::uint8_t namePlate;
  std::uint8_t mapRow;
  std::uint8_t mapFlag;
  std::uint8_t mapVisited[10];
  std::uint8_t searchScene;
  std::uint8_t searchZoom;
  std::uint8_t searchCount[20];
  std::uint8_t personNameStage[45];
  std::uint8_t personPhoto[45];
  std::uint8_t personSpare[45];
  std::uint8_t personJob[45];
  std::uint8_t personRelation[45];
  std::uint8_t personTextStage[45];
  std::uint8_t personList[45];
  std::uint8_t personCount;
  std::uint8_t personKnown[45];
  std::uint8_t evidenceStage[256];
  std::uint8_t evidenceList[256];
  std::uint8_t evidenceCount;
  std::uint8_t evidenceAttrA[256];
  std::uint8_t evidenceAttrB[256];
  std::uint8_t evidenceAttrC[256];
  std::uint8_t evidenceObtained[256];
  std::uint8_t diaryCount;
  std::uint8_t diaryA[100];
  std::uint8_t diaryB[100];
  std::uint8_t areaState[9];
  std::uint8_t noteState[19];
  std::uint8_t iconActive[5];
  std::uint8_t iconType[5];
  std::int16_t iconX[5];
  std::int16_t iconY[5];
  std::int16_t iconSrcX[5];  // the drawn width
  std::int16_t iconSrcY[5];  // the drawn height
  std::uint8_t reserved09902[2];
  std::int32_t iconStart[5];
  std::int32_t iconElapsed[5];
  std::uint8_t iconSubState[5];  // 1 for every running icon, so it restarts
  std::uint8_t reserved09931;
  std::int16_t iconAlpha[5];
  std::int32_t iconDuration[5];
  std::uint8_t portraitShown[50];
  std::uint8_t portraitAttrA[50];
  std::uint8_t portraitAttrB[50];
  std::uint8_t chartOn[50];
  std::uint8_t chartValue[50];
  std::uint8_t speakerStage[45];
  std::uint8_t inferQuestion;
  std::uint8_t historyText[256][256];  // every byte complemented
  std::uint8_t historyName[256][256];
  std::uint8_t historyVoice[256][256];
  std::int32_t particleState[4];
  std::int16_t saveTime[5];  // year, month, day, hour, minute (local time)
  std::uint8_t reserved09A92[2];
};
#pragma pack(pop)

static_assert(offsetof(SaveRecord, scriptOffset) == 0x07530);
static_assert(offsetof(SaveRecord, returnMode) == 0x07534);
static_assert(offsetof(SaveRecord, layerName) == 0x07535);
static_assert(offsetof(SaveRecord, spriteName) == 0x07A35);
static_assert(offsetof(SaveRecord, stageLayerName) == 0x081B5);
static_assert(offsetof(SaveRecord, reserved086B5) == 0x086B5);
static_assert(offsetof(SaveRecord, stageLayerAttr) == 0x086B6);
static_assert(offsetof(SaveRecord, reserved0876A) == 0x0876A);
static_assert(offsetof(SaveRecord, stageLayerWordA) == 0x0876C);
static_assert(offsetof(SaveRecord, stageLayerWordB) == 0x08794);
static_assert(offsetof(SaveRecord, reserved087BC) == 0x087BC);
static_assert(offsetof(SaveRecord, bgmName) == 0x087E4);
static_assert(offsetof(SaveRecord, scriptName) == 0x08864);
static_assert(offsetof(SaveRecord, loopSeName) == 0x088E4);
static_assert(offsetof(SaveRecord, spriteParam) == 0x08964);
static_assert(offsetof(SaveRecord, reserved08973) == 0x08973);
static_assert(offsetof(SaveRecord, spriteX) == 0x08974);
static_assert(offsetof(SaveRecord, spriteVisible) == 0x08992);
static_assert(offsetof(SaveRecord, fillColor) == 0x089B0);
static_assert(offsetof(SaveRecord, blendColor) == 0x089B4);
static_assert(offsetof(SaveRecord, slotSnapshot) == 0x089B8);
static_assert(offsetof(SaveRecord, lineText) == 0x089BC);
static_assert(offsetof(SaveRecord, lineRaw) == 0x08ABC);
static_assert(offsetof(SaveRecord, speakerName) == 0x08BBC);
static_assert(offsetof(SaveRecord, scriptVars) == 0x08C3C);
static_assert(offsetof(SaveRecord, reserved0903C) == 0x0903C);
static_assert(offsetof(SaveRecord, particleLevel) == 0x0903E);
static_assert(offsetof(SaveRecord, dayNumber) == 0x0903F);
static_assert(offsetof(SaveRecord, chapterNumber) == 0x09040);
static_assert(offsetof(SaveRecord, indicatorOn) == 0x09041);
static_assert(offsetof(SaveRecord, screenFilter) == 0x09042);
static_assert(offsetof(SaveRecord, reserved09043) == 0x09043);
static_assert(offsetof(SaveRecord, historyCount) == 0x09044);
static_assert(offsetof(SaveRecord, textLine) == 0x09048);
static_assert(offsetof(SaveRecord, textColumn) == 0x0904C);
static_assert(offsetof(SaveRecord, placeLabelOn) == 0x0904D);
static_assert(offsetof(SaveRecord, reserved0904E) == 0x0904E);
static_assert(offsetof(SaveRecord, placeLabel) == 0x09050);
static_assert(offsetof(SaveRecord, savedByte) == 0x09054);
static_assert(offsetof(SaveRecord, particlesOn) == 0x09055);
static_assert(offsetof(SaveRecord, windowStyle) == 0x09056);
static_assert(offsetof(SaveRecord, reserved09057) == 0x09057);
static_assert(offsetof(SaveRecord, penX) == 0x09058);
static_assert(offsetof(SaveRecord, penY) == 0x0905A);
static_assert(offsetof(SaveRecord, textPage) == 0x0905C);
static_assert(offsetof(SaveRecord, notePage) == 0x0905D);
static_assert(offsetof(SaveRecord, namePlate) == 0x0905E);
static_assert(offsetof(SaveRecord, mapRow) == 0x0905F);
static_assert(offsetof(SaveRecord, mapFlag) == 0x09060);
static_assert(offsetof(SaveRecord, mapVisited) == 0x09061);
static_assert(offsetof(SaveRecord, searchScene) == 0x0906B);
static_assert(offsetof(SaveRecord, searchZoom) == 0x0906C);
static_assert(offsetof(SaveRecord, searchCount) == 0x0906D);
static_assert(offsetof(SaveRecord, personNameStage) == 0x09081);
static_assert(offsetof(SaveRecord, personPhoto) == 0x090AE);
static_assert(offsetof(SaveRecord, personSpare) == 0x090DB);
static_assert(offsetof(SaveRecord, personJob) == 0x09108);
static_assert(offsetof(SaveRecord, personRelation) == 0x09135);
static_assert(offsetof(SaveRecord, personTextStage) == 0x09162);
static_assert(offsetof(SaveRecord, personList) == 0x0918F);
static_assert(offsetof(SaveRecord, personCount) == 0x091BC);
static_assert(offsetof(SaveRecord, personKnown) == 0x091BD);
static_assert(offsetof(SaveRecord, evidenceStage) == 0x091EA);
static_assert(offsetof(SaveRecord, evidenceList) == 0x092EA);
static_assert(offsetof(SaveRecord, evidenceCount) == 0x093EA);
static_assert(offsetof(SaveRecord, evidenceAttrA) == 0x093EB);
static_assert(offsetof(SaveRecord, evidenceAttrB) == 0x094EB);
static_assert(offsetof(SaveRecord, evidenceAttrC) == 0x095EB);
static_assert(offsetof(SaveRecord, evidenceObtained) == 0x096EB);
static_assert(offsetof(SaveRecord, diaryCount) == 0x097EB);
static_assert(offsetof(SaveRecord, diaryA) == 0x097EC);
static_assert(offsetof(SaveRecord, diaryB) == 0x09850);
static_assert(offsetof(SaveRecord, areaState) == 0x098B4);
static_assert(offsetof(SaveRecord, noteState) == 0x098BD);
static_assert(offsetof(SaveRecord, iconActive) == 0x098D0);
static_assert(offsetof(SaveRecord, iconType) == 0x098D5);
static_assert(offsetof(SaveRecord, iconX) == 0x098DA);
static_assert(offsetof(SaveRecord, iconY) == 0x098E4);
static_assert(offsetof(SaveRecord, iconSrcX) == 0x098EE);
static_assert(offsetof(SaveRecord, iconSrcY) == 0x098F8);
static_assert(offsetof(SaveRecord, reserved09902) == 0x09902);
static_assert(offsetof(SaveRecord, iconStart) == 0x09904);
static_assert(offsetof(SaveRecord, iconElapsed) == 0x09918);
static_assert(offsetof(SaveRecord, iconSubState) == 0x0992C);
static_assert(offsetof(SaveRecord, reserved09931) == 0x09931);
static_assert(offsetof(SaveRecord, iconAlpha) == 0x09932);
static_assert(offsetof(SaveRecord, iconDuration) == 0x0993C);
static_assert(offsetof(SaveRecord, portraitShown) == 0x09950);
static_assert(offsetof(SaveRecord, portraitAttrA) == 0x09982);
static_assert(offsetof(SaveRecord, portraitAttrB) == 0x099B4);
static_assert(offsetof(SaveRecord, chartOn) == 0x099E6);
static_assert(offsetof(SaveRecord, chartValue) == 0x09A18);
static_assert(offsetof(SaveRecord, speakerStage) == 0x09A4A);
static_assert(offsetof(SaveRecord, inferQuestion) == 0x09A77);
static_assert(offsetof(SaveRecord, historyText) == 0x09A78);
static_assert(offsetof(SaveRecord, historyName) == 0x19A78);
static_assert(offsetof(SaveRecord, historyVoice) == 0x29A78);
static_assert(offsetof(SaveRecord, particleState) == 0x39A78);
static_assert(offsetof(SaveRecord, saveTime) == 0x39A88);
static_assert(offsetof(SaveRecord, reserved09A92) == 0x39A92);
static_assert(sizeof(SaveRecord) == 236180);

constexpr std::size_t kSaveRecordSize = sizeof(SaveRecord);
constexpr int kSaveSlotCount = 60;

// The one live image, shared by the save and load screens and the two
// functions below.
extern SaveRecord g_SaveRecord;

// Fills g_SaveRecord from the game controller and the scenario object.
void BuildSaveRecord();
// Puts g_SaveRecord back into the game: surfaces, sprites, stage layers,
// window pictures, the visible line, music and the looping effect. The game
// mode is left to the caller. Only a record ValidateSaveRecord accepted may
// be applied.
void RestoreSaveRecord(HWND hwnd);
// Whether size bytes read from a slot file form a record the restore can
// apply: the exact length, every text terminated inside its field, counts and
// ids inside their tables, and a resume point inside the named script, which
// must exist (it is measured apart from the running one). Everything the live
// game writes passes.
bool ValidateSaveRecord(const void* bytes, std::size_t size);

// "save\savefileNN.sav" for a slot number 0..59.
void SlotFileName(char (&out)[32], int number);
