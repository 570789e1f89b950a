// The four staff rolls, entered by SCR_SET_MODE from a script and run by the
// mode machine on the fake clock, with the music mixed by hand.
#include <cstring>
#include <string>
#include <vector>

#include "sequences/staff_roll_screen_a.h"
#include "sequences/staff_roll_screen_b.h"
#include "sequences/staff_roll_screen_c.h"
#include "sequences/staff_roll_screen_d.h"
#include "tests/sequences/sequence_fixture.h"

namespace velmora::test {
namespace {

// The flat colours all differ, and none ends in 0x33 as the row colours do, so one pixel tells
// scene, base, closing picture and credits apart.
constexpr std::uint32_t kScene = 0x335577;
constexpr std::uint32_t kBaseA = 0x604020, kBaseC = 0x206040, kBaseD = 0x402060, kClosingA = 0x808000;
// The index into these tables is the roll's kind, 0 to 3, shared with Screen() and
// g_StaffRollParams, so the order must stay the same in all of them.
constexpr std::uint8_t kModes[4] = {MODE_STAFF_ROLL_A, MODE_STAFF_ROLL_B, MODE_STAFF_ROLL_C, MODE_STAFF_ROLL_D};
constexpr const char* kMusic[4] = {"bgm05.ogg", "bgm042.ogg", "staffroll1.ogg", "staffroll2.ogg"};
constexpr std::uint32_t kEnd[4] = {0xFFFFFF, 0, 0, 0};
// A row of the credits names itself.
std::uint32_t RowColour(int row) { return static_cast<std::uint32_t>(0x800000 | (row >> 8) << 16 | (row & 0xFF) << 8 | 0x33); }

// Drives one roll at a time by its kind. Enter runs the script into the roll's mode and marks the
// clock, ToRoll carries it through the holds and the fade-in, and the tests then pick their own
// frames, in milliseconds from that mark. The script's next command sets variable 5 to 77, which
// shows whether the script has moved on.
class StaffRollTest : public SequenceFixture {
 protected:
  void SetUp() override {
    SequenceFixture::SetUp();
    for (const char* m : kMusic) Sound(std::string("bgm/") + m);
    Sound("bgm/old.ogg");
    g_SystemData.bgmOff = 0;
    g_SystemData.bgmVolume = 70;
    // With no ending seen no roll can be skipped, so a test that wants a skip has to set its own
    // flag.
    std::memset(g_SystemData.endingSeen, 0, sizeof g_SystemData.endingSeen);
  }
  void Pictures() {
    Picture("system/s_r_base.bmp", 800, 600, kBaseA);
    Picture("system/s_r_base01.bmp", 800, 600, kClosingA);
    Picture("system/staff_base01.bmp", 800, 600, kBaseC);
    Picture("system/staff_base02.bmp", 800, 600, kBaseD);
    Roll("system/s_r_font01.bmp", 400, 3950);
    Roll("system/staff01.bmp", 220, 4520);
    Roll("system/staff02.bmp", 220, 4520);
  }
  // Each row has one colour over its whole width, so a pixel gives the row number wherever in the
  // column it is read. Row 1400 is 0x578, which makes 0x857833.
  void Roll(const std::string& name, int w, int rows) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * rows);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = 0xFF000000u | RowColour(y);
    Picture(name, w, rows, std::move(px), 32);
  }
  // Music that was playing before the roll.
  void OldMusic() {
    g_BgmChannel = new CBgmChannel();
    ASSERT_TRUE(g_BgmChannel->Open("old.ogg"));
    g_BgmChannel->Play(true);
    // The name is a heap array owned by the state, so the old one is freed before it is replaced.
    // The 8 bytes are seven characters and the terminating zero.
    delete[] s().bgmNameCopy;
    s().bgmNameCopy = new char[8];
    std::memcpy(s().bgmNameCopy, "old.ogg", 8);
  }
  // Runs the script up to the roll's mode; the next frame creates the screen
  // and opens the roll, at t0.
  void Enter(int kind, bool open = true) {
    // With open false the roll's first frame is left to the caller, who can set up keys, music and
    // slots before it. The screen is painted after the mode change and before that frame, so the
    // roll finds the scene there when it opens.
    Run("SCR_SET_MODE mode=" + std::to_string(kModes[kind]) + "\nSCR_SET_VAR var=5 value=77\nSCR_END\n", 1);
    ASSERT_EQ(mode(), kModes[kind]);
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kScene);
    Mark();
    if (open) {
      FrameAt(0);
      ASSERT_EQ(State(kind), STAFF_HOLD_LONG);
    }
  }
  static CStaffRollScreen* Screen(int kind) {
    switch (kind) {
      case 0: return g_StaffRollScreenA;
      case 1: return g_StaffRollScreenB;
      case 2: return g_StaffRollScreenC;
      default: return g_StaffRollScreenD;
    }
  }
  // Gives -1 while the roll has no screen object, instead of reading through a null pointer.
  static int State(int kind) { return Screen(kind) ? Screen(kind)->state : -1; }
  // The first millisecond of the roll at which it stands at position p.
  static DWORD AtPosition(int kind, std::uint32_t p) {
    // The roll covers rows + 600 positions in its duration, so this is p x duration / (rows + 600)
    // rounded up. For B that is 300 x 131000 / 4550 = 8637.4, hence 8638 ms; at 8637 the position
    // would still be 299. The product is taken in 64 bits because it can pass 32.
    const StaffRollParams& r = g_StaffRollParams[kind];
    const std::uint64_t t = r.rows + 600;
    return static_cast<DWORD>((static_cast<std::uint64_t>(p) * r.duration + t - 1) / t);
  }
  // Runs the roll from its open to the start of the roll itself; returns that time.
  DWORD ToRoll(int kind) {
    // Each phase gets a frame at the moment it ends: the long hold at 1500, the short one 500 ms
    // later, then the roll's own fade-in.
    FrameAt(1500);
    FrameAt(2000);
    const DWORD start = 2000 + g_StaffRollParams[kind].fadeIn;
    FrameAt(start);
    EXPECT_EQ(State(kind), STAFF_ROLL);
    return start;
  }
  static void DeleteBgmChannelForTest() {
    if (!g_BgmChannel) return;
    // The fade timer is stopped first so that it does not outlive the channel it works on.
    g_BgmChannel->KillFadeTimer();
    delete g_BgmChannel;
    g_BgmChannel = nullptr;
  }
  static ::testing::AssertionResult GoldenColumn(int kind, const std::string& name) {
    const StaffRollParams& r = g_StaffRollParams[kind];
    CDib small;
    // Takes every fourth pixel, starting 4 to the left of the column, so the picture holds its
    // left edge too. A column 220 wide gives 57 samples, the last one just past its right side.
    small.Create(nullptr, r.columnW / 4 + 2, 150, 32);
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < small.GetWidth(); ++x)
        small.SetPixel(x, y, cdib[CDIB_SCREEN]->GetPixel(r.columnX - 4 + 4 * x, 4 * y) | 0xFF000000u);
    return MatchesGolden(small, name);
  }
};

TEST_F(StaffRollTest, PhasesRunTheirTimesAndEndOnTheEndColour) {
  // The sum of all phases. B has 2000 of holds, 1000 of fade-in, 131000 of roll, 3500 of wait and
  // 1000 of fade-out, 138500 in all; D fades in for 1000 longer, and A has 1500 more for its
  // closing picture.
  const DWORD totals[4] = {95000, 138500, 138500, 139500};
  Picture("system/s_r_base01.bmp", 800, 600, kClosingA);
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    const StaffRollParams& r = g_StaffRollParams[kind];
    s().scriptVars[5] = 0;
    Enter(kind);
    // Slot 0 holds the scene as it stood on the screen when the roll opened.
    EXPECT_EQ(Slot(0, 10, 10), kScene);
    struct {
      DWORD ms;
      int state;
    } frames[] = {{1499, STAFF_HOLD_LONG}, {1500, STAFF_HOLD_SHORT}, {1999, STAFF_HOLD_SHORT}, {2000, STAFF_FADE_IN},
                  {2000 + r.fadeIn - 1, STAFF_FADE_IN}, {2000 + r.fadeIn, STAFF_ROLL}};
    for (auto f : frames) {
      SCOPED_TRACE(f.ms);
      FrameAt(f.ms);
      EXPECT_EQ(State(kind), f.state);
      if (f.ms < 2000) {  // held while the music begins
        EXPECT_EQ(Back(10, 10), kScene);
      }
    }
    DWORD t = 2000 + r.fadeIn;
    FrameAt(t + r.duration - 1);
    EXPECT_EQ(State(kind), STAFF_ROLL);
    t += r.duration;
    FrameAt(t);
    // Only A puts a closing picture between the roll and the wait; the others go straight to the
    // wait.
    if (kind == 0) {
      EXPECT_EQ(State(kind), STAFF_CLOSING_PICTURE);
      FrameAt(t + 1499);
      EXPECT_EQ(State(kind), STAFF_CLOSING_PICTURE);
      t += 1500;
      FrameAt(t);
      EXPECT_EQ(Back(10, 10), kClosingA);
    }
    EXPECT_EQ(State(kind), STAFF_CLOSING_WAIT);
    EXPECT_TRUE(g_BgmChannel && g_BgmChannel->fadingOut);
    EXPECT_EQ(s().bgmActive, 0);
    FrameAt(t + 3499);
    EXPECT_EQ(State(kind), STAFF_CLOSING_WAIT);
    t += 3500;
    FrameAt(t);
    EXPECT_EQ(State(kind), STAFF_FADE_OUT);
    // The end of the wait removes the channel and its name together, unlike a skip, which keeps
    // both.
    EXPECT_EQ(g_BgmChannel, nullptr);
    EXPECT_EQ(s().bgmNameCopy, nullptr);
    FrameAt(t + 999);
    EXPECT_EQ(mode(), kModes[kind]);
    EXPECT_EQ(s().scriptVars[5], 0);
    t += 1000;
    EXPECT_EQ(t, totals[kind]);
    FrameAt(t);
    EXPECT_EQ(mode(), MODE_SCRIPT);
    EXPECT_EQ(Back(400, 300), kEnd[kind]);
    EXPECT_EQ(Slot(0, 400, 300), kEnd[kind]);
    EXPECT_EQ(Slot(1, 400, 300), kEnd[kind]);
    // One more frame lets the script run its waiting command, and by then the screen object is
    // gone.
    Step();
    EXPECT_EQ(Screen(kind), nullptr);
    EXPECT_EQ(s().scriptVars[5], 77);
  }
}

TEST_F(StaffRollTest, TheCreditsEnterFillAndLeaveOrRestInTheColumn) {
  Pictures();
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    const StaffRollParams& r = g_StaffRollParams[kind];
    // B has no base picture, so black is expected around its credits.
    const std::uint32_t base = kind == 0 ? kBaseA : kind == 1 ? 0u : kind == 2 ? kBaseC : kBaseD;
    const int x = r.columnX, right = r.columnX + r.columnW - 1;
    Enter(kind);
    const DWORD start = ToRoll(kind);
    // entering at the bottom edge
    FrameAt(start + AtPosition(kind, 300));
    EXPECT_EQ(Back(x, 299), base);
    EXPECT_EQ(Back(x, 300), RowColour(0));
    EXPECT_EQ(Back(right, 599), RowColour(299));
    EXPECT_EQ(Back(x - 1, 400), base);
    // A column that reaches the right edge of the screen has no pixel beside it to check.
    if (right < 799) {
      EXPECT_EQ(Back(right + 1, 400), base);
    }
    EXPECT_TRUE(GoldenColumn(kind, "staff_roll_" + std::string(1, "abcd"[kind]) + "_entry"));
    // the column full
    FrameAt(start + AtPosition(kind, 2000));
    EXPECT_EQ(Back(x, 0), RowColour(1400));
    EXPECT_EQ(Back(right, 599), RowColour(1999));
    EXPECT_TRUE(GoldenColumn(kind, "staff_roll_" + std::string(1, "abcd"[kind]) + "_full"));
    if (kind == 0) {
      // A's credits leave at the top
      FrameAt(start + AtPosition(kind, 3600));
      EXPECT_EQ(Back(x, 0), RowColour(3000));
      EXPECT_EQ(Back(x, 499), RowColour(3499));
      // Row 3499 is the last that A shows, although even the shortest credits picture has 3950
      // rows.
      EXPECT_EQ(Back(x, 500), base);
      EXPECT_TRUE(GoldenColumn(kind, "staff_roll_a_leaving"));
    } else {
      // the end of B, C and D comes to rest at y 270..350 while the rows above rise on
      FrameAt(start + AtPosition(kind, r.rest - 1));
      EXPECT_EQ(Back(x, 350), RowColour(static_cast<int>(r.rows) - 1));
      EXPECT_EQ(Back(x, 351), base);
      FrameAt(start + AtPosition(kind, r.rest + 100));
      EXPECT_EQ(Back(x, 0), RowColour(static_cast<int>(r.rest) - 500));
      EXPECT_EQ(Back(x, 169), RowColour(static_cast<int>(r.rest) - 331));
      EXPECT_EQ(Back(x, 300), RowColour(static_cast<int>(r.rest) - 301));  // as it stood
      EXPECT_EQ(Back(right, 350), RowColour(static_cast<int>(r.rows) - 1));
      EXPECT_EQ(Back(x, 351), base);
      EXPECT_TRUE(GoldenColumn(kind, "staff_roll_" + std::string(1, "abcd"[kind]) + "_resting"));
      // past R + 270 nothing is drawn
      FrameAt(start + AtPosition(kind, r.rest + 300));
      EXPECT_EQ(Back(x, 0), RowColour(static_cast<int>(r.rest) - 500));
    }
    // Plays the roll out, since the next kind can be entered only from the script. The closing
    // phases last multiples of 500 ms, so these steps meet each of their ends.
    for (DWORD ms = start + r.duration; mode() != MODE_SCRIPT && ms < start + r.duration + 10000; ms += 500) FrameAt(ms);
    ASSERT_EQ(mode(), MODE_SCRIPT);
  }
}

// Who may skip which roll: A after any of the first three endings, B after
// the third, C after the first, D after the second.
TEST_F(StaffRollTest, SkipMatrixWithTheKeyHeldOnEntry) {
  // The column is ending + 1, because -1 stands for no ending seen.
  const bool allowed[4][4] = {
      // no ending, ending 0, 1, 2
      {false, true, true, true},
      {false, false, false, true},
      {false, true, false, false},
      {false, false, true, false},
  };
  for (int kind = 0; kind < 4; ++kind)
    for (int ending = -1; ending < 3; ++ending)
      for (int key = 0; key < 2; ++key) {
        SCOPED_TRACE("kind " + std::to_string(kind) + " ending " + std::to_string(ending) + " key " +
                     std::to_string(key));
        std::memset(g_SystemData.endingSeen, 0, sizeof g_SystemData.endingSeen);
        if (ending >= 0) g_SystemData.endingSeen[ending] = 1;
        Enter(kind, false);
        OldMusic();
        CBgmChannel* old = g_BgmChannel;
        // Small surfaces in slots 1 to 4 make it visible that a skip releases them.
        for (int slot = 1; slot <= 4; ++slot) {
          delete cdib[slot];
          cdib[slot] = new CDib();
          cdib[slot]->Create(nullptr, 8, 8, 32);
        }
        // The key goes down before the roll's first frame, so the skip is decided before the roll
        // touches the music.
        if (key == 0) Right(true); else Ctrl(true);
        FrameAt(0);
        if (allowed[kind][ending + 1]) {
          EXPECT_EQ(mode(), MODE_SCRIPT);
          EXPECT_EQ(g_MouseState->rButton, 0);
          EXPECT_EQ(g_MouseState->ctrl, 0);
          for (int slot = 1; slot <= 4; ++slot) {
            EXPECT_EQ(cdib[slot], nullptr);
          }
          EXPECT_EQ(Back(400, 300), kEnd[kind]);
          EXPECT_EQ(g_BgmChannel, old);  // the music that was playing goes on
          EXPECT_TRUE(Playing(g_BgmChannel));
          EXPECT_STREQ(s().bgmNameCopy, "old.ogg");
        } else {
          EXPECT_EQ(mode(), kModes[kind]);
          EXPECT_EQ(State(kind), STAFF_HOLD_LONG);
          EXPECT_STREQ(s().bgmNameCopy, kMusic[kind]);
          EXPECT_TRUE(Playing(g_BgmChannel));
        }
        Right(false);
        Ctrl(false);
        ClearButtons();
        DeleteBgmChannelForTest();
        if (mode() != MODE_SCRIPT) {  // a roll that was not skipped is left for the next case
          // Puts the mode back by hand and runs one script frame, so the next case starts from the
          // script again.
          g_GameMain->mode = MODE_SCRIPT;
          ScriptTest::Run(1);
        }
      }
}

TEST_F(StaffRollTest, SkippingMidRollKeepsTheRollsMusic) {
  g_SystemData.endingSeen[2] = 1;
  Enter(1);
  const DWORD start = ToRoll(1);
  FrameAt(start + 5000);
  Ctrl(true);
  FrameAt(start + 5001);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_TRUE(Playing(g_BgmChannel));
  EXPECT_STREQ(s().bgmNameCopy, "bgm042.ogg");
  EXPECT_EQ(Back(400, 300), 0u);
  // A skip releases slots 1 to 4 only.
  EXPECT_NE(cdib[0], nullptr);  // slot 0 as it was
}

TEST_F(StaffRollTest, WithoutSkipOnlyTheFadeOutIsCutShort) {
  Enter(2);
  const DWORD start = ToRoll(2);
  // Ctrl, the right button and the no-effects setting leave the roll alone
  Ctrl(true);
  Right(true);
  s().skipEffects = 1;
  FrameAt(start + 10);
  EXPECT_EQ(State(2), STAFF_ROLL);
  // The key's byte is still set, so a roll that may not be skipped does not use up the press.
  EXPECT_EQ(g_MouseState->ctrl, 1);
  Right(false);
  Ctrl(false);
  const DWORD wait = start + 131000;
  FrameAt(wait);
  ASSERT_EQ(State(2), STAFF_CLOSING_WAIT);
  FrameAt(wait + 3500);
  ASSERT_EQ(State(2), STAFF_FADE_OUT);
  FrameAt(wait + 3501);  // the no-effects setting ends the fade-out at once
  EXPECT_EQ(mode(), MODE_SCRIPT);
  s().skipEffects = 0;
}

TEST_F(StaffRollTest, ALeftClickCountsOnlyInTheClosingWait) {
  Enter(1);
  Left(true);
  FrameAt(1500);
  FrameAt(2000);
  FrameAt(2500);
  // Halfway through the fade-in the held button has changed nothing, and its byte stays set until
  // the wait takes it.
  EXPECT_EQ(State(1), STAFF_FADE_IN);
  FrameAt(3000);
  EXPECT_EQ(State(1), STAFF_ROLL);
  FrameAt(3000 + 131000);
  ASSERT_EQ(State(1), STAFF_CLOSING_WAIT);
  EXPECT_EQ(g_MouseState->lButton, 1);
  FrameAt(3000 + 131001);  // the held button ends the wait and the music at once
  EXPECT_EQ(State(1), STAFF_FADE_OUT);
  EXPECT_EQ(g_MouseState->lButton, 0);
  EXPECT_EQ(g_BgmChannel, nullptr);
  Left(false);
}

TEST_F(StaffRollTest, WithTheMusicOffTheNameStillStays) {
  g_SystemData.bgmOff = 1;
  Enter(3);
  EXPECT_EQ(g_BgmChannel, nullptr);
  // With no channel to close, the name outlasts even the full run, where it is otherwise cleared
  // at the end of the wait.
  EXPECT_STREQ(s().bgmNameCopy, "staffroll2.ogg");
  const DWORD start = ToRoll(3);
  for (DWORD ms : {start + 131000, start + 134500, start + 135500}) FrameAt(ms);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_STREQ(s().bgmNameCopy, "staffroll2.ogg");
  g_SystemData.bgmOff = 0;
}

TEST_F(StaffRollTest, ALongStallEndsTheRollInsteadOfWrappingIt) {
  Enter(1);
  const DWORD start = ToRoll(1);
  // Cut to 32 bits, 3000000000 x 4550 would leave 593933312, which over 131000 is position 4533.
  // That is short of 4550, so the roll would seem to be still running.
  FrameAt(start + 3000000000u);  // elapsed x 4550 is far past 32 bits
  EXPECT_EQ(State(1), STAFF_CLOSING_WAIT);
}

TEST_F(StaffRollTest, TheSeparateOperationsDoWhatTheStepDoes) {
  Enter(3);
  CStaffRollScreenD& d = *g_StaffRollScreenD;
  // Only the clock moves here; no frame runs, so a change of state comes from the single call that
  // follows.
  h_.clock().Set(t0_ + 1499);
  EXPECT_TRUE(d.HoldLong());
  EXPECT_EQ(d.state, STAFF_HOLD_LONG);
  h_.clock().Set(t0_ + 1500);
  d.HoldLong();
  EXPECT_EQ(d.state, STAFF_HOLD_SHORT);
  h_.clock().Set(t0_ + 2000);
  d.HoldShort();
  EXPECT_EQ(d.state, STAFF_FADE_IN);
  h_.clock().Set(t0_ + 3999);
  d.FadeIn();
  EXPECT_EQ(d.state, STAFF_FADE_IN);  // D fades in over 2000 ms
  h_.clock().Set(t0_ + 4000);
  d.FadeIn();
  EXPECT_EQ(d.state, STAFF_ROLL);
  // the skip key alone, whatever the endings say
  EXPECT_FALSE(d.TestSkipKey());
  Ctrl(true);
  // No ending is marked as seen, yet the key is accepted: the check on endings is not part of this
  // operation. It takes the key press and sets the skip state itself.
  EXPECT_TRUE(d.TestSkipKey());
  EXPECT_EQ(d.state, STAFF_SKIP);
  EXPECT_EQ(g_MouseState->ctrl, 0);
  Ctrl(false);
}

// A replayed scene never leaves for a sequence that only SCR_SET_MODE enters.
TEST_F(StaffRollTest, AReplayEntersNoSequenceOfTheModeCommand) {
  s().replayMode = 1;
  for (int m : {MODE_CINEMATIC, MODE_STAFF_ROLL_A, MODE_STAFF_ROLL_B, MODE_STAFF_ROLL_C, MODE_STAFF_ROLL_D,
                MODE_WHITE_SEQUENCE}) {
    SCOPED_TRACE(m);
    s().scriptVars[5] = 0;
    Run("SCR_SET_MODE mode=" + std::to_string(m) + "\nSCR_SET_VAR var=5 value=77\nSCR_END\n", 1);
    // The mode command is passed over and the script goes on with the next one in the following
    // frame.
    EXPECT_EQ(mode(), MODE_SCRIPT);
    Step();
    EXPECT_EQ(s().scriptVars[5], 77);
    EXPECT_EQ(s().subState, 0);
    for (int kind = 0; kind < 4; ++kind) {
      EXPECT_EQ(Screen(kind), nullptr);
    }
  }
  s().replayMode = 0;
}

}  // namespace
}  // namespace velmora::test
