// The message commands: the line handed to the message window, its plain and
// raw copies for the save slots, and the history of the last 250 lines that
// the backlog shows and saved games keep.
#include <algorithm>
#include <cstring>

#include "scenario/scenario.h"
#include "shell/game_main.h"

namespace {

constexpr std::size_t kRowBytes = 256;

// A byte that starts a double-byte character in the summaries of a line.
bool IsWideLead(unsigned char c) { return c > 0x80; }

// Clears a 256-byte row and copies at most limit bytes of a text into it.
void CopyRow(char* row, const char* text, std::size_t limit) {
  std::memset(row, 0, kRowBytes);
  if (text) std::memcpy(row, text, strnlen(text, limit));
}

// The double-byte characters of n bytes of text into a cleared row; with
// ruby, a span "<base<reading>" keeps its base and drops its reading.
void KeepWideChars(char* row, const char* text, std::size_t n, bool ruby) {
  std::memset(row, 0, kRowBytes);
  std::size_t out = 0;
  enum { kOutside, kBase, kReading } span = kOutside;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (ruby && span == kReading) {
      if (c == '>') span = kOutside;
      else if (IsWideLead(c)) ++i;
      continue;
    }
    if (ruby && c == '<') {
      span = span == kOutside ? kBase : kReading;
      continue;
    }
    if (!IsWideLead(c)) continue;
    if (i + 1 >= n) break;  // a lead byte without its second byte is dropped
    if (out + 2 < kRowBytes) {
      row[out++] = static_cast<char>(c);
      row[out++] = text[i + 1];
    }
    ++i;
  }
}

// Appends the line, its speaker and its voice as the pending history entry;
// a full history drops its oldest entry first. The pending voice is used up.
void RecordHistory(const char* text, const char* speaker, char* lineVoice) {
  CGameMain* g = g_GameMain;
  if (!g) return;
  // clamp: a loaded game could carry a count outside the table
  g->historyCount = std::clamp(g->historyCount, 0, kHistoryMax);
  if (g->historyCount >= kHistoryMax) {
    for (int k = 0; k < kHistoryMax - 1; ++k) {
      CopyRow(g->historyName[k], g->historyName[k + 1], kRowBytes - 1);
      CopyRow(g->historyText[k], g->historyText[k + 1], kRowBytes - 1);
      CopyRow(g->historyVoice[k], g->historyVoice[k + 1], kRowBytes - 1);
    }
    --g->historyCount;
  }
  int i = g->historyCount;
  CopyRow(g->historyText[i], text, kRowBytes - 1);
  CopyRow(g->historyName[i], speaker, kRowBytes - 1);
  CopyRow(g->historyVoice[i], lineVoice, kRowBytes - 2);
  std::memset(lineVoice, 0, kRowBytes);
}

// The heap copy of the line the renderers show.
char* CopyLine(char* old, const char* text, std::size_t n) {
  delete[] old;
  char* line = new char[n + 1]();
  if (n) std::memcpy(line, text, n);
  return line;
}

}  // namespace

const std::uint8_t* CScenario::CmdMessage(const std::uint8_t* cmd) {
  std::size_t n = 0;
  const char* text = ScrString(cmd, &n);
  messageText = CopyLine(messageText, text, n);
  KeepWideChars(lineText, messageText, n, true);
  std::memset(lineRaw, 0, kRowBytes);
  std::memcpy(lineRaw, messageText, n);  // n is at most 255
  const std::uint8_t* next = ScrNext(cmd);
  resumePc = next;
  // letterbox captions are not recorded
  if (windowStyle != 2) RecordHistory(messageText, speakerName, lineVoice);
  SetGameMode(MODE_MESSAGE);
  return next;
}

const std::uint8_t* CScenario::CmdHiddenMessage(const std::uint8_t* cmd) {
  std::size_t n = 0;
  const char* text = ScrString(cmd, &n);
  messageText = CopyLine(messageText, text, n);
  KeepWideChars(lineText, messageText, n, false);
  KeepWideChars(lineRaw, messageText, n, false);
  RecordHistory(messageText, speakerName, lineVoice);
  SetGameMode(MODE_HIDDEN_TEXT);
  return ScrNext(cmd);
}
