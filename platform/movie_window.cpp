#include "platform/movie_window.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/dsound.h"
#include "platform/file.h"
#include "platform/gdi.h"
#include "platform/movie_decoder.h"
#include "platform/time.h"
#include "platform/window_hooks.h"

namespace platform {
namespace {

constexpr const char* kClassName = "MCIWndClass";
// Pictures decoded ahead of the one on screen.
constexpr std::size_t kQueuedPictures = 3;
// One second of sound decoded ahead; the thread tops it up when this much is free.
constexpr std::uint64_t kRingFrames = kMixRate;
constexpr std::uint64_t kAudioRoom = 8192;
// Silence put before sound that starts late, at most.
constexpr std::int64_t kMaxLeadMs = 2000;
// A movie whose streams have ended counts as over this long after its last
// picture or sound, whatever length its header gave.
constexpr std::int64_t kEndGraceMs = 1000;
constexpr auto kIdleWait = std::chrono::milliseconds(5);
constexpr int kMaxPictureSide = 4096;

std::atomic<bool> g_fault{false};

struct Picture {
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  std::int64_t ms = 0;
  std::uint64_t seq = 0;
};

// One opened movie: the decoding thread, the pictures and sound it has read
// ahead, and the playing time.
class Playback final : public MixerSource {
 public:
  explicit Playback(std::unique_ptr<MovieDecoder> decoder)
      : decoder_(std::move(decoder)),
        length_(decoder_->lengthMs()),
        hasAudio_(decoder_->hasAudio()),
        ring_(kRingFrames * 2) {
    SetSize(decoder_->width(), decoder_->height());
  }

  ~Playback() { Halt(); }
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  std::int64_t length() const { return length_; }

  // The size pictures are converted to from now on.
  void SetSize(int width, int height) {
    // clamp: a zoomed picture stays within what one conversion buffer may take
    width_ = std::clamp(width, 0, kMaxPictureSide);
    height_ = std::clamp(height, 0, kMaxPictureSide);
  }

  void Play(std::int64_t fromMs) {
    fromMs = std::clamp<std::int64_t>(fromMs, 0, std::max<std::int64_t>(length_, 0));
    if (!started_ || fromMs != Position()) Restart(fromMs);
    if (playing_) return;
    if (audioClock_) {
      startMs_ = stoppedMs_;
      played_ = 0;
    } else {
      startMs_ = stoppedMs_;
      wallStart_ = timeGetTime();
    }
    playing_ = true;
    Wake();
  }

  void Stop() {
    if (!playing_) return;
    stoppedMs_ = Clock();
    playing_ = false;
    if (audioClock_) {
      startMs_ = stoppedMs_;
      played_ = 0;
    }
  }

  // The playing time in milliseconds, within the length.
  std::int64_t Position() {
    std::int64_t c = Clock();
    clockMs_ = c;
    if (length_ <= 0) return 0;
    // streams that ended long before the length the header gave: the movie is over
    if (streamsEnded_ && c >= lastMs_.load() + kEndGraceMs) return length_;
    return std::clamp<std::int64_t>(c, 0, length_);
  }

  // Draws the picture that is due into the framebuffer at (x, y) when it is one
  // not drawn yet; false when nothing new was drawn.
  bool DrawDue(FramebufferView fb, RECT* place) {
    std::int64_t clock = Clock();
    clockMs_ = clock;
    std::lock_guard<std::mutex> lock(mutex_);
    DropStale(clock);
    if (pictures_.empty()) return false;
    const Picture& p = pictures_.front();
    if (p.seq == shownSeq_ || (p.ms > clock && shownSeq_ != 0)) return false;
    shownSeq_ = p.seq;
    int x = place->left + ((place->right - place->left) - p.width) / 2;
    int y = place->top + ((place->bottom - place->top) - p.height) / 2;
    int x0 = std::max(x, 0), x1 = std::min(x + p.width, fb.width);
    int y0 = std::max(y, 0), y1 = std::min(y + p.height, fb.height);
    for (int row = y0; row < y1; ++row)
      std::memcpy(fb.pixels + static_cast<std::size_t>(row) * fb.width + x0,
                  p.pixels.data() + static_cast<std::size_t>(row - y) * p.width + (x0 - x),
                  static_cast<std::size_t>(std::max(x1 - x0, 0)) * 4);
    return true;
  }

  bool WaitBuffered(int timeoutMs) {
    if (!thread_.joinable()) return true;
    Position();
    std::unique_lock<std::mutex> lock(mutex_);
    std::uint64_t gen = ++generation_;
    wake_.notify_all();
    return idleChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return idleGeneration_ >= gen; });
  }

  // The mixer's callback: the sound that is due, and the playing time with it.
  void MixInto(std::int32_t* acc, int frames) override {
    if (!playing_) return;
    std::uint64_t r = readPos_.load(std::memory_order_relaxed);
    std::uint64_t avail = writePos_.load(std::memory_order_acquire) - r;
    std::uint64_t n = std::min<std::uint64_t>(avail, static_cast<std::uint64_t>(frames));
    for (std::uint64_t i = 0; i < n; ++i) {
      std::size_t at = static_cast<std::size_t>((r + i) % kRingFrames) * 2;
      acc[2 * i] += ring_[at];
      acc[2 * i + 1] += ring_[at + 1];
    }
    readPos_.store(r + n, std::memory_order_release);
    // a sound that runs dry before its end holds the time, so the pictures
    // wait for it; after its end the time runs on with silence
    played_ += audioEnded_ ? static_cast<std::uint64_t>(frames) : n;
  }

 private:
  std::int64_t Clock() const {
    if (audioClock_)
      return startMs_ + static_cast<std::int64_t>(played_.load() * 1000 / static_cast<std::uint64_t>(kMixRate));
    if (!playing_) return stoppedMs_;
    return startMs_ + static_cast<std::int64_t>(static_cast<DWORD>(timeGetTime() - wallStart_));
  }

  void Wake() {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_.notify_all();
  }

  // Starts reading afresh at fromMs: the thread and the sound output are stopped
  // first, so nothing reads what is reset.
  void Restart(std::int64_t fromMs) {
    Halt();
    // a file that cannot seek plays from where its reading stands, counted from 0
    if ((started_ || fromMs > 0) && !decoder_->Seek(fromMs)) fromMs = 0;
    started_ = true;
    pictures_.clear();
    shownSeq_ = 0;
    readPos_ = 0;
    writePos_ = 0;
    played_ = 0;
    stopThread_ = false;
    streamsEnded_ = false;
    audioEnded_ = !hasAudio_;
    lastMs_ = fromMs;
    startMs_ = stoppedMs_ = clockMs_ = fromMs;
    leadDone_ = false;
    playing_ = false;
    audioClock_ = hasAudio_ && AttachMixerSource(this);
    attached_ = audioClock_;
    try {
      thread_ = std::thread([this] { ThreadMain(); });
    } catch (const std::system_error&) {
      // no thread: the time still runs, so the movie still comes to its end
    }
  }

  void Halt() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopThread_ = true;
      wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    if (attached_) DetachMixerSource(this);
    attached_ = false;
    playing_ = false;
  }

  // Pictures that a later one has replaced on screen are never shown.
  void DropStale(std::int64_t clock) {
    while (pictures_.size() >= 2 && pictures_[1].ms <= clock) Recycle();
  }

  void Recycle() {
    pool_.push_back(std::move(pictures_.front().pixels));
    pictures_.pop_front();
  }

  std::uint64_t RingRoom() const { return kRingFrames - (writePos_.load() - readPos_.load()); }

  void WriteSound(const std::int16_t* samples, std::uint64_t frames) {
    std::uint64_t w = writePos_.load(std::memory_order_relaxed);
    frames = std::min(frames, RingRoom());
    for (std::uint64_t i = 0; i < frames; ++i) {
      std::size_t at = static_cast<std::size_t>((w + i) % kRingFrames) * 2;
      ring_[at] = samples ? samples[2 * i] : 0;
      ring_[at + 1] = samples ? samples[2 * i + 1] : 0;
    }
    writePos_.store(w + frames, std::memory_order_release);
  }

  void TakeSound() {
    const std::int16_t* s = decoder_->samples();
    std::int64_t frames = decoder_->sampleFrames();
    std::int64_t ms = decoder_->samplesPtsMs();
    std::int64_t from = startMs_.load();
    if (!leadDone_) {
      leadDone_ = true;
      // sound that starts after the pictures: silence first, so the time starts right
      std::int64_t lead = std::min(ms - from, kMaxLeadMs);
      for (std::int64_t left = lead > 0 ? lead * kMixRate / 1000 : 0; left > 0;) {
        std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(left), RingRoom());
        if (n == 0) break;
        WriteSound(nullptr, n);
        left -= static_cast<std::int64_t>(n);
      }
    }
    // sound before the starting point of a seek is skipped
    if (ms < from) {
      std::int64_t skip = std::min<std::int64_t>((from - ms) * kMixRate / 1000, frames);
      s += 2 * skip;
      frames -= skip;
    }
    if (frames > 0) WriteSound(s, static_cast<std::uint64_t>(frames));
    lastMs_ = std::max(lastMs_.load(), ms + decoder_->sampleFrames() * 1000 / kMixRate);
  }

  void TakePicture(bool force) {
    int w = width_, h = height_;
    if (w <= 0 || h <= 0) return;
    std::vector<std::uint32_t> pixels;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!pool_.empty()) {
        pixels = std::move(pool_.back());
        pool_.pop_back();
      }
    }
    try {
      pixels.resize(static_cast<std::size_t>(w) * h);
    } catch (const std::bad_alloc&) {
      return;  // this picture is skipped
    }
    if (!decoder_->ConvertPicture(pixels.data(), w, h, w)) return;
    std::int64_t ms = decoder_->picturePtsMs();
    lastMs_ = std::max(lastMs_.load(), ms);
    std::lock_guard<std::mutex> lock(mutex_);
    // forced past a full queue: the oldest waiting picture gives way
    if (force && pictures_.size() >= kQueuedPictures) Recycle();
    pictures_.push_back(Picture{std::move(pixels), w, h, ms, ++seq_});
  }

  void ThreadMain() {
    bool forceVideo = false;
    for (;;) {
      bool wantVideo, wantAudio;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (stopThread_) return;
        DropStale(clockMs_);
        bool videoOpen = decoder_->hasVideo() && !decoder_->videoDone();
        wantVideo = videoOpen && (pictures_.size() < kQueuedPictures || forceVideo);
        wantAudio = hasAudio_ && !decoder_->audioDone() && RingRoom() >= kAudioRoom;
        if (!decoder_->hasAudio() || decoder_->audioDone()) {
          // the sound has ended once what was read of it has played
          if (writePos_.load() == readPos_.load()) audioEnded_ = true;
        }
        streamsEnded_ = !videoOpen && (!hasAudio_ || decoder_->audioDone());
        if (!wantVideo && !wantAudio) {
          idleGeneration_ = generation_;
          idleChanged_.notify_all();
          wake_.wait_for(lock, kIdleWait);
          continue;
        }
      }
      switch (decoder_->Next(wantVideo, wantAudio)) {
        case MovieDecoder::Result::kVideo:
          TakePicture(forceVideo);
          forceVideo = false;
          break;
        case MovieDecoder::Result::kAudio: TakeSound(); break;
        case MovieDecoder::Result::kBlocked:
          if (!wantVideo) {
            // sound is wanted but waits behind pictures: read on, dropping the oldest picture
            forceVideo = true;
          } else {
            // pictures wait behind sound that has no room yet
            std::unique_lock<std::mutex> lock(mutex_);
            idleGeneration_ = generation_;
            idleChanged_.notify_all();
            wake_.wait_for(lock, kIdleWait);
          }
          break;
        case MovieDecoder::Result::kEnd: break;
      }
    }
  }

  std::unique_ptr<MovieDecoder> decoder_;
  const std::int64_t length_;
  const bool hasAudio_;
  std::atomic<int> width_{0}, height_{0};

  // the playing time
  bool started_ = false;
  std::atomic<bool> playing_{false};
  bool audioClock_ = false;
  bool attached_ = false;
  std::atomic<std::int64_t> startMs_{0};
  std::int64_t stoppedMs_ = 0;
  DWORD wallStart_ = 0;
  std::atomic<std::uint64_t> played_{0};
  std::atomic<std::int64_t> clockMs_{0};  // the last time the window saw, for the thread
  std::atomic<std::int64_t> lastMs_{0};   // the end of what was read
  std::atomic<bool> streamsEnded_{false};
  std::atomic<bool> audioEnded_{false};
  bool leadDone_ = false;

  // sound: a ring written by the thread and read by the mixer
  std::vector<std::int16_t> ring_;
  std::atomic<std::uint64_t> writePos_{0}, readPos_{0};

  // pictures, under mutex_
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idleChanged_;
  std::deque<Picture> pictures_;
  std::vector<std::vector<std::uint32_t>> pool_;
  std::uint64_t seq_ = 0;
  std::uint64_t shownSeq_ = 0;
  std::uint64_t generation_ = 0;
  std::uint64_t idleGeneration_ = 0;
  bool stopThread_ = false;
  std::thread thread_;
};

struct MovieWindow {
  HWND hwnd = nullptr;
  HWND parent = nullptr;
  DWORD style = 0;
  int zoom = 100;
  int movieWidth = 0;
  int movieHeight = 0;
  std::unique_ptr<Playback> playback;
};

std::vector<std::unique_ptr<MovieWindow>>& Windows() {
  static std::vector<std::unique_ptr<MovieWindow>> windows;
  return windows;
}

MovieWindow* FindMovie(HWND hwnd) {
  for (auto& m : Windows())
    if (m->hwnd == hwnd) return m.get();
  return nullptr;
}

void NotifyMode(MovieWindow* m, LPARAM mode) {
  if (m->style & MCIWNDF_NOTIFYMODE) SendMessageA(m->parent, MCIWNDM_NOTIFYMODE, reinterpret_cast<WPARAM>(m->hwnd), mode);
}

// The window takes the size of the movie at its zoom, centred in the parent.
void Place(MovieWindow* m) {
  int w = static_cast<int>(static_cast<std::int64_t>(m->movieWidth) * m->zoom / 100);
  int h = static_cast<int>(static_cast<std::int64_t>(m->movieHeight) * m->zoom / 100);
  RECT client{0, 0, 0, 0};
  GetClientRect(m->parent, &client);
  SetWindowPos(m->hwnd, nullptr, (client.right - w) / 2, (client.bottom - h) / 2, w, h, SWP_NOZORDER);
  if (m->playback) m->playback->SetSize(w, h);
}

void Paint(MovieWindow* m) {
  if (!m->playback) return;
  FramebufferView fb = WindowFramebuffer(m->parent);
  if (!fb.pixels) return;
  RECT client{0, 0, 0, 0};
  GetClientRect(m->parent, &client);
  if (m->playback->DrawDue(fb, &client)) PresentWindow(m->parent);
}

LRESULT MovieProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MovieWindow* m = FindMovie(hwnd);
  if (!m) return DefWindowProcA(hwnd, message, wParam, lParam);
  switch (message) {
    case MCIWNDM_GETLENGTH: return m->playback ? static_cast<LRESULT>(m->playback->length()) : 0;
    case MCIWNDM_GETPOSITION: return m->playback ? static_cast<LRESULT>(m->playback->Position()) : 0;
    case MCIWNDM_SETZOOM:
      // clamp: a zoom of 0 or a huge one would give no picture or an unbounded one
      m->zoom = static_cast<int>(std::clamp<LPARAM>(lParam, 1, 400));
      Place(m);
      return 0;
    case MCIWNDM_PLAYFROM:
      if (!m->playback) return 0;
      m->playback->Play(lParam);
      NotifyMode(m, MCI_MODE_PLAY);
      return 0;
    case MCI_STOP:
      if (!m->playback) return 0;
      m->playback->Stop();
      NotifyMode(m, MCI_MODE_STOP);
      return 0;
    case MCI_CLOSE: m->playback.reset(); return 0;
    case WM_PAINT:
      ValidateRect(hwnd, nullptr);
      Paint(m);
      return 0;
    case WM_DESTROY: {
      auto& ws = Windows();
      ws.erase(std::remove_if(ws.begin(), ws.end(), [hwnd](const auto& w) { return w->hwnd == hwnd; }), ws.end());
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void SetMovieWindowFault(bool on) { g_fault = on; }

bool WaitMovieBuffered(HWND movie, int timeoutMs) {
  MovieWindow* m = FindMovie(movie);
  if (!m || !m->playback) return true;
  return m->playback->WaitBuffered(timeoutMs);
}

int MovieWindowCount() { return static_cast<int>(Windows().size()); }

}  // namespace platform

HWND MCIWndCreateA(HWND parent, HINSTANCE instance, DWORD style, const char* file) {
  using namespace platform;
  if (g_fault || !IsWindow(parent)) return nullptr;
  WNDCLASSA wc{};
  wc.lpfnWndProc = MovieProc;
  wc.hInstance = instance;
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);  // fails harmlessly when the class is there already
  // a movie window is always shown: there is no other way to see the movie
  DWORD ws = style | static_cast<DWORD>(WS_CHILD) | static_cast<DWORD>(WS_VISIBLE);
  HWND hwnd = CreateWindowExA(0, kClassName, "", ws, 0, 0, 0, 0, parent, nullptr, instance, nullptr);
  if (!hwnd) return nullptr;
  auto m = std::make_unique<MovieWindow>();
  m->hwnd = hwnd;
  m->parent = parent;
  m->style = style;
  std::string path = file ? ResolveDrivePath(file) : std::string();
  if (!path.empty()) {
    if (auto decoder = MovieDecoder::OpenFile(path)) {
      m->movieWidth = decoder->width();
      m->movieHeight = decoder->height();
      m->playback = std::make_unique<Playback>(std::move(decoder));
    }
  }
  MovieWindow* raw = m.get();
  Windows().push_back(std::move(m));
  Place(raw);
  return hwnd;
}
