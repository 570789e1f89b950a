/*
 * Prepares what the preview tests run on and drives the program for them. Pictures and tones are
 * encoded in memory and written to the harness folder, where the program loads them by path, while
 * MakePhoto fills a surface slot directly. A skip case runs in two steps: StartSkipCase puts music
 * and mode in place, then SkipInNextFrame applies one input and runs a frame. Both work on the
 * program's globals and on now_, which has to match the fake clock.
 */
#include "tests/previews/preview_fixture.h"

#include <cstring>

#include "sound/stream_buffer.h"
#include "tools/lib/bmp_writer.h"
#include "tools/lib/ogg_writer.h"

namespace velmora::test {

std::uint32_t ScreenPixel(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & 0x00FFFFFFu; }

CDib* Back() { return cdib[CDIB_SCREEN]; }

void MakePhoto(int slot, int w, int h, int id) {
  if (cdib[slot]) cdib[slot]->Delete(1);
  cdib[slot] = new CDib;
  // A failed assertion returns from this function alone, so the caller continues with an unfilled
  // slot.
  ASSERT_TRUE(cdib[slot]->Create(nullptr, w, h, 32));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) cdib[slot]->SetPixel(x, y, PhotoPixel(id, x, y));
}

void PreviewTest::SetUp() {
  h_.clock().Set(T0);
  ASSERT_TRUE(h_.Start());
}

void PreviewTest::TearDown() {
  ClearChannels();
  h_.Shutdown();
}

void PreviewTest::WriteSheet(const std::string& path, int w, int h, const std::vector<SheetCell>& cells) const {
  // opaque everywhere: a piece's rectangle never reaches a clear pixel
  tools::BmpImage img{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0xFF808080u)};
  // Cells are not clipped, so each must lie inside w x h; where two overlap, the later one wins.
  for (const SheetCell& c : cells)
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x) img.pixels[static_cast<std::size_t>(y) * w + x] = 0xFF000000u | c.colour;
  tools::BmpOptions o;
  o.bitCount = 32;
  h_.dir().Write(path, tools::EncodeBmp(img, o));
}

void PreviewTest::WritePhoto(const std::string& path, int w, int h, int id) const {
  tools::BmpImage img{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels[static_cast<std::size_t>(y) * w + x] = PhotoPixel(id, x, y);
  tools::BmpOptions o;
  o.bitCount = 24;
  h_.dir().Write(path, tools::EncodeBmp(img, o));
}

void PreviewTest::WriteSound(const std::string& path, int frames) const {
  h_.dir().Write(path, tools::EncodeOgg(tools::MakeTone(frames, 1, 22050, 440, 0.2), 1, 22050));
}

void PreviewTest::StartScriptMusic(const char* name) const {
  if (g_BgmChannel) {
    // The timer is stopped while the channel still exists, before the delete.
    g_BgmChannel->KillFadeTimer();
    delete g_BgmChannel;
  }
  g_BgmChannel = new CBgmChannel;
  g_BgmChannel->Open(name);
  g_BgmChannel->Play(true);
  delete[] g_Scenario->bgmNameCopy;
  // One byte more for the terminator: "theme.ogg" takes 10.
  g_Scenario->bgmNameCopy = new char[std::strlen(name) + 1];
  std::memcpy(g_Scenario->bgmNameCopy, name, std::strlen(name) + 1);
}

void PreviewTest::StartSkipCase(std::uint8_t mode) {
  h_.Key(VK_CONTROL, false);
  h_.Key(VK_ESCAPE, false);
  h_.Pump();
  StartScriptMusic("theme.ogg");
  g_GameMain->mode = mode;
}

void PreviewTest::SkipInNextFrame(int how) {
  if (how == 0) {
    g_MouseState->rButton = 1;
  } else {
    h_.Key(how == 1 ? VK_CONTROL : VK_ESCAPE, true);
    h_.Pump();
  }
  // Starting from T0, the first call runs its frame at 100008.
  now_ += 8;
  h_.clock().Set(now_);
  h_.RunFrames(1);
}

void PreviewTest::ExpectBgmName(const char* name) {
  if (name)
    EXPECT_STREQ(g_Scenario->bgmNameCopy, name);
  else
    EXPECT_EQ(g_Scenario->bgmNameCopy, nullptr);
}

}  // namespace velmora::test
