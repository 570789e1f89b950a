/*
 * Decodes generated Ogg files through COggSource and checks formats, lengths and positions.
 * GameFolder gives the loose files and the archive a fresh directory, and ReadAll drains a source
 * so that a test can count the delivered bytes. One test lets CStreamSoundBuffer pull from the
 * source and compares its ring with a single decoded pass. The archive tests also call the decoder
 * callbacks directly on a CPackStream, to see that positions are relative to the entry.
 */
#include "sound/ogg_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "resources/pack_file.h"
#include "sound/pack_stream.h"
#include "sound/stream_buffer.h"
#include "sound_test_util.h"

namespace velmora::test {
namespace {

// Decodes everything left in the source; returns the bytes delivered.
std::size_t ReadAll(COggSource& s) {
  std::vector<char> chunk(10000);
  std::size_t total = 0;
  for (;;) {
    DWORD got = 0;
    EXPECT_TRUE(s.Read(chunk.data(), static_cast<DWORD>(chunk.size()), &got));
    total += got;
    // A short read marks the end. 44101 stereo frames are 176404 bytes, so 17 full chunks and one
    // of 6404. When the length is a multiple of the chunk, as with 60000 bytes, one more read that
    // delivers 0 ends the loop.
    if (got < chunk.size()) return total;
  }
}

TEST(OggSourceTest, OpensAFileAndDecodesExactlyItsLength) {
  GameFolder game;
  std::string path = game.WriteOgg("bgm/tone.ogg", tools::MakeTone(44101, 2, 44100, 440, 0.5), 2, 44100);
  COggSource s;
  EXPECT_FALSE(s.IsOpen());
  EXPECT_EQ(s.GetTotalTime(), 0.0);
  EXPECT_EQ(s.GetCurTime(), 0.0);
  ASSERT_TRUE(s.Open(path.c_str()));
  PCMWAVEFORMAT f{};
  s.GetFormat(&f);
  EXPECT_EQ(f.wf.wFormatTag, 1);
  EXPECT_EQ(f.wf.nChannels, 2);
  EXPECT_EQ(f.wf.nSamplesPerSec, 44100u);
  EXPECT_EQ(f.wf.nAvgBytesPerSec, 176400u);
  EXPECT_EQ(f.wf.nBlockAlign, 4);
  EXPECT_EQ(f.wBitsPerSample, 16);
  EXPECT_EQ(s.GetTotalSamples(), 44101);
  EXPECT_EQ(s.GetLoopStart(), 0);
  EXPECT_EQ(s.GetLoopEnd(), 44101);
  EXPECT_TRUE(s.IsLong());
  EXPECT_NEAR(s.GetTotalTime(), 44101 / 44100.0, 1e-6);

  EXPECT_EQ(ReadAll(s), 44101u * 4);
  EXPECT_TRUE(s.IsEnd());
  // The source stands at its end here; seeking to frame 1000 leaves 44101 - 1000 = 43101 frames
  // for the second count.
  ASSERT_TRUE(s.SeekSample(1000));
  EXPECT_FALSE(s.IsEnd()) << "a seek clears the end";
  EXPECT_EQ(s.TellSample(), 1000);
  EXPECT_NEAR(s.GetCurTime(), 1000 / 44100.0, 1e-6);
  EXPECT_EQ(ReadAll(s), 43101u * 4);

  EXPECT_FALSE(s.Open(path.c_str())) << "a source opens once";
  EXPECT_TRUE(s.IsOpen());
  EXPECT_TRUE(s.SeekSample(0));
  EXPECT_EQ(ReadAll(s), 44101u * 4) << "the refused open left the stream alone";
  s.Close();
  EXPECT_FALSE(s.IsOpen());
  EXPECT_EQ(s.GetTotalTime(), 0.0);
  EXPECT_EQ(s.TellSample(), 0);
  DWORD got = 5;
  char b[4];
  EXPECT_FALSE(s.Read(b, 4, &got));
  EXPECT_FALSE(s.SeekSample(0));
}

// The limit counts frames, not time: 44100 frames at 22050 Hz last two seconds and are still not
// long, while one more frame is. The empty sound must open too, and its first read delivers 0
// bytes.
TEST(OggSourceTest, IsLongOnlyPastOneSecondAtFullRate) {
  GameFolder game;
  struct Case {
    int frames;
    int channels;
    int rate;
    bool isLong;
  } cases[] = {{44100, 1, 22050, false}, {44101, 1, 22050, true}, {0, 2, 44100, false}};
  for (const Case& c : cases) {
    // every kind of test sound the writer makes has its exact length
    tools::Pcm pcm = c.frames == 44100 ? tools::MakeRamp(c.frames, c.channels, 7)
                     : c.frames == 0   ? tools::MakeSilence(c.frames, c.channels)
                                       : tools::MakeTone(c.frames, c.channels, c.rate, 300, 0.3);
    std::string path = game.WriteOgg("se/x" + std::to_string(c.frames) + ".ogg", pcm, c.channels, c.rate);
    COggSource s;
    ASSERT_TRUE(s.Open(path.c_str())) << c.frames;
    EXPECT_EQ(s.GetTotalSamples(), c.frames);
    EXPECT_EQ(s.IsLong(), c.isLong) << c.frames;
    EXPECT_EQ(ReadAll(s), static_cast<std::size_t>(c.frames) * c.channels * 2);
  }
}

// The decoder's own frames, looped by the ring: every pass starts again at
// frame 0 right after the last one, with nothing lost or added at the join.
TEST(OggSourceTest, ALoopingSoundRestartsAtItsFirstFrameWithoutAGap) {
  EnsureSoundDevice();
  GameFolder game;
  std::string path = game.WriteOgg("se/loop.ogg", tools::MakeTone(5000, 2, 44100, 300, 0.4), 2, 44100);
  COggSource once;
  ASSERT_TRUE(once.Open(path.c_str()));
  std::vector<std::uint8_t> pass(5000 * 4);
  DWORD got = 0;
  ASSERT_TRUE(once.Read(pass.data(), static_cast<DWORD>(pass.size()), &got));
  ASSERT_EQ(got, pass.size());

  COggSource s;
  ASSERT_TRUE(s.Open(path.c_str()));
  ASSERT_TRUE(s.SetLoopCount(-1));
  // Declared after its source and so destroyed before it, which ends the worker while the source
  // it reads from still exists.
  CStreamSoundBuffer buffer;
  ASSERT_TRUE(buffer.Create(&g_SoundDevice.device, &s));
  ASSERT_TRUE(buffer.Play());
  std::vector<std::uint8_t> ring = RingBytes(buffer.buffer);
  // 15 segments of 33076 bytes are 496140 bytes. With a pass of 20000 bytes the comparison crosses
  // 24 joins, and the modulo expects byte 0 of the sound right after byte 19999.
  for (std::size_t i = 0; i < 15 * buffer.segmentBytes; ++i) {
    ASSERT_EQ(ring[i], pass[i % pass.size()]) << "byte " << i << " of the prefilled ring";
  }
}

TEST(OggSourceTest, LoopCountAcceptsMinusOneAndRefusesLess) {
  COggSource s;
  EXPECT_TRUE(s.SetLoopCount(3));
  EXPECT_TRUE(s.SetLoopCount(-1));
  EXPECT_EQ(s.GetLoopCount(), -1);
  // A refused count must keep the previous value, not reset it.
  EXPECT_FALSE(s.SetLoopCount(-2));
  EXPECT_EQ(s.GetLoopCount(), -1);
}

TEST(OggSourceTest, MissingAndNonOggFilesLeaveTheSourceClosed) {
  GameFolder game;
  game.dir().Write("se/text.ogg", std::string(5000, 'x'));
  for (const char* name : {"se\\missing.ogg", "se\\text.ogg", ""}) {
    COggSource s;
    EXPECT_FALSE(s.Open(game.DrivePath(name).c_str())) << name;
    EXPECT_FALSE(s.IsOpen());
    // The text file exists, so its case fails on content and not on the name, yet it must end with
    // the same closed-state fields as the missing file.
    EXPECT_EQ(s.stream.handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(s.stream.base, 0u);
    EXPECT_EQ(s.stream.length, 0u);
  }
}

class ArchivedOggTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ogg_ = tools::EncodeOgg(tools::MakeTone(30000, 1, 22050, 500, 0.4), 1, 22050);
    // The same encoded sound is stored once as is and once scrambled, so a difference between the
    // two entries comes from the flag alone. The other entries give a read that overruns first.ogg
    // something to find.
    std::vector<tools::PackItem> items = {
        {"first.ogg", ToBytes(ogg_), 0},
        {"scrambled.ogg", ToBytes(ogg_), PACK_SCRAMBLE},
        {"after.bin", tools::Bytes(4096, 0x4F), 0},
    };
    std::string error;
    ASSERT_TRUE(tools::WritePackArchive((game_.dir().path() / "voice.dat").string(), items, &error)) << error;
    game_.dir().Write("loose/scrambled.ogg", ogg_);
  }
  GameFolder game_;
  std::string ogg_;
};

TEST_F(ArchivedOggTest, AnEntryStoredAsIsPlaysInPlace) {
  COggSource s;
  ASSERT_TRUE(s.Open(game_.DrivePath("voice\\first.ogg").c_str()));
  // A base above 0 shows that the stream reads from a position inside the archive, not from a
  // separate file. Length is that of the entry, not of voice.dat.
  EXPECT_GT(s.stream.base, 0u);
  EXPECT_EQ(s.stream.length, ogg_.size());
  EXPECT_EQ(s.GetTotalSamples(), 30000);
  EXPECT_EQ(ReadAll(s), 60000u);
}

TEST_F(ArchivedOggTest, AnEntryWithATransformDoesNotOpenButTheLooseFileDoes) {
  COggSource packed;
  // The loose file below has the same name and holds the unscrambled bytes, so the refusal is due
  // to how the entry is stored.
  EXPECT_FALSE(packed.Open(game_.DrivePath("voice\\scrambled.ogg").c_str()));
  EXPECT_FALSE(packed.IsOpen());
  COggSource loose;
  EXPECT_TRUE(loose.Open(game_.DrivePath("loose\\scrambled.ogg").c_str()));
}

TEST_F(ArchivedOggTest, CallbacksStayInsideTheEntry) {
  CPackStream s;
  ASSERT_TRUE(s.Open(game_.DrivePath("voice\\first.ogg").c_str()));
  const long length = static_cast<long>(s.length);
  EXPECT_EQ(OggTell(&s), 0);
  std::vector<char> buf(8192);
  // Offsets count from the start of the entry. With 10 bytes left, a request for 8192 must be cut
  // to 10, and the next one must return 0, which is how the decoder learns of the end.
  ASSERT_EQ(OggSeek(&s, length - 10, 0), 0);
  EXPECT_EQ(OggTell(&s), length - 10);
  EXPECT_EQ(OggRead(buf.data(), 1, buf.size(), &s), 10u) << "no bytes of the next entry";
  EXPECT_EQ(OggRead(buf.data(), 1, buf.size(), &s), 0u);
  EXPECT_EQ(std::string(buf.data(), 10), ogg_.substr(ogg_.size() - 10));
  // Whence 2 counts from the end of the entry and whence 1 from the current position: length - 4,
  // then 6 further back, gives length - 10.
  ASSERT_EQ(OggSeek(&s, -4, 2), 0);
  EXPECT_EQ(OggTell(&s), length - 4);
  ASSERT_EQ(OggSeek(&s, -6, 1), 0);
  EXPECT_EQ(OggTell(&s), length - 10);
  EXPECT_EQ(OggSeek(&s, 0, 3), -1);
  EXPECT_EQ(OggTell(&s), length - 10) << "a bad whence does not move";
  ASSERT_EQ(OggSeek(&s, 0x100000000LL + 4, 0), 0) << "only the low 32 bits count";
  EXPECT_EQ(OggTell(&s), 4);
  // Closing through the callback must put the stream's handle, base and length back to their
  // closed values.
  EXPECT_EQ(OggClose(&s), 0);
  EXPECT_EQ(s.handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(s.base, 0u);
  EXPECT_EQ(s.length, 0u);
}

}  // namespace
}  // namespace velmora::test
