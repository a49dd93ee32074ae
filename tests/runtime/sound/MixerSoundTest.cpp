/*
 * Generates a short tone in memory and plays it through the mixer backend in real time. The test
 * picks the audio driver, then builds the loop and the backend, decodes one clip and plays it
 * twice: once to its end, then looping until it is stopped. It runs the loop while it waits and
 * reads positions from the voice that play returned.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/core/Loop.h"
#include "runtime/sound/MixerSoundBackend.h"

namespace {

/// A WAV file of a quiet tone: 8000 one-byte samples a second.
std::vector<uint8_t> tone(int ms) {
  // Eight samples a millisecond at one byte each, so 150 ms makes 1200 bytes.
  uint32_t data = 8 * ms;
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                            1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a'};
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36.
  uint32_t riff = 36 + data;
  for (int i = 0; i < 4; ++i) b[4 + i] = (riff >> (8 * i)) & 255;
  for (int i = 0; i < 4; ++i) b.push_back((data >> (8 * i)) & 255);
  // A square wave around the midpoint 128, repeating after 16 samples.
  for (uint32_t i = 0; i < data; ++i) b.push_back(i % 16 < 8 ? 120 : 136);
  return b;
}

}  // namespace

// SDL's dummy audio device plays in real time without a sound card, so this runs on the real clock.
TEST(MixerSound, DecodesPlaysCompletesAndStopsOnTheDummyDevice) {
  // Must come before the backend is built, since SDL reads the variable when it opens audio.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  rt::Loop loop(rt::Loop::ClockKind::Real);
  rt::MixerSoundBackend mixer;
  ASSERT_TRUE(mixer.hasOutput());
  std::string error;
  EXPECT_EQ(mixer.decode("junk", std::vector<uint8_t>(100, 3), error), nullptr);
  EXPECT_FALSE(error.empty());
  auto clip = mixer.decode("tone", tone(150), error);
  ASSERT_TRUE(clip) << error;
  EXPECT_NEAR(clip->lengthMs, 150, 1);

  bool done = false;
  auto voice = mixer.play(clip, 0, 1, 0.5, [&] { done = true; });
  ASSERT_TRUE(voice);
  EXPECT_FALSE(done);
  EXPECT_TRUE(loop.runUntil([&] { return done; }, 20000));
  EXPECT_DOUBLE_EQ(voice->position(), 150);

  bool stoppedDone = false;
  auto looping = mixer.play(clip, 50, rt::SoundBackend::kEndless, 1, [&] { stoppedDone = true; });
  ASSERT_TRUE(looping);
  // The condition stays false, so this waits the full 300 ms, longer than one pass from 50 to 150.
  loop.runUntil([] { return false; }, 300);
  double at = looping->position();
  EXPECT_GE(at, 50);
  EXPECT_LT(at, 150);
  looping->stop();
  double stoppedAt = looping->position();
  loop.runUntil([] { return false; }, 200);
  EXPECT_FALSE(stoppedDone) << "a stopped voice never completes";
  EXPECT_EQ(looping->position(), stoppedAt) << "and keeps where it stopped";
}
