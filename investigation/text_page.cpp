#include "investigation/text_page.h"

#include <cstring>
#include <new>

#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "resources/mem_file.h"
#include "resources/paths.h"

namespace {

constexpr std::uint32_t kTextColour = 0x2F2F2F;
constexpr int kMessageFont = 24;
constexpr int kBytesPerLine = 38;  // 19 full-width characters

}  // namespace

char* ReadTextPage(char*& holder, const char* name) {
  delete[] holder;
  holder = nullptr;
  SetBaseDir(g_ResFolder.GetResPath(FOLDER_SCRIPT));
  CMemFile file;
  // the open is not tested: a page that is missing reads as empty
  file.Open(name ? name : "");
  const DWORD size = file.GetSize();
  char* text = new (std::nothrow) char[static_cast<std::size_t>(size) + 1]();
  if (text && size) std::memcpy(text, file.GetData(), size);
  file.Close();
  holder = text;  // null only when memory ran out; the drawer then draws nothing
  return text;
}

bool DrawTextPage(const char* text, CDib* dst, int y) {
  if (!g_GlyphRenderer) return true;
  const std::size_t len = text ? std::strlen(text) : 0;
  g_GlyphRenderer->SetFont(kTextPageFont, 0);
  int x = kTextPageLeft;
  int count = 0;
  for (std::size_t i = 0; i < len; i += 2) {
    if (x > kTextPageWrapX) {
      y += kTextPageLinePitch;
      x = kTextPageLeft;
    }
    if (text[i] == '\r' && text[i + 1] == '\n') {
      // a break right after a full line (or after another break) adds no line
      if (count % kBytesPerLine != 0) y += kTextPageLinePitch;
      count = 0;
      x = kTextPageLeft;
      continue;
    }
    // clip: a page longer than its box would draw below it, where no restore
    // of the box reaches and the picture would keep the text
    if (y + kTextPageFont > kTextPageBottom) break;
    // the byte after the last one is the terminating zero, so an odd length
    // pairs its last byte with it
    x += g_GlyphRenderer->DrawGlyph(dst, x, y, text + i, kTextColour);
    count += 2;
  }
  g_GlyphRenderer->SetFont(kMessageFont, 0);
  return true;
}
