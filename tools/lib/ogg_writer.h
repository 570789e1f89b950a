// Ogg Vorbis files of an exact length for tests and the sample game: tones,
// silence and a sample ramp, encoded with libvorbisenc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::tools {

using Pcm = std::vector<std::int16_t>;  // interleaved 16-bit samples

// A sine tone of frames sample frames, the same in every channel; amplitude 0..1.
Pcm MakeTone(int frames, int channels, int rate, double hz, double amplitude);
Pcm MakeSilence(int frames, int channels);
// Frame i, channel c holds (i * channels + c) * step, wrapping at 16 bits.
Pcm MakeRamp(int frames, int channels, int step = 1);

// The Ogg Vorbis stream of the samples; decoding it gives exactly as many frames.
// Throws std::runtime_error when the encoder refuses the format.
std::string EncodeOgg(const Pcm& pcm, int channels, int rate, float quality = 0.4f);
// Writes bytes to a Linux path; false with a message on failure.
bool WriteBytes(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace velmora::tools
