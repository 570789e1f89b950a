/*
 * Synthesises interleaved 16-bit samples and turns them into an Ogg Vorbis stream held in a
 * string, which WriteBytes can put on disk. EncodeOgg feeds libvorbis in chunks: finished blocks
 * become packets, packets fill Ogg pages, and Append collects the pages. The library state sits in
 * one Encoder object, so leaving by an exception still releases it.
 */
#include "tools/lib/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace velmora::tools {

Pcm MakeTone(int frames, int channels, int rate, double hz, double amplitude) {
  Pcm pcm(static_cast<std::size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    double v = std::sin(2.0 * std::numbers::pi * hz * i / rate) * amplitude * 32767.0;
    auto s = static_cast<std::int16_t>(std::lround(v));
    for (int c = 0; c < channels; ++c) pcm[static_cast<std::size_t>(i) * channels + c] = s;
  }
  return pcm;
}

Pcm MakeSilence(int frames, int channels) { return Pcm(static_cast<std::size_t>(frames) * channels, 0); }

// The product is taken in size_t and cut to its low 16 bits, so a negative step works too: with
// step -1, sample 1 holds 0xFFFF, read as -1.
Pcm MakeRamp(int frames, int channels, int step) {
  Pcm pcm(static_cast<std::size_t>(frames) * channels);
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    pcm[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(i * static_cast<std::size_t>(step)));
  }
  return pcm;
}

namespace {

struct Encoder {
  vorbis_info vi;
  vorbis_comment vc;
  vorbis_dsp_state vd;
  vorbis_block vb;
  ogg_stream_state os;
  // Set once the DSP, block and stream states are initialised. Until then the destructor must not
  // clear them, as when vorbis_encode_init_vbr fails.
  bool dsp = false;
  Encoder() {
    vorbis_info_init(&vi);
    vorbis_comment_init(&vc);
  }
  ~Encoder() {
    if (dsp) {
      // Teardown runs in the reverse order of setup; vd refers to vi, so vi is cleared last.
      ogg_stream_clear(&os);
      vorbis_block_clear(&vb);
      vorbis_dsp_clear(&vd);
    }
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
  }
};

void Append(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), page.header_len);
  out.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

std::string EncodeOgg(const Pcm& pcm, int channels, int rate, float quality) {
  if (channels < 1 || channels > 2 || rate <= 0) throw std::runtime_error("unsupported format");
  Encoder e;
  if (vorbis_encode_init_vbr(&e.vi, channels, rate, quality) != 0) throw std::runtime_error("vorbis_encode_init_vbr");
  vorbis_comment_add_tag(&e.vc, "ENCODER", "velmora oggwrite");
  vorbis_analysis_init(&e.vd, &e.vi);
  vorbis_block_init(&e.vd, &e.vb);
  ogg_stream_init(&e.os, 0x56454c4d);
  e.dsp = true;

  std::string out;
  // Vorbis needs these three header packets first and in this order. They are flushed without
  // waiting for a full page, because the audio has to start on a new one.
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&e.vd, &e.vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&e.os, &header);
  ogg_stream_packetin(&e.os, &comments);
  ogg_stream_packetin(&e.os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&e.os, &page) != 0) Append(out, page);

  // 2500 frames go in as 1024, 1024 and 452, then a pass with n at 0 ends the stream. Trailing
  // samples that do not fill a frame are dropped.
  const std::size_t frames = pcm.size() / channels;
  constexpr std::size_t kChunk = 1024;
  std::size_t done = 0;
  bool eos = false;
  while (!eos) {
    std::size_t n = std::min(kChunk, frames - done);
    if (n == 0) {
      vorbis_analysis_wrote(&e.vd, 0);  // the end: the last page's position is the exact length
    } else {
      float** buf = vorbis_analysis_buffer(&e.vd, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i) {
        for (int c = 0; c < channels; ++c) buf[c][i] = pcm[(done + i) * channels + c] / 32768.0f;
      }
      vorbis_analysis_wrote(&e.vd, static_cast<int>(n));
      done += n;
    }
    // One chunk may yield no block or several, since the encoder holds samples back until it has
    // enough to analyse.
    while (vorbis_analysis_blockout(&e.vd, &e.vb) == 1) {
      vorbis_analysis(&e.vb, nullptr);
      vorbis_bitrate_addblock(&e.vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&e.vd, &packet) == 1) {
        ogg_stream_packetin(&e.os, &packet);
        while (ogg_stream_pageout(&e.os, &page) != 0) {
          Append(out, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    if (n == 0) {
      while (ogg_stream_flush(&e.os, &page) != 0) Append(out, page);
      eos = true;
    }
  }
  return out;
}

bool WriteBytes(const std::string& path, const std::string& bytes, std::string* error) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    if (error) *error = "cannot create " + path;
    return false;
  }
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace velmora::tools
