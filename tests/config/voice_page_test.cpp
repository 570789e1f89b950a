// The voice page of the configuration screen: the entries of met persons,
// their name plates, samples and mutes, the slider of the playing sample, its
// buttons, and Cancel back to the volumes the screen found.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/dib.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "scenario/voice_tables.h"
#include "screens/config_screen.h"
#include "screens/screen_slots.h"
#include "sound/sound_channel.h"
#include "tests/config/config_fixture.h"

namespace velmora::test {
namespace {

// Puts the mouse somewhere, runs frames by hand, then compares screen pixels, stored volumes,
// voice channel 0 and the screen's state number. Where a test opens the screen, met persons and
// starting volumes are set first, and OpenVoicePage then leads from the main page to this one.
// State 3 is the main page taking input and 12 the voice page; a pressed button passes through 15
// and 16, and leaving goes on through 13 and 14. Hover numbers of entries are the index plus one,
// so 0 can mean none.
class VoicePage : public ConfigTest {
 protected:
  // The left button held over (x, y) for one frame.
  void Drag(int x, int y) {
    At(x, y);
    // The button is cleared after the frame without another Run, so the screen first sees the
    // release in whatever frame the test runs next.
    mouse().lButton = 1;
    Run();
    mouse().lButton = 0;
  }
  // OK on the page, run until the main page takes input again.
  void ConfirmPage() {
    At(480, 20);
    Run();
    Click();
    Skip();
    // A failed ASSERT leaves just this helper; the calling test carries on from the wrong state,
    // so its later failures may be mere consequences.
    ASSERT_EQ(screen().state, 16);
    Skip();
    EXPECT_EQ(screen().state, 13);
    Skip();
    EXPECT_EQ(screen().state, 14);
    EXPECT_EQ(Pixel(400, 300), kBase) << "the main page again";
    Run();
    EXPECT_EQ(screen().state, 3);
  }
};

// Entries fill two columns row by row: even ones left, odd ones 398 pixels to the right, 38 pixels
// a row. Entry 7 is at (398, 114) and entry 27 at (398, 494), which is where the literal 694, 552
// comes from: 296 + 398 and 58 + 494.
int EntryX(int k) { return 398 * (k % 2); }
int EntryY(int k) { return 38 * (k / 2); }
POINT SampleButton(int k) { return {302 + EntryX(k) + 5, 62 + EntryY(k) + 5}; }
// Left end of the slider. The mouse at offset d sets volume d * 100 / 140, while volume v is drawn
// 7 + v * 140 / 100 pixels wide: 0 gives 7, 50 gives 77 and 100 gives 147.
POINT Track(int k) { return {237 + EntryX(k), 81 + EntryY(k)}; }
void Meet(int k, int stage) { g_Scenario->speakerStage[g_VoiceSpeakerPerson[k]] = static_cast<std::uint8_t>(stage); }

TEST_F(VoicePage, AFreshGameShowsOnlyTheEntryForEveryOtherVoice) {
  Open(true);
  OpenVoicePage();
  EXPECT_EQ(Pixel(694, 552), kSample);
  EXPECT_EQ(Pixel(635, 575), kVoiceFill);
  EXPECT_EQ(Pixel(635 + 76, 575), kVoiceFill) << "volume 50";
  EXPECT_EQ(Pixel(635 + 77, 575), kVoiceBase);
  // Stops at 26 because entry 27 is shown even when nobody has been met.
  for (int k = 0; k < 27; ++k) {
    EXPECT_EQ(Pixel(296 + EntryX(k), 58 + EntryY(k)), kVoiceBase) << k;
    EXPECT_EQ(Pixel(20 + EntryX(k), 60 + EntryY(k)), kVoiceBase) << k;
  }
  At(SampleButton(0).x, SampleButton(0).y);
  mouse().lButton = 1;
  Run();
  EXPECT_EQ(screen().buttonHover, 0);
  EXPECT_EQ(g_VoiceChannel[0], nullptr);
  // On a visible slider offset 50 would set volume 35, so an unchanged 50 proves that the hidden
  // one ignores the held button.
  At(Track(0).x + 50, Track(0).y);
  Run();
  EXPECT_EQ(screen().controlHover, 0);
  EXPECT_EQ(g_SystemData.voiceVolume[0], 50);
  mouse().lButton = 0;
  At(SampleButton(27).x, SampleButton(27).y);
  Run();
  EXPECT_EQ(screen().buttonHover, 28);
  EXPECT_EQ(Pixel(694, 552), kSampleHover);
  // Offset 146 is the last column of a full slider; it must still count as the slider although the
  // volume fills just 77 pixels.
  At(Track(27).x + 146, Track(27).y + 10);
  Run();
  EXPECT_EQ(screen().buttonHover, 0);
  EXPECT_EQ(Pixel(694, 552), kSample);
  EXPECT_EQ(screen().controlHover, 28);
  EXPECT_EQ(Pixel(635, 575), kVoiceFillHover);
}

TEST_F(VoicePage, MetPersonsShowTheirPlateByStageSliderAndSample) {
  Meet(0, 1);
  Meet(7, 2);
  Meet(26, 2);
  g_SystemData.voiceVolume[7] = 100;
  g_SystemData.voiceVolume[26] = 0;
  Open(true);
  OpenVoicePage();
  struct Case {
    int k, stage, fill;
  };
  // The fills follow from volumes 50 (left at its default), 100 and 0.
  for (const Case c : {Case{0, 1, 77}, Case{7, 2, 147}, Case{26, 2, 7}}) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(Pixel(12 + EntryX(c.k), 57 + EntryY(c.k)), PlateColour(c.k, c.stage));
    EXPECT_EQ(Pixel(391 + EntryX(c.k), 94 + EntryY(c.k)), PlateColour(c.k, c.stage));
    EXPECT_EQ(Pixel(296 + EntryX(c.k), 58 + EntryY(c.k)), kSample);
    EXPECT_EQ(Pixel(Track(c.k).x + c.fill - 1, Track(c.k).y), kVoiceFill);
    // At volume 100 the fill reaches the end of the slider, so there is no unfilled pixel to
    // compare.
    if (c.fill < 147) {
      EXPECT_EQ(Pixel(Track(c.k).x + c.fill, Track(c.k).y), PlateColour(c.k, c.stage));
    }
  }
  EXPECT_EQ(Pixel(12 + EntryX(1), 57 + EntryY(1)), kVoiceBase) << "not met";
  // the clean page keeps the plates only
  EXPECT_EQ(SlotDib(33)->GetPixel(296, 58) & 0xFFFFFF, PlateColour(0, 1));
}

TEST_F(VoicePage, SamplesPlayAtTheirEntryVolumeUnlessTheirGroupIsMuted) {
  for (int k : {0, 7, 26}) Meet(k, 1);
  // A different volume for each entry, so that the value in g_VoiceVolume tells which entry was
  // played.
  for (int i = 0; i < 28; ++i) g_SystemData.voiceVolume[i] = static_cast<std::uint8_t>(20 + i);
  struct Case {
    int k;
    bool group1, group2;
    bool plays;     // a sample voice was started on channel 0
    bool playing;   // its file was found (the test folder holds a few names)
  };
  // Entries 0 and 7 fall silent with the first group, 26 and 27 with the second; the crossed cases
  // show that neither flag reaches the other group.
  const Case cases[] = {
      {0, false, false, true, true},  {7, false, false, true, true},  {26, false, false, true, true},
      {27, false, false, true, true}, {0, true, false, false, false}, {7, true, false, false, false},
      {26, true, false, true, true},  {27, true, false, true, true},  {26, false, true, false, false},
      {27, false, true, false, false}, {0, false, true, true, true},
  };
  Open(true);
  OpenVoicePage();
  // The page stays open through all the cases, so the mute flags have to be read at the click and
  // not when the page opens.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "entry " << c.k << " groups " << c.group1 << c.group2);
    g_SystemData.voiceOffGroup1 = c.group1;
    g_SystemData.voiceOffGroup2 = c.group2;
    // Clears what the last case left behind; -1 is no volume an entry can have, so a stale value
    // cannot pass.
    message::StopMessageVoice();
    g_VoiceVolume = -1;
    screen().sampleEntry = 0;
    At(SampleButton(c.k).x, SampleButton(c.k).y);
    Run();
    Click();
    EXPECT_EQ(mouse().lButton, 0) << "the click is taken either way";
    EXPECT_EQ(screen().state, 12);
    if (!c.plays) {
      EXPECT_EQ(g_VoiceChannel[0], nullptr);
      EXPECT_EQ(screen().sampleEntry, 0);
      continue;
    }
    ASSERT_NE(g_VoiceChannel[0], nullptr);
    EXPECT_EQ(screen().sampleEntry, c.k + 1);
    EXPECT_EQ(g_VoiceVolume, 20 + c.k);
    EXPECT_EQ(!g_VoiceChannel[0]->IsStopped(), c.playing);
  }
}

TEST_F(VoicePage, EachEntryHasALineOfItsOwnSpeakerAndTheLastDependsOnItsPerson) {
  EXPECT_STREQ(VoiceSampleName(0), "aya0001.ogg");
  EXPECT_STREQ(VoiceSampleName(7), "tak0001.ogg");
  EXPECT_STREQ(VoiceSampleName(26), "zen0001.ogg");
  // A sample's first three letters must be its entry's voice code, which catches a table shifted
  // by one.
  for (int k = 0; k < 27; ++k)
    EXPECT_EQ(std::strncmp(VoiceSampleName(k), g_VoiceCodeTable[k], 3), 0) << k;
  EXPECT_STREQ(VoiceSampleName(27), "aok0003.ogg");
  // The same entry changes its line once the person at index 27 has a stage.
  Meet(27, 1);
  EXPECT_STREQ(VoiceSampleName(27), "fa10001.ogg");
}

TEST_F(VoicePage, ThePlayingSampleFollowsItsOwnSliderOnly) {
  Meet(7, 1);
  Open(true);
  OpenVoicePage();
  At(SampleButton(7).x, SampleButton(7).y);
  Run();
  Click();
  ASSERT_NE(g_VoiceChannel[0], nullptr);
  // Kept to show at the end that dragging changes the volume of this very channel and does not
  // start the sample again.
  CVoiceChannel* sample = g_VoiceChannel[0];
  EXPECT_EQ(g_VoiceVolume, 50);
  At(Track(27).x + 14, Track(27).y);
  mouse().lButton = 1;
  Run();
  EXPECT_EQ(g_SystemData.voiceVolume[27], 10);
  EXPECT_EQ(g_VoiceVolume, 50) << "another entry's slider";
  // The button is still held from the other slider. Offset 21 gives volume 15 and a fill of 7 + 21
  // = 28 pixels, so column 27 is filled and column 28 shows the plate.
  At(Track(7).x + 21, Track(7).y);
  Run();
  EXPECT_EQ(g_SystemData.voiceVolume[7], 15);
  EXPECT_EQ(g_VoiceVolume, 15);
  EXPECT_EQ(Pixel(Track(7).x + 27, Track(7).y), kVoiceFillHover);
  EXPECT_EQ(Pixel(Track(7).x + 28, Track(7).y), PlateColour(7, 1));
  EXPECT_EQ(Pixel(Track(27).x + 20, Track(27).y), kVoiceFill) << "the slider left returns to its normal look";
  At(Track(7).x + 140, Track(7).y);
  Run();
  EXPECT_EQ(g_VoiceVolume, 100);
  EXPECT_EQ(g_VoiceChannel[0], sample);
  mouse().lButton = 0;
}

TEST_F(VoicePage, ButtonsGlowAndCancelRestoresTheVolumesOfTheScreensOpening) {
  // Each entry starts at its own index, so a restore that mixes up entries or falls back to 50 is
  // noticed.
  for (int i = 0; i < 28; ++i) g_SystemData.voiceVolume[i] = static_cast<std::uint8_t>(i);
  Meet(3, 1);
  Open(true);
  OpenVoicePage();
  EXPECT_NE(cdib[34], nullptr);
  EXPECT_NE(cdib[35], nullptr);
  // hover looks
  At(480, 20);
  Run();
  EXPECT_EQ(Pixel(468, 10), kVoiceOkHover);
  At(570, 20);
  Run();
  EXPECT_EQ(Pixel(468, 10), kVoiceBase);
  EXPECT_EQ(Pixel(556, 10), kVoiceCancelHover);
  At(700, 20);
  Run();
  EXPECT_EQ(Pixel(556, 10), kVoiceBase);
  EXPECT_EQ(Pixel(666, 8), Glowed(kVoiceDefaultsGlow, kVoiceBase, 98));
  // defaults: every volume 50, the page stays
  Click();
  EXPECT_EQ(screen().state, 15);
  // Halfway through the 300 ms of state 15 the glow is 255 * 150 / 300 = 127.
  h_.clock().Set(screen().startTime + 150);
  Run();
  EXPECT_EQ(Pixel(666, 8), Glowed(kVoiceDefaultsGlow, kVoiceBase, 127));
  EXPECT_EQ(screen().state, 15);
  h_.clock().Set(screen().startTime + 300);
  Run();
  EXPECT_EQ(screen().state, 16);
  // startTime is read afresh here, as the wait of state 16 is timed separately from that of state
  // 15.
  h_.clock().Set(screen().startTime + 300);
  Run();
  EXPECT_EQ(screen().state, 12);
  for (int i = 0; i < 28; ++i) EXPECT_EQ(g_SystemData.voiceVolume[i], 50) << i;
  EXPECT_EQ(Pixel(Track(3).x + 76, Track(3).y), kVoiceFill);
  EXPECT_EQ(Pixel(Track(3).x + 77, Track(3).y), PlateColour(3, 1));
  EXPECT_EQ(Pixel(296 + EntryX(3), 58 + EntryY(3)), kSample);
  EXPECT_EQ(Pixel(296, 58), kVoiceBase);
  // OK keeps them and goes back to the main page
  Drag(Track(3).x + 140, Track(3).y);
  ConfirmPage();
  for (int i = 30; i <= 34; ++i) EXPECT_EQ(cdib[i], nullptr) << i;
  EXPECT_NE(cdib[35], nullptr) << "the plates stay until the screen leaves";
  EXPECT_EQ(g_SystemData.voiceVolume[3], 100);
  EXPECT_EQ(g_SystemData.voiceVolume[0], 50);
  // again, and Cancel (the right button): the volumes of the screen's opening
  OpenVoicePage();
  Drag(Track(3).x + 7, Track(3).y);
  EXPECT_EQ(g_SystemData.voiceVolume[3], 5);
  // An empty channel stands in for a playing sample; leaving the page must delete it and clear the
  // slot, so the test does not free it.
  g_VoiceChannel[0] = new CVoiceChannel;
  mouse().rButton = 1;
  Run();
  EXPECT_EQ(screen().state, 15);
  EXPECT_EQ(screen().buttonHover, VOICE_CANCEL);
  Skip();
  Skip();
  EXPECT_EQ(screen().state, 13);
  EXPECT_EQ(g_VoiceChannel[0], nullptr) << "the sample stops";
  EXPECT_EQ(mouse().rButton, 0);
  // Entry 3 returns to 3, not to the 100 confirmed on the earlier visit: the saved volumes date
  // from the screen's opening, not the page's.
  for (int i = 0; i < 28; ++i) EXPECT_EQ(g_SystemData.voiceVolume[i], i) << i;
  Skip();
  Run();
  ASSERT_EQ(screen().state, 3);
  // the main page's Cancel after an OK on the page brings them back as well
  OpenVoicePage();
  // Offset 140 sets volume 100, which OK on the page keeps until the main page's Cancel undoes it.
  Drag(Track(27).x + 140, Track(27).y);
  ConfirmPage();
  EXPECT_EQ(g_SystemData.voiceVolume[27], 100);
  Press(CONFIG_CANCEL);
  Finish();
  for (int i = 0; i < 28; ++i) EXPECT_EQ(g_SystemData.voiceVolume[i], i) << i;
  EXPECT_EQ(cdib[35], nullptr);
}

}  // namespace
}  // namespace velmora::test
