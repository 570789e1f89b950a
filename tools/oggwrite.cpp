// oggwrite: makes an Ogg Vorbis test sound of an exact length.
//   oggwrite OUT.ogg tone FRAMES CHANNELS RATE HZ [AMPLITUDE]
//   oggwrite OUT.ogg silence FRAMES CHANNELS RATE
//   oggwrite OUT.ogg ramp FRAMES CHANNELS RATE [STEP]
//   oggwrite OUT.ogg wav IN.wav                 a 16-bit PCM WAV file (spoken voices)
//   oggwrite OUT.ogg melody SECONDS RATE NOTES  music: NOTES like "A4:2 C5:1 -:1"
//                                               (note or rest : beats, 120 beats a minute)
//   oggwrite OUT.ogg chime SECONDS RATE HZ      an effect: a bell tone dying away
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <stdexcept>
#include <iterator>
#include <string>
#include <vector>

#include "tools/lib/ogg_writer.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: oggwrite OUT.ogg tone FRAMES CHANNELS RATE HZ [AMPLITUDE]\n"
               "       oggwrite OUT.ogg silence FRAMES CHANNELS RATE\n"
               "       oggwrite OUT.ogg ramp FRAMES CHANNELS RATE [STEP]\n"
               "       oggwrite OUT.ogg wav IN.wav\n"
               "       oggwrite OUT.ogg melody SECONDS RATE NOTES\n"
               "       oggwrite OUT.ogg chime SECONDS RATE HZ\n");
  return 2;
}

std::uint32_t Le(const std::string& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// The samples of a RIFF WAV file of 16-bit PCM; the data chunk may claim more
// than the file holds (a writer that never went back to fix it): the bytes
// that are there are taken.
bool ReadWav(const std::string& path, velmora::tools::Pcm& pcm, int& channels, int& rate) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), {});
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
  bool format = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::size_t size = Le(b, at + 4, 4);
    const std::size_t body = at + 8;
    if (id == "fmt " && body + 16 <= b.size()) {
      if (Le(b, body, 2) != 1 || Le(b, body + 14, 2) != 16) return false;
      channels = static_cast<int>(Le(b, body + 2, 2));
      rate = static_cast<int>(Le(b, body + 4, 4));
      format = channels >= 1 && channels <= 2;
    } else if (id == "data" && format) {
      const std::size_t end = std::min(b.size(), body + size);
      for (std::size_t i = body; i + 1 < end; i += 2) pcm.push_back(static_cast<std::int16_t>(Le(b, i, 2)));
      pcm.resize(pcm.size() - pcm.size() % static_cast<std::size_t>(channels));
      return true;
    }
    at = body + size + (size & 1);
  }
  return false;
}

// Semitones from A4 of a note name like "C5" or "F#3"; false for a rest ("-").
bool NoteHz(const std::string& note, double& hz) {
  static const int steps[] = {0, 2, 3, 5, 7, 8, 10};  // A B C D E F G from A
  if (note.empty() || note[0] < 'A' || note[0] > 'G') return false;
  int semis = steps[note[0] - 'A'];
  std::size_t i = 1;
  if (i < note.size() && note[i] == '#') ++semis, ++i;
  if (i < note.size() && note[i] == 'b') --semis, ++i;
  const int octave = i < note.size() ? note[i] - '0' : 4;
  // C..G belong to the octave above their A in this count
  semis += 12 * (octave - 4) - (note[0] >= 'C' ? 12 : 0);
  hz = 440.0 * std::pow(2.0, semis / 12.0);
  return true;
}

// A soft two-voice tune: each note with a fifth below it, gently attacked and
// released, repeated to fill the length (music loops, so the end meets the start).
velmora::tools::Pcm Melody(double seconds, int rate, const std::string& notes) {
  struct Note {
    double hz;
    double beats;
  };
  std::vector<Note> tune;
  std::istringstream words(notes);
  for (std::string w; words >> w;) {
    const std::size_t colon = w.find(':');
    double hz = 0;
    const bool sound = NoteHz(w.substr(0, colon), hz);
    tune.push_back({sound ? hz : 0.0, colon == std::string::npos ? 1.0 : std::atof(w.c_str() + colon + 1)});
  }
  const auto frames = static_cast<std::size_t>(seconds * rate);
  velmora::tools::Pcm pcm(frames * 2);
  if (tune.empty()) return pcm;
  const double beat = 0.5 * rate;
  std::size_t at = 0, n = 0;
  while (at < frames) {
    const Note& note = tune[n++ % tune.size()];
    const auto len = static_cast<std::size_t>(note.beats * beat);
    for (std::size_t i = 0; i < len && at + i < frames; ++i) {
      if (note.hz <= 0) continue;
      const double t = static_cast<double>(i) / rate;
      const double env = std::min(1.0, i / (0.02 * rate)) * std::exp(-2.0 * t) * std::min(1.0, (len - i) / (0.05 * rate));
      const double v = env * (0.22 * std::sin(2 * M_PI * note.hz * t) + 0.08 * std::sin(2 * M_PI * note.hz * 2 * t) +
                              0.12 * std::sin(2 * M_PI * note.hz * 2.0 / 3.0 * t));
      const auto s = static_cast<std::int16_t>(v * 32767);
      pcm[(at + i) * 2] = s;
      pcm[(at + i) * 2 + 1] = s;
    }
    at += len;
  }
  return pcm;
}

velmora::tools::Pcm Chime(double seconds, int rate, double hz) {
  const auto frames = static_cast<std::size_t>(seconds * rate);
  velmora::tools::Pcm pcm(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double v = std::exp(-4.0 * t / seconds) * (0.5 * std::sin(2 * M_PI * hz * t) + 0.2 * std::sin(2 * M_PI * hz * 2.76 * t));
    pcm[i] = static_cast<std::int16_t>(v * std::min(1.0, i / (0.005 * rate)) * 30000);
  }
  return pcm;
}

int Encode(const std::string& out, const velmora::tools::Pcm& pcm, int channels, int rate) {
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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[2], "wav") == 0) {
    velmora::tools::Pcm pcm;
    int channels = 0, rate = 0;
    if (!ReadWav(argv[3], pcm, channels, rate)) {
      std::fprintf(stderr, "oggwrite: %s is not a 16-bit PCM WAV file\n", argv[3]);
      return 1;
    }
    return Encode(argv[1], pcm, channels, rate);
  }
  if (argc == 6 && std::strcmp(argv[2], "melody") == 0)
    return Encode(argv[1], Melody(std::atof(argv[3]), std::atoi(argv[4]), argv[5]), 2, std::atoi(argv[4]));
  if (argc == 6 && std::strcmp(argv[2], "chime") == 0)
    return Encode(argv[1], Chime(std::atof(argv[3]), std::atoi(argv[4]), std::atof(argv[5])), 1, std::atoi(argv[4]));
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
