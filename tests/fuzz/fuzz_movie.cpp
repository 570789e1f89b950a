// Feeds arbitrary bytes to the movie reader: the container and decoder open
// path, then a bounded number of pictures and sounds, each converted.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/movie_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto movie = platform::MovieDecoder::OpenMemory(data, size);
  if (!movie) return 0;
  (void)movie->lengthMs();
  // small pictures keep each run fast; the size is the conversion's to choose
  int w = std::clamp(movie->width(), 1, 320), h = std::clamp(movie->height(), 1, 240);
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(w) * h);
  for (int i = 0; i < 48 && movie->packetsRead() < 400; ++i) {
    bool video = i % 2 == 0 || !movie->hasAudio();
    switch (movie->Next(video, !video)) {
      case platform::MovieDecoder::Result::kVideo: movie->ConvertPicture(picture.data(), w, h, w); break;
      case platform::MovieDecoder::Result::kAudio: (void)movie->samples()[0]; break;
      case platform::MovieDecoder::Result::kBlocked: break;
      case platform::MovieDecoder::Result::kEnd:
        if (movie->videoDone() && movie->audioDone()) return 0;
        break;
    }
  }
  return 0;
}
