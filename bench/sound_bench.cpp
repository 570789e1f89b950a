// One second of audio for eight streams: decoding alone, mixing alone, and the
// whole road (worker threads decoding into their rings while the mixer plays
// them). core_percent is the share of one core that second costs; vs_memcpy
// compares with a memcpy of the mixed bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "platform/dsound.h"
#include "platform/msgbox.h"
#include "platform/sync.h"
#include "resources/paths.h"
#include "sound/ogg_source.h"
#include "sound/sound_device.h"
#include "sound/stream_buffer.h"
#include "tools/lib/ogg_writer.h"

namespace {

// Each benchmark scales its work by this count, so bytes, mixing load and the memcpy baseline grow
// together.
constexpr int kStreams = 8;
constexpr int kRate = 44100;
// 44100 frames of 4 bytes make 176,400 bytes for one stream, so eight streams come to 1,411,200
// bytes.
constexpr std::size_t kSecondBytes = kRate * 4;  // stereo 16-bit

// A ten-second stereo tone as a loose file, and the sound device mixed by hand.
struct Fixture {
  std::filesystem::path dir;
  std::string path;
  Fixture() {
    // The zero leaves a driver already set in the environment in place. This comes before the
    // device is made, as does the switch to manual mixing.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::SetManualMixing(true);
    if (!g_SoundDevice.device) {
      // The hook answers a message box raised during setup, so an unattended run does not wait for
      // a click.
      platform::ScopedMessageBoxHook hook(IDOK);
      InitDirectSound(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(1)));
    }
    // The process id keeps two runs at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("velmora-sound-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The path below is built from the current directory, so this change has to come first.
    std::filesystem::current_path(dir);
    std::string error;
    velmora::tools::WriteBytes((dir / "tone.ogg").string(),
                               velmora::tools::EncodeOgg(velmora::tools::MakeTone(10 * kRate, 2, kRate, 440, 0.5), 2,
                                                         kRate),
                               &error);
    path = GetCurrentDir() + "\\tone.ogg";
  }
  ~Fixture() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// Built on the first call and shared by the benchmarks after it, so the tone is encoded once and
// outside the timed loops.
Fixture& TheFixture() {
  static Fixture f;
  return f;
}

void Report(benchmark::State& state, double seconds) {
  const std::size_t bytes = kSecondBytes * kStreams;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  // Rate and invert together give time * 100 / iterations: at 10 ms an iteration, one second of
  // audio costs 1 percent of a core.
  state.counters["core_percent"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  velmora::bench::SetMemcpyRatio(state, "vs_memcpy", velmora::bench::MemcpySeconds(bytes), seconds);
}

void BM_DecodeOneSecondEightStreams(benchmark::State& state) {
  Fixture& f = TheFixture();
  std::vector<std::unique_ptr<COggSource>> sources;
  for (int i = 0; i < kStreams; ++i) {
    sources.push_back(std::make_unique<COggSource>());
    if (!sources.back()->Open(f.path.c_str())) {
      state.SkipWithError("cannot open the test sound");
      return;
    }
  }
  std::vector<char> pcm(kSecondBytes);
  const velmora::bench::WallClock clock;
  for (auto _ : state) {
    for (auto& s : sources) {
      // Rewinding makes each iteration decode the same first second; otherwise the ten-second tone
      // would run out after ten.
      s->SeekSample(0);
      DWORD got = 0;
      s->Read(pcm.data(), static_cast<DWORD>(pcm.size()), &got);
      benchmark::DoNotOptimize(got);
    }
  }
  Report(state, clock.Seconds());
}
BENCHMARK(BM_DecodeOneSecondEightStreams)->Unit(benchmark::kMillisecond);

void BM_MixOneSecondEightBuffers(benchmark::State& state) {
  TheFixture();
  std::vector<IDirectSoundBuffer*> buffers;
  WAVEFORMATEX fx{WAVE_FORMAT_PCM, 2, kRate, kRate * 4, 4, 16, 0};
  // Sixteen segments, as long a ring as one turn of the streaming benchmark plays.
  DSBUFFERDESC desc{sizeof(DSBUFFERDESC), kStreamBufferFlags, StreamSegmentBytes(4, kRate) * 16, 0, &fx};
  for (int i = 0; i < kStreams; ++i) {
    IDirectSoundBuffer* b = nullptr;
    g_SoundDevice.device->CreateSoundBuffer(&desc, &b, nullptr);
    // Volume is in hundredths of a decibel, so the buffers run from 0 down to -7 dB.
    b->SetVolume(-100 * i);
    // Looping keeps all eight buffers sounding however many seconds the loop mixes.
    b->Play(0, 0, DSBPLAY_LOOPING);
    buffers.push_back(b);
  }
  std::vector<std::int16_t> out(2 * kRate);
  const velmora::bench::WallClock clock;
  for (auto _ : state) {
    platform::MixForTest(out.data(), kRate);
    benchmark::DoNotOptimize(out.data());
  }
  for (IDirectSoundBuffer* b : buffers) b->Release();
  Report(state, clock.Seconds());
}
BENCHMARK(BM_MixOneSecondEightBuffers)->Unit(benchmark::kMillisecond);

void BM_StreamOneSecondEightChannels(benchmark::State& state) {
  Fixture& f = TheFixture();
  std::vector<std::unique_ptr<COggSource>> sources;
  // Declared after the sources, so an early return destroys the buffers before the sources they
  // were given.
  std::vector<std::unique_ptr<CStreamSoundBuffer>> buffers;
  for (int i = 0; i < kStreams; ++i) {
    sources.push_back(std::make_unique<COggSource>());
    sources.back()->Open(f.path.c_str());
    // One turn plays about three seconds, so without looping the ten-second tone would end during
    // the fourth.
    sources.back()->SetLoopCount(-1);
    buffers.push_back(std::make_unique<CStreamSoundBuffer>());
    if (!buffers.back()->Create(&g_SoundDevice.device, sources.back().get())) {
      state.SkipWithError("cannot make the buffers");
      return;
    }
    buffers.back()->Play();
  }
  // A stereo 16-bit frame is 4 bytes. The streams share one file and format, so the first buffer's
  // segment size serves for all.
  const int segFrames = static_cast<int>(buffers[0]->segmentBytes / 4);
  std::vector<std::int16_t> out(2 * static_cast<std::size_t>(segFrames));
  const velmora::bench::WallClock clock;
  for (auto _ : state) {
    // 16 segments are three seconds; a second is a third of that.
    for (int s = 0; s < 16; ++s) {
      platform::MixForTest(out.data(), segFrames);
      // Mixing by hand can outrun real time, so each step waits, up to five seconds a buffer, for
      // the workers to deal with the segment just played.
      for (auto& b : buffers) platform::WaitForEventIdle(b->notifyEvent, 5000);
    }
  }
  // Read before the buffers are torn down, so that their shutdown is not counted.
  const double seconds = clock.Seconds();
  buffers.clear();
  const std::size_t bytes = kSecondBytes * kStreams;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes * 3));
  // Three seconds of audio a turn: 90 ms of elapsed time gives 0.09 * 100 / 3, or 3 percent. The
  // byte count and the memcpy baseline are tripled to match.
  state.counters["core_percent"] = benchmark::Counter(static_cast<double>(state.iterations()) * 3 / 100.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  velmora::bench::SetMemcpyRatio(state, "vs_memcpy", 3 * velmora::bench::MemcpySeconds(bytes), seconds);
}
// Real time: the decoding runs on the buffers' worker threads.
BENCHMARK(BM_StreamOneSecondEightChannels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
