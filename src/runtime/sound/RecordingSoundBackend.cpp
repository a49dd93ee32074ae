/*
 * Stands in for an audio device: it measures files, writes requests to a text log and lets the
 * loop's clock decide when voices end. decode() takes the length from WAV headers or MPEG frames
 * without producing samples. play() logs the request and starts a Voice, which ends through its
 * timer or through stop(), whichever comes first. Voices share ownership of the log, while the
 * backend refers to them weakly and only to count them.
 */
#include "runtime/sound/RecordingSoundBackend.h"

#include <cmath>
#include <limits>

#include "runtime/core/Value.h"

namespace rt {

namespace {

// Rounds to thousandths, so 1.23456 is logged as 1.235.
std::string ms(double v) { return numberToString(std::floor(v * 1000 + 0.5) / 1000); }

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// Walks the chunks after the 12-byte RIFF header until "data". The "fmt " chunk must come before
// it, as the byte rate found there turns the data size into a time.
double wavLength(const std::vector<uint8_t>& b) {
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return -1;
  uint32_t byteRate = 0;
  size_t p = 12;
  while (p + 8 <= b.size()) {
    std::string id(b.begin() + p, b.begin() + p + 4);
    uint32_t size = le32(&b[p + 4]);
    size_t body = p + 8;
    if (id == "fmt " && body + 12 <= b.size()) byteRate = le32(&b[body + 8]);
    if (id == "data") {
      if (byteRate == 0) return -1;
      // The declared size may exceed what is present, so only bytes that exist count: 88200 bytes
      // at 176400 a second are 500 ms.
      size_t avail = std::min<size_t>(size, b.size() - body);
      return avail * 1000.0 / byteRate;
    }
    // Chunks are padded to an even length, so one of 5 bytes takes up 6.
    p = body + size + (size & 1);
  }
  return -1;
}

// Sums the durations of MPEG audio frames (after an ID3v2 tag); stops at the first broken header.
double mpegLength(const std::vector<uint8_t>& b) {
  size_t p = 0;
  // The tag size holds 7 bits per byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257, so the frames start at
  // 267.
  if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')
    p = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
  static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
  static const int kBitrates[2][3][15] = {
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  double total = 0;
  int frames = 0;
  while (p + 4 <= b.size()) {
    if (b[p] != 0xFF || (b[p + 1] & 0xE0) != 0xE0) break;
    int version = (b[p + 1] >> 3) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
    int layer = (b[p + 1] >> 1) & 3;    // 3: I, 2: II, 1: III
    int bitrateIndex = b[p + 2] >> 4;
    int rateIndex = (b[p + 2] >> 2) & 3;
    int padding = (b[p + 2] >> 1) & 1;
    // Drops the reserved values and the bitrate indexes without a fixed rate, which also keeps
    // every table index below in range.
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) break;
    int v = version == 3 ? 0 : version == 2 ? 1 : 2;
    int l = 3 - layer;  // 0: I, 1: II, 2: III
    int rate = kRates[v][rateIndex];
    int bitrate = kBitrates[v == 0 ? 0 : 1][l][bitrateIndex] * 1000;
    int samples = l == 0 ? 384 : (l == 2 && v != 0) ? 576 : 1152;
    size_t length = l == 0 ? (12 * bitrate / rate + padding) * 4 : samples / 8 * bitrate / rate + padding;
    if (length < 4) break;
    // 1152 samples at 44100 Hz add about 26.12 ms.
    total += samples * 1000.0 / rate;
    ++frames;
    p += length;
  }
  // Without a single valid frame the bytes are not taken for MPEG audio.
  return frames ? total : -1;
}


}  // namespace

double RecordingSoundBackend::measure(const std::vector<uint8_t>& bytes) {
  double l = wavLength(bytes);
  return l >= 0 ? l : mpegLength(bytes);
}

class RecordingSoundBackend::Voice : public SoundVoice, public std::enable_shared_from_this<Voice> {
public:
  // The start is capped at the clip's length, so the remaining segment is never negative. The
  // initialisers rely on the order of the fields: clip_ before start_, and loop_ before t0_.
  Voice(std::shared_ptr<std::vector<std::string>> log, std::shared_ptr<SoundClip> clip, double start, int loops)
      : log_(std::move(log)), clip_(std::move(clip)), loop_(&Loop::current()), start_(std::min(start, clip_->lengthMs)),
        loops_(loops), t0_(loop_->now()) {}

  // Kept out of the constructor because shared_from_this() needs a shared_ptr that already owns
  // the voice. The timer holds that reference, so a voice its caller dropped still completes. With
  // 1000 ms, a start of 400 and 3 loops it is due after 600 * 3 = 1800 ms; an endless voice gets
  // no timer unless it starts at the very end.
  void begin(std::function<void()> done) {
    double segment = clip_->lengthMs - start_;
    if (loops_ == kEndless && segment > 0) return;
    double total = segment * std::max(1, loops_);
    auto self = shared_from_this();
    timer_ = loop_->setTimeout(total, [self, done = std::move(done)] {
      // The state is settled before done() runs, so a stop() from inside the completion changes
      // and logs nothing.
      self->timer_ = 0;
      self->finalPos_ = self->clip_->lengthMs;
      self->ended_ = true;
      self->log_->push_back("complete " + self->clip_->name);
      if (done) done();
    });
  }

  double position() const override {
    if (ended_) return finalPos_;
    double segment = clip_->lengthMs - start_;
    if (segment <= 0) return start_;
    return start_ + std::fmod(loop_->now() - t0_, segment);
  }

  void stop() override {
    if (ended_) return;
    // Must come before ended_ is set, after which position() returns finalPos_ itself.
    finalPos_ = position();
    ended_ = true;
    if (timer_) loop_->clearTimer(timer_);
    timer_ = 0;
    log_->push_back("stop " + clip_->name + " at " + ms(finalPos_));
  }

  void setVolume(double) override {}
  bool ended() const { return ended_; }

private:
  std::shared_ptr<std::vector<std::string>> log_;  // outlives the backend while a timer is due
  std::shared_ptr<SoundClip> clip_;
  Loop* loop_;
  double start_;
  int loops_;
  double t0_;
  TimerId timer_ = 0;
  bool ended_ = false;
  double finalPos_ = 0;
};

std::shared_ptr<SoundClip> RecordingSoundBackend::decode(const std::string& name, const std::vector<uint8_t>& bytes,
                                                         std::string& error) {
  // Output is not asked for here, so lengths are known even when play() refuses.
  double length = measure(bytes);
  if (length < 0) {
    error = "neither WAV nor MPEG audio";
    return nullptr;
  }
  auto clip = std::make_shared<SoundClip>();
  clip->name = name;
  clip->lengthMs = length;
  log_->push_back("load " + name + " " + ms(length) + "ms");
  return clip;
}

std::shared_ptr<SoundVoice> RecordingSoundBackend::play(const std::shared_ptr<SoundClip>& clip, double startMs,
                                                        int loops, double volume, std::function<void()> onComplete) {
  if (!output_ || !clip) return nullptr;
  auto v = std::make_shared<Voice>(log_, clip, startMs, loops);
  log_->push_back("play " + clip->name + " from " + ms(startMs) + " loops " + std::to_string(loops) + " volume " +
                 numberToString(volume));
  v->begin(std::move(onComplete));
  voices_.push_back(v);
  return v;
}

size_t RecordingSoundBackend::playingCount() const {
  size_t n = 0;
  // Voices that nobody holds any more fail to lock and are not counted.
  for (auto& w : voices_)
    if (auto v = w.lock(); v && !v->ended()) ++n;
  return n;
}

}  // namespace rt
