/*
 * Checks when an effect sound reaches the sound layer, using a backend that writes down what it is
 * asked instead of playing. The fixture builds a controller container by hand, feeds it a stored
 * settings record with effect sounds on, and clears the backend's log so a test starts with an
 * empty one. Tests then drive play, pause, resume and stop on a virtual clock and compare the
 * recorded lines, which carry the position in milliseconds. SoundEffect keeps static state, so the
 * fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "container/ControllerContainer.h"
#include "container/ResourceContainer.h"
#include "container/WindowContainer.h"
#include "data/ConfigData.h"
#include "module/fight/player/battle/util/SoundEffect.h"
#include "module/systemSet/SystemSetController.h"
#include "module/util/UrlManager.h"
#include "orvel/core/implement/Command.h"
#include "orvel/core/implement/Data.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/core/Loop.h"
#include "runtime/sound/RecordingSoundBackend.h"

using namespace tarvek;

namespace {

// A silent 8 kHz, 8-bit mono WAV of the given length.
std::vector<uint8_t> silentWav(uint32_t ms) {
  // 8000 one-byte samples a second make 8 bytes per millisecond: 3000 ms gives 24000 bytes.
  const uint32_t data = 8 * ms;
  std::vector<uint8_t> b;
  auto str = [&](const char* s) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(s[i]));
  };
  // WAV numbers are little-endian, so the lowest byte goes first.
  auto le = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back((v >> (8 * i)) & 255);
  };
  // The RIFF size counts what follows its own field: 36 header bytes plus the samples. The rate
  // appears twice because at one byte per sample the byte rate equals the sample rate.
  str("RIFF"), le(36 + data, 4), str("WAVE"), str("fmt "), le(16, 4), le(1, 2), le(1, 2), le(8000, 4), le(8000, 4);
  le(1, 2), le(8, 2), str("data"), le(data, 4);
  // Unsigned 8-bit samples have their zero level at 128, not 0.
  b.insert(b.end(), data, 128);
  return b;
}

struct NoSend : orvel::ICommandHandler {
  void sendCommand(int, const rt::Value&) override {}
};

// A container whose settings were read from a stored record with effect sounds on.
struct EffectSounds : ::testing::Test {
  EffectSounds() {
    auto b = std::make_unique<rt::RecordingSoundBackend>();
    // Taken before the move, since install receives the ownership and the tests still need to read
    // the log.
    backend = b.get();
    rt::SoundBackend::install(std::move(b));
    SoundEffect::reset();
    UrlManager::init("/nonexistent-storage", "/nonexistent-installed");
    data.addSubData(&configs);
    container = std::make_unique<ControllerContainer>(&command, &data, &windows, &resources);
    // The settings record has to be in the store before the controller's init.
    reply(rt::Value::object({{"type", "systemSet"}, {"content", rt::Value::object({{"isEffect", true}})}}));
    container->systemSetController->init(rt::Handler());
    reply(rt::Value::null());
    backend->clearLog();
  }
  ~EffectSounds() override {
    container.reset();
    SoundEffect::reset();
    rt::SoundBackend::install(nullptr);
  }
  void reply(const rt::Value& content) {
    rt::Value rc(std::make_shared<orvel::ResponseContent>(801, 0, content));
    // The store takes the reply before the command layer does, so a handler run by the command
    // finds the new content.
    configs.handleData(801, rc);
    command.handleData(801, rc);
  }
  // What was asked of the sound layer besides decoding.
  std::vector<std::string> plays() const {
    std::vector<std::string> out;
    for (const auto& l : backend->log())
      if (l.rfind("load ", 0) != 0) out.push_back(l);
    return out;
  }
  SoundEffect effect() { return SoundEffect(rt::Sound::fromBytes("hit", silentWav(3000)), container.get()); }

  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  rt::RecordingSoundBackend* backend = nullptr;
  ConfigData configs;
  NoSend sender;
  orvel::Command command{&sender};
  orvel::Data data;
  WindowContainer windows;
  ResourceContainer resources;
  std::unique_ptr<ControllerContainer> container;
};

}  // namespace

TEST_F(EffectSounds, PlaysOnceAndResumesAtTheWholeMillisecondItPausedAt) {
  SoundEffect s = effect();
  s.play();
  s.play();  // already playing: ignored
  loop.advance(1234.7);
  s.pause();
  EXPECT_TRUE(s.paused());
  s.resume();
  EXPECT_FALSE(s.paused());
  s.stop();
  s.resume();  // not paused any more
  // The pause falls at 1234.7 and the resume starts from 1234, the fraction cut. No time passes
  // before the stop, so it reports 1234 too.
  EXPECT_EQ(plays(), (std::vector<std::string>{"play hit from 0 loops 0 volume 1", "stop hit at 1234.7",
                                                      "play hit from 1234 loops 0 volume 1", "stop hit at 1234"}));
}

TEST_F(EffectSounds, APlayWhilePausedBeginsAtTheResume) {
  SoundEffect s = effect();
  s.pause();
  s.play();
  EXPECT_TRUE(s.playing());
  loop.advance(500);
  EXPECT_TRUE(plays().empty());
  s.resume();
  s.stop();
  EXPECT_EQ(plays(), (std::vector<std::string>{"play hit from 0 loops 0 volume 1", "stop hit at 0"}));
}

TEST_F(EffectSounds, NothingStartsWhileSilencedSwitchedOffOrWithoutOutput) {
  struct Case {
    const char* name;
    std::function<void(EffectSounds&)> set;
  };
  const Case cases[] = {
      {"silence", [](EffectSounds&) { SoundEffect::silence = true; }},
      {"effect sounds off", [](EffectSounds& t) { t.container->systemSetController->record().set("isEffect", false); }},
      {"no output", [](EffectSounds& t) {
         SoundEffect::reset();
         t.backend->setOutput(false);
       }},
  };
  for (const Case& c : cases) {
    // Each case leaves its switch set, so the three are put back before the next sound is started.
    SoundEffect::silence = false;
    container->systemSetController->record().set("isEffect", true);
    backend->setOutput(true);
    SoundEffect playingBefore = effect();
    playingBefore.play();
    c.set(*this);
    // Drops the line of the sound started above, leaving plays() to show just what the new one
    // causes.
    backend->clearLog();
    SoundEffect s = effect();
    s.play();
    s.pause();
    s.resume();
    s.stop();
    EXPECT_FALSE(s.playing()) << c.name;
    EXPECT_TRUE(plays().empty()) << c.name;
    EXPECT_TRUE(playingBefore.playing()) << c.name << ": a sound already playing goes on";
    playingBefore.stop();
  }
}
