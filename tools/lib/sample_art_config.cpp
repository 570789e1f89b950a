/*
 * Draws the backgrounds and parts sheets of the configuration screen and its voice page in code
 * and saves them as BMP files. Small painters for buttons, glows, grooves and fills work on a
 * canvas handed to them, and the picture functions place those at fixed cells. One Lettering
 * serves all the labels and is passed down by reference. Sizes repeat between backgrounds and
 * parts sheets, so a control resized in one must be resized in the other.
 */
#include "tools/lib/sample_art_config.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "scenario/voice_tables.h"
#include "tools/lib/sample_canvas.h"

namespace velmora::tools {
namespace {

namespace fs = std::filesystem;

const std::uint32_t kGold = Argb(255, 210, 190, 140);
const std::uint32_t kGroove = Argb(255, 26, 26, 44);
constexpr int kInk[3] = {240, 230, 200};
constexpr int kLit[3] = {255, 250, 230};

void Text(Lettering& l, Canvas& c, int x, int y, int height, const char* utf8, const int (&rgb)[3] = kInk) {
  l.Draw(c, x, y, height, utf8, rgb[0], rgb[1], rgb[2]);
}

// A framed button face with its label centred; lit faces are the hover looks.
void Button(Lettering& l, Canvas& c, int x, int y, int w, int h, const char* label, bool lit) {
  c.Rect(x, y, w, h, lit ? Argb(235, 70, 56, 30) : Argb(220, 28, 26, 48));
  c.Frame(x, y, w, h, lit ? 2 : 1, lit ? Argb(255, 250, 230, 170) : kGold);
  // A face 38 high gets 18 px letters, so its label starts 10 px below the top; one 32 or 20 high
  // gets 14 px letters, starting at 9 or 3.
  const int size = h >= 36 ? 18 : 14;
  const int tx = x + (w - l.Width(size, label)) / 2, ty = y + (h - size) / 2;
  Text(l, c, tx, ty, size, label, lit ? kLit : kInk);
}

// The added glow of a press: bright in the middle, fading to the edges.
void Glow(Canvas& c, int x, int y, int w, int h) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const double dx = (i + 0.5) / w * 2 - 1, dy = (j + 0.5) / h * 2 - 1;
      // The weights 0.7 and 0.3 add up to one, so the distance reaches about 1 at the corners and
      // the glow dies there. Half way up the left and right edges alpha is still near 41, and in
      // the middle of the top and bottom edges near 115.
      const double d = std::sqrt(dx * dx * 0.7 + dy * dy * 0.3);
      const int a = static_cast<int>(255 * std::max(0.0, 1.0 - d));
      if (a > 0) c.Put(x + i, y + j, Argb(a, 200, 170, 100));
    }
}

// Covers 147 by 11 pixels, the inside of the groove that Track draws, so a fill laid at the same
// origin leaves the groove's frame visible.
void Fill(Canvas& c, int x, int y, bool lit) {
  for (int i = 0; i < 147; ++i)
    for (int j = 0; j < 11; ++j) {
      const int shade = 150 + i * 60 / 147 + (j < 5 ? 20 : 0) + (lit ? 40 : 0);
      c.Put(x + i, y + j, Argb(255, shade, shade * 9 / 10, shade * 6 / 10));
    }
}

void Track(Canvas& c, int x, int y) {
  c.Rect(x, y, 147, 11, kGroove);
  // The frame lies one pixel outside the groove, so (x, y) names the groove's first pixel and not
  // the frame's.
  c.Frame(x - 1, y - 1, 149, 13, 1, Argb(255, 120, 110, 80));
}

void Box(Canvas& c, int x, int y) {
  c.Rect(x, y, 10, 10, kGroove);
  c.Frame(x, y, 10, 10, 1, kGold);
}

bool ConfigBase(Lettering& l, const fs::path& dir) {
  Canvas c(800, 600, Argb(225, 10, 12, 28));
  c.Rect(0, 72, 800, 1, kGold);
  c.Frame(20, 150, 380, 340, 1, Argb(160, 210, 190, 140));
  c.Frame(410, 150, 268, 340, 1, Argb(160, 210, 190, 140));
  const struct {
    int x, y;
    const char* label;
    int lx;
  } sliders[] = {{131, 171, "効果音", 40},      {131, 204, "音楽", 40},         {131, 295, "文字の速さ", 40},
                 {131, 328, "オートの速さ", 34}, {434, 328, "窓の透明度", 350}};
  for (const auto& s : sliders) {
    Track(c, s.x, s.y);
    Text(l, c, s.lx, s.y - 2, 13, s.label);
  }
  const struct {
    int x, y;
    const char* label;
  } boxes[] = {{169, 344, "既読のみ"},   {281, 344, "すべて"}, {153, 405, "手動"},    {265, 405, "自動"},
               {175, 447, "システム"},   {319, 447, "窓を消す"}, {175, 466, "手帳"},  {527, 175, "しない"},
               {608, 175, "する"},       {527, 210, "しない"}, {608, 210, "する"},    {477, 281, "ウィンドウ"},
               {612, 281, "全画面"},     {417, 420, "あり"},   {488, 420, "なし"},    {556, 420, "あり"},
               {627, 420, "なし"},       {556, 438, "しない"}, {627, 438, "する"}};
  for (const auto& b : boxes) {
    Box(c, b.x, b.y);
    Text(l, c, b.x + 14, b.y - 1, 12, b.label);
  }
  const struct {
    int x, y;
    const char* label;
  } groups[] = {{40, 342, "スキップ"},  {40, 403, "カーソル"},   {40, 445, "右クリック"}, {420, 173, "動き"},
                {420, 208, "演出"},     {420, 279, "表示"},       {417, 402, "主な人物の声"}, {556, 402, "他の人物の声"},
                {420, 437, "クリックで声を止める"}};
  for (const auto& g : groups) Text(l, c, g.x, g.y, 12, g.label);
  Button(l, c, 436, 451, 142, 32, "人物ごとの音量", false);
  Button(l, c, 666, 116, 124, 32, "初期値に戻す", false);
  Button(l, c, 684, 408, 88, 38, "決定", false);
  Button(l, c, 684, 442, 88, 38, "取消", false);
  return c.Write(dir / "config_base.bmp");
}

bool ConfigParts(Lettering& l, const fs::path& dir) {
  Canvas c(370, 140);
  Text(l, c, 4, 4, 40, "設定", {230, 210, 150});
  Text(l, c, 182, 1, 14, "Configuration");
  Glow(c, 180, 16, 124, 32);
  c.Rect(305, 17, 8, 8, Argb(200, 200, 180, 120));
  // The lit faces and glows have the sizes of the buttons in ConfigBase, 88 by 38 here and 142 by
  // 32 below, so each can cover its button exactly.
  Button(l, c, 0, 50, 88, 38, "決定", true);
  Glow(c, 88, 50, 88, 38);
  Button(l, c, 0, 88, 88, 38, "取消", true);
  Glow(c, 88, 88, 88, 38);
  Button(l, c, 180, 50, 142, 32, "人物ごとの音量", true);
  Glow(c, 180, 82, 142, 32);
  // the mark: a dot filling the box it is drawn over (the cell starts 2 px up and left)
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i < 22; ++i) {
      // The box covers 2 to 11 in this cell, so its middle is 6.5. With a squared radius of 10 the
      // dot covers 4 to 9 and stays clear of the box's border.
      const double dx = i - 6.5, dy = j - 6.5;
      if (dx * dx + dy * dy <= 10.0) c.Put(180 + i, 114 + j, Argb(255, 250, 220, 140));
    }
  Fill(c, 0, 126, false);
  Fill(c, 147, 126, true);
  return c.Write(dir / "config_p.bmp");
}

bool Digits(Lettering& l, const fs::path& dir) {
  Canvas c(110, 14);
  const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  for (int d = 0; d < 10; ++d) Text(l, c, 11 * d + 2, 0, 12, digits[d]);
  return c.Write(dir / "0123456789_1.bmp");
}

// The sample cast by person: the persons the story marks met get their names.
const char* PersonName(int person) {
  switch (person) {
    case 2: return "桐生沙耶";
    case 5: return "真壁透";
    case 30: return "早瀬修一";
    default: return nullptr;
  }
}

bool VoicePictures(Lettering& l, const fs::path& dir) {
  // nearly opaque: the main page only glimmers through
  Canvas base(800, 600, Argb(250, 8, 10, 24));
  Text(l, base, 20, 16, 22, "人物ごとの音量", {230, 210, 150});
  base.Rect(0, 52, 800, 1, kGold);
  Button(l, base, 468, 10, 92, 40, "決定", false);
  Button(l, base, 556, 10, 92, 40, "取消", false);
  Button(l, base, 666, 8, 122, 32, "初期値", false);
  // the last entry, always shown: every other voice
  base.Rect(12 + 398 + 1, 57 + 494 + 2, 378, 34, Argb(255, 24, 22, 44));
  base.Frame(12 + 398 + 1, 57 + 494 + 2, 378, 34, 1, Argb(255, 210, 190, 140));
  Text(l, base, 12 + 398 + 12, 57 + 494 + 10, 18, "その他の声");
  // This entry's cell starts at (410, 551), and the groove sits 225 right and 24 down in it, the
  // same offsets the name plates use below. If one moves, the other must follow.
  Track(base, 635, 575);
  bool ok = base.Write(dir / "chara_v_base.bmp");

  Canvas parts(331, 132);
  Button(l, parts, 0, 112, 90, 20, "試聴", false);
  Button(l, parts, 0, 38, 90, 20, "試聴", true);
  Fill(parts, 0, 58, false);
  Fill(parts, 0, 69, true);
  Button(l, parts, 147, 38, 92, 40, "決定", true);
  Glow(parts, 239, 38, 92, 40);
  Button(l, parts, 147, 78, 92, 40, "取消", true);
  Glow(parts, 239, 78, 92, 40);
  Glow(parts, 0, 80, 122, 32);
  ok &= parts.Write(dir / "chara_v_parts.bmp");

  // name plates: row k for entry k, one column per stage of the person's name
  Canvas plates(760, 38 * 27);
  // The speaker table must hold at least 27 entries, one for each row of plates.
  for (int k = 0; k < 27; ++k)
    for (int s = 0; s < 2; ++s) {
      const int x = 380 * s, y = 38 * k;
      plates.Rect(x + 1, y + 2, 378, 34, Argb(210, 24, 22, 44));
      plates.Frame(x + 1, y + 2, 378, 34, 1, Argb(200, 210, 190, 140));
      // The name depends on the row alone, so both columns carry the same label; a person without
      // a name gets the general word.
      const char* name = PersonName(g_VoiceSpeakerPerson[k]);
      const std::string label = name ? name : "人物";
      Text(l, plates, x + 12, y + 10, 18, label.c_str());
      Track(plates, x + 225, y + 24);
    }
  ok &= plates.Write(dir / "voice_p.bmp");
  return ok;
}

}  // namespace

bool WriteConfigArt(const fs::path& dir) {
  Lettering letters;
  // Each picture is attempted even after an earlier one failed, because &= does not short-circuit,
  // and one failure is enough to make the result false.
  bool ok = ConfigBase(letters, dir);
  ok &= ConfigParts(letters, dir);
  ok &= Digits(letters, dir);
  ok &= VoicePictures(letters, dir);
  return ok;
}

}  // namespace velmora::tools
