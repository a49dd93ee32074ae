/*
 * Drives the Sound class against a recording backend, with time moved by hand through the loop
 * instead of a real clock. The fixture installs a fresh backend before a test and takes it out
 * afterwards, and the tests read its log, switch its output off or ask how many sounds play.
 * Sounds come from WAV bytes built in memory or written to the build directory. Positions and
 * completions change as the loop advances, so the expected numbers follow from sums of the steps.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "runtime/core/Loop.h"
#include "runtime/sound/RecordingSoundBackend.h"
#include "runtime/sound/Sound.h"

using rt::RecordingSoundBackend;
using rt::Sound;

namespace {

/// A silent WAV file: 8000 one-byte samples a second.
std::vector<uint8_t> wav(int ms) {
  // One byte a sample, so a millisecond takes 8 bytes and 1000 ms takes 8000.
  uint32_t data = 8 * ms;
  std::vector<uint8_t> b;
  auto str = [&](const char* s) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(s[i]));
  };
  // WAV numbers are little-endian, so the lowest byte goes out first.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 255);
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(v & 255);
    b.push_back(v >> 8);
  };
  str("RIFF");
  u32(36 + data);
  str("WAVE");
  str("fmt ");
  u32(16);
  u16(1);
  u16(1);
  // The first 8000 is the sample rate, the second the bytes per second; they match because a
  // sample is one byte.
  u32(8000);
  u32(8000);
  u16(1);
  u16(8);
  str("data");
  u32(data);
  // Unsigned 8-bit samples rest at 128, so this value is silence where 0 would be full deflection.
  b.insert(b.end(), data, 128);
  return b;
}

// The stream is a temporary that closes at the end of its statement, so the file is complete
// before the path is returned.
std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = std::string(build::binaryDir) + "/" + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return path;
}

class SoundTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto b = std::make_unique<RecordingSoundBackend>();
    // Ownership moves to install on the next line, so the raw pointer is taken first and serves
    // only while that backend stays installed.
    backend = b.get();
    rt::SoundBackend::install(std::move(b));
  }
  void TearDown() override { rt::SoundBackend::install(nullptr); }

  std::shared_ptr<Sound> loaded(const std::string& name, int ms) {
    auto s = Sound::fromBytes(name, wav(ms));
    EXPECT_TRUE(s->isLoaded());
    return s;
  }
  std::vector<std::string> log() const { return backend->log(); }

  rt::Loop loop;
  RecordingSoundBackend* backend = nullptr;
};

}  // namespace

TEST_F(SoundTest, LoadCompletesOrFailsLaterThanTheCall) {
  std::string good = writeFile("sound_test_good.wav", wav(1000));
  std::string bad = writeFile("sound_test_bad.mp3", std::vector<uint8_t>(64, 0x42));
  struct Case {
    std::string path;
    bool ok;
  };
  const Case cases[] = {{good, true}, {bad, false}, {good + ".missing", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto s = Sound::create();
    std::string outcome;
    // Both handlers write to one string, which shows whether an outcome has arrived and which one
    // it was.
    s->onComplete = rt::Handler([&] { outcome = "complete"; });
    s->onIoError = rt::Handler([&](std::string why) { outcome = "error: " + why; });
    s->load(c.path);
    EXPECT_EQ(outcome, "") << "nothing inside the call";
    EXPECT_TRUE(s->isLoading());
    loop.tick();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the error's wording open.
    EXPECT_EQ(outcome.rfind(c.ok ? "complete" : "error: ", 0), 0u) << outcome;
    EXPECT_EQ(s->isLoaded(), c.ok);
    EXPECT_EQ(s->length(), c.ok ? 1000 : 0);
    EXPECT_EQ(s->play() != nullptr, c.ok);
  }
}

TEST_F(SoundTest, PlayPositionStopAndCompletionAreRecordedInOrder) {
  auto music = loaded("music", 1000);
  auto click = loaded("click", 100);
  int musicDone = 0, clickDone = 0;
  auto m = music->play(250, 1, 0.3);
  ASSERT_TRUE(m);
  m->onSoundComplete = rt::Handler([&] { ++musicDone; });
  loop.advance(400);
  EXPECT_DOUBLE_EQ(m->position(), 650);
  auto c = click->play();
  c->onSoundComplete = rt::Handler([&] { ++clickDone; });
  // The click is 100 ms long and ends inside this step, holding its position at 100, while the
  // music goes on from 650 to 850.
  loop.advance(200);
  EXPECT_EQ(clickDone, 1);
  EXPECT_DOUBLE_EQ(c->position(), 100);
  m->stop();
  EXPECT_DOUBLE_EQ(m->position(), 850) << "a stopped channel keeps where it was";
  // The music had 150 ms left, so this step would have carried it past its end had it not been
  // stopped.
  loop.advance(1000);
  EXPECT_EQ(musicDone, 0) << "a stopped channel never completes";
  EXPECT_FALSE(m->playing());
  EXPECT_EQ(log(), (std::vector<std::string>{"load music 1000ms", "load click 100ms", "play music from 250 loops 1 volume 0.3",
                                             "play click from 0 loops 0 volume 1", "complete click", "stop music at 850"}));
}

TEST_F(SoundTest, LoopsRepeatFromTheStartPositionAndTheLargestCountIsEndless) {
  auto s = loaded("track", 1000);
  int done = 0;
  // A pass runs from 200 to 1000, which is 800 ms, so three passes last 2400 ms.
  auto three = s->play(200, 3);
  three->onSoundComplete = rt::Handler([&] { ++done; });
  loop.advance(1000);
  EXPECT_DOUBLE_EQ(three->position(), 400) << "the second play of 800 ms, 200 ms in";
  // Brings the total to 2399 ms, one short of the end; the next step of 2 crosses it.
  loop.advance(1399);
  EXPECT_EQ(done, 0);
  loop.advance(2);
  EXPECT_EQ(done, 1);
  EXPECT_DOUBLE_EQ(three->position(), 1000);

  auto endless = s->play(0, rt::SoundBackend::kEndless);
  bool ended = false;
  endless->onSoundComplete = rt::Handler([&] { ended = true; });
  // An hour is a whole number of 1000 ms passes, so the position is back at 0 and the later 250 ms
  // reads as 250.
  loop.advance(3600 * 1000);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(endless->playing());
  loop.advance(250);
  EXPECT_DOUBLE_EQ(endless->position(), 250);
  endless->stop();
  EXPECT_EQ(backend->playingCount(), 0u);
}

TEST_F(SoundTest, WithoutOutputNothingPlays) {
  auto s = loaded("beep", 100);
  backend->setOutput(false);
  EXPECT_FALSE(Sound::hasOutput());
  EXPECT_EQ(s->play(), nullptr);
  backend->setOutput(true);
  EXPECT_TRUE(Sound::hasOutput());
  EXPECT_NE(s->play(), nullptr);
}

TEST_F(SoundTest, MpegLengthIsTheSumOfItsFrames) {
  // MPEG 1 layer III, 128 kbit/s, 44100 Hz: 417-byte frames of 1152 samples, after an ID3v2 tag.
  std::vector<uint8_t> mp3 = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0};
  for (int i = 0; i < 10; ++i) {
    // A frame takes 144 * 128000 / 44100 bytes, which is 417.96, cut to 417 when no padding byte
    // is added.
    std::vector<uint8_t> frame(417, 0);
    frame[0] = 0xFF, frame[1] = 0xFB, frame[2] = 0x90, frame[3] = 0x00;
    mp3.insert(mp3.end(), frame.begin(), frame.end());
  }
  // Ten frames of 1152 samples come to about 261.2 ms.
  EXPECT_NEAR(RecordingSoundBackend::measure(mp3), 10 * 1152 * 1000.0 / 44100, 1e-9);
  // A negative length means that the bytes could not be measured, which keeps failure apart from a
  // length of 0.
  EXPECT_LT(RecordingSoundBackend::measure(std::vector<uint8_t>(500, 0)), 0);
  EXPECT_DOUBLE_EQ(RecordingSoundBackend::measure(wav(1234)), 1234);
}
