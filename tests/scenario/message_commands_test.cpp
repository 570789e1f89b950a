// The message commands and the history, run as scripts through the interpreter.
#include <cstring>
#include <string>

#include "platform/sjis.h"
#include "tests/scenario/cmd_test_fixture.h"

namespace velmora::test {
namespace {

// The engine keeps its text in code page 932 while this source is UTF-8, so expected strings are
// converted before their bytes are compared.
std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

// The copy is made with new[], terminator included, for a field that holds a raw pointer. The test
// hands it over and does not free it.
char* HeapText(const char* text) {
  char* p = new char[std::strlen(text) + 1];
  std::strcpy(p, text);
  return p;
}

using MessageTest = ScriptTest;

TEST_F(MessageTest, AMessageKeepsTheLineItsSummariesAndAHistoryEntry) {
  Load(R"(
    SCR_MESSAGE "「<日本<にほん>の<空<そら>」ab"
    @after: SCR_END
  )");
  std::strcpy(s().lineVoice, "aya0001.ogg");
  s().speakerName = HeapText("Aya");
  // With three entries counted, the line must land at index 3, the first free one.
  g_GameMain->historyCount = 3;
  Run(1);
  std::string raw = Sjis("「<日本<にほん>の<空<そら>」ab");
  EXPECT_EQ(mode(), MODE_MESSAGE);
  EXPECT_EQ(pc(), label("after"));
  EXPECT_EQ(s().resumePc - s().scriptBase, label("after"));
  EXPECT_EQ(std::string(s().messageText), raw);
  EXPECT_EQ(std::string(s().lineRaw), raw);
  EXPECT_EQ(std::string(s().lineText), Sjis("「日本の空」")) << "bases kept, readings and ASCII dropped";
  EXPECT_EQ(std::string(g_GameMain->historyText[3]), raw);
  EXPECT_STREQ(g_GameMain->historyName[3], "Aya");
  EXPECT_STREQ(g_GameMain->historyVoice[3], "aya0001.ogg");
  EXPECT_EQ(s().lineVoice[0], 0) << "the voice is used up";
  EXPECT_EQ(g_GameMain->historyCount, 3) << "the renderer counts the entry when it shows it";
}

TEST_F(MessageTest, AsciiLinesWithoutSpeakerAndHalfCharacters) {
  // The byte 0x82 opens a double-byte character in code page 932, and here the string ends right
  // after it.
  Load("SCR_MESSAGE \"plain text\"\nSCR_MESSAGE \"ab\\x82\"\n");
  std::strcpy(g_GameMain->historyName[0], "stale");
  Run(1);
  EXPECT_EQ(s().lineText[0], 0);
  EXPECT_STREQ(s().lineRaw, "plain text");
  EXPECT_EQ(g_GameMain->historyName[0][0], 0) << "no speaker: an empty name";
  EXPECT_STREQ(g_GameMain->historyText[0], "plain text");
  // The first message left the mode at MODE_MESSAGE, so script mode is put back by hand before the
  // second command can run.
  g_GameMain->mode = MODE_SCRIPT;
  Run(1);
  EXPECT_EQ(s().lineText[0], 0) << "a lead byte without its second byte is dropped";
  EXPECT_EQ(s().lineRaw[2], '\x82');
}

// Window style 2 shows the caption but leaves the history and the pending voice alone, so the
// voice goes to the next recorded line.
TEST_F(MessageTest, LetterboxCaptionsAreNotRecorded) {
  Load("SCR_MESSAGE \"caption\"\n");
  s().windowStyle = 2;
  std::strcpy(s().lineVoice, "v1.ogg");
  Run(1);
  EXPECT_EQ(mode(), MODE_MESSAGE);
  EXPECT_EQ(g_GameMain->historyText[0][0], 0);
  EXPECT_STREQ(s().lineVoice, "v1.ogg") << "kept for the next line";
  EXPECT_STREQ(s().messageText, "caption");
}

TEST_F(MessageTest, TheLineAfterAFullHistoryDropsTheOldest) {
  for (int k = 0; k < kHistoryMax; ++k) {
    std::snprintf(g_GameMain->historyText[k], 256, "line %d", k);
    std::snprintf(g_GameMain->historyName[k], 256, "name %d", k);
    std::snprintf(g_GameMain->historyVoice[k], 256, "voice %d", k);
  }
  g_GameMain->historyCount = kHistoryMax;
  Load("SCR_MESSAGE \"new\"\n");
  std::strcpy(s().lineVoice, "v.ogg");
  Run(1);
  EXPECT_EQ(g_GameMain->historyCount, kHistoryMax - 1);
  EXPECT_STREQ(g_GameMain->historyText[0], "line 1");
  EXPECT_STREQ(g_GameMain->historyName[0], "name 1");
  EXPECT_STREQ(g_GameMain->historyVoice[0], "voice 1");
  EXPECT_STREQ(g_GameMain->historyText[248], "line 249");
  EXPECT_STREQ(g_GameMain->historyText[249], "new");
  EXPECT_STREQ(g_GameMain->historyVoice[249], "v.ogg");
  EXPECT_EQ(g_GameMain->historyText[250][0], 0);
}

// A count that is too large is handled like 250 entries, so the list shifts and the line lands at
// 249. A negative one is taken as empty, so the line lands at 0.
TEST_F(MessageTest, ACountOutsideTheHistoryIsTakenAsFull) {
  g_GameMain->historyCount = 100000;
  Load("SCR_MESSAGE \"new\"\n");
  Run(1);
  EXPECT_EQ(g_GameMain->historyCount, kHistoryMax - 1);
  EXPECT_STREQ(g_GameMain->historyText[249], "new");
  g_GameMain->historyCount = -5;
  g_GameMain->mode = MODE_SCRIPT;
  Load("SCR_MESSAGE \"first\"\n");
  Run(1);
  EXPECT_EQ(g_GameMain->historyCount, 0);
  EXPECT_STREQ(g_GameMain->historyText[0], "first");
}

TEST_F(MessageTest, AHiddenLineIsRecordedButKeepsTheResumePoint) {
  Load(R"(
    SCR_HIDDEN_MESSAGE word4=-1 "a<日本<にほん>b"
    @after: SCR_END
  )");
  // This style keeps a normal message out of the history, which makes the entry at index 1 proof
  // that hidden lines ignore it.
  s().windowStyle = 2;
  g_GameMain->historyCount = 1;
  Run(1);
  std::string raw = Sjis("a<日本<にほん>b");
  EXPECT_EQ(mode(), MODE_HIDDEN_TEXT);
  EXPECT_EQ(pc(), label("after"));
  EXPECT_EQ(s().resumePc, s().scriptBase) << "the resume point stays";
  EXPECT_EQ(std::string(s().messageText), raw);
  // Dropping the single-byte characters removes a, b and the ruby marks, so base and reading both
  // remain, one after the other.
  EXPECT_EQ(std::string(s().lineText), Sjis("日本にほん")) << "no ruby handling";
  EXPECT_EQ(std::string(s().lineRaw), Sjis("日本にほん")) << "only the double-byte characters";
  EXPECT_EQ(std::string(g_GameMain->historyText[1]), raw) << "recorded in every window style";
}

}  // namespace
}  // namespace velmora::test
