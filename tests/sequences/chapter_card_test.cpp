// The chapter card, entered by SCR_CHAPTER_CARD from a script and run by the
// mode machine on the fake clock, with its loop on effect channel 2 mixed by hand.
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/transition.h"
#include "sequences/chapter_card.h"
#include "tests/sequences/sequence_fixture.h"

namespace velmora::test {
namespace {

constexpr std::uint32_t kScene = 0x335577;
constexpr std::uint32_t kCard = 0x806040;
constexpr std::uint32_t kTitle = 0x20A0E0;
constexpr std::uint32_t kTopBar = 0x101010, kTopMark = 0xF00000;
constexpr std::uint32_t kLowBar = 0x202020, kLowMark = 0x00F000;
constexpr std::uint32_t kOpaque = 0xFF000000u;
// Each noise cell carries grain only in its top-left 100x50, stretched to
// 200x100 at (0, 80); the rest of it is clear.
std::uint32_t Grain(int cell) { return static_cast<std::uint32_t>(0xA00040 | (cell * 12) << 8); }

// A grain pixel (0xAARRGGBB) stretched and blended at a level over a picture
// colour, by the stretching blend's own rule (below 255 a clear pixel still
// weighs the picture a little).
std::uint32_t Over(std::uint32_t picture, std::uint32_t argb, int level) {
  CDib dst, src;
  dst.Create(nullptr, 2, 2, 32);
  src.Create(nullptr, 1, 1, 32);
  dst.FillRect(0, 0, 2, 2, picture);
  src.SetPixel(0, 0, argb);
  StretchBlendDibLevel(&dst, 0, 0, 2, 2, &src, 0, 0, 1, 1, level);
  return dst.GetPixel(1, 1) & kRgb;
}

// One pixel of the cross-fade from one colour to another at a level.
std::uint32_t Fade(std::uint32_t from, std::uint32_t to, int level) {
  CDib dst, a, b;
  for (CDib* d : {&dst, &a, &b}) d->Create(nullptr, 1, 1, 32);
  a.SetPixel(0, 0, from);
  b.SetPixel(0, 0, to);
  DrawTransition(TRANS_CROSSFADE, &dst, &b, &a, 0, 0, 0, 0, 1, 1, level, 0);
  return dst.GetPixel(0, 0) & kRgb;
}

class ChapterCardTest : public SequenceFixture {
 protected:
  void SetUp() override {
    SequenceFixture::SetUp();
    Picture("system/maku_base.bmp", 800, 600, kCard);
    // each bar marked at its first four columns, so the scroll shows
    Sheet("system/maku_w.bmp", 800, 160, 0,
          {{0, 0, 800, 80, kOpaque | kTopBar}, {0, 0, 4, 80, kOpaque | kTopMark},
           {0, 80, 800, 80, kOpaque | kLowBar}, {0, 80, 4, 80, kOpaque | kLowMark}});
    std::vector<Piece> grain;
    for (int n = 0; n < 18; ++n) grain.push_back({400 * (n % 3), 300 * (n / 3), 100, 50, kOpaque | Grain(n)});
    Sheet("system/noise.bmp", 1200, 1800, 0, grain);
    Picture("system/maku_t_01.bmp", 230, 440, kOpaque | kTitle, 32);
    Sound("se/se054.ogg");
    g_SystemData.seVolume = 60;
    g_SystemData.seOff = 0;
  }
  // Runs the script up to the card; the next frame is its set-up, at t0.
  void Enter(int chapter = 1) {
    Run("SCR_CHAPTER_CARD chapter=" + std::to_string(chapter) + "\nSCR_SET_VAR var=5 value=77\nSCR_END\n", 1);
    ASSERT_EQ(mode(), MODE_CHAPTER_CARD);
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kScene);
    Mark();
    FrameAt(0);
    ASSERT_EQ(s().subState, 1);
    ASSERT_EQ(s().subState2, 0);
  }
  // The frame's film: the grain of the current cell and both bars.
  void ExpectFilm(std::uint32_t picture, int grainLevel = 254) {
    const int cell = g_CardNoiseFrame;
    EXPECT_EQ(Back(100, 130), Over(picture, kOpaque | Grain(cell), grainLevel));
    EXPECT_EQ(Back(300, 130), Over(picture, 0, grainLevel));  // clear grain
    const int mark = (800 - g_CardFilmScroll) % 800;
    EXPECT_EQ(Back(mark, 0), kTopMark);
    EXPECT_EQ(Back((mark + 4) % 800, 79), kTopBar);
    EXPECT_EQ(Back(mark, 520), kLowMark);
    EXPECT_EQ(Back((mark + 799) % 800, 599), kLowBar);
  }
};

TEST_F(ChapterCardTest, PhasesLastTheirTimeAndEndOnBlack) {
  Enter();
  EXPECT_EQ(Slot(0, 10, 10), kScene);  // the scene left
  const struct {
    DWORD ms;
    std::uint8_t phase;
  } frames[] = {{799, 0}, {800, 1}, {1599, 1}, {1600, 2}, {3599, 2}, {3600, 3}, {4399, 3}};
  for (auto f : frames) {
    SCOPED_TRACE(f.ms);
    FrameAt(f.ms);
    EXPECT_EQ(s().subState, 1);
    EXPECT_EQ(s().subState2, f.phase);
    EXPECT_EQ(s().scriptVars[5], 0);
  }
  FrameAt(4400);
  EXPECT_EQ(s().subState, 2);
  EXPECT_EQ(Back(400, 0), 0u);  // the last frame has no film
  EXPECT_EQ(Back(100, 130), 0u);
  FrameAt(4401);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(s().subState, 0);
  EXPECT_EQ(s().subState2, 0);
  EXPECT_EQ(Back(400, 300), 0u);
  for (int slot = 1; slot <= 4; ++slot) {
    EXPECT_EQ(cdib[slot], nullptr);
  }
  EXPECT_EQ(g_SeChannel[2], nullptr);
  EXPECT_EQ(g_CardFilmScroll, 0);
  EXPECT_EQ(g_CardNoiseFrame, 0);
  Step();
  EXPECT_EQ(s().scriptVars[5], 77);
}

TEST_F(ChapterCardTest, TitleFadesInUnderTheFilmAndIsBakedIntoTheCard) {
  Enter();
  FrameAt(800);
  ExpectFilm(kCard);
  FrameAt(1200);  // the title at 400 of 800 ms: level 127
  const std::uint32_t title = Mix(kTitle, kCard, 127);
  EXPECT_EQ(Back(519, 300), Over(kCard, 0, 254));
  EXPECT_EQ(Back(520, 80), Over(title, 0, 254));  // the title under the grain's clear part
  EXPECT_EQ(Back(749, 519), Over(title, 0, 254));
  EXPECT_EQ(Back(750, 300), Over(kCard, 0, 254));
  ExpectFilm(kCard);
  EXPECT_TRUE(GoldenScreen("chapter_card_phase1"));
  FrameAt(1600);
  EXPECT_EQ(Slot(1, 600, 300), kTitle);
  EXPECT_EQ(Back(600, 300), Over(kTitle, 0, 254));
  EXPECT_EQ(Slot(0, 600, 300), kScene);  // black only once the card holds
  FrameAt(3600);
  EXPECT_EQ(Slot(0, 600, 300), 0u);
}

TEST_F(ChapterCardTest, TheFadeToBlackTakesTheGrainWithIt) {
  Enter();
  for (DWORD ms : {800u, 1600u, 3600u}) FrameAt(ms);
  ASSERT_EQ(s().subState2, 3);
  FrameAt(4000);  // half way: the grain at 255 - 127
  EXPECT_EQ(s().fadeLevel, 127);
  ExpectFilm(Fade(kCard, 0, 127), 255 - 127);
  EXPECT_TRUE(GoldenScreen("chapter_card_phase3"));
}

TEST_F(ChapterCardTest, GrainAndBarsStepEverySixteenMilliseconds) {
  Enter();
  struct {
    DWORD ms;
    int scroll, cell;
  } steps[] = {{15, 0, 0}, {16, 4, 1}, {31, 4, 1}, {32, 8, 2}, {100, 12, 3}, {101, 12, 3}};
  for (auto st : steps) {
    SCOPED_TRACE(st.ms);
    FrameAt(st.ms);
    EXPECT_EQ(g_CardFilmScroll, st.scroll);
    EXPECT_EQ(g_CardNoiseFrame, st.cell);
    ExpectFilm(Fade(kScene, kCard, static_cast<int>(st.ms * 255 / 800)));
  }
  // both wrap: the scroll from 800 to 0, the cell from 18 to 0
  g_CardFilmScroll = 796;
  g_CardNoiseFrame = 17;
  FrameAt(200);
  EXPECT_EQ(g_CardFilmScroll, 0);
  EXPECT_EQ(g_CardNoiseFrame, 0);
  FrameAt(216);
  EXPECT_EQ(g_CardFilmScroll, 4);
  ExpectFilm(Fade(kScene, kCard, 216 * 255 / 800));
}

TEST_F(ChapterCardTest, OneClickEndsOnePhase) {
  Enter();
  for (int phase = 0; phase < 4; ++phase) {
    SCOPED_TRACE(phase);
    FrameAt(10 + 2 * phase);
    Left(true);
    FrameAt(11 + 2 * phase);
    EXPECT_EQ(g_MouseState->lButton, 0);  // taken by the phase it ended
    if (phase < 3) {
      EXPECT_EQ(s().subState2, phase + 1);
    }
  }
  EXPECT_EQ(s().subState, 2);
  Left(false);
}

TEST_F(ChapterCardTest, CtrlEffectsOffAndSkipModeEndEveryPhaseAtOnce) {
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    s().skipEffects = way == 0;
    s().skipMode = way == 1;
    Enter();
    for (int i = 1; i <= 4; ++i) {
      if (way == 2) Ctrl(true);
      FrameAt(i);
      if (way == 2) {
        EXPECT_EQ(g_MouseState->ctrl, 0);
      }
    }
    EXPECT_EQ(s().subState, 2);
    FrameAt(5);
    EXPECT_EQ(mode(), MODE_SCRIPT);
    EXPECT_EQ(Back(400, 300), 0u);
    Ctrl(false);
  }
  s().skipEffects = 0;
  s().skipMode = 0;
}

TEST_F(ChapterCardTest, TheChapterNumberNamesTheTitleWithTwoDigits) {
  Picture("system/maku_t_12.bmp", 230, 440, kOpaque | 0x123456, 32);
  Enter(12);
  FrameAt(1);
  ASSERT_NE(cdib[4], nullptr);
  EXPECT_EQ(Slot(4, 0, 0), 0x123456u);
}

TEST_F(ChapterCardTest, TheLoopReplacesChannelTwoFadesAndStops) {
  g_SeChannel[2] = new CSeChannel();  // a loop the script left there
  ASSERT_TRUE(g_SeChannel[2]->Open("se054.ogg"));
  g_SeChannel[2]->Play(true);
  Enter();
  CSeChannel* loop = g_SeChannel[2];
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(Playing(loop));
  EXPECT_EQ(g_SeVolume, 60);
  FrameAt(800);
  FrameAt(1600);
  EXPECT_FALSE(loop->fadingOut);
  FrameAt(3600);
  EXPECT_TRUE(loop->fadingOut);  // 800 ms to silence under the fade to black
  EXPECT_TRUE(Playing(loop));
  FrameAt(4400);
  FrameAt(4401);
  EXPECT_EQ(g_SeChannel[2], nullptr);
}

TEST_F(ChapterCardTest, SoundEffectsOffMakesTheChannelButPlaysNothing) {
  g_SystemData.seOff = 1;
  g_SystemData.seVolume = 0;
  Enter();
  ASSERT_NE(g_SeChannel[2], nullptr);
  EXPECT_FALSE(Playing(g_SeChannel[2]));
  for (DWORD ms : {800u, 1600u, 3600u}) FrameAt(ms);
  EXPECT_FALSE(g_SeChannel[2]->fadingOut);  // volume 0 and off: no fade either
  g_SystemData.seOff = 0;
}

TEST_F(ChapterCardTest, AMissingLoopIsSilent) {
  std::filesystem::remove(h_.dir().path() / "se" / "se054.ogg");
  Enter();
  ASSERT_NE(g_SeChannel[2], nullptr);
  EXPECT_FALSE(Playing(g_SeChannel[2]));
  EXPECT_EQ(h_.boxes().boxes().size(), 0u);
  for (DWORD ms : {800u, 1600u, 3600u, 4400u, 4401u}) FrameAt(ms);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(g_SeChannel[2], nullptr);
}

TEST_F(ChapterCardTest, PlaysInAReplayToo) {
  s().replayMode = 1;
  Enter();
  FrameAt(800);
  EXPECT_EQ(s().subState2, 1);
  s().replayMode = 0;
}

}  // namespace
}  // namespace velmora::test
