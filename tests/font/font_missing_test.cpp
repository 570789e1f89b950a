// Without IPA Mincho the font calls fail, so the game says so, instead of
// drawing with whatever face fontconfig offers in its place (whose kanji would
// all be empty). Each case runs in a fresh process: the face is looked up once
// per process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "graphics/glyph_renderer.h"
#include "platform/font.h"
#include "platform/last_error.h"
#include "platform/msgbox.h"
#include "tests/support/temp_dir.h"

namespace {

// Every font of the system except IPA Mincho (which may also be there under
// another file name, as the system's default Japanese Mincho).
std::string WriteConfigWithoutMincho(const velmora::test::TempDir& dir) {
  std::string conf = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                     "  <dir>/usr/share/fonts</dir>\n"
                     "  <cachedir>" + (dir.path() / "cache").string() + "</cachedir>\n"
                     "  <selectfont><rejectfont><pattern><patelt name=\"family\"><string>IPAMincho</string></patelt>"
                     "</pattern></rejectfont></selectfont>\n"
                     "</fontconfig>\n";
  return dir.Write("fonts.conf", conf).string();
}

const char kFace[] = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9";  // ＭＳ 明朝

class FontWithoutMinchoDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  velmora::test::TempDir dir;
};

TEST_F(FontWithoutMinchoDeathTest, CreateFontFailsWithFileNotFound) {
  std::string conf = WriteConfigWithoutMincho(dir);
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        HFONT font = CreateFontA(24, 12, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, kFace);
        std::_Exit(font ? 1 : GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(FontWithoutMinchoDeathTest, TheGlyphRendererShowsItsFontBox) {
  std::string conf = WriteConfigWithoutMincho(dir);
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        platform::ScopedMessageBoxHook boxes(IDOK);
        CGlyphRenderer renderer{nullptr};
        renderer.SetFont(24, 0);
        bool shown = boxes.boxes().size() == 1 && boxes.boxes()[0].text == "[2]" &&
                     boxes.boxes()[0].caption == "CreateFont";
        std::_Exit(shown ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
