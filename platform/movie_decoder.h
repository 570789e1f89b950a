// Reading a movie file with libavformat/libavcodec: pictures converted with
// libswscale to 32-bit pixels (bytes B, G, R, 0, the window's framebuffer
// format), sound resampled with libswresample to the mixer's 44,100 Hz stereo
// 16-bit. Times are milliseconds from the start of the movie.
// Subset: the first video and the first audio stream; whatever codecs the
// libraries decode (MPEG-1 and MPEG-2 video, MP2 and other common audio).
// One thread at a time uses a decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class MovieDecoder {
 public:
  // Null when the file is not a movie the libraries can open, or has neither
  // a picture nor a sound stream that decodes.
  static std::unique_ptr<MovieDecoder> OpenFile(const std::string& path);
  // The same over bytes in memory (they must outlive the decoder).
  static std::unique_ptr<MovieDecoder> OpenMemory(const std::uint8_t* data, std::size_t size);
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  bool hasVideo() const;
  bool hasAudio() const;
  int width() const;
  int height() const;
  // The container's length; 0 when it does not say.
  std::int64_t lengthMs() const;

  enum class Result {
    kVideo,    // a picture is ready: ConvertPicture, picturePtsMs
    kAudio,    // sound is ready: samples, sampleFrames, samplesPtsMs
    kBlocked,  // what was asked for waits behind too many packets of the other stream
    kEnd,      // every stream asked for has ended (or the file is damaged beyond)
  };
  // Reads and decodes until a picture (when wantVideo) or sound (when
  // wantAudio) is ready. Packets of the stream not asked for are kept for later.
  Result Next(bool wantVideo, bool wantAudio);
  bool videoDone() const;
  bool audioDone() const;

  // Converts the last picture into dst, scaled to width x height, pitch in pixels.
  bool ConvertPicture(std::uint32_t* dst, int width, int height, int pitch);
  std::int64_t picturePtsMs() const;
  // The last sound, stereo frames (2 x sampleFrames values).
  const std::int16_t* samples() const;
  int sampleFrames() const;
  std::int64_t samplesPtsMs() const;

  // Moves reading to a point before ms (the caller skips what comes before
  // ms); false when the file cannot seek.
  bool Seek(std::int64_t ms);

  // Packets read so far (a bound for the fuzz target).
  int packetsRead() const;

  struct State;

 private:
  explicit MovieDecoder(std::unique_ptr<State> state);
  static std::unique_ptr<MovieDecoder> Finish(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

}  // namespace platform
