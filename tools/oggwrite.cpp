// oggwrite: makes an Ogg Vorbis test sound of an exact length.
//   oggwrite OUT.ogg tone FRAMES CHANNELS RATE HZ [AMPLITUDE]
//   oggwrite OUT.ogg silence FRAMES CHANNELS RATE
//   oggwrite OUT.ogg ramp FRAMES CHANNELS RATE [STEP]
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "tools/lib/ogg_writer.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: oggwrite OUT.ogg tone FRAMES CHANNELS RATE HZ [AMPLITUDE]\n"
               "       oggwrite OUT.ogg silence FRAMES CHANNELS RATE\n"
               "       oggwrite OUT.ogg ramp FRAMES CHANNELS RATE [STEP]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) return Usage();
  std::string out = argv[1];
  std::string kind = argv[2];
  int frames = std::atoi(argv[3]);
  int channels = std::atoi(argv[4]);
  int rate = std::atoi(argv[5]);
  if (frames < 0 || channels < 1 || channels > 2 || rate < 1000 || rate > 192000) return Usage();
  velmora::tools::Pcm pcm;
  if (kind == "tone" && argc >= 7) {
    double amplitude = argc >= 8 ? std::atof(argv[7]) : 0.5;
    pcm = velmora::tools::MakeTone(frames, channels, rate, std::atof(argv[6]), amplitude);
  } else if (kind == "silence") {
    pcm = velmora::tools::MakeSilence(frames, channels);
  } else if (kind == "ramp") {
    pcm = velmora::tools::MakeRamp(frames, channels, argc >= 7 ? std::atoi(argv[6]) : 1);
  } else {
    return Usage();
  }
  try {
    std::string error;
    if (!velmora::tools::WriteBytes(out, velmora::tools::EncodeOgg(pcm, channels, rate), &error)) {
      std::fprintf(stderr, "oggwrite: %s\n", error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "oggwrite: %s\n", e.what());
    return 1;
  }
  return 0;
}
