// The deduction screens. The intro darkens the game picture and slides the
// answer panel in from the right; the answer lists the persons or the evidence
// of the question, shows the details of the entry under the mouse, takes the
// player's picks and, on the decide button, leaves them sorted in inferPick
// for the script's pick tests. The screens never judge an answer.
//
// Both work in the low surface slots, which are the scene's too: the intro
// leaves slot 1 a copy of slot 0, the answer frees slots 1 to 14 at its end.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "graphics/blender.h"
#include "graphics/degree.h"
#include "graphics/dib.h"
#include "graphics/transition.h"
#include "investigation/item_pictures.h"
#include "platform/time.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "screens/screen_slots.h"
#include "screens/screen_sound.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"

namespace {

// ---- Questions ---------------------------------------------------------------

enum class InferGroup { kNone, kPerson, kEvidence };

constexpr int kQuestions = 27;
// The list each question asks from, by question number.
constexpr InferGroup kQuestionGroup[kQuestions] = {
    InferGroup::kEvidence, InferGroup::kEvidence, InferGroup::kPerson,   InferGroup::kEvidence,  // 0..3
    InferGroup::kPerson,   InferGroup::kPerson,   InferGroup::kEvidence, InferGroup::kEvidence,  // 4..7
    InferGroup::kPerson,   InferGroup::kPerson,   InferGroup::kEvidence, InferGroup::kPerson,    // 8..11
    InferGroup::kPerson,   InferGroup::kPerson,   InferGroup::kEvidence, InferGroup::kPerson,    // 12..15
    InferGroup::kEvidence, InferGroup::kPerson,   InferGroup::kPerson,   InferGroup::kPerson,    // 16..19
    InferGroup::kPerson,   InferGroup::kPerson,   InferGroup::kPerson,   InferGroup::kEvidence,  // 20..23
    InferGroup::kEvidence, InferGroup::kEvidence, InferGroup::kEvidence,                         // 24..26
};

InferGroup GroupOf(int question) { return question < kQuestions ? kQuestionGroup[question] : InferGroup::kNone; }

// The question that asks for three persons.
constexpr int kThreePickQuestion = 4;

// The persons a question allows; every other listed person is greyed out.
struct AllowedSet {
  std::uint8_t questions[2];
  std::uint8_t count;
  std::uint8_t ids[15];
};
constexpr AllowedSet kAllowed[] = {
    {{4, 4}, 13, {2, 5, 6, 7, 8, 9, 10, 11, 12, 18, 26, 27, 29}},
    {{8, 8}, 12, {2, 6, 7, 8, 9, 10, 11, 32, 33, 34, 35, 36}},
    {{9, 20}, 15, {1, 4, 13, 14, 15, 16, 17, 19, 20, 22, 23, 24, 31, 38, 39}},
    {{17, 18}, 5, {17, 19, 20, 21, 22}},
    {{21, 22}, 4, {17, 19, 20, 22}},
};

const AllowedSet* AllowedFor(int question) {
  for (const AllowedSet& a : kAllowed)
    if (a.questions[0] == question || a.questions[1] == question) return &a;
  return nullptr;
}

bool Allows(const AllowedSet& a, int id) { return std::find(a.ids, a.ids + a.count, id) != a.ids + a.count; }

// ---- Surfaces ------------------------------------------------------------------

// Slots, as both screens use them.
constexpr int kCopy = 1;      // intro: the game picture; answer: the background with the list
constexpr int kClean = 2;     // intro: the panel; answer: the background without the list
constexpr int kNumbers = 3;   // "system\note_no.bmp"
constexpr int kNames = 4;     // name sheet of the list
constexpr int kSheet5 = 5;    // person: name heads of the detail; evidence: page buttons
constexpr int kSheet6 = 6;    // person: names of the detail
constexpr int kParts = 7;     // "system\infer_p.bmp"
constexpr int kSheet8 = 8;    // person: picked names; evidence: the item picture
constexpr int kPhoto = 9;     // the person photo
constexpr int kShade = 10;    // intro: the darkening picture; answer: the screen at the decision
constexpr int kSheet11 = 11;  // evidence: attribute B rows
constexpr int kSheet12 = 12;  // person: jobs; evidence: attribute C rows
constexpr int kSheet13 = 13;  // person: relations; evidence: attribute A rows
constexpr int kLastFreed = 14;

struct SheetName {
  int slot;
  const char* person;
  const char* evidence;
};
constexpr SheetName kSheets[] = {
    {kNumbers, "system\\note_no.bmp", "system\\note_no.bmp"},
    {kNames, "system\\note_name01.bmp", "system\\proof_name01.bmp"},
    {kSheet5, "system\\note_name02.bmp", "system\\note_p.bmp"},
    {kSheet6, "system\\note_name03.bmp", nullptr},
    {kParts, "system\\infer_p.bmp", "system\\infer_p.bmp"},
    {kSheet8, "system\\note_name04.bmp", nullptr},
    {kSheet11, nullptr, "system\\proof_name04.bmp"},
    {kSheet12, "system\\job.bmp", "system\\proof_name05.bmp"},
    {kSheet13, "system\\relation.bmp", "system\\proof_name03.bmp"},
};
constexpr const char* kPanelPerson = "system\\infer_00.bmp";
constexpr const char* kPanelEvidence = "system\\inrer_01.bmp";
constexpr const char* kShadePicture = "system\\infer_black.bmp";

struct Cell {
  int x, y, w, h;
};
// Cells of "system\infer_p.bmp".
constexpr Cell kPickMark{308, 190, 20, 20};
constexpr Cell kDecide{208, 190, 100, 40};
constexpr Cell kDecideLit{208, 230, 100, 40};
// The disabled cover, in the free part of the first name sheet.
constexpr Cell kDisabledCover{132, 20, 132, 20};

// Screen areas.
constexpr int kDecideX = 558, kDecideY = 541;
constexpr RECT kDecideHit{558, 541, 658, 581};
constexpr int kListTop = 106, kRowPitch = 21;
constexpr int kPersonColumn = 170;
constexpr int kMaxPersons = 40;  // two columns of 20
constexpr int kRowsPerPage = 20;
constexpr int kMaxPages = 10;
constexpr int kPageButton = 37;
constexpr RECT kPageButtons[4] = {
    {116, 535, 153, 572}, {173, 535, 210, 572}, {252, 535, 289, 572}, {310, 535, 347, 572}};
// The confirmation dialog over the panel, and its two buttons.
constexpr Cell kDialog{216, 214, 370, 190};
constexpr RECT kDialogButton[2] = {{281, 340, 385, 384}, {417, 340, 521, 384}};
constexpr RECT kDecideBackedOut{700, 550, 776, 575};

CDib* Screen() { return cdib[CDIB_SCREEN]; }

// The rectangle copied back from a background slot onto the screen.
void Restore(int slot, int x, int y, int w, int h) { CopyDib(Screen(), x, y, SlotDib(slot), x, y, w, h); }
void Blend(CDib* dst, int x, int y, int slot, const Cell& c) { BlendDib(dst, x, y, SlotDib(slot), c.x, c.y, c.w, c.h); }
void BlendLevel(CDib* dst, int x, int y, int slot, const Cell& c, int level) {
  BlendDibLevel(dst, x, y, SlotDib(slot), c.x, c.y, c.w, c.h, level);
}
void CopyWholeSlot(CDib* dst, int slot) { CopyDib(dst, 0, 0, SlotDib(slot), 0, 0, 800, 600); }

// Rows drawn at a time by the intro's slide: four surfaces' worth stays in the cache.
constexpr int kIntroBand = 32;

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Milliseconds since a start, and a phase value from them in 64 bits (a late
// frame ends its phase instead of wrapping).
std::uint32_t Since(std::uint32_t start) { return timeGetTime() - start; }
std::uint32_t Phase(std::uint32_t t, std::uint32_t scale, std::uint32_t duration) {
  const std::uint64_t v = static_cast<std::uint64_t>(t) * scale / duration;
  return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
}

bool CtrlHeld() { return g_MouseState && g_MouseState->ctrl; }
void ClearLatches(bool left, bool right, bool ctrl) {
  if (!g_MouseState) return;
  if (left) g_MouseState->lButton = 0;
  if (right) g_MouseState->rButton = 0;
  if (ctrl) g_MouseState->ctrl = 0;
}

// ---- The person list -----------------------------------------------------------

int Column(int j) { return j / kRowsPerPage; }
int RowY(int r) { return kListTop + kRowPitch * r; }
int PersonNameX(int j) { return 94 + kPersonColumn * Column(j); }
int PersonNumberX(int j) { return 56 + kPersonColumn * Column(j); }
int PersonY(int j) { return RowY(j % kRowsPerPage); }

// clamp: a loaded game's count may be anything up to 255, the list shows 40
int PersonsListed(const CScenario& s) { return std::min<int>(s.personCount, kMaxPersons); }
// The person id at a list position, or -1 for one outside the person tables
// (only a loaded game can hold such an id).
int PersonAt(const CScenario& s, int j) {
  const int id = s.personList[j];
  return id < static_cast<int>(sizeof s.personNameStage) ? id : -1;
}

Cell PersonNameCell(const CScenario& s, int id) {
  const int stage = s.personNameStage[id];
  return stage == 0 ? Cell{0, 0, 132, 20} : Cell{132 * (stage - 1), 20 * id, 132, 20};
}
Cell PersonNumberCell(int j) { return Cell{35 * Column(j), 20 * (j % kRowsPerPage), 35, 20}; }

// ---- The evidence list ---------------------------------------------------------

// clamp: the page table has ten pages of twenty
int ItemsListed(const CScenario& s) { return std::min<int>(s.evidenceCount, kMaxPages * kRowsPerPage); }
int RowsOnPage(const CScenario& s) {
  const int p = s.inferPage;
  return p >= 0 && p < kMaxPages ? s.inferPageCount[p] : 0;
}
Cell ItemNameCell(int id) { return Cell{250 * (id / 20), 20 * (id % 20), 250, 20}; }
Cell ItemNumberCell(int page, int r) { return Cell{35 * page, 20 * r, 35, 20}; }
// 1-based position in the whole list of a 1-based row of the shown page.
int ItemPosition(const CScenario& s, int row) { return kRowsPerPage * s.inferPage + row; }

void PageItems(CScenario& s) {
  const int n = ItemsListed(s);
  const int full = n / kRowsPerPage;
  std::memset(s.inferPageCount, 0, sizeof s.inferPageCount);
  for (int p = 0; p < full; ++p) s.inferPageCount[p] = kRowsPerPage;
  if (full < kMaxPages) s.inferPageCount[full] = static_cast<std::uint8_t>(n % kRowsPerPage);
  // an empty list has one empty page, so its page buttons stay inert
  const int last = n % kRowsPerPage == 0 ? full - 1 : full;
  s.inferLastPage = static_cast<std::int8_t>(std::max(last, 0));
}

// ---- Details ---------------------------------------------------------------------

// The detail areas of a person, restored from the clean background.
void ClearPersonDetail() {
  Restore(kClean, 615, 113, 162, 34);
  Restore(kClean, 439, 105, 135, 168);
  Restore(kClean, 615, 169, 162, 20);
  Restore(kClean, 615, 211, 162, 20);
  Restore(kClean, 432, 295, 355, 230);
}

void ClearItemDetail() {
  Restore(kClean, 439, 105, 107, 136);
  Restore(kClean, 618, 127, 159, 20);
  Restore(kClean, 618, 169, 159, 20);
  Restore(kClean, 618, 211, 159, 20);
  Restore(kClean, 432, 253, 355, 272);
}

void DrawPersonDetail(CScenario& s, int id) {
  CDib* screen = Screen();
  Restore(kClean, 615, 113, 162, 34);
  Restore(kClean, 439, 105, 135, 168);
  const int stage = s.personNameStage[id];
  if (stage > 0) {
    Blend(screen, 615, 113, kSheet5, Cell{162 * (stage - 1), 13 * id, 162, 13});
    Blend(screen, 630, 127, kSheet6, Cell{132 * (stage - 1), 20 * id, 132, 20});
  } else {
    Blend(screen, 630, 113, kSheet6, Cell{0, 0, 132, 20});
  }
  char name[64];
  std::snprintf(name, sizeof name, "system\\note_photo%02d.bmp", s.personPhoto[id] ? id : 0);
  LoadSlot(s.hwnd, kPhoto, name);
  CopyDib(screen, 439, 105, SlotDib(kPhoto), 0, 0, 135, 168);
  Restore(kClean, 615, 169, 162, 20);
  Blend(screen, 615, 169, kSheet12, Cell{3, 20 * s.personJob[id], 162, 20});
  Restore(kClean, 615, 211, 162, 20);
  Blend(screen, 615, 211, kSheet13, Cell{0, 20 * s.personRelation[id], 162, 20});
  Restore(kClean, 432, 295, 355, 230);
  if (const int t = s.personTextStage[id]) {
    std::snprintf(name, sizeof name, "c%02d_%02d.tx", id, t);
    s.LoadTx(name);
    s.DrawTx(screen, 297);
  }
}

void DrawItemDetail(CScenario& s, int id) {
  const int stage = s.evidenceStage[id];
  if (stage == 0) return;
  CDib* screen = Screen();
  char name[64];
  std::snprintf(name, sizeof name, "system\\item0%02d.bmp", ItemPictureOf(id));
  LoadSlot(s.hwnd, kSheet8, name);
  CopyDib(screen, 439, 105, SlotDib(kSheet8), 0, 0, 107, 136);
  const struct {
    int y, slot, value;
  } rows[3] = {{127, kSheet13, s.evidenceAttrA[id]}, {169, kSheet11, s.evidenceAttrB[id]},
               {211, kSheet12, s.evidenceAttrC[id]}};
  for (const auto& r : rows) {
    Restore(kClean, 618, r.y, 159, 20);
    Blend(screen, 618, r.y, r.slot, Cell{0, 20 * r.value, 159, 20});
  }
  Restore(kClean, 432, 253, 355, 272);
  std::snprintf(name, sizeof name, "i%02d_%02d.tx", id, stage);
  s.LoadTx(name);
  s.DrawTx(screen, 255);
}

// ---- The decide button ---------------------------------------------------------

void RestoreDecide() { Restore(kClean, kDecideX, kDecideY, kDecide.w, kDecide.h); }

// Shows the button one frame after the last pick, and follows its hover.
void StepDecideButton(CScenario& s) {
  CDib* screen = Screen();
  if (s.inferPhase == 1) {
    s.inferDecideRect = kDecideHit;
    s.inferDecideRect2 = RECT{};
    Blend(screen, kDecideX, kDecideY, kParts, kDecide);
    s.inferPhase = 2;
  }
  if (s.inferDecideHover != s.inferDecideHoverPrev) {
    RestoreDecide();
    Blend(screen, kDecideX, kDecideY, kParts, s.inferDecideHover ? kDecideLit : kDecide);
  }
}

void UpdateDecideHover(CScenario& s, int mx, int my) {
  if (s.inferPhase != 2) return;
  s.inferDecideHoverPrev = s.inferDecideHover;
  s.inferDecideHover = Inside(s.inferDecideRect, mx, my) ? 1 : 0;
}

// The decide click: the button pressed, the screen kept for the flash.
void TakeDecision(CScenario& s) {
  RestoreDecide();
  Blend(Screen(), kDecideX, kDecideY, kParts, kDecide);
  CopySlot(s.hwnd, kShade, Screen());
  if (!g_SystemData.seOff) PlayScreenClick("se\\sys_010.ogg");
  s.inferDecideHover = s.inferDecideHoverPrev = 0;
  ClearLatches(true, false, false);
  s.stepStart = timeGetTime();
  s.subState = 3;
}

// An un-pick takes the decide button away again.
void DropDecide(CScenario& s) {
  RestoreDecide();
  s.inferPhase = 0;
  s.inferDecideHover = s.inferDecideHoverPrev = 0;
}

// ---- Picking: persons ------------------------------------------------------------

void DrawPersonName(CScenario& s, int j, bool lit) {
  const int id = PersonAt(s, j);
  if (id < 0) return;
  Restore(kClean, PersonNameX(j), PersonY(j), 132, 20);
  const Cell cell = PersonNameCell(s, id);
  if (s.inferPicked[j + 1])
    Blend(Screen(), PersonNameX(j), PersonY(j), kSheet8, cell);
  else if (lit)
    Blend(Screen(), PersonNameX(j), PersonY(j), kNames, cell);
  else
    BlendLevel(Screen(), PersonNameX(j), PersonY(j), kNames, cell, 100);
}

void UnpickPerson(CScenario& s, int e, int id) {
  const int j = e - 1;
  CDib* screen = Screen();
  Restore(kClean, PersonNumberX(j), PersonY(j), 35, 20);
  Blend(screen, PersonNumberX(j), PersonY(j), kNumbers, PersonNumberCell(j));
  DropDecide(s);
  s.inferPicked[e] = 0;
  DrawPersonName(s, j, true);
  if (s.inferQuestion == kThreePickQuestion) {
    // the id leaves the picks, the others close up in their order
    for (int i = 0; i <= s.inferPickCount && i < 5; ++i)
      if (s.inferPick[i] == id) s.inferPick[i] = 0;
    if (s.inferPickCount > 0) --s.inferPickCount;
    int kept = 0;
    for (int i = 0; i < 4; ++i)
      if (s.inferPick[i] != 0) s.inferPick[kept++] = s.inferPick[i];
    for (int i = s.inferPickCount; i < 5; ++i) s.inferPick[i] = 0;
  } else {
    if (s.inferPickCount > 0) --s.inferPickCount;
    s.inferPick[s.inferPickCount] = 0;
    ClearPersonDetail();
  }
}

void PickPerson(CScenario& s, int e, int id) {
  if (s.inferPickCount >= s.inferPickNeed) return;
  const int j = e - 1;
  s.inferPick[s.inferPickCount++] = static_cast<std::uint8_t>(id);
  s.inferPicked[e] = 1;
  Blend(Screen(), 66 + kPersonColumn * Column(j), PersonY(j), kParts, kPickMark);
  DrawPersonName(s, j, true);
  if (s.inferPickCount == s.inferPickNeed) s.inferPhase = 1;
  DrawPersonDetail(s, id);
}

void StepPickPersons(CScenario& s, int mx, int my) {
  const int listed = PersonsListed(s);
  s.inferHover = 0;
  for (int j = 0; j < listed; ++j) {
    if (PersonAt(s, j) >= 0 && !s.inferDisabled[j] && Inside(s.inferEntryRect[j], mx, my)) {
      s.inferHover = static_cast<std::uint8_t>(j + 1);
      break;
    }
  }
  UpdateDecideHover(s, mx, my);

  if (s.inferHover != s.inferHoverPrev) {
    if (s.inferHoverPrev) {
      DrawPersonName(s, s.inferHoverPrev - 1, false);
      if (s.inferPhase == 0) ClearPersonDetail();
    }
    if (s.inferHover) {
      DrawPersonName(s, s.inferHover - 1, true);
      if (s.inferPhase == 0) DrawPersonDetail(s, PersonAt(s, s.inferHover - 1));
    }
  }

  const bool left = g_MouseState->lButton != 0;
  if (left && s.inferDecideHover) {
    TakeDecision(s);
  } else if (left && s.inferHover) {
    const int e = s.inferHover;
    const int id = PersonAt(s, e - 1);
    if (s.inferPicked[e])
      UnpickPerson(s, e, id);
    else
      PickPerson(s, e, id);
    ClearLatches(true, false, true);
  } else {
    StepDecideButton(s);
  }
}

// ---- Picking: evidence -----------------------------------------------------------

void DrawItemName(CScenario& s, int row, int level) {
  const int pos = ItemPosition(s, row);
  const int y = RowY(row - 1);
  Restore(kClean, 94, y, 300, 20);
  BlendLevel(Screen(), 94, y, kNames, ItemNameCell(s.evidenceList[pos - 1]), level);
}

// The shown page's rows over the clean list area.
void DrawItemPage(CScenario& s) {
  CDib* screen = Screen();
  Restore(kClean, 0, 0, 400, 600);
  const int rows = RowsOnPage(s);
  for (int r = 0; r < rows; ++r) {
    const int y = RowY(r);
    Blend(screen, 56, y, kNumbers, ItemNumberCell(s.inferPage, r));
    BlendLevel(screen, 94, y, kNames, ItemNameCell(s.evidenceList[ItemPosition(s, r + 1) - 1]), 128);
    if (s.inferPicked[ItemPosition(s, r + 1)]) Blend(screen, 66, y, kParts, kPickMark);
  }
  if (s.inferPhase != 0) Blend(screen, kDecideX, kDecideY, kParts, kDecide);
}

void TurnPage(CScenario& s, int button) {
  int p = s.inferPage;
  switch (button) {
    case 1: p = 0; break;
    case 2: p = p - 1 < 0 ? s.inferLastPage : p - 1; break;
    case 3: p = p + 1 > s.inferLastPage ? 0 : p + 1; break;
    default: p = s.inferLastPage; break;
  }
  s.inferPage = static_cast<std::int8_t>(p);
  DrawItemPage(s);  // also when the page stays
  s.inferPageHover = 0;
  ClearLatches(true, false, false);
}

void ClickItem(CScenario& s, int row) {
  const int pos = ItemPosition(s, row);
  const int y = RowY(row - 1);
  CDib* screen = Screen();
  if (s.inferPicked[pos]) {
    Restore(kClean, 56, y, 35, 20);
    Blend(screen, 56, y, kNumbers, ItemNumberCell(s.inferPage, row - 1));
    DropDecide(s);
    s.inferPicked[pos] = 0;
    if (s.inferPickCount > 0) --s.inferPickCount;
    s.inferPick[s.inferPickCount] = 0;
    ClearItemDetail();
  } else if (s.inferPickCount < s.inferPickNeed) {
    const int id = s.evidenceList[pos - 1];
    s.inferPick[s.inferPickCount++] = static_cast<std::uint8_t>(id);
    s.inferPicked[pos] = 1;
    Blend(screen, 66, y, kParts, kPickMark);
    if (s.inferPickCount == s.inferPickNeed) s.inferPhase = 1;
    DrawItemDetail(s, id);
  }
  ClearLatches(true, false, true);
}

void StepPickEvidence(CScenario& s, int mx, int my) {
  CDib* screen = Screen();
  s.inferPageHoverPrev = s.inferPageHover;
  s.inferPageHover = 0;
  if (s.inferLastPage != 0) {
    for (int b = 0; b < 4; ++b)
      if (Inside(s.inferPageRect[b], mx, my)) {
        s.inferPageHover = static_cast<std::uint8_t>(b + 1);
        break;
      }
  }
  s.inferHover = 0;
  const int rows = RowsOnPage(s);  // only rows with an entry react
  for (int r = 0; r < rows; ++r)
    if (Inside(s.inferEntryRect[r], mx, my)) {
      s.inferHover = static_cast<std::uint8_t>(r + 1);
      break;
    }
  UpdateDecideHover(s, mx, my);

  if (s.inferHover != s.inferHoverPrev) {
    if (s.inferHoverPrev && s.inferHoverPrev <= rows) {
      DrawItemName(s, s.inferHoverPrev, 128);
      if (s.inferPhase == 0) ClearItemDetail();
    }
    if (s.inferHover) {
      DrawItemName(s, s.inferHover, 255);
      if (s.inferPhase == 0) DrawItemDetail(s, s.evidenceList[ItemPosition(s, s.inferHover) - 1]);
    }
  }
  if (s.inferPageHover != s.inferPageHoverPrev) {
    if (const int b = s.inferPageHoverPrev) {
      const RECT& r = s.inferPageRect[b - 1];
      BlendDib(screen, r.left, r.top, SlotDib(kCopy), r.left, r.top, kPageButton, kPageButton);
    }
    if (const int b = s.inferPageHover) {
      const RECT& r = s.inferPageRect[b - 1];
      Blend(screen, r.left, r.top, kSheet5, Cell{113 + kPageButton * b, 0, kPageButton, kPageButton});
    }
  }

  const bool left = g_MouseState->lButton != 0;
  if (left && s.inferPageHover) {
    TurnPage(s, s.inferPageHover);
  } else if (left && s.inferDecideHover) {
    TakeDecision(s);
  } else if (left && s.inferHover) {
    ClickItem(s, s.inferHover);
  } else {
    StepDecideButton(s);
  }
}

// ---- The confirmation dialog -----------------------------------------------------

void DrawDialogButtons(int lit) {
  for (int i = 0; i < 2; ++i) {
    const RECT& r = kDialogButton[i];
    Restore(kShade, r.left, r.top, 104, 44);
    BlendLevel(Screen(), r.left, r.top, kParts, Cell{104 * i, 234, 104, 44}, lit == i + 1 ? 255 : 160);
  }
}

}  // namespace

// ---- Sheets and the list -----------------------------------------------------------

bool CScenario::LoadInferSheets() {
  const InferGroup group = GroupOf(inferQuestion);
  if (group == InferGroup::kNone) return true;
  for (const SheetName& sheet : kSheets) {
    const char* name = group == InferGroup::kPerson ? sheet.person : sheet.evidence;
    if (name) LoadSlot(hwnd, sheet.slot, name);
  }
  return true;
}

bool CScenario::DrawInferList(CDib* dst, std::int16_t x, std::uint16_t level) {
  const InferGroup group = GroupOf(inferQuestion);
  if (group == InferGroup::kPerson) {
    for (int j = 0; j < kMaxPersons; ++j) {
      const int c = Column(j), y = PersonY(j);
      inferEntryRect[j] = RECT{94 + kPersonColumn * c, y, 226 + kPersonColumn * c, y + 20};
    }
    const int listed = PersonsListed(*this);
    for (int j = 0; j < listed; ++j) {
      const int id = PersonAt(*this, j);
      if (id < 0) continue;
      Blend(dst, x + PersonNumberX(j), PersonY(j), kNumbers, PersonNumberCell(j));
      BlendLevel(dst, x + PersonNameX(j), PersonY(j), kNames, PersonNameCell(*this, id), level * 100 / 256);
    }
    for (int j = 0; j < listed; ++j)
      if (inferDisabled[j] && PersonAt(*this, j) >= 0)
        Blend(dst, x + inferEntryRect[j].left, inferEntryRect[j].top, kNames, kDisabledCover);
  } else if (group == InferGroup::kEvidence) {
    for (int r = 0; r < kRowsPerPage; ++r) inferEntryRect[r] = RECT{94, RowY(r), 394, RowY(r) + 20};
    inferPage = 0;
    PageItems(*this);
    for (int r = 0; r < inferPageCount[0]; ++r) {
      Blend(dst, x + 56, RowY(r), kNumbers, ItemNumberCell(0, r));
      BlendLevel(dst, x + 94, RowY(r), kNames, ItemNameCell(evidenceList[r]), level / 2);
    }
    std::copy(kPageButtons, kPageButtons + 4, inferPageRect);
    InitItemPicTable();
  }
  return true;
}

// ---- The intro ---------------------------------------------------------------------

bool CScenario::StepInferIntro() {
  CDib* screen = Screen();
  const InferGroup group = GroupOf(inferQuestion);
  switch (subState) {
    case 0: {
      std::memset(inferDisabled, 0, sizeof inferDisabled);
      if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
      CopySlot(hwnd, kCopy, SlotDib(0));
      if (group != InferGroup::kNone)
        LoadSlot(hwnd, kClean, group == InferGroup::kPerson ? kPanelPerson : kPanelEvidence);
      LoadSlot(hwnd, kShade, kShadePicture);
      if (const AllowedSet* allowed = group == InferGroup::kPerson ? AllowedFor(inferQuestion) : nullptr) {
        const int listed = PersonsListed(*this);
        for (int j = 0; j < listed; ++j) inferDisabled[j] = Allows(*allowed, personList[j]) ? 0 : 1;
      }
      LoadInferSheets();
      stepStart = timeGetTime();
      subState = 1;
      break;
    }
    case 1: {
      const std::uint32_t t = Since(stepStart);
      fadeLevel = static_cast<std::uint16_t>(std::min<std::uint32_t>(Phase(t, 255, 750), 255));
      const std::uint32_t angle = Phase(t, 90, 1000);
      if (angle >= 90 || CtrlHeld() || skipEffects) {
        ClearLatches(false, false, true);
        fadeLevel = 255;
        subState = 2;
        break;
      }
      // fast at first, slowing down: 200 log10(1 + 9 sin a)
      const double sine = SinDeg(static_cast<int>(angle));
      const int d = std::min(200, static_cast<int>(200.0 * std::log10(1.0 + 9.0 * sine)));
      // The copy, the shade and the panel band by band, so that a band's three
      // steps meet in the cache: each step goes pixel by pixel, so the picture
      // is the one the whole-screen steps give.
      for (int top = 0; top < 600; top += kIntroBand) {
        const int rows = std::min(kIntroBand, 600 - top);
        CopyDib(screen, 0, top, SlotDib(0), 0, top, 800, rows);
        BlendDibLevel(screen, 0, top, SlotDib(kShade), 0, top, 800, rows, fadeLevel);
        // a question without a list has no panel: nothing stale is drawn as one
        if (group != InferGroup::kNone)
          BlendDibLevel(screen, 200 - d, top, SlotDib(kClean), 0, top, 600 + d, rows, fadeLevel);
      }
      DrawInferList(screen, static_cast<std::int16_t>(200 - d), fadeLevel);
      break;
    }
    case 2:
      CopyWholeSlot(screen, 0);
      BlendDib(screen, 0, 0, SlotDib(kShade), 0, 0, 800, 600);
      if (group != InferGroup::kNone) BlendDib(screen, 0, 0, SlotDib(kClean), 0, 0, 800, 600);
      DrawInferList(screen, 0, 255);
      subState = 0;
      ClearLatches(true, false, true);
      SetGameMode(MODE_SCRIPT);
      break;
    default: subState = 0; break;
  }
  return true;
}

// ---- The answer --------------------------------------------------------------------

bool CScenario::StepInferAnswer() {
  CDib* screen = Screen();
  const InferGroup group = GroupOf(inferQuestion);
  switch (subState) {
    case 0: {
      if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
      CDib* list = CopySlot(hwnd, kCopy, SlotDib(0));
      if (group != InferGroup::kNone)
        LoadSlot(hwnd, kClean, group == InferGroup::kPerson ? kPanelPerson : kPanelEvidence);
      LoadSlot(hwnd, kShade, kShadePicture);
      BlendDib(list, 0, 0, SlotDib(kShade), 0, 0, 800, 600);
      FreeSlot(kShade);
      if (group != InferGroup::kNone) BlendDib(list, 0, 0, SlotDib(kClean), 0, 0, 800, 600);
      CopySlot(hwnd, kClean, list);
      inferPickNeed = inferQuestion == kThreePickQuestion ? 3 : 1;
      std::memset(inferPick, 0, sizeof inferPick);
      inferPickCount = 0;
      inferPhase = 0;
      inferDecideHover = inferDecideHoverPrev = 0;
      inferHover = inferHoverPrev = 0;
      inferPageHover = inferPageHoverPrev = 0;
      std::memset(inferPicked, 0, sizeof inferPicked);
      LoadInferSheets();
      DrawInferList(list, 0, 255);
      subState = 1;
      break;
    }
    case 1:
      CopyWholeSlot(screen, kCopy);
      subState = 2;
      break;
    case 2: {
      if (!g_MouseState) break;
      if (g_MouseState->rButton) {
        // the system menu, back into this picking through the return mode
        message::StopMessageVoice();
        message::DeleteSeSlot(1);
        message::TakeSnapshot(screen);
        if (g_GameMain) {
          g_GameMain->returnMode = MODE_INFER_ANSWER;
          g_GameMain->mode = MODE_SYSTEM_MENU;
        }
        g_MouseState->rButton = 0;
        openedFromPlay = 1;
        delete[] txText;
        txText = nullptr;  // the next page read must not free it again
        break;
      }
      inferHoverPrev = inferHover;
      const int mx = g_MouseState->x, my = g_MouseState->y;
      if (group == InferGroup::kPerson)
        StepPickPersons(*this, mx, my);
      else if (group == InferGroup::kEvidence)
        StepPickEvidence(*this, mx, my);
      break;
    }
    case 3: {
      const std::uint32_t t = Since(stepStart);
      const int angle = static_cast<int>(std::min<std::uint32_t>(Phase(t, 180, 300), 180));
      if (Phase(t, 255, 400) < 255 && !CtrlHeld() && !skipEffects) {
        // the button flashes up and fades within 300 ms
        Restore(kShade, kDecideX, kDecideY, kDecide.w, kDecide.h);
        const int level = static_cast<int>(196.0 * SinDeg(angle));
        if (g_Blender)
          g_Blender->AddAlpha(screen, kDecideX, kDecideY, SlotDib(kParts), kDecideLit.x, kDecideLit.y, kDecideLit.w,
                              kDecideLit.h, level);
      } else {
        CopyWholeSlot(screen, kShade);
        stepStart = timeGetTime();
        subState = 6;
      }
      break;
    }
    case 4: {
      // the cursor glides onto the dialog's first button over 150 ms
      if (subState2 == 0) {
        glideStart[0] = static_cast<std::int16_t>(g_MouseState ? g_MouseState->x : 0);
        glideStart[1] = static_cast<std::int16_t>(g_MouseState ? g_MouseState->y : 0);
        glideTarget[0] = static_cast<std::int16_t>((kDialogButton[0].left + kDialogButton[0].right) / 2);
        glideTarget[1] = static_cast<std::int16_t>((kDialogButton[0].top + kDialogButton[0].bottom) / 2);
        inferDecideRect = kDialogButton[0];
        inferDecideRect2 = kDialogButton[1];
        DrawDialogButtons(0);
        subState2 = 1;
      }
      const std::uint32_t t = Since(stepStart);
      const int p = static_cast<int>(std::min<std::uint32_t>(Phase(t, 256, 150), 256));
      const int x = glideStart[0] + (glideTarget[0] - glideStart[0]) * p / 256;
      const int y = glideStart[1] + (glideTarget[1] - glideStart[1]) * p / 256;
      if (g_SystemData.autoCursor && g_GameMain) SetWndCursorPos(g_GameMain->hwnd, x, y);
      if (p >= 256 || CtrlHeld() || skipEffects) {
        subState2 = 0;
        inferDecideHover = 0;
        subState = 5;
      }
      break;
    }
    case 5: {
      // the dialog: the first button decides, the second (or a right click) goes back
      if (!g_MouseState) break;
      const int mx = g_MouseState->x, my = g_MouseState->y;
      const std::uint8_t lit = Inside(inferDecideRect, mx, my) ? 1 : Inside(inferDecideRect2, mx, my) ? 2 : 0;
      if (lit != inferDecideHover) {
        inferDecideHover = lit;
        DrawDialogButtons(lit);
      }
      std::uint8_t answer = 0;
      if (g_MouseState->lButton && lit) answer = lit;
      if (g_MouseState->rButton) answer = 2;
      if (answer) {
        ClearLatches(true, true, false);
        if (!g_SystemData.seOff) PlayScreenClick("se\\sys_010.ogg");
        subState2 = answer;
        stepStart = timeGetTime();
        subState = 10;
      }
      break;
    }
    case 10: {
      // the dialog closes over 300 ms
      const std::uint32_t t = Since(stepStart);
      const std::uint32_t p = Phase(t, 255, 300);
      if (p < 255 && !CtrlHeld() && !skipEffects) {
        FadeDib(screen, kDialog.x, kDialog.y, SlotDib(kShade), nullptr, kDialog.x, kDialog.y, kDialog.w, kDialog.h,
                static_cast<int>(p));
        break;
      }
      Restore(kShade, kDialog.x, kDialog.y, kDialog.w, kDialog.h);
      inferDecideHover = inferDecideHoverPrev = 0;
      if (subState2 == 1) {
        CopyWholeSlot(screen, kShade);
        subState = 6;
      } else {
        inferDecideRect = kDecideBackedOut;
        inferDecideRect2 = RECT{};
        subState = 2;
      }
      subState2 = 0;
      stepStart = timeGetTime();
      break;
    }
    case 6: {
      const int need = std::min<int>(inferPickNeed, sizeof inferPick);
      for (int i = 0; i < need; ++i)
        for (int k = need - 1; k > i; --k)
          if (inferPick[k] < inferPick[k - 1]) std::swap(inferPick[k], inferPick[k - 1]);
      CopySlot(hwnd, kCopy, screen);
      stepStart = timeGetTime();
      subState = 7;
      break;
    }
    case 7: {
      const std::uint32_t p = Phase(Since(stepStart), 255, 300);
      fadeLevel = static_cast<std::uint16_t>(std::min<std::uint32_t>(p, 0xFFFF));
      if (p < 255 && !CtrlHeld() && !skipEffects) {
        DrawTransition(TRANS_CROSSFADE, screen, SlotDib(0), SlotDib(kCopy), 0, 0, 0, 0, 800, 600, static_cast<int>(p),
                       0);
        break;
      }
      fadeLevel = 255;
      windowShown = 0;
      CopyWholeSlot(screen, 0);
      subState = 8;
      break;
    }
    case 8:
      for (int i = kCopy; i <= kLastFreed; ++i) FreeSlot(i);
      subState = 0;
      ClearLatches(true, true, true);
      SetGameMode(MODE_SCRIPT);
      break;
    default: break;
  }
  return true;
}
