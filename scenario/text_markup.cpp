// The message text rules: the Shift-JIS tests, the line-start rule, the inline
// tags (font size, sprite parameter, sound effect, voice, sprite swap) and the
// ruby drawer.
//
// A tag is read from a zero-filled working copy of at most the rest of its
// line, so a tag without its closing mark, or one longer than the copy, never
// reads past the line; such a tag is not performed: its '#' and letter are
// skipped and the rest is drawn as text, as for a letter that names no tag.
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "platform/window.h"
#include "resources/paths.h"
#include "shell/system_data.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "sound/sound_channel.h"

namespace {

constexpr std::uint16_t kNoLineStart[27] = {
    0x8141, 0x8142, 0x8149, 0x816A, 0x8176, 0x8178, 0x8199, 0x81F4, 0x8148,  // 、。！）」』☆♪？
    0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82E1, 0x82E3, 0x82E5, 0x82C1,  // ぁぃぅぇぉゃゅょっ
    0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362,  // ァィゥェォャュョッ
};

constexpr int kTagCopySize = 256;
constexpr int kFieldSize = 128;  // a number or name field: at most 127 bytes
constexpr int kSwapGroups = 3;

unsigned Byte(const char* p) { return static_cast<unsigned char>(*p); }

// The tag's text, from its '#' to the end of its line (at most 255 bytes and
// never past position 255 of the line), zero-filled behind.
struct TagText {
  char text[kTagCopySize] = {};
  int length = 0;

  TagText(const char* tag, int index) {
    const int room = 255 - index;
    while (length < room && length < kTagCopySize - 1 && tag[length]) {
      text[length] = tag[length];
      ++length;
    }
  }
  // Position of the first byte c at or after from, or -1.
  int Find(int from, char c) const {
    for (int i = from; i < length; ++i)
      if (text[i] == c) return i;
    return -1;
  }
  // Bytes [from, to) into a field of 128 bytes (cut to 127).
  void Field(int from, int to, char (&out)[kFieldSize]) const {
    std::memset(out, 0, sizeof out);
    for (int i = from, n = 0; i < to && n < kFieldSize - 1; ++i, ++n) out[n] = text[i];
  }
  long Number(int from, int to) const {
    char field[kFieldSize];
    Field(from, to, field);
    return std::strtol(field, nullptr, 10);
  }
};

// "(slot" up to ')': the slot's digits with an optional '('; the position of
// the ')' or -1.
int SlotField(const TagText& t, int pos, long* slot) {
  const int close = t.Find(pos, ')');
  if (close < 0) return -1;
  *slot = t.Number(t.text[pos] == '(' ? pos + 1 : pos, close);
  return close;
}

// A sound name without its folder and extension, with ".ogg".
std::string OggName(const char* name) { return GetPathStem(name) + ".ogg"; }

}  // namespace

bool CScenario::IsLeadByte(const char* p) { return Byte(p) >= 0x80; }

bool CScenario::IsNoLineStartChar(const char* p) {
  if (Byte(p) == 0) return false;  // the end of the line: there is no second byte
  const unsigned code = Byte(p) << 8 | Byte(p + 1);
  for (std::uint16_t c : kNoLineStart)
    if (c == code) return true;
  return false;
}

bool CScenario::IsNewlineMark(const char* p) { return Byte(p) == 0x81 && Byte(p + 1) == 0x90; }

bool CScenario::IsPageEndMark(const char* p) { return Byte(p) == 0x81 && Byte(p + 1) == 0xAB; }

std::uint8_t CScenario::ExecTextTag(const char* tag, std::uint8_t index) {
  const TagText t(tag, index);
  // not a tag, or the letter names none: the '#' and the letter are skipped
  // (only the '#' when the line ends after it)
  const auto skip = static_cast<std::uint8_t>(index + (t.length >= 2 ? 2 : t.length));
  if (t.length < 2 || t.text[0] != '#') return skip;
  const char letter = t.text[1];

  switch (letter) {
    case 's': {
      const int close = t.Find(2, '#');
      if (close < 0) return skip;
      const long n = t.Number(2, close);
      if (g_GlyphRenderer) g_GlyphRenderer->SetFont(static_cast<int>(n), 0);
      fontHeight = static_cast<std::int32_t>(n);
      return static_cast<std::uint8_t>(index + close + 1);
    }
    case 'f': {
      long slot = 0;
      const int paren = SlotField(t, 2, &slot);
      if (paren < 0) return skip;
      // the byte after ')' is taken as the '['
      const int bracket = t.Find(paren + 2, ']');
      if (bracket < 0) return skip;
      const int close = t.Find(bracket + 1, '#');
      if (close < 0) return skip;
      const long value = t.Number(paren + 2, bracket);
      // clamp: the slot comes from the script
      if (slot >= 0 && slot < 15 && g_GameMain) {
        g_GameMain->spriteParam[slot] = static_cast<std::uint8_t>(value);
        g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
        InvalidateRect(hwnd, &g_GameMain->dirtyRect, FALSE);
      }
      return static_cast<std::uint8_t>(index + close + 1);
    }
    case 'b': {
      long channel = 0;
      const int paren = SlotField(t, 2, &channel);
      if (paren < 0) return skip;
      const int close = t.Find(paren + 1, '#');
      if (close < 0) return skip;
      char name[kFieldSize];
      t.Field(paren + 1, close, name);
      const std::string ogg = OggName(name);
      if (channel == 2 && g_GameMain) {
        std::memset(g_GameMain->loopSeName, 0, sizeof g_GameMain->loopSeName);
        std::strncpy(g_GameMain->loopSeName, ogg.c_str(), sizeof g_GameMain->loopSeName - 1);
      }
      const bool skipKey = g_MouseState && g_MouseState->ctrl;
      // clamp: channel n is effect slot n + 1 of the ten
      const bool play = !g_SystemData.seOff && !message::SkippingLine(skipKey, messageId) && channel >= 0 &&
                        channel <= 8;
      if (play) {
        const int slot = static_cast<int>(channel) + 1;
        message::DeleteSeSlot(slot);
        g_SeChannel[slot] = new CSeChannel;
        if (g_SeChannel[slot]->Open(ogg.c_str())) {
          g_SeChannel[slot]->PostOpen();
          g_SeChannel[slot]->SetMasterVolume(g_SystemData.seVolume);
          g_SeChannel[slot]->Play(false);
        }
      }
      return static_cast<std::uint8_t>(index + close + 1);
    }
    case 'v': {
      const int paren = t.Find(2, ')');
      if (paren < 0) return skip;
      const int close = t.Find(paren + 1, '#');
      if (close < 0) return skip;
      char name[kFieldSize];
      t.Field(paren + 1, close, name);
      std::memset(inlineVoiceName, 0, sizeof inlineVoiceName);
      std::strncpy(inlineVoiceName, OggName(name).c_str(), sizeof inlineVoiceName - 1);
      const bool skipKey = (g_MouseState && g_MouseState->ctrl) || skipMode;
      if (!g_SystemData.voiceOff && !message::SkippingLine(skipKey, messageId)) {
        SetGameMode(MODE_INLINE_VOICE);
        inlineVoicePending = 1;
        subState = 0;
      }
      if (g_MouseState) g_MouseState->lButton = 0;
      return static_cast<std::uint8_t>(index + close + 1);
    }
    case 'p': {
      struct Group {
        long slot;
        char name[kFieldSize];
        long x;
      } groups[kSwapGroups] = {};
      int count = 0;
      int pos = 2;
      int close = -1;
      // every group is read to find the closing '#'; groups past the third are
      // not performed
      for (;;) {
        long slot = 0;
        const int paren = SlotField(t, pos, &slot);
        if (paren < 0) return skip;
        const int bracket = t.Find(paren + 2, ']');
        if (bracket < 0) return skip;
        int end = bracket + 1;
        while (end < t.length && t.text[end] != ':' && t.text[end] != '#') ++end;
        if (end >= t.length) return skip;
        if (count < kSwapGroups) {
          groups[count].slot = slot;
          t.Field(paren + 2, bracket, groups[count].name);
          groups[count].x = t.Number(bracket + 1, end);
          ++count;
        }
        if (t.text[end] == '#') {
          close = end;
          break;
        }
        pos = end + 1;
      }

      if (cdib[65]) message::ReplaceWithCopy(cdib[0], cdib[65]);
      if (g_GameMain) {
        for (int s = 0; s < 10; ++s) {
          g_GameMain->spriteX[s] = 0;
          g_GameMain->spriteVisible[s] = 0;
          g_GameMain->spriteParam[s] = 0;
        }
      }
      for (CDib*& layer : g_LayerDib) {
        delete layer;
        layer = nullptr;
      }
      screenFilter = 0;
      slotSnapshot = 0;
      blendColor = 0;
      // clamp: a slot outside the fifteen sprites is not touched
      auto valid = [](const Group& g) { return g.slot >= 0 && g.slot < 15; };
      for (int i = 0; i < count; ++i) {
        const Group& g = groups[i];
        if (!valid(g)) continue;
        if (g_GameMain) {
          std::memset(g_GameMain->spriteName[g.slot], 0, sizeof g_GameMain->spriteName[g.slot]);
          std::strncpy(g_GameMain->spriteName[g.slot], g.name, sizeof g_GameMain->spriteName[g.slot] - 1);
          g_GameMain->spriteX[g.slot] = 0;
          g_GameMain->spriteVisible[g.slot] = 0;
          g_GameMain->spriteParam[g.slot] = 0;
        }
        delete g_CharaDib[g.slot];
        g_CharaDib[g.slot] = new CDib;
        g_CharaDib[g.slot]->LoadFile(hwnd, (std::string("chara\\") + g.name).c_str());
      }
      for (int i = 0; i < count; ++i) {
        const Group& g = groups[i];
        if (!valid(g)) continue;
        if (g_GameMain) {
          g_GameMain->spriteX[g.slot] = static_cast<std::int16_t>(g.x);
          g_GameMain->spriteVisible[g.slot] = 1;
          g_GameMain->spriteParam[g.slot] = 0;
        }
        CDib* sprite = g_CharaDib[g.slot];
        const int w = sprite->GetWidth(), h = sprite->GetHeight();
        if (cdib[0] && w > 0) BlendDib(cdib[0], static_cast<int>(g.x) - w / 2, 0, sprite, 0, 0, w, h);
      }
      return static_cast<std::uint8_t>(index + close + 1);
    }
    default:
      return skip;
  }
}

std::uint8_t CScenario::DrawRuby(CDib* target, const char* reading, std::uint8_t index) {
  const TagText t(reading, index);
  const int close = t.Find(1, '>');
  // a reading without its '>' runs to the end of the line and is not drawn
  if (close < 0) return static_cast<std::uint8_t>(index + t.length);
  const int len = close - 1;
  if (rubyEndX >= rubyStartX && g_GlyphRenderer) {
    const bool vertical = windowStyle == 1;
    g_GlyphRenderer->SetFont(12, vertical ? 1 : 0);
    int p = rubyStartX + ((rubyEndX - rubyStartX) >> 1) - (len / 2) * 6;
    for (int i = 1; i < close; i += 2) {
      const char* unit = t.text + i;
      int advance = 0;
      for (int pass = 0; pass < 2; ++pass) {
        advance = vertical ? g_GlyphRenderer->DrawGlyphV(target, rubyStartY, p, unit, 0xFFFFFF)
                           : g_GlyphRenderer->DrawGlyph(target, p, rubyStartY + 2, unit, 0xFFFFFF);
      }
      p += advance;
    }
    // back to the style's own text font (the letterbox captions keep 22 pixels)
    if (vertical) {
      g_GlyphRenderer->SetFont(22, 1);
    } else {
      const int height = windowStyle == 2 ? 22 : 24;
      g_GlyphRenderer->SetFont(height, 0);
      fontHeight = height;
    }
  }
  return static_cast<std::uint8_t>(index + close + 1);
}
