/*
 * Captures the running game in g_SaveRecord, checks the bytes of a record, and rebuilds the game
 * from it. BuildSaveRecord and RestoreSaveRecord share one field list and treat separately the
 * values that need converting, such as the script position, kept as an offset, and the history,
 * kept complemented. Restoring goes on to remake the pictures, sound channels and visible message
 * in a fixed order, because later steps draw on surfaces and read fields that earlier ones filled.
 * It relies on the limits that ValidateSaveRecord checks.
 */
#include "screens/save_record.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "graphics/blender.h"
#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "resources/mem_file.h"
#include "resources/paths.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

SaveRecord g_SaveRecord;

namespace {

constexpr int kThumbW = 100, kThumbH = 75, kThumbStep = 8;
constexpr char kFillMark = 1;  // a layer name of this single byte is a colour fill

template <typename T, std::size_t N>
void Copy(T (&dst)[N], const T (&src)[N]) {
  std::memcpy(dst, src, sizeof dst);
}

// Names and lines are byte arrays of the same size on both sides.
template <std::size_t N>
void CopyText(char (&dst)[N], const char (&src)[N]) {
  std::memcpy(dst, src, N);
}

// Copies one field between the record and the game: arrays of one type byte
// for byte, single values by assignment.
template <typename Dst, typename Src>
void Mirror(Dst& dst, const Src& src) {
  // An array must match exactly, since it is copied as bytes; a single value may have another type
  // on the other side and is converted by the assignment.
  if constexpr (std::is_array_v<Dst>) {
    static_assert(std::is_same_v<Dst, Src>, "a kept array has the same shape on both sides");
    std::memcpy(dst, src, sizeof dst);
  } else {
    dst = src;
  }
}

// The fields a saved game keeps as the game has them, in the record's order,
// as call(recordField, gameField): BuildSaveRecord copies each into the
// record and RestoreSaveRecord back, so the two directions keep one list.
template <typename Record, typename Call>
void ForEachKeptField(Record& r, CScenario& s, CGameMain& g, Call call) {
  // A field kept unchanged needs one line here to be both saved and restored. Record is a template
  // parameter because the record is const when restoring. The order of the lines has no effect on
  // the record's layout.
  call(r.layerName, g.layerName);
  call(r.spriteName, g.spriteName);
  call(r.stageLayerName, g.stageLayerName);
  call(r.stageLayerAttr, g.stageLayerAttr);
  call(r.stageLayerWordA, g.stageLayerWordA);
  call(r.stageLayerWordB, g.stageLayerWordB);
  call(r.bgmName, g.bgmName);
  call(r.scriptName, g.scriptName);
  call(r.loopSeName, g.loopSeName);
  call(r.spriteParam, g.spriteParam);
  call(r.spriteX, g.spriteX);
  call(r.scriptVars, s.scriptVars);
  call(r.particleLevel, s.particleLevel);
  call(r.dayNumber, s.dayNumber);
  call(r.chapterNumber, s.chapterNumber);
  call(r.indicatorOn, s.indicatorOn);
  call(r.placeLabelOn, s.placeLabelOn);
  call(r.placeLabel, s.placeLabel);
  call(r.savedByte, s.savedByte);
  call(r.particlesOn, s.particlesOn);
  call(r.windowStyle, s.windowStyle);
  call(r.penX, s.penX);
  call(r.penY, s.penY);
  call(r.textPage, s.textPage);
  call(r.notePage, s.notePage);
  call(r.namePlate, s.namePlate);
  call(r.mapRow, s.mapRow);
  call(r.mapFlag, s.mapFlag);
  call(r.mapVisited, s.mapVisited);
  call(r.searchScene, s.searchScene);
  call(r.searchZoom, s.searchZoom);
  call(r.searchCount, s.searchCount);
  call(r.personNameStage, s.personNameStage);
  call(r.personPhoto, s.personPhoto);
  call(r.personJob, s.personJob);
  call(r.personRelation, s.personRelation);
  call(r.personTextStage, s.personTextStage);
  call(r.personList, s.personList);
  call(r.personCount, s.personCount);
  call(r.personKnown, s.personKnown);
  call(r.evidenceStage, s.evidenceStage);
  call(r.evidenceList, s.evidenceList);
  call(r.evidenceCount, s.evidenceCount);
  call(r.evidenceAttrA, s.evidenceAttrA);
  call(r.evidenceAttrB, s.evidenceAttrB);
  call(r.evidenceAttrC, s.evidenceAttrC);
  call(r.evidenceObtained, s.evidenceObtained);
  call(r.diaryCount, s.diaryCount);
  call(r.diaryA, s.diaryA);
  call(r.diaryB, s.diaryB);
  call(r.areaState, s.areaState);
  call(r.noteState, s.noteState);
  call(r.iconActive, s.iconActive);
  call(r.iconType, s.iconType);
  call(r.iconX, s.iconX);
  call(r.iconY, s.iconY);
  // The names differ: the record's iconSrcX and iconSrcY hold the scenario's iconW and iconH.
  call(r.iconSrcX, s.iconW);
  call(r.iconSrcY, s.iconH);
  call(r.iconElapsed, s.iconElapsed);
  call(r.iconAlpha, s.iconAlpha);
  call(r.iconDuration, s.iconDuration);
  call(r.portraitShown, s.portraitShown);
  call(r.portraitAttrA, s.portraitAttrA);
  call(r.portraitAttrB, s.portraitAttrB);
  call(r.chartOn, s.chartOn);
  call(r.chartValue, s.chartValue);
  call(r.speakerStage, s.speakerStage);
  call(r.inferQuestion, s.inferQuestion);
}

// The restore code passes such fields on as C strings, so each needs a zero byte inside its array.
template <std::size_t N>
bool Terminated(const char (&field)[N]) {
  return std::memchr(field, 0, N) != nullptr;
}
// A complemented entry ends where the stored byte is 0xFF.
bool TerminatedComplement(const std::uint8_t (&entry)[256]) { return std::memchr(entry, 0xFF, 256) != nullptr; }

template <typename T, std::size_t N>
bool AllAtMost(const T (&values)[N], int limit) {
  for (T v : values)
    if (v < 0 || v > limit) return false;
  return true;
}

// The history tables are stored complemented; eight bytes at a time.
void ComplementInto(void* dst, const void* src, std::size_t bytes) {
  auto* out = static_cast<unsigned char*>(dst);
  const auto* in = static_cast<const unsigned char*>(src);
  std::size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    // Going through a local word with memcpy puts no alignment demand on either buffer. The
    // complement undoes itself, so saving and restoring use the same function: a zero byte is
    // stored as 0xFF and comes back as zero.
    std::uint64_t w;
    std::memcpy(&w, in + i, 8);
    w = ~w;
    std::memcpy(out + i, &w, 8);
  }
  for (; i < bytes; ++i) out[i] = static_cast<unsigned char>(~in[i]);
}

// The surface the thumbnail is sampled from.
CDib* ThumbnailSource(const CScenario& s) {
  // The tests run in order of priority: window style 1 beats the return mode, and the mode beats a
  // character in motion. The result may be null, and the thumbnail then stays as BuildSaveRecord
  // cleared it.
  if (s.windowStyle == 1) return cdib[66];
  const std::uint8_t mode = g_GameMain ? g_GameMain->returnMode : 0;
  if (mode == MODE_INFER_ANSWER || mode == MODE_SEARCH || mode == MODE_CHOICE) return g_ScreenSnapshot;
  for (std::uint8_t active : s.charaMotionActive)
    if (active) return g_MotionEndDib;
  return cdib[0];
}

void SampleThumbnail(SaveRecord& r, CDib* src) {
  if (!src || !src->GetBits()) return;
  // a surface smaller than the screen gives samples only where it has pixels
  const int w = src->GetWidth(), h = src->GetHeight();
  // One pixel in eight is taken each way, with no averaging: 100 x 8 = 800 and 75 x 8 = 600 cover
  // the screen, the last sample being (792, 592).
  for (int row = 0; row < kThumbH; ++row) {
    const int y = row * kThumbStep;
    if (y >= h) break;
    const std::uint32_t* line = src->PixelAt(0, y);
    for (int col = 0; col < kThumbW; ++col) {
      const int x = col * kThumbStep;
      if (x >= w) break;
      std::memcpy(r.thumbnail[row][col], line + x, 4);
    }
  }
}

// Returns a black surface that the caller owns. When Create fails the object still comes back,
// just not filled.
CDib* NewSurface(HWND hwnd, int w = 800, int h = 600) {
  CDib* d = new CDib;
  if (d->Create(hwnd, w, h, 32)) d->Fill(0, nullptr);
  return d;
}

// Takes over d and disposes of the slot's old surface. d is built before the call, so it may be
// copied from the very surface being replaced.
void ReplaceSlot(int k, CDib* d) {
  if (cdib[k]) cdib[k]->Delete(1);
  cdib[k] = d;
}

CDib* CopyOf(HWND hwnd, CDib* src) {
  CDib* d = NewSurface(hwnd);
  if (src) CopyDib(d, 0, 0, src, 0, 0, 800, 600);
  return d;
}

void ReplaceDib(CDib*& slot, CDib* d) {
  if (slot) slot->Delete(1);
  slot = d;
}

CDib* LoadPicture(HWND hwnd, const std::string& path) {
  CDib* d = new CDib;
  d->LoadFile(hwnd, path.c_str());
  return d;
}

// The fade timer is stopped before the channel goes, so it cannot fire on a deleted object, and
// the caller's pointer is cleared through the reference.
template <typename Channel>
void DeleteChannel(Channel*& ch) {
  if (!ch) return;
  ch->KillFadeTimer();
  ch->Stop();
  delete ch;
  ch = nullptr;
}

void DeleteBgm() { DeleteChannel(g_BgmChannel); }
void DeleteSe(int i) { DeleteChannel(g_SeChannel[i]); }

// Reads up to four bytes, two for the mark and two digits, so the caller must know that many
// remain.
bool IsGaijiMark(const char* p) {
  return static_cast<unsigned char>(p[0]) == 0x81 && static_cast<unsigned char>(p[1]) == 0xE8 && p[2] >= '0' &&
         p[2] <= '9' && p[3] >= '0' && p[3] <= '9';
}

// Lays a stored line out at once as the message renderers do, horizontally
// (rows from (52, 16)) or in columns (from x 680 leftwards). Returns the pen
// after the last character. limit stops before that byte (-1: the whole line).
struct Pen {
  int x, y;
};

Pen LayOut(CScenario& s, CDib* dst, const char* text, bool vertical, Pen start, int limit) {
  Pen pen = start;
  int count = 0;
  const int length = message::LineLength(text);
  const int end = limit >= 0 && limit < length ? limit : length;
  // Columns are 42 apart and start at y 12; rows are 35 apart and start at x 52. count, the bytes
  // on the current line, starts again.
  auto newLine = [&] {
    if (vertical) {
      pen.x -= 42;
      pen.y = 12;
    } else {
      pen.x = 52;
      pen.y += 35;
    }
    count = 0;
  };
  // each glyph as the message renderer of the style draws it (twice, the
  // vertical one upright in its column), so the line looks as it did
  auto glyph = [&](const char* ch) {
    if (!g_GlyphRenderer) return;
    int w = 0;
    for (int pass = 0; pass < 2; ++pass)
      w = vertical ? g_GlyphRenderer->DrawGlyphV(dst, pen.x, pen.y, ch, 0xFFFFFF)
                   : g_GlyphRenderer->DrawGlyph(dst, pen.x, pen.y, ch, 0xFFFFFF);
    (vertical ? pen.y : pen.x) += w;
  };
  int i = 0;
  while (i < end) {
    // markup before the character
    for (int guard = 0; guard < 256 && i < end; ++guard) {
      // Several tags can stand in a row, so they are used up one after another. i moves on by at
      // least one each turn, even when a tag handler returns no later index, and the cap of 256
      // bounds the loop.
      if (text[i] == '#') {
        const int next = s.ExecTextTag(text + i, static_cast<std::uint8_t>(i));
        i = next > i ? next : i + 1;
      } else if (text[i] == '<' && !s.rubyOpen) {
        // The first '<' opens a ruby and notes where the pen is; the second notes the end and
        // calls DrawRuby. The start also holds the ruby's offset, 24 to the right of a column or
        // 12 above a row.
        s.rubyOpen = 1;
        s.rubyStartX = static_cast<std::int16_t>(vertical ? pen.y : pen.x);
        s.rubyStartY = static_cast<std::int16_t>(vertical ? pen.x + 24 : pen.y - 12);
        ++i;
      } else if (text[i] == '<') {
        s.rubyEndX = static_cast<std::int16_t>(vertical ? pen.y : pen.x);
        const int next = s.DrawRuby(dst, text + i, static_cast<std::uint8_t>(i));
        // The line's own font is set again after the ruby, so the following glyphs have the
        // style's size, 22 in columns or 24 in rows.
        if (g_GlyphRenderer) g_GlyphRenderer->SetFont(vertical ? 22 : 24, vertical ? 1 : 0);
        s.rubyOpen = 0;
        i = next > i ? next : i + 1;
      } else {
        break;
      }
    }
    if (i >= end || !text[i]) break;
    const bool two = CScenario::IsLeadByte(text + i) && i + 1 < length;
    glyph(text + i);
    i += two ? 2 : 1;
    count += two ? 2 : 1;
    if (i + 3 < length && IsGaijiMark(text + i)) {
      // The two digits pick the picture: 07 gives n = 7 and source x 168 in a row of 24-pixel
      // cells. The four bytes of the mark count towards the line length.
      const int n = (text[i + 2] - '0') * 10 + (text[i + 3] - '0');
      if (g_Blender && g_GaijiDib)
        g_Blender->BlendAlpha(dst, vertical ? pen.x : pen.x + 2, vertical ? pen.y + 2 : pen.y, g_GaijiDib, n * 24, 0,
                              24, 24);
      (vertical ? pen.y : pen.x) += 26;
      count += 4;
      i += 4;
    }
    if (i + 1 < length && CScenario::IsNewlineMark(text + i)) {
      i += 2;
      newLine();
    } else if (count >= 46) {
      // 46 bytes, or 23 two-byte characters, fill a line. A character that may not start a line is
      // drawn past the margin before the break.
      if (i + 1 < end && CScenario::IsNoLineStartChar(text + i)) {
        glyph(text + i);
        i += 2;
      }
      newLine();
    }
  }
  // An unclosed ruby must not carry over into the next line laid out.
  s.rubyOpen = 0;
  return pen;
}

// A window picture drawn whole at its own size: the pictures are smaller than
// the screen, and a source rectangle past a picture draws nothing.
void LevelWhole(CDib* dst, int x, int y, CDib* src, int level) {
  if (src && src->GetBits()) BlendDibLevel(dst, x, y, src, 0, 0, src->GetWidth(), src->GetHeight(), level);
}
void AlphaWhole(CDib* dst, int x, int y, CDib* src) {
  if (g_Blender && src && src->GetBits()) g_Blender->BlendAlpha(dst, x, y, src, 0, 0, src->GetWidth(), src->GetHeight());
}

// The day and place indicator and the name plate, drawn onto dst.
void DrawIndicator(CScenario& s, const SaveRecord& r, CDib* dst, int alpha) {
  LevelWhole(dst, 0, 0, g_WinAreaDib, alpha);
  if (g_Blender) {
    AlphaWhole(dst, 0, 0, g_WinAreaWDib);
    AlphaWhole(dst, 10, 42, g_WinAreaLDib);
    // Both sheets run down in tens, then across. Label 23 is at (380, 48); day 12 becomes d = 11,
    // at (144, 28).
    const int n = r.placeLabel;
    g_Blender->BlendAlpha(dst, 10, 44, g_WAreaDib, (n / 10) * 190, (n % 10) * 16, 190, 16);
    const int d = s.dayNumber - 1;
    g_Blender->BlendAlpha(dst, 36, 10, g_WDayDib, (d / 10) * 144, (d % 10) * 28, 144, 28);
  }
}

void DrawNamePlate(const CScenario& s, CDib* dst, int alpha) {
  // 0 means no plate and the numbers start at 1: plate 15 gives n = 14, cell (128, 104).
  if (!s.namePlate) return;
  const int n = s.namePlate - 1;
  LevelWhole(dst, 3, 442, g_WinNameDib, alpha);
  if (g_Blender) {
    AlphaWhole(dst, 3, 442, g_WinNameWDib);
    g_Blender->BlendAlpha(dst, 20, 448, g_WNameDib, (n / 10) * 128, (n % 10) * 26, 128, 26);
  }
}

// The history entry, complemented back, as a terminated line.
std::string HistoryEntry(int index) {
  // Reads the game's own table, so RestoreSaveRecord must have complemented the history back
  // first. A row outside the table gives an empty line.
  if (!g_GameMain || index < 0 || index >= kHistoryRows) return {};
  return std::string(g_GameMain->historyText[index], strnlen(g_GameMain->historyText[index], 256));
}

// The last textPage history entries as columns onto the text layer; the
// newest one cut at limit when limit >= 0.
void DrawVerticalPage(CScenario& s, const SaveRecord& r, bool pageWait) {
  Pen pen{680, 12};
  // With 10 entries and textPage 3 the page is entries 7, 8 and 9. textPage must not exceed
  // historyCount.
  const int first = r.historyCount - r.textPage;
  for (int e = first; e < r.historyCount; ++e) {
    const std::string line = HistoryEntry(e);
    const bool newest = e == r.historyCount - 1;
    int limit = -1;
    if (pageWait && newest) {
      s.SetMessageText(line.c_str());
      limit = r.textLine;
    }
    Pen end = pen;
    // textLine can be as low as -2, and LayOut reads a negative limit as the whole line, so a
    // limit under 1 skips the call.
    if (!(pageWait && newest && limit < 1)) end = LayOut(s, g_TextLayerDib, line.c_str(), true, pen, limit);
    // The pen comes from the record at a page wait, or when the line ended at the top of a column;
    // otherwise it is set one column left of where the line ended.
    if (pageWait || end.y == 12) {
      s.penX = r.penX;
      s.penY = r.penY;
    } else {
      s.penX = static_cast<std::int16_t>(end.x - 42);
      s.penY = static_cast<std::int16_t>(end.y);
    }
    // y 12 means the pen already stands at the top of a column. Otherwise it moves one column
    // left: a line ending at (680, 300) puts the next entry at (638, 12).
    pen = Pen{end.y == 12 ? end.x : end.x - 42, 12};
  }
}

void RestoreVisibleMessage(HWND hwnd, CScenario& s, const SaveRecord& r) {
  const int alpha = message::WindowAlpha();
  CDib* scene = cdib[1];
  // The message is drawn on slot 1. Slot 0 was copied from it beforehand, so in the horizontal
  // style slot 0 stays the scene without the message.
  switch (r.returnMode) {
    case MODE_MESSAGE:
      if (s.windowStyle == 0 || s.windowStyle == 10) {
        if (g_Blender)
          g_Blender->BlendAlpha(scene, 728, 400, g_WindowPDib, s.windowStyle == 0 ? 472 : 408, 0, 64, 62);
        if (r.indicatorOn > 0 && s.dayNumber > 0) DrawIndicator(s, r, scene, alpha);
        DrawNamePlate(s, scene, alpha);
        LayOut(s, g_TextLayerDib, r.lineRaw, false, Pen{52, 16}, -1);
        LevelWhole(scene, 0, 480, g_WindowDib, alpha);
        AlphaWhole(scene, 0, 480, g_TextLayerDib);
        s.windowShown = 1;
        s.SetSubState(3);
      } else if (s.windowStyle == 1) {
        // Three stages are kept apart: g_FadeBaseDib gets the scene without the window, slot 0 the
        // scene with it, and slot 1 that plus the text.
        CopyDib(cdib[0], 0, 0, scene, 0, 0, 800, 600);
        ReplaceDib(g_FadeBaseDib, CopyOf(hwnd, scene));
        LevelWhole(cdib[0], 0, 0, g_WindowDib, alpha);
        DrawVerticalPage(s, r, false);
        CopyDib(scene, 0, 0, cdib[0], 0, 0, 800, 600);
        AlphaWhole(scene, 0, 0, g_TextLayerDib);
        s.windowShown = 1;
        s.SetSubState(3);
      }
      break;
    case MODE_PAGE_WAIT:
      CopyDib(cdib[0], 0, 0, scene, 0, 0, 800, 600);
      ReplaceDib(g_FadeBaseDib, CopyOf(hwnd, scene));
      AlphaWhole(cdib[0], 0, 0, g_WindowDib);
      // With no entries on the page, slot 1 keeps the scene without window or text.
      if (r.textPage == 0) break;
      DrawVerticalPage(s, r, true);
      CopyDib(scene, 0, 0, cdib[0], 0, 0, 800, 600);
      AlphaWhole(scene, 0, 0, g_TextLayerDib);
      s.windowShown = 1;
      s.SetSubState(3);
      break;
    case MODE_CHOICE: {
      CDib* layer = NewSurface(hwnd, g_WindowDib ? g_WindowDib->GetWidth() : 800,
                               g_WindowDib ? g_WindowDib->GetHeight() : 120);
      // Here the window is dimmed into the text layer itself, so window and text go onto the scene
      // in one blend.
      if (g_WindowDib) DimDib(layer, 0, 0, g_WindowDib, 0, 0, g_WindowDib->GetWidth(), g_WindowDib->GetHeight(), alpha);
      ReplaceDib(g_TextLayerDib, layer);
      DrawNamePlate(s, scene, alpha);
      LayOut(s, g_TextLayerDib, r.lineRaw, false, Pen{52, 16}, -1);
      if (g_Blender) {
        AlphaWhole(scene, 0, 480, g_TextLayerDib);
        AlphaWhole(scene, 0, 480, g_WindowWDib);
      }
      s.SetSubState(0);
      break;
    }
    case MODE_MAP_MOVE:
    case MODE_SEARCH:
    case MODE_INFER_ANSWER:
      s.SetSubState(0);
      break;
    default:
      break;
  }
}

// The window pictures of the restored style.
void RestoreWindowPictures(HWND hwnd, CScenario& s) {
  const bool vertical = s.windowStyle == 1;
  ReplaceDib(g_WindowDib, LoadPicture(hwnd, vertical ? "system\\window2.bmp" : "system\\window.bmp"));
  // Set before any line is laid out, since LayOut draws with the renderer's current font.
  if (g_GlyphRenderer) g_GlyphRenderer->SetFont(vertical ? 22 : 24, vertical ? 1 : 0);
  if (!vertical) s.fontHeight = 24;
  ReplaceDib(g_WindowPDib, LoadPicture(hwnd, vertical ? "system\\window2_p.bmp" : "system\\window_p.bmp"));
  ReplaceDib(g_WindowWDib, LoadPicture(hwnd, vertical ? "system\\window2_w.bmp" : "system\\window_w.bmp"));
  ReplaceDib(g_ClickWaitDib, LoadPicture(hwnd, vertical ? "system\\click_wait03.bmp" : "system\\click_wait01.bmp"));
  // A window picture that did not load has no bits to take a size from, so 800x600 is used.
  const int ww = g_WindowDib->GetBits() ? g_WindowDib->GetWidth() : 800;
  const int wh = g_WindowDib->GetBits() ? g_WindowDib->GetHeight() : 600;
  if (vertical) {
    // The text layer starts with the style's _w picture on it. Styles other than 0, 1 and 10 keep
    // the layer they have.
    CDib* layer = NewSurface(hwnd, ww, wh);
    if (g_Blender) g_Blender->BlendAlpha(layer, 0, 0, g_WindowWDib, 0, 0, ww, wh);
    ReplaceDib(g_TextLayerDib, layer);
  } else if (s.windowStyle == 0 || s.windowStyle == 10) {
    const int lw = g_WindowWDib->GetBits() ? g_WindowWDib->GetWidth() : 800;
    const int lh = g_WindowWDib->GetBits() ? g_WindowWDib->GetHeight() : 120;
    CDib* layer = NewSurface(hwnd, lw, lh);
    CopyDib(layer, 0, 0, g_WindowWDib, 0, 0, lw, lh);
    ReplaceDib(g_TextLayerDib, layer);
  }
}

}  // namespace

void CScenario::SetMessageText(const char* text) {
  // The old text is freed before the new one is read, so text must not point into messageText.
  // Null gives an empty string; the zeroed extra byte ends the text.
  delete[] messageText;
  const std::size_t n = text ? std::strlen(text) : 0;
  messageText = new char[n + 1]();
  if (n) std::memcpy(messageText, text, n);
}

void CScenario::SetSubState(int value) { subState = static_cast<std::uint8_t>(value); }

void CScenario::ClearBgmName() {
  delete[] bgmNameCopy;
  bgmNameCopy = nullptr;
}

void SlotFileName(char (&out)[32], int number) {
  // A number out of range falls back to slot 0; 7 gives save\savefile07.sav.
  if (number < 0 || number >= kSaveSlotCount) number = 0;
  std::snprintf(out, sizeof out, "save\\savefile%02d.sav", number);
}

void BuildSaveRecord() {
  SaveRecord& r = g_SaveRecord;
  // Without a running game the record becomes all zero, which ValidateSaveRecord turns down.
  if (!g_Scenario || !g_GameMain) {
    std::memset(&r, 0, sizeof r);
    return;
  }
  // The three history tables (three quarters of the record) are written whole
  // below, so only the bytes around them are cleared first.
  static_assert(offsetof(SaveRecord, historyName) == offsetof(SaveRecord, historyText) + sizeof r.historyText &&
                    offsetof(SaveRecord, historyVoice) == offsetof(SaveRecord, historyName) + sizeof r.historyName,
                "the history tables lie one after another");
  constexpr std::size_t kHistoryBegin = offsetof(SaveRecord, historyText);
  constexpr std::size_t kHistoryEnd = offsetof(SaveRecord, historyVoice) + sizeof r.historyVoice;
  auto* bytes = reinterpret_cast<unsigned char*>(&r);
  std::memset(bytes, 0, kHistoryBegin);
  std::memset(bytes + kHistoryEnd, 0, sizeof r - kHistoryEnd);
  CScenario& s = *g_Scenario;
  CGameMain& g = *g_GameMain;
  SampleThumbnail(r, ThumbnailSource(s));
  ForEachKeptField(r, s, g, [](auto& field, const auto& live) { Mirror(field, live); });
  // The script may load at another address next time, so its position is kept as a distance from
  // the start.
  r.scriptOffset = s.resumePc && s.scriptBase ? static_cast<std::int32_t>(s.resumePc - s.scriptBase) : 0;
  r.returnMode = g.returnMode;
  for (int i = 0; i < 15; ++i) r.spriteVisible[i] = g.spriteVisible[i];
  r.fillColor = s.fillColor;
  r.blendColor = s.blendColor;
  r.slotSnapshot = s.slotSnapshot;
  CopyText(r.lineText, s.lineText);
  CopyText(r.lineRaw, s.lineRaw);
  r.screenFilter = s.screenFilter;
  r.historyCount = g.historyCount;
  // Two less than the game's value; RestoreSaveRecord adds it back at a page wait, and
  // DrawVerticalPage uses the lower value as its byte limit.
  r.textLine = static_cast<std::int32_t>(s.textLine) - 2;
  r.textColumn = s.textColumn;
  // personSpare: no command sets it, and the object keeps no such table: zero
  for (int i = 0; i < 5; ++i) {
    r.iconStart[i] = static_cast<std::int32_t>(s.iconStart[i]);
    r.iconSubState[i] = s.iconActive[i] ? 1 : s.iconSubState[i];
  }
  r.particleState[0] = s.particleState.left;
  r.particleState[1] = s.particleState.top;
  r.particleState[2] = s.particleState.right;
  r.particleState[3] = s.particleState.bottom;
  Copy(r.saveTime, s.saveTime);
  // At most one byte less than the field is copied, so the cleared last byte ends the name.
  if (s.speakerName) std::memcpy(r.speakerName, s.speakerName, strnlen(s.speakerName, sizeof r.speakerName - 1));
  ComplementInto(&r.historyText[0][0], g.historyText, sizeof r.historyText);
  ComplementInto(&r.historyName[0][0], g.historyName, sizeof r.historyName);
  ComplementInto(&r.historyVoice[0][0], g.historyVoice, sizeof r.historyVoice);
}

bool ValidateSaveRecord(const void* bytes, std::size_t size) {
  if (!bytes || size != sizeof(SaveRecord)) return false;
  // a copy keeps the checks to aligned fields of one image
  static SaveRecord r;
  std::memcpy(&r, bytes, sizeof r);
  for (const auto& n : r.layerName)
    if (!Terminated(n)) return false;
  for (const auto& n : r.spriteName)
    if (!Terminated(n)) return false;
  for (const auto& n : r.stageLayerName)
    if (!Terminated(n)) return false;
  if (!Terminated(r.bgmName) || !Terminated(r.scriptName) || !Terminated(r.loopSeName) || !Terminated(r.lineText) ||
      !Terminated(r.lineRaw) || !Terminated(r.speakerName))
    return false;
  // Unused rows are tested too; BuildSaveRecord complements them as well, so an empty row starts
  // with 0xFF and meets the test.
  for (int i = 0; i < kHistoryRows; ++i)
    if (!TerminatedComplement(r.historyText[i]) || !TerminatedComplement(r.historyName[i]) ||
        !TerminatedComplement(r.historyVoice[i]))
      return false;
  if (r.historyCount < 0 || r.historyCount > kHistoryMax) return false;
  // DrawVerticalPage counts textPage entries back from historyCount and would otherwise start
  // before the first row.
  if (r.textPage > r.historyCount) return false;
  // Restoring adds 2 and stores a byte: -2 becomes 0 and 253 becomes 255.
  if (r.textLine < -2 || r.textLine > 253) return false;
  if (r.personCount > 45 || r.diaryCount > 100 || r.notePage > 4 || r.mapRow > 20 || r.searchScene > 9) return false;
  for (int i = 0; i < r.personCount; ++i)
    if (r.personList[i] >= 45) return false;
  if (r.namePlate > kSpeakerNameCount) return false;
  if (r.placeLabel < 0 || r.placeLabel > 99) return false;
  if (!AllAtMost(r.iconActive, 2) || !AllAtMost(r.spriteVisible, 1)) return false;
  // the resume point lies in the named script, its end included
  if (!r.scriptName[0] || r.scriptOffset < 0) return false;
  std::string folder = g_ResFolder.GetResPath(FOLDER_SCRIPT);
  const std::string savedBase = GetBaseDir();
  // The base folder is switched just for the open. No return may come between the two SetBaseDir
  // calls, or the script folder would stay set as the base for later file access.
  SetBaseDir(folder);
  CMemFile file;
  const bool opened = file.Open(r.scriptName) == 0;
  const DWORD length = opened ? file.GetSize() : 0;
  file.Close();
  SetBaseDir(savedBase);
  if (!opened || static_cast<DWORD>(r.scriptOffset) > length) return false;
  return true;
}

void RestoreSaveRecord(HWND hwnd) {
  if (!g_Scenario || !g_GameMain) return;
  const SaveRecord& r = g_SaveRecord;
  CScenario& s = *g_Scenario;
  CGameMain& g = *g_GameMain;

  // 1. the scene state
  ForEachKeptField(r, s, g, [](const auto& field, auto& live) { Mirror(live, field); });
  // The kept fields are back before anything is drawn, because later steps read windowStyle,
  // dayNumber and namePlate from the scenario, not from the record.
  for (int i = 0; i < 5; ++i) s.iconStart[i] = static_cast<std::uint32_t>(r.iconStart[i]);
  Copy(s.iconSubState, r.iconSubState);
  s.particleState = RECT{r.particleState[0], r.particleState[1], r.particleState[2], r.particleState[3]};
  for (int i = 0; i < 15; ++i) g.spriteVisible[i] = static_cast<std::uint8_t>(r.spriteVisible[i] & 0xFF);

  // 2. the script and the resume point (LoadScript resets particleState, as
  // a script start does)
  char scriptName[sizeof r.scriptName];
  std::memcpy(scriptName, r.scriptName, sizeof scriptName);
  s.LoadScript(scriptName);
  if (s.scriptBase) {
    // An offset outside the script as loaded now resumes at its start.
    const std::int32_t offset = r.scriptOffset >= 0 && r.scriptOffset <= s.scriptLength ? r.scriptOffset : 0;
    s.scriptPc = s.resumePc = s.scriptBase + offset;
  }

  // 3. the current line
  std::memset(s.lineRaw, 0, sizeof s.lineRaw);
  std::memset(s.lineText, 0, sizeof s.lineText);
  CopyText(s.lineRaw, r.lineRaw);
  CopyText(s.lineText, r.lineText);

  // 4. background layers 1..9
  for (int z = 1; z <= 9; ++z) {
    const char* name = r.layerName[z];
    if (!name[0]) continue;
    if (name[0] == kFillMark && !name[1]) {
      CDib* d = NewSurface(hwnd);
      d->FillRect(0, 0, 800, 600, static_cast<DWORD>(r.fillColor));
      ReplaceSlot(z, d);
      // Later layers replace these copies, so after the loop slot 66 shows the highest named
      // layer.
      ReplaceSlot(65, CopyOf(hwnd, cdib[z]));
      ReplaceSlot(66, CopyOf(hwnd, cdib[z]));
      continue;
    }
    // Only the file name is kept and looked up in the picture folder, so a saved path with other
    // folders still leads there.
    const std::string file = GetPathFileName(name);
    std::memset(g.layerName[z], 0, sizeof g.layerName[z]);
    std::memcpy(g.layerName[z], file.data(), std::min<std::size_t>(file.size(), sizeof g.layerName[z] - 1));
    ReplaceSlot(z, LoadPicture(hwnd, g_ResFolder.GetResPath(FOLDER_BMP) + file));
    ReplaceSlot(65, CopyOf(hwnd, cdib[1]));
    ReplaceSlot(66, CopyOf(hwnd, cdib[z]));
  }
  // The steps below draw through bg without a null test, so slot 1 needs a surface even when no
  // layer was named. Step 10 may replace that surface, so bg must not be used from there on.
  if (!cdib[1]) cdib[1] = NewSurface(hwnd);

  // 5. background effects
  CDib* bg = cdib[1];
  if (r.slotSnapshot && bg->GetBits()) {
    for (int i = 0; i < 256; ++i) {
      bg->FillRect(0, 2 * i, 800, 1, static_cast<DWORD>(i) << 24);
      bg->FillRect(0, 2 * i + 1, 800, 1, static_cast<DWORD>(i) << 24);
    }
  }
  if (r.blendColor) bg->FillRect(0, 0, 800, 600, static_cast<DWORD>(r.blendColor));
  if (r.screenFilter == 1 || r.screenFilter == 2) {
    ReplaceSlot(63, NewSurface(hwnd));
    if (r.screenFilter == 1) NegateDib(cdib[63], 0, 0, bg, 0, 0, 800, 600);
    // the second filter draws nothing: the fresh surface is black
    CopyDib(bg, 0, 0, cdib[63], 0, 0, 800, 600);
    ReplaceSlot(63, nullptr);
  }

  // 6. standing sprites
  s.SetScrCharSet(bg);
  // Style 1 takes its saved thumbnail from slot 66, so the characters have to be put there as
  // well.
  if (s.windowStyle == 1 && cdib[66]) s.SetScrCharSet(cdib[66]);

  // 7. stage layers, each darkening the scene once more before it is drawn
  for (int i = 0; i < 10; ++i) {
    if (!r.stageLayerName[i][0]) continue;
    CDib* black = NewSurface(hwnd);
    StretchFadeDib(bg, 0, 0, 800, 600, black, 0, 0, 0, 800, 600, 220);
    black->Delete(1);
    const std::string file = GetPathFileName(r.stageLayerName[i]);
    std::memset(g.stageLayerName[i], 0, sizeof g.stageLayerName[i]);
    std::memcpy(g.stageLayerName[i], file.data(), std::min<std::size_t>(file.size(), sizeof g.stageLayerName[i] - 1));
    ReplaceDib(g_LayerDib[i], LoadPicture(hwnd, g_ResFolder.GetResPath(FOLDER_BMP) + file));
    // The table is indexed by attribute, then layer. In the argument order of the darkening call
    // above, 0 to 3 are the target rectangle, 4 to 7 the source rectangle and 8 the level.
    auto a = [&](int k) { return static_cast<int>(r.stageLayerAttr[k][i]); };
    StretchFadeDib(bg, a(0), a(1), a(2), a(3), g_LayerDib[i], 0, a(4), a(5), a(6), a(7), a(8));
  }

  // 8. music: the name is kept with music off, so switching it on plays it
  if (r.bgmName[0]) {
    DeleteBgm();
    if (!g_SystemData.bgmOff) {
      g_BgmChannel = new CBgmChannel;
      const std::string path = g_ResFolder.GetResPath(FOLDER_BGM) + GetPathStem(r.bgmName) + ".ogg";
      SetBaseDir(g_ResFolder.GetResPath(FOLDER_BGM));
      g_BgmChannel->Open(hwnd, path.c_str());
      g_BgmChannel->PostOpen();
      g_BgmChannel->SetMasterVolume(g_SystemData.bgmVolume);
      g_BgmChannel->Play(true);
    }
    CopyText(g.bgmName, r.bgmName);
    delete[] s.bgmNameCopy;
    const std::size_t n = strnlen(r.bgmName, sizeof r.bgmName);
    // Allocated with new[] because the name is released with delete[] elsewhere; the zeroed extra
    // byte ends it.
    s.bgmNameCopy = new char[n + 1]();
    std::memcpy(s.bgmNameCopy, r.bgmName, n);
  } else {
    DeleteBgm();
    s.ClearBgmName();
  }

  // 9. the looping effect
  if (g.loopSeName[0]) {
    DeleteSe(2);
    if (!g_SystemData.seOff) {
      g_SeChannel[2] = new CSeChannel;
      g_SeChannel[2]->Open(GetPathFileName(g.loopSeName).c_str());
      g_SeChannel[2]->PostOpen();
      g_SeChannel[2]->SetMasterVolume(g_SystemData.seVolume);
      g_SeChannel[2]->Play(true);
    }
    CopyText(g.loopSeName, r.loopSeName);
  } else {
    DeleteSe(1);
  }

  // 10. the base of the mode
  if (r.returnMode == MODE_MAP_MOVE) {
    ReplaceSlot(1, NewSurface(hwnd));
    cdib[1]->FillRect(0, 0, 800, 600, 0);
  }
  // Copied after the layers, effects and map blanking, so slot 0 is the finished scene for
  // RestoreVisibleMessage.
  ReplaceSlot(0, CopyOf(hwnd, cdib[1]));

  // 11. the history
  g.historyCount = r.historyCount;
  // Needed before the message: a vertical page is drawn from these rows.
  ComplementInto(g.historyText, r.historyText, sizeof r.historyText);
  ComplementInto(g.historyName, r.historyName, sizeof r.historyName);
  ComplementInto(g.historyVoice, r.historyVoice, sizeof r.historyVoice);

  // 12. the window pictures of the style
  RestoreWindowPictures(hwnd, s);

  // 13. the page-end pen
  if (r.returnMode == MODE_PAGE_WAIT) {
    s.textLine = static_cast<std::uint8_t>(r.textLine + 2);
    s.textColumn = r.textColumn;
  }

  // 14. the visible message
  RestoreVisibleMessage(hwnd, s, r);

  // 15.
  g.dirtyRect = RECT{0, 0, 800, 600};
}
