// Music and sounds read from the recording audio log: loading (missing and broken files included), the music
// switch and the go-back to the position left, the two switches, the background, one-shots and the click of
// every button without a handler of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "module/sound/SoundController.h"
#include "module/sound/SoundType.h"
#include "module/util/UrlManager.h"
#include "runtime/core/Trace.h"
#include "runtime/sound/RecordingSoundBackend.h"
#include "support/ScreenDriver.h"
#include "ulvar/KitFixture.h"
#include "ulvar/core/components/UMenuButton.h"

using tarvek::SoundController;
using tarvek::SoundType;
using tarvek::UrlManager;
namespace fs = std::filesystem;

namespace {

/// A silent WAV of whole milliseconds (8000 one-byte samples a second), under an .mp3 name as the game has them.
std::vector<char> wav(int ms) {
  std::vector<char> b;
  // Appends the lowest n bytes of v, lowest first, as WAV wants them: 8000 in four bytes becomes
  // 40 1F 00 00 in hex.
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 255));
  };
  // Four characters without the closing zero, which would shift all that follows.
  auto tag = [&](const char* s) { b.insert(b.end(), s, s + 4); };
  // 8000 bytes a second are 8 a millisecond, so 100 ms take 800 bytes.
  const uint32_t data = 8 * ms;
  tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's head make 36, plus the samples.
  put(36 + data, 4);
  tag("WAVE");
  tag("fmt ");
  // The format chunk's 16 bytes: plain PCM, one channel, 8000 samples and 8000 bytes a second, one
  // byte a sample, 8 bits.
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(8000, 4);
  put(8000, 4);
  put(1, 2);
  put(8, 2);
  tag("data");
  put(data, 4);
  // 8-bit samples are unsigned, so silence lies in the middle at 128 and not at 0.
  b.insert(b.end(), data, static_cast<char>(128));
  return b;
}

// Each length is different, so the load lines in the log can be told apart, and the expected stop
// and resume positions below are worked out from them.
const std::map<std::string, int> kLengths = {{"bFight", 3000}, {"bNormal", 5000}, {"cFight", 400},
                                             {"cMagicTower", 300}, {"cNormal", 100}};

// Sounds are never heard here: the installed backend writes down each load, play, stop and
// completion, and the tests compare that log. Time moves only through run() and frame(), which
// makes the positions exact.
class SoundControllerTest : public kittest::KitFixture {
protected:
  SoundControllerTest() {
    auto b = std::make_unique<rt::RecordingSoundBackend>();
    // The backend is handed over to SoundBackend on the next line; this plain pointer stays for
    // reading its log and is valid until the destructor installs nullptr.
    backend = b.get();
    rt::SoundBackend::install(std::move(b));
    // The process id keeps test processes that run side by side out of each other's files.
    root = fs::path(build::binaryDir) / ("sound-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "installed/sound");
    // The files must be there before a test calls load(), which looks for them under the installed
    // folder set below.
    for (const auto& [name, ms] : kLengths) write(name, wav(ms));
    UrlManager::init((root / "storage").string(), (root / "installed").string());
    rt::setTraceSink([this](const std::string& l) { traces.push_back(l); });
  }
  ~SoundControllerTest() override {
    // The controller goes first, while the backend it plays through still exists.
    sound.reset();
    // The url bases are static and would otherwise point the next test at a removed folder.
    UrlManager::urlBases.clear();
    rt::SoundBackend::install(nullptr);
    fs::remove_all(root);
  }

  void write(const std::string& name, const std::vector<char>& bytes) {
    std::ofstream(root / "installed/sound" / (name + ".mp3"), std::ios::binary).write(bytes.data(), bytes.size());
  }
  /// A fresh controller whose load has run to its end.
  void loaded() {
    sound = std::make_unique<SoundController>(nullptr, nullptr);
    bool done = false;
    sound->load(rt::Handler([&done] { done = true; }));
    // Stops as soon as the load reports its end; ten frames are the limit, so a lost callback
    // fails the test instead of hanging it.
    for (int i = 0; i < 10 && !done; ++i) frame();
    ASSERT_TRUE(done);
    // The load lines are dropped, so a test's first take() starts with its own steps.
    backend->clearLog();
  }
  /// The audio log since the last call, with file names instead of paths.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    const std::string dir = (root / "installed/sound").string() + "/";
    for (std::string line : backend->log()) {
      // Erases each occurrence of the folder in the line, leaving the bare file name.
      for (size_t p; (p = line.find(dir)) != std::string::npos;) line.erase(p, dir.size());
      out.push_back(line);
    }
    // Emptied after reading, so each take() reports only what came since the one before.
    backend->clearLog();
    return out;
  }
  void run(double ms) { loop.advance(ms); }

  rt::RecordingSoundBackend* backend = nullptr;
  fs::path root;
  std::vector<std::string> traces;
  std::unique_ptr<SoundController> sound;
};

// The ending of a background track's log line: the largest signed 32-bit number of loops stands
// for playing without end.
constexpr const char* kEndless = " loops 2147483647 volume 1";

TEST_F(SoundControllerTest, LoadRunsTheListBackwardsAndAlwaysCallsBack) {
  struct Case {
    const char* name;
    const char* missing;  // a file taken away, or ""
    const char* broken;   // a file that is no sound, or ""
    std::vector<std::string> loads;
  };
  const Case cases[] = {
      {"all five", "", "",
       {"load cNormal.mp3 100ms", "load cMagicTower.mp3 300ms", "load cFight.mp3 400ms", "load bNormal.mp3 5000ms",
        "load bFight.mp3 3000ms"}},
      {"one missing", "cFight", "",
       {"load cNormal.mp3 100ms", "load cMagicTower.mp3 300ms", "load bNormal.mp3 5000ms", "load bFight.mp3 3000ms"}},
      {"one broken", "", "bNormal",
       {"load cNormal.mp3 100ms", "load cMagicTower.mp3 300ms", "load cFight.mp3 400ms", "load bFight.mp3 3000ms"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All five files are written anew, which undoes what the case before took away or spoilt.
    for (const auto& [name, ms] : kLengths) write(name, wav(ms));
    if (*c.missing) fs::remove(root / "installed/sound" / (std::string(c.missing) + ".mp3"));
    // Sixty-four letters have no WAV header, so the file exists but can't be read as a sound.
    if (*c.broken) write(c.broken, std::vector<char>(64, 'x'));
    backend->clearLog();
    traces.clear();
    sound = std::make_unique<SoundController>(nullptr, nullptr);
    int done = 0;
    sound->load(rt::Handler([&done] { ++done; }));
    // Runs all ten frames without looking at `done`, so a second callback would be counted as
    // well.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(take(), c.loads);
    const bool ours = std::any_of(traces.begin(), traces.end(), [](const std::string& l) {
      return l.rfind("sound: a", 0) == 0 && l.find("stays silent") != std::string::npos;
    });
    // A trace about a silent sound is due exactly when a file is missing or broken; with all five
    // in place there must be none.
    EXPECT_EQ(ours, *c.missing || *c.broken);
    if (*c.broken) {
      // Counted as loaded without sound: it plays nothing and is no click sound.
      sound->switchBackgroundSound(SoundType::BACKGROUND_NORMAL);
      sound->switchButtonClickSound(SoundType::BACKGROUND_NORMAL);
      sound->clickSound();
      EXPECT_EQ(take(), std::vector<std::string>{});
    }
  }
  for (const auto& [name, ms] : kLengths) fs::remove(root / "installed/sound" / (name + ".mp3"));
  sound = std::make_unique<SoundController>(nullptr, nullptr);
  int done = 0;
  sound->load(rt::Handler([&done] { ++done; }));
  // With nothing to load, a single frame has to be enough for the callback.
  frame();
  EXPECT_EQ(done, 1) << "no sound file at all";

  // A second load while one runs joins it: one pass over the list, both callers called back in order.
  for (const auto& [name, ms] : kLengths) write(name, wav(ms));
  sound = std::make_unique<SoundController>(nullptr, nullptr);
  backend->clearLog();
  std::vector<std::string> calls;
  sound->load(rt::Handler([&calls] { calls.push_back("first"); }));
  sound->load(rt::Handler([&calls] { calls.push_back("second"); }));
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  // Five load lines, one per file: two separate passes would have left ten.
  EXPECT_EQ(take().size(), 5u);
}

TEST_F(SoundControllerTest, BattleMusicAndGoBackToThePositionLeft) {
  loaded();
  sound->switchBackgroundSound(SoundType::BACKGROUND_NORMAL);
  run(1200);
  sound->switchBackgroundSound(SoundType::BACKGROUND_FIGHT);
  // The fight sound lasts 400 ms and so ends by itself within the 500 ms that follow.
  sound->play(SoundType::BUTTON_CLICK_FIGHT, 1, false);
  run(500);
  sound->switchBackgroundSound(SoundType::BACKGROUND_FIGHT);  // the track that plays: nothing changes
  run(200);
  // The battle track stops at 500 + 200 = 700. The home track goes on from 1200, where it was
  // left, and is played once, since repeating from there would skip its beginning.
  sound->soundGoBack();
  EXPECT_EQ(take(), (std::vector<std::string>{
                        std::string("play bNormal.mp3 from 0") + kEndless,
                        "stop bNormal.mp3 at 1200",
                        std::string("play bFight.mp3 from 0") + kEndless,
                        "play cFight.mp3 from 0 loops 1 volume 1",
                        "complete cFight.mp3",
                        "stop bFight.mp3 at 700",
                        "play bNormal.mp3 from 1200 loops 1 volume 1",
                    }));
  // 5000 - 1200 = 3800 ms remain of the home track. At its end it starts over from 0, now in an
  // endless loop.
  run(3800);  // to the end of the home track, then from its start without end
  EXPECT_EQ(take(), (std::vector<std::string>{"complete bNormal.mp3", std::string("play bNormal.mp3 from 0") + kEndless}));
  // Twelve rounds of 5000 ms and 1000 more: the loop goes round without a new log line, and the
  // track stands at 1000, as the stop below shows.
  run(61000);
  EXPECT_EQ(take(), std::vector<std::string>{});
  // The previous track is still the home track, and the position was reset at its end.
  sound->soundGoBack();
  EXPECT_EQ(take(), (std::vector<std::string>{"stop bNormal.mp3 at 1000", "play bNormal.mp3 from 0 loops 1 volume 1"}));
}

TEST_F(SoundControllerTest, GoBackWithoutPreviousTrackLeavesSilenceUntilTheNextSwitch) {
  loaded();
  sound->switchBackgroundSound(SoundType::BACKGROUND_FIGHT);
  run(100);
  // The battle track was the first one chosen, so there is nothing to go back to. It is stopped,
  // and nothing replaces it.
  sound->soundGoBack();
  // Ten seconds, longer than either track, in which nothing may start by itself.
  run(10000);
  sound->switchBackgroundSound(SoundType::BACKGROUND_NORMAL);
  EXPECT_EQ(take(), (std::vector<std::string>{std::string("play bFight.mp3 from 0") + kEndless,
                                              "stop bFight.mp3 at 100",
                                              std::string("play bNormal.mp3 from 0") + kEndless}));
}

TEST_F(SoundControllerTest, MusicSwitchTable) {
  struct Case {
    const char* name;
    std::function<void(SoundController&)> steps;
    std::vector<std::string> log;
  };
  // The usual first step of a case: the home music is chosen.
  auto home = [](SoundController& s) { s.switchBackgroundSound(SoundType::BACKGROUND_NORMAL); };
  const Case cases[] = {
      {"music off at home, then a battle: silence throughout; switched on, the home music from its start",
       [&](SoundController& s) {
         // No time passes inside a case, hence the positions of 0. Between switching off and on,
         // the battle track and the way back leave no music line, while the fight click still
         // plays. After that the home track starts from 0, not from a kept position.
         home(s);
         s.setBackSoundEnable(false);
         s.switchBackgroundSound(SoundType::BACKGROUND_FIGHT);
         s.play(SoundType::BUTTON_CLICK_FIGHT, 1, false);
         s.soundGoBack();
         s.setBackSoundEnable(true);
       },
       {std::string("play bNormal.mp3 from 0") + kEndless, "stop bNormal.mp3 at 0",
        "play cFight.mp3 from 0 loops 1 volume 1", std::string("play bNormal.mp3 from 0") + kEndless}},
      {"stored settings with music off: no track is chosen; the settings ask for it after switching on",
       [&](SoundController& s) {
         // Music is off before any track is chosen. The log has one play line: either switching on
         // starts nothing by itself, or the second request would have to add another.
         s.setBackSoundEnable(false);
         home(s);
         s.setBackSoundEnable(true);
         home(s);
       },
       {std::string("play bNormal.mp3 from 0") + kEndless}},
      {"the tower chest sound obeys the music switch, not the click switch",
       [&](SoundController& s) {
         s.setBackSoundEnable(false);
         // Called without the third argument, a one-shot follows the music switch; with false
         // there it follows the click switch. So this call is silent, the same call with music on
         // plays, and the fight sound with clicks off does not.
         s.play(SoundType::BUTTON_CLICK_MAGIC_TOWER);
         s.setBackSoundEnable(true);
         s.setButtonClickSoundEnable(false);
         s.play(SoundType::BUTTON_CLICK_MAGIC_TOWER);
         s.play(SoundType::BUTTON_CLICK_FIGHT, 1, false);
       },
       {"play cMagicTower.mp3 from 0 loops 1 volume 1"}},
      {"a second one-shot stops the first; an unknown path stops it too and plays nothing",
       [&](SoundController& s) {
         s.play(SoundType::BUTTON_CLICK_MAGIC_TOWER);
         // There is one place for one-shots, so the new sound ends the old one. The 2 is the
         // number of loops and shows up in the log.
         s.play(SoundType::BUTTON_CLICK_FIGHT, 2);
         s.play("sound/none.mp3");
       },
       {"play cMagicTower.mp3 from 0 loops 1 volume 1", "stop cMagicTower.mp3 at 0",
        "play cFight.mp3 from 0 loops 2 volume 1", "stop cFight.mp3 at 0"}},
      {"background during a battle: the battle music again from its start; one-shots go on",
       [&](SoundController& s) {
         home(s);
         s.switchBackgroundSound(SoundType::BACKGROUND_FIGHT);
         s.play(SoundType::BUTTON_CLICK_FIGHT, 1, false);
         // Going to the background stops the music alone: the log has no stop for the fight sound.
         // On return the battle track starts from 0.
         s.setSoundActive(false);
         s.setSoundActive(true);
       },
       {std::string("play bNormal.mp3 from 0") + kEndless, "stop bNormal.mp3 at 0",
        std::string("play bFight.mp3 from 0") + kEndless, "play cFight.mp3 from 0 loops 1 volume 1",
        "stop bFight.mp3 at 0", std::string("play bFight.mp3 from 0") + kEndless}},
      {"background with music off: nothing starts on return",
       [&](SoundController& s) {
         home(s);
         s.setBackSoundEnable(false);
         // The music switch outranks the return: a track that was off before the background stays
         // off after it.
         s.setSoundActive(false);
         s.setSoundActive(true);
       },
       {std::string("play bNormal.mp3 from 0") + kEndless, "stop bNormal.mp3 at 0"}},
      {"no music starts in the background; the chosen track plays on return",
       [&](SoundController& s) {
         s.setSoundActive(false);
         home(s);
         // Switching the music on while in the background must not start it either; the one play
         // line belongs to the return below.
         s.setBackSoundEnable(true);
         s.setSoundActive(true);
       },
       {std::string("play bNormal.mp3 from 0") + kEndless}},
  };
  for (const Case& c : cases) {
    // A new controller for each case, so switches and chosen tracks don't carry over.
    loaded();
    c.steps(*sound);
    EXPECT_EQ(take(), c.log) << c.name;
  }
}

TEST_F(SoundControllerTest, EveryButtonWithoutItsOwnHandlerClicksAtLowVolume) {
  // The button's skin below is looked up by name and comes from this package.
  ASSERT_TRUE(loadPackage(std::string(build::binaryDir) + "/assets/public.pkg"));
  loaded();
  auto button = std::make_shared<ulvar::UMenuButton>();
  button->setSkinDefault("png.public.bg_panel");
  main->addChild(button);
  frame();
  screens::ScreenDriver driver(*stage, loop);
  ASSERT_TRUE(driver.tap(*button));  // no click sound chosen yet: the sign-in screens are silent
  EXPECT_EQ(take(), std::vector<std::string>{});

  sound->switchButtonClickSound(SoundType::BUTTON_CLICK_NORMAL);
  driver.tap(*button);
  // The click lasts 100 ms, so the second tap falls in its middle: the first play stops at 50 and
  // a new one starts from 0. The 200 ms after it let that one finish.
  run(50);
  driver.tap(*button);
  run(200);
  EXPECT_EQ(take(), (std::vector<std::string>{"play cNormal.mp3 from 0 loops 1 volume 0.3", "stop cNormal.mp3 at 50",
                                              "play cNormal.mp3 from 0 loops 1 volume 0.3", "complete cNormal.mp3"}));

  int own = 0;
  // A handler of its own takes the tap over, and the general click must not sound as well.
  button->setClickHandler(ulvar::Handler([&own] { ++own; }));
  driver.tap(*button);
  EXPECT_EQ(own, 1);
  // Without its own handler the button would click again, so the silence of the next two taps
  // comes from the switch and from the unknown path.
  button->clearClickHandler();
  sound->setButtonClickSoundEnable(false);
  driver.tap(*button);
  sound->setButtonClickSoundEnable(true);
  sound->switchButtonClickSound("sound/none.mp3");
  driver.tap(*button);
  // One reading covers the three taps above: own handler, clicks switched off and a path without a
  // sound.
  EXPECT_EQ(take(), std::vector<std::string>{});

  sound.reset();  // the kit keeps no click of a controller that is gone
  EXPECT_FALSE(ulvar::UMenuButton::gClickHandler());
}

}  // namespace

TEST_F(SoundControllerTest, ThePlaceholderSoundsOfTheBuildLoad) {
  // Points the urls away from the fixture's own files to the sounds in the build folder, before
  // the controller loads.
  UrlManager::init(build::binaryDir, build::binaryDir);
  loaded();
  for (const char* path : {SoundType::BACKGROUND_FIGHT, SoundType::BACKGROUND_NORMAL, SoundType::BUTTON_CLICK_FIGHT,
                           SoundType::BUTTON_CLICK_MAGIC_TOWER, SoundType::BUTTON_CLICK_NORMAL}) {
    // load() calls back even when files are missing or broken, so reaching this point proves
    // nothing about a single file, and each sound is looked up by its full url.
    auto s = sound->sound(UrlManager::getUrl(path));
    ASSERT_TRUE(s) << path;
    EXPECT_TRUE(s->isLoaded()) << path;
  }
  // In milliseconds, so the home track of the build runs 30 s, which tells it from the fixture's 5
  // s one.
  EXPECT_EQ(sound->sound(UrlManager::getUrl(SoundType::BACKGROUND_NORMAL))->length(), 30000);
}
