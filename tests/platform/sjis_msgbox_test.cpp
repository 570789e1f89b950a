#include <gtest/gtest.h>

#include "platform/msgbox.h"
#include "platform/sjis.h"

TEST(Sjis, ConvertsTextAndSingleCharacters) {
  // "終了" in CP932, half-width katakana "ｱ", and the NEC row-13 circled one.
  EXPECT_EQ(platform::Cp932ToUtf8("\x8f\x49\x97\xb9"), "\xe7\xb5\x82\xe4\xba\x86");
  EXPECT_EQ(platform::Cp932CharToUnicode(0xB1), 0xFF71u);
  EXPECT_EQ(platform::Cp932CharToUnicode(0x8740), 0x2460u);
  EXPECT_EQ(platform::Cp932CharToUnicode(0x82A0), 0x3042u);  // あ
  EXPECT_EQ(platform::Cp932CharToUnicode('A'), 0x41u);
  EXPECT_EQ(platform::Cp932CharToUnicode(0x85A0), 0u);  // an unassigned row
  EXPECT_EQ(platform::Cp932CharToUnicode(0x81), 0u);    // a lead byte alone
  EXPECT_EQ(platform::Utf8ToCp932("\xe3\x81\x82" "A"), "\x82\xa0" "A");
}

TEST(Sjis, BrokenTextStillConverts) {
  // A cut-off double-byte character at the end is replaced, the rest kept.
  EXPECT_EQ(platform::Cp932ToUtf8("A\x82"), "A\xEF\xBF\xBD");
  EXPECT_TRUE(platform::IsSjisLeadByte(0x81));
  EXPECT_TRUE(platform::IsSjisLeadByte(0xFC));
  EXPECT_FALSE(platform::IsSjisLeadByte(0xA0));
  EXPECT_FALSE(platform::IsSjisLeadByte(0x7F));
}

TEST(MessageBox, HookRecordsAndAnswers) {
  platform::ScopedMessageBoxHook hook(IDCANCEL);
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
  hook.SetAnswer(IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, "\x8f\x49", "Error", MB_OK), IDOK);
  ASSERT_EQ(hook.boxes().size(), 2u);
  EXPECT_EQ(hook.boxes()[0].text, "text");
  EXPECT_EQ(hook.boxes()[0].caption, "caption");
  EXPECT_EQ(hook.boxes()[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(hook.boxes()[1].text, "\x8f\x49");
}
