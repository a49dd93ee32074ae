// Clips and frame clips: frames by number, plays to a target at 41 ms steps on the virtual clock with catch-up,
// the shared frame cache, stage-driven auto play, and frame numbers from data kept inside the frame list.
#include <gtest/gtest.h>

#include "../../PictureFixture.h"
#include "ulvar/App.h"
#include "ulvar/MConfig.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/events/UIEvent.h"
#include "ulvar/core/managers/AssetManager.h"
#include "ulvar/core/managers/TimerManager.h"

using ulvar::Clip;
using ulvar::FrameClip;

namespace {

// Row k of a strip has the colour 0xFF0000k0: a frame's colour tells its number.
rt::BitmapDataPtr strip(int frames) {
  // Each frame is 10 pixels high, so y 70 to 79 is frame 7 with the colour 0xFF000070. The shift
  // binds tighter than the "or", so only the row number is moved.
  return kittest::paint(10, 10 * frames, [](int, int y) { return 0xFF000000u | uint32_t(y / 10) << 4; });
}

class ClipTest : public kittest::KitFixture {
protected:
  ClipTest() {
    kittest::PackageSpec spec;
    spec.bitmaps = {{"png.cliptest.ten", strip(10)}, {"png.cliptest.four", strip(4)}};
    // Labels count frames from 1, while frame() counts from 0. A play to "peak" therefore stops at
    // frame() 8, which is currentFrame() 9.
    rt::Value labels = rt::Value::object({{"peak", 9}});
    spec.animations = {{"frame_cliptest_twenty", kittest::solid(80, 4, 0xFF808080), 20, labels},
                       {"frame_cliptest_other", kittest::solid(8, 4, 0xFF404040), 2}};
    spec.define("cliptest.pkg");
  }
  // The frame at the end gives the clip time to cut its strip, so callers can read its frame list
  // straight away.
  std::shared_ptr<Clip> clip(const std::string& url, int x, int y) {
    auto c = ulvar::make<Clip>(url, x, y);
    main->addChild(c);
    frame();
    return c;
  }
  std::shared_ptr<FrameClip> frameClip(const std::string& skin) {
    auto c = ulvar::make<FrameClip>(skin);
    main->addChild(c);
    return c;
  }
  // One corner pixel is enough, because each frame of a strip has a single colour. The clip must
  // be showing a picture.
  static uint32_t shownColour(const Clip& c) { return c.bitmap().bitmapData()->getPixel32(0, 0); }
};

}  // namespace

TEST_F(ClipTest, FramesOutsideTheListShowTheFirst) {
  auto c = clip("png.cliptest.ten", 1, 10);
  ASSERT_EQ(c->totalFrame(), 10);
  struct Case {
    rt::Value set;
    int shown;
  };
  // Text is read as a number and fractions are cut off, so "7" gives 7 and 3.9 gives 3. What is
  // out of range or not a number shows frame 0, not the nearest end.
  const Case cases[] = {{9, 9}, {10, 0}, {-1, 0}, {"7", 7}, {"15", 0}, {"not a number", 0}, {3.9, 3}};
  for (const Case& k : cases) {
    c->setDataSource(k.set);
    EXPECT_EQ(c->frame(), k.shown) << k.set.toString();
    EXPECT_EQ(shownColour(*c), 0xFF000000u | uint32_t(k.shown) << 4) << k.set.toString();
  }
}

TEST_F(ClipTest, AFrameSetBeforeTheFramesArriveIsShownOnceTheyHave) {
  auto c = ulvar::make<Clip>();
  // The order matters: the frame number comes before the counts and the url, when there is no list
  // yet to check it against. It must be kept and not reset to 0.
  c->setProperty("frame", 6);
  c->setProperty("clipY", 10);
  c->setProperty("url", "png.cliptest.ten");
  main->addChild(c);
  frame();
  frame();
  EXPECT_EQ(c->frame(), 6);
  EXPECT_EQ(shownColour(*c), 0xFF000060u);
}

TEST_F(ClipTest, PlayFromToStepsEvery41msWithCatchUpAndCompletesOnce) {
  EXPECT_EQ(ulvar::MConfig::MOVIE_INTERVAL, 41);
  struct Case {
    double fps;
  };
  // At 30 fps a frame takes about 33 ms, less than one step. At 5 fps it takes 200 ms, so several
  // steps fall due in one frame and must all be shown, none skipped.
  for (const Case k : {Case{30}, Case{5}}) {
    loop.setFrameRate(k.fps);
    frame();
    auto c = clip("png.cliptest.four", 1, 4);
    std::vector<int> shown;
    std::vector<int64_t> at;
    c->addEventListener(ulvar::UIEvent::FRAME_CHANGED, [&](rt::Event&) {
      if (!shown.empty() && shown.back() == c->frame()) return;  // a play shows its start frame again
      shown.push_back(c->frame());
      at.push_back(ulvar::App::timer().currTimer());
    });
    int completed = 0;
    const int64_t start = ulvar::App::timer().currTimer();
    // Here -1 for both ends plays from the first frame to the last. The three steps are due by 123
    // ms, well within the 1000 ms that follow, so a second completion would show up as well.
    c->playFromTo(-1, -1, ulvar::Handler([&](const ulvar::Args&) { ++completed; }));
    loop.advance(1000);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3})) << k.fps;
    EXPECT_EQ(completed, 1) << k.fps;
    EXPECT_FALSE(c->isPlaying());
    // Step n is due at 41 n ms after the start; it runs on the first frame at or after that time.
    for (size_t n = 1; n < at.size(); ++n) {
      EXPECT_GE(at[n] - start, 41 * int64_t(n)) << k.fps;
      // The upper bound is one frame length later plus 1 ms of slack. At 5 fps the first step is
      // due at 41 ms and must run before 242 ms.
      EXPECT_LT(at[n] - start, 41 * int64_t(n) + 1000 / k.fps + 1) << k.fps;
    }
    main->removeChild(c.get());
  }
}

TEST_F(ClipTest, FrameClipPlaysToItsLastFrameOrToALabel) {
  struct Case {
    const char* name;
    rt::Value to;
    int stopsAt;
  };
  // An empty value means the last frame. The longest play is 19 steps of 41 ms, or 779 ms, so 2000
  // ms is enough for each case.
  const Case cases[] = {{"last frame", rt::Value(), 19}, {"label", "peak", 8}, {"frame number", 4, 4}};
  for (const Case& k : cases) {
    auto fc = frameClip("frame_cliptest_twenty");
    ASSERT_EQ(fc->totalFrame(), 20);
    int completed = 0, frameAtCompletion = -1;
    fc->playFromTo(rt::Value(), k.to, ulvar::Handler([&](const ulvar::Args&) {
      ++completed;
      // Read inside the handler, to show that the target frame is already in place when completion
      // is reported.
      frameAtCompletion = fc->frame();
    }));
    loop.advance(2000);
    EXPECT_EQ(completed, 1) << k.name;
    EXPECT_EQ(frameAtCompletion, k.stopsAt) << k.name;
    EXPECT_EQ(fc->mc()->currentFrame(), k.stopsAt + 1) << k.name;
    EXPECT_FALSE(fc->isPlaying()) << k.name;
  }
}

TEST_F(ClipTest, AFrameClipKeepsItsFirstAnimationAndItsFramesInRange) {
  auto fc = frameClip("frame_cliptest_twenty");
  auto first = fc->mc();
  fc->setSkin("frame_cliptest_other");
  // The second skin exists in the package, yet the animation object stays the same: the first one
  // loaded is kept for good.
  EXPECT_EQ(fc->mc(), first);
  for (int n : {99, -3, 25}) {
    fc->setFrame(n);
    EXPECT_EQ(fc->frame(), 0) << n;
    EXPECT_EQ(fc->mc()->currentFrame(), 1) << n;
  }
  // A missing class: no animation, the frame is only stored, a play never meets its target.
  auto missing = frameClip("frame_cliptest_none");
  EXPECT_EQ(missing->mc(), nullptr);
  EXPECT_EQ(kittest::logged("Miss Asset:frame_cliptest_none"), 1);
  missing->setFrame(12);
  // With no animation there is no range to check against, so 12 is stored as given, whereas the
  // clip above turned 99 into 0.
  EXPECT_EQ(missing->frame(), 12);
}

TEST_F(ClipTest, FrameListsAreSharedByUrlDirectionAndCounts) {
  auto a = clip("png.cliptest.ten", 1, 10);
  auto b = clip("png.cliptest.ten", 1, 10);
  auto mirrored = ulvar::make<Clip>("png.cliptest.ten", 1, 10);
  mirrored->setDirection("vertical_reversal");
  main->addChild(mirrored);
  frame();
  EXPECT_EQ(a->clips(), b->clips());
  EXPECT_EQ(a->clips()[0], b->clips()[0]);
  // The cache key joins url, direction and the two counts. Both unmirrored clips share this list,
  // and the mirrored one has its own.
  auto normal = Clip::cachedClips("png.cliptest.ten,normal,1,10");
  auto flipped = Clip::cachedClips("png.cliptest.ten,vertical_reversal,1,10");
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(flipped, nullptr);
  EXPECT_NE(normal, flipped);
  EXPECT_EQ(mirrored->clips()[0]->getPixel32(0, 0), 0xFF000000u | 9u << 4);  // the strip turned upside down

  // The registry's clearCache leaves the clip cache alone: no new cut.
  ulvar::App::asset().clearCache();
  auto c = clip("png.cliptest.ten", 1, 10);
  EXPECT_EQ(c->clips()[0], normal->front());
}

TEST_F(ClipTest, LeavingTheStageStopsAndComingBackPlaysOn) {
  auto c = ulvar::make<Clip>("png.cliptest.ten", 1, 10);
  c->setAutoPlay(true);
  main->addChild(c);
  // Time for at most three steps of 41 ms, so the clip is still far from its tenth frame and has
  // not wrapped round when the frame is read.
  loop.advance(130);
  const int reached = c->frame();
  EXPECT_GT(reached, 0);
  main->removeChild(c.get());
  EXPECT_FALSE(c->isPlaying());
  loop.advance(500);
  // Half a second off the stage must not move the clip, and the stop must not rewind it either.
  EXPECT_EQ(c->frame(), reached);
  main->addChild(c);
  EXPECT_TRUE(c->isPlaying());
  loop.advance(45);
  EXPECT_GE(c->frame(), reached);
  // The 45 ms bring one step, or two with the timing of the frames. The clip goes on from where it
  // stopped.
  EXPECT_LE(c->frame(), reached + 2);
}

TEST_F(ClipTest, AClipThatGoesAwayWhilePlayingIsNeverTickedAgain) {
  auto c = clip("png.cliptest.ten", 1, 10);
  c->play();
  // Taken while the clip is playing, so the number includes its timer entry.
  const int before = ulvar::App::timer().count();
  main->removeChild(c.get());
  // From here on, leaving the stage no longer stops the play. The clip is then dropped while still
  // running, so its timer entry has to go by another way than the stop on removal.
  c->setAutoStopAtRemoved(false);
  main->addChild(c);
  c->play();
  main->removeChildren();
  c.reset();
  loop.advance(500);
  // The count must fall below the one taken during play, which shows that the dropped clip left no
  // entry behind.
  EXPECT_LT(ulvar::App::timer().count(), before);
}

TEST_F(ClipTest, DisposeEmptiesTheClipAndDestroysOnlyTheRegistrysListOfItsUrl) {
  auto c = clip("png.cliptest.ten", 1, 10);
  // Two separate lists of the same picture are held here: the one the clip cut for itself, and the
  // one the asset registry is given under the bare url. Only the second may be destroyed.
  auto cut = Clip::cachedClips("png.cliptest.ten,normal,1,10");
  auto registryList = ulvar::App::asset().getClips("png.cliptest.ten", 1, 10);
  ulvar::App::asset().cacheClips("png.cliptest.ten", registryList);
  c->dispose();
  EXPECT_EQ(c->bitmap().bitmapData(), nullptr);
  // The list is emptied in place, so others holding the same pointer see it empty too.
  EXPECT_TRUE(registryList->empty());
  EXPECT_FALSE(ulvar::App::asset().hasCachedClips("png.cliptest.ten"));
  // The list the clip cut for itself stays shared in the clip cache.
  ASSERT_EQ(cut->size(), 10u);
  EXPECT_FALSE(cut->front()->disposed());
}
