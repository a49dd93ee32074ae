// The full-screen player: it starts only on the stage, plays on the stage plane or in a picture of its own,
// and calls back exactly once however playing ends, so the caller's blocked input always comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "module/publicComponents/TarvekVideo.h"
#include "runtime/core/Trace.h"
#include "ulvar/KitFixture.h"

namespace {

using tarvek::TarvekVideo;

// A device whose plane availability, connection and stream reports the test chooses.
struct FakeVideo : rt::VideoSystem {
  // Keeps what the player asked of it, so the test can read it back afterwards.
  struct Stream : rt::VideoStream {
    void attachToPlane(const rt::Rect& v) override { plane = v, onPlane = true; }
    rt::DisplayObjectPtr attachToVideo(double, double) override { return std::make_shared<rt::Sprite>(); }
    void play(const std::string& url) override { played = url; }
    void close() override { ++closed; }
    rt::Rect plane;
    bool onPlane = false;
    std::string played;
    int closed = 0;
  };
  // The answer is posted to the loop rather than given inside the call, so the player has to wait
  // for it. `planes` is read when the post runs, not when the question is asked.
  void queryStageVideo(std::function<void(bool)> report) override {
    rt::Loop::current().post([this, report] { report(planes); });
  }
  // Also answers later through the loop. A null stream is how the player learns that the
  // connection failed.
  void connect(std::function<void(rt::VideoStreamPtr)> connected) override {
    rt::Loop::current().post([this, connected] { connected(fails ? nullptr : stream); });
  }
  bool planes = false;
  bool fails = false;
  std::shared_ptr<Stream> stream = std::make_shared<Stream>();
};

class TarvekVideoTest : public kittest::KitFixture {
protected:
  TarvekVideoTest() {
    rt::setTraceSink([this](const std::string& line) { traces.push_back(line); });
  }
  // The trace sink captures `this` and the video system is shared by the whole process, so both
  // are cleared before the fixture dies. Otherwise a later trace would call into a destroyed
  // object.
  ~TarvekVideoTest() override {
    rt::setTraceSink({});
    rt::VideoSystem::setInstance(nullptr);
  }
  // `ends` counts the calls of the player's end callback; each test compares it with the number of
  // endings it expects.
  std::shared_ptr<TarvekVideo> player(const std::string& url) {
    return std::make_shared<TarvekVideo>(url, 640, 960, [this] { ++ends; });
  }
  // Replies come through the loop, so several frames have to pass before a player has its plane
  // answer and then its stream.
  void frames(int n = 5) {
    for (int i = 0; i < n; ++i) frame();
  }
  int ends = 0;
  std::vector<std::string> traces;
};

TEST_F(TarvekVideoTest, OnlyIosDevicesPlayTheIntro) {
  struct Case {
    const char* os;
    bool plays;
  };
  // The mixed spellings check that letter case does not matter, and the empty name that an unknown
  // system plays nothing.
  const Case cases[] = {{"iPhone OS 7.1", true}, {"IPAD", true},      {"iPod touch", true},
                        {"Linux 6.1.0", false},  {"Android 4.4", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(TarvekVideo::playsVideoOn(c.os), c.plays) << c.os;
}

TEST_F(TarvekVideoTest, TheStandInPlaysAFileToItsEndOnlyOnceOnTheStage) {
  // The process id in the name keeps test runs going on at the same time from sharing the file.
  const auto file = std::filesystem::temp_directory_path() / ("renderers_video_" + std::to_string(::getpid()) + ".mp4");
  std::ofstream(file) << "not a real video";
  auto video = player(file.string());
  frames();
  EXPECT_EQ(ends, 0) << "nothing plays before the stage";
  stage->addChild(video);
  frames();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(video->usesStageVideo());
  ASSERT_EQ(video->numChildren(), 1);  // the picture of its own, on a desktop
  // Coming back to the stage after the end must neither play again nor call back a second time.
  stage->removeChild(video);
  stage->addChild(video);
  frames();
  EXPECT_EQ(ends, 1);
  std::filesystem::remove(file);
}

TEST_F(TarvekVideoTest, EveryEndingCallsBackOnce) {
  struct Case {
    const char* name;
    bool planes, fails;
    std::vector<rt::VideoStatus> reports;
    int ends;
    const char* trace;
  };
  using S = rt::VideoStatus;
  // `ends` is also the number of closes expected of the stream. The first row reports PlayComplete
  // twice and still expects one callback, as does the failure followed by PlayComplete.
  const Case cases[] = {
      {"played to the end on the plane", true, false, {S::PlayStart, S::PlayComplete, S::PlayComplete}, 1, ""},
      {"only started", false, false, {S::PlayStart}, 0, ""},
      {"not found", false, false, {S::StreamNotFound}, 1, "Unable to locate video: video/tarvek_cg.mp4"},
      {"failed", false, false, {S::Failed, S::PlayComplete}, 1, "Video failed: video/tarvek_cg.mp4"},
      {"no connection", false, true, {}, 1, "Unable to open a video connection for: video/tarvek_cg.mp4"},
  };
  for (const auto& c : cases) {
    auto fake = std::make_shared<FakeVideo>();
    fake->planes = c.planes;
    fake->fails = c.fails;
    rt::VideoSystem::setInstance(fake);
    // The fixture is shared by the whole table, so the counter and the traces start afresh for
    // each row.
    ends = 0;
    traces.clear();
    auto video = player("video/tarvek_cg.mp4");
    stage->addChild(video);
    frames();
    // Without a connection the player never gets the stream, so there is nothing to check on it.
    if (!c.fails) {
      EXPECT_EQ(fake->stream->played, "video/tarvek_cg.mp4") << c.name;
      EXPECT_EQ(fake->stream->onPlane, c.planes) << c.name;
      EXPECT_EQ(video->numChildren(), c.planes ? 0 : 1) << c.name;
      if (c.planes) {
        EXPECT_EQ(fake->stream->plane.width, 640) << c.name;
        EXPECT_EQ(fake->stream->plane.height, 960) << c.name;
      }
      // The handler is looked up again before each report, since an earlier report may have ended
      // the playing and dropped it.
      for (auto s : c.reports)
        if (fake->stream->onStatus) fake->stream->onStatus(s);
      EXPECT_EQ(fake->stream->closed, c.ends) << c.name;
    }
    EXPECT_EQ(ends, c.ends) << c.name;
    EXPECT_EQ(traces.empty() ? "" : traces.back(), c.trace) << c.name;
    // Takes the player off before the next row installs its own device; the "only started" one is
    // still playing here.
    stage->removeChild(video);
  }
}

}  // namespace
