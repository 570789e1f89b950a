#include "platform/movie_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/dsound.h"

namespace platform {
namespace {

// A picture larger than this is refused: the window is 800x600, and a damaged
// header must not make the conversion allocate without bound.
constexpr int kMaxSide = 4096;
// Packets of one stream kept while the other is decoded (about ten seconds of
// an MPEG-1 movie): past that, Next reports kBlocked.
constexpr std::size_t kMaxQueuedPackets = 1024;
constexpr std::size_t kMaxQueuedBytes = std::size_t{16} << 20;
// Time stamps further than this from the previous one are taken as damage.
constexpr std::int64_t kMaxJumpMs = 2000;
// How far before the point asked for a seek starts reading (more than a group
// of pictures of the usual MPEG-1 movie).
constexpr std::int64_t kSeekLeadMs = 1000;
// The container formats a movie may be in; playlists and the like, which
// would open other files, are not among them.
constexpr const char* kFormats = "mpeg,mpegts,mpegvideo,avi,asf,mov,matroska,ogg";

struct PacketQueue {
  std::deque<AVPacket*> packets;
  std::size_t bytes = 0;

  void Push(AVPacket* p) {
    bytes += static_cast<std::size_t>(std::max(p->size, 0));
    packets.push_back(p);
  }
  AVPacket* Pop() {
    AVPacket* p = packets.front();
    packets.pop_front();
    bytes -= static_cast<std::size_t>(std::max(p->size, 0));
    return p;
  }
  bool Full() const { return packets.size() >= kMaxQueuedPackets || bytes >= kMaxQueuedBytes; }
  void Clear() {
    for (AVPacket* p : packets) av_packet_free(&p);
    packets.clear();
    bytes = 0;
  }
};

struct MemoryInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
};

int ReadMemory(void* opaque, std::uint8_t* buf, int bufSize) {
  auto* m = static_cast<MemoryInput*>(opaque);
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(bufSize, 0)), m->size - m->pos);
  if (n == 0) return AVERROR_EOF;
  std::copy(m->data + m->pos, m->data + m->pos + n, buf);
  m->pos += n;
  return static_cast<int>(n);
}

std::int64_t SeekMemory(void* opaque, std::int64_t offset, int whence) {
  auto* m = static_cast<MemoryInput*>(opaque);
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) return static_cast<std::int64_t>(m->size);
  std::int64_t base = whence == SEEK_CUR ? static_cast<std::int64_t>(m->pos)
                      : whence == SEEK_END ? static_cast<std::int64_t>(m->size)
                                           : 0;
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  std::int64_t to = base + offset;
  if (to < 0 || to > static_cast<std::int64_t>(m->size)) return -1;
  m->pos = static_cast<std::size_t>(to);
  return to;
}

}  // namespace

void QuietLibraries();

struct MovieDecoder::State {
  std::unique_ptr<MemoryInput> memory;
  AVIOContext* io = nullptr;
  AVFormatContext* fmt = nullptr;
  int videoIndex = -1;
  int audioIndex = -1;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* sound = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* sws = nullptr;
  SwrContext* swr = nullptr;
  int swrRate = 0;
  int swrFormat = -1;
  AVChannelLayout swrLayout{};
  PacketQueue videoQueue;
  PacketQueue audioQueue;
  bool readEnd = false;
  bool videoFlushed = false;
  bool audioFlushed = false;
  bool videoEnded = false;
  bool audioEnded = false;
  std::int64_t originMs = 0;  // the container's start time
  std::int64_t pictureMs = 0;
  std::int64_t frameMs = 40;  // a frame's time at the stream's rate
  bool hadPicture = false;
  bool hadSamples = false;
  std::int64_t samplesMs = 0;
  std::int64_t nextSamplesMs = 0;
  std::vector<std::int16_t> samples;
  int sampleFrames = 0;
  int packets = 0;

  ~State() {
    videoQueue.Clear();
    audioQueue.Clear();
    sws_freeContext(sws);
    swr_free(&swr);
    av_channel_layout_uninit(&swrLayout);
    av_packet_free(&packet);
    av_frame_free(&picture);
    av_frame_free(&sound);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&fmt);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  std::int64_t ToMs(std::int64_t ts, AVRational base) const {
    return av_rescale_q(ts, base, AVRational{1, 1000}) - originMs;
  }

  AVCodecContext* OpenCodec(int index) {
    AVStream* st = fmt->streams[index];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) return nullptr;
    if (avcodec_parameters_to_context(c, st->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
      avcodec_free_context(&c);
      return nullptr;
    }
    return c;
  }

  void ReadPacket() {
    int r = av_read_frame(fmt, packet);
    if (r < 0) {
      // the end, or damage the demuxer cannot read past: either way the movie ends here
      readEnd = true;
      return;
    }
    ++packets;
    PacketQueue* q = packet->stream_index == videoIndex && video   ? &videoQueue
                     : packet->stream_index == audioIndex && audio ? &audioQueue
                                                                   : nullptr;
    if (!q) {
      av_packet_unref(packet);
      return;
    }
    AVPacket* p = av_packet_alloc();
    if (!p) {
      av_packet_unref(packet);
      return;
    }
    av_packet_move_ref(p, packet);
    q->Push(p);
  }

  // Feeds the decoder its next packet, or the flush at the end; false when there is none.
  bool Feed(AVCodecContext* c, PacketQueue& q, bool& flushed) {
    if (!q.packets.empty()) {
      // a packet the decoder rejects is dropped; the decoder picks up at the
      // next one (its output was read empty just before, so it has room)
      AVPacket* p = q.Pop();
      avcodec_send_packet(c, p);
      av_packet_free(&p);
      return true;
    }
    if (readEnd && !flushed) {
      avcodec_send_packet(c, nullptr);
      flushed = true;
      return true;
    }
    return false;
  }

  // Converts the decoded sound to the mixer's format; false when it gave nothing.
  bool Resample() {
    AVFrame* f = sound;
    if (f->nb_samples <= 0 || f->sample_rate <= 0 || f->format < 0) return false;
    AVChannelLayout in{};
    if (f->ch_layout.nb_channels > 0 && f->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC) {
      if (av_channel_layout_copy(&in, &f->ch_layout) < 0) return false;
    } else {
      av_channel_layout_default(&in, f->ch_layout.nb_channels > 0 ? f->ch_layout.nb_channels : 2);
    }
    if (!swr || swrRate != f->sample_rate || swrFormat != f->format || av_channel_layout_compare(&in, &swrLayout) != 0) {
      swr_free(&swr);
      AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
      if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kMixRate, &in, static_cast<AVSampleFormat>(f->format),
                              f->sample_rate, 0, nullptr) < 0 ||
          swr_init(swr) < 0) {
        swr_free(&swr);
        av_channel_layout_uninit(&in);
        return false;
      }
      swrRate = f->sample_rate;
      swrFormat = f->format;
      av_channel_layout_uninit(&swrLayout);
      swrLayout = in;
    } else {
      av_channel_layout_uninit(&in);
    }
    int room = swr_get_out_samples(swr, f->nb_samples);
    if (room <= 0) return false;
    samples.resize(static_cast<std::size_t>(room) * 2);
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(samples.data())};
    int n = swr_convert(swr, out, room, const_cast<const std::uint8_t**>(f->extended_data), f->nb_samples);
    if (n <= 0) return false;
    sampleFrames = n;
    std::int64_t ts = f->best_effort_timestamp;
    samplesMs = ts != AV_NOPTS_VALUE ? ToMs(ts, fmt->streams[audioIndex]->time_base) : nextSamplesMs;
    // a damaged time stamp that jumps away is taken as following on
    if (hadSamples && (samplesMs < nextSamplesMs - kMaxJumpMs || samplesMs > nextSamplesMs + kMaxJumpMs))
      samplesMs = nextSamplesMs;
    hadSamples = true;
    nextSamplesMs = samplesMs + static_cast<std::int64_t>(n) * 1000 / kMixRate;
    return true;
  }
};

MovieDecoder::MovieDecoder(std::unique_ptr<State> state) : s_(std::move(state)) {}
MovieDecoder::~MovieDecoder() = default;

void QuietLibraries() {
  // damaged pictures are concealed and the movie plays on: nothing to tell the player
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
}

std::unique_ptr<MovieDecoder> MovieDecoder::OpenFile(const std::string& path) {
  QuietLibraries();
  auto s = std::make_unique<State>();
  s->fmt = avformat_alloc_context();
  if (!s->fmt) return nullptr;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  s->fmt->format_whitelist = av_strdup(kFormats);
  int r = avformat_open_input(&s->fmt, path.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (r < 0) return nullptr;  // the context is freed by the failed open
  return Finish(std::move(s));
}

std::unique_ptr<MovieDecoder> MovieDecoder::OpenMemory(const std::uint8_t* data, std::size_t size) {
  QuietLibraries();
  auto s = std::make_unique<State>();
  s->memory = std::make_unique<MemoryInput>(MemoryInput{data, size});
  constexpr int kBuffer = 32768;
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBuffer));
  if (!buffer) return nullptr;
  s->io = avio_alloc_context(buffer, kBuffer, 0, s->memory.get(), ReadMemory, nullptr, SeekMemory);
  if (!s->io) {
    av_free(buffer);
    return nullptr;
  }
  s->fmt = avformat_alloc_context();
  if (!s->fmt) return nullptr;
  s->fmt->pb = s->io;
  s->fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
  s->fmt->format_whitelist = av_strdup(kFormats);
  if (avformat_open_input(&s->fmt, nullptr, nullptr, nullptr) < 0) return nullptr;
  return Finish(std::move(s));
}

std::unique_ptr<MovieDecoder> MovieDecoder::Finish(std::unique_ptr<State> s) {
  if (avformat_find_stream_info(s->fmt, nullptr) < 0) return nullptr;
  if (s->fmt->start_time != AV_NOPTS_VALUE) s->originMs = s->fmt->start_time / 1000;
  s->videoIndex = av_find_best_stream(s->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  s->audioIndex = av_find_best_stream(s->fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (s->videoIndex >= 0) {
    const AVCodecParameters* p = s->fmt->streams[s->videoIndex]->codecpar;
    if (p->width > 0 && p->height > 0 && p->width <= kMaxSide && p->height <= kMaxSide)
      s->video = s->OpenCodec(s->videoIndex);
    AVRational rate = s->fmt->streams[s->videoIndex]->avg_frame_rate;
    if (rate.num > 0 && rate.den > 0) s->frameMs = std::clamp<std::int64_t>(1000LL * rate.den / rate.num, 1, 1000);
  }
  if (s->audioIndex >= 0) s->audio = s->OpenCodec(s->audioIndex);
  if (!s->video && !s->audio) return nullptr;
  s->picture = av_frame_alloc();
  s->sound = av_frame_alloc();
  s->packet = av_packet_alloc();
  if (!s->picture || !s->sound || !s->packet) return nullptr;
  s->videoEnded = !s->video;
  s->audioEnded = !s->audio;
  return std::unique_ptr<MovieDecoder>(new MovieDecoder(std::move(s)));
}

bool MovieDecoder::hasVideo() const { return s_->video != nullptr; }
bool MovieDecoder::hasAudio() const { return s_->audio != nullptr; }
int MovieDecoder::width() const { return s_->video ? s_->video->width : 0; }
int MovieDecoder::height() const { return s_->video ? s_->video->height : 0; }

std::int64_t MovieDecoder::lengthMs() const {
  std::int64_t d = s_->fmt->duration;
  if (d == AV_NOPTS_VALUE || d <= 0) return 0;
  // clamp: the positions are 32-bit milliseconds
  return std::min<std::int64_t>(d / 1000, 0x7FFFFFFF);
}

MovieDecoder::Result MovieDecoder::Next(bool wantVideo, bool wantAudio) {
  State& s = *s_;
  // every pass reads a packet, feeds one or takes a frame; a damaged file ends
  // the loop through the end of the input at the latest
  for (;;) {
    bool video = wantVideo && !s.videoEnded;
    bool audio = wantAudio && !s.audioEnded;
    if (video) {
      int r = avcodec_receive_frame(s.video, s.picture);
      if (r == 0) {
        if (s.picture->width <= 0 || s.picture->height <= 0 || s.picture->width > kMaxSide ||
            s.picture->height > kMaxSide) {
          av_frame_unref(s.picture);
          continue;
        }
        std::int64_t ts = s.picture->best_effort_timestamp;
        std::int64_t ms = ts != AV_NOPTS_VALUE ? s.ToMs(ts, s.fmt->streams[s.videoIndex]->time_base)
                                               : s.pictureMs + s.frameMs;
        // a damaged time stamp that jumps away is taken as the next frame's
        if (s.hadPicture && (ms <= s.pictureMs - kMaxJumpMs || ms > s.pictureMs + kMaxJumpMs))
          ms = s.pictureMs + s.frameMs;
        s.pictureMs = ms;
        s.hadPicture = true;
        return Result::kVideo;
      }
      if (r != AVERROR(EAGAIN)) {
        s.videoEnded = true;
        continue;
      }
    }
    if (audio) {
      int r = avcodec_receive_frame(s.audio, s.sound);
      if (r == 0) {
        bool got = s.Resample();
        av_frame_unref(s.sound);
        if (got) return Result::kAudio;
        continue;
      }
      if (r != AVERROR(EAGAIN)) {
        s.audioEnded = true;
        continue;
      }
    }
    if (!video && !audio) return Result::kEnd;
    if (video && s.Feed(s.video, s.videoQueue, s.videoFlushed)) continue;
    if (audio && s.Feed(s.audio, s.audioQueue, s.audioFlushed)) continue;
    if (s.readEnd) {
      // flushed, and the decoder still asks for input: nothing more comes
      if (video) s.videoEnded = true;
      if (audio) s.audioEnded = true;
      continue;
    }
    if ((!video && s.videoQueue.Full()) || (!audio && s.audioQueue.Full())) return Result::kBlocked;
    s.ReadPacket();
  }
}

bool MovieDecoder::videoDone() const { return s_->videoEnded; }
bool MovieDecoder::audioDone() const { return s_->audioEnded; }

bool MovieDecoder::ConvertPicture(std::uint32_t* dst, int width, int height, int pitch) {
  State& s = *s_;
  AVFrame* f = s.picture;
  if (!dst || width <= 0 || height <= 0 || pitch < width || f->width <= 0 || f->height <= 0 || f->format < 0)
    return false;
  s.sws = sws_getCachedContext(s.sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), width, height,
                               AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!s.sws) return false;
  std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(dst), nullptr, nullptr, nullptr};
  int strides[4] = {pitch * 4, 0, 0, 0};
  return sws_scale(s.sws, f->data, f->linesize, 0, f->height, planes, strides) > 0;
}

std::int64_t MovieDecoder::picturePtsMs() const { return s_->pictureMs; }
const std::int16_t* MovieDecoder::samples() const { return s_->samples.data(); }
int MovieDecoder::sampleFrames() const { return s_->sampleFrames; }
std::int64_t MovieDecoder::samplesPtsMs() const { return s_->samplesMs; }
int MovieDecoder::packetsRead() const { return s_->packets; }

bool MovieDecoder::Seek(std::int64_t ms) {
  State& s = *s_;
  // by the picture stream's own time stamps; a program stream has no index of
  // key frames, so reading starts a while before, and the decoder skips to the
  // first key frame from there
  int index = s.video ? s.videoIndex : s.audioIndex;
  AVRational base = s.fmt->streams[index]->time_base;
  std::int64_t ts = av_rescale_q(std::max<std::int64_t>(ms - kSeekLeadMs, 0) + s.originMs, AVRational{1, 1000}, base);
  if (av_seek_frame(s.fmt, index, ts, AVSEEK_FLAG_BACKWARD) < 0) return false;
  s.videoQueue.Clear();
  s.audioQueue.Clear();
  if (s.video) avcodec_flush_buffers(s.video);
  if (s.audio) avcodec_flush_buffers(s.audio);
  s.readEnd = s.videoFlushed = s.audioFlushed = false;
  s.videoEnded = !s.video;
  s.audioEnded = !s.audio;
  s.nextSamplesMs = ms;
  s.hadPicture = s.hadSamples = false;
  return true;
}

}  // namespace platform
