/*
 * Plays short clips on a Loop whose time is moved by hand and checks which frame they show. Each
 * frame's content is as wide as its number, so width() reveals what is really displayed, apart
 * from what currentFrame() claims.
 */
#include <gtest/gtest.h>

#include "runtime/core/Loop.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TimelineClip.h"

using namespace rt;

namespace {

// Frame n shows one bitmap n pixels wide.
TimelineClipPtr clipOf(int frames) {
  std::vector<TimelineClip::Frame> f;
  for (int i = 1; i <= frames; ++i) f.push_back({{std::make_shared<Bitmap>(BitmapData::create(i, 1))}});
  auto c = std::make_shared<TimelineClip>();
  c->setTimeline(std::move(f), {{"mid", 3}, {"end", 5}});
  return c;
}

}  // namespace

TEST(TimelineClip, PlaysOneFramePerFrameEventAndLoops) {
  Loop loop;
  auto c = clipOf(5);
  EXPECT_TRUE(c->isPlaying());
  EXPECT_EQ(c->currentFrame(), 1);
  EXPECT_DOUBLE_EQ(c->width(), 1);
  std::vector<int> seen;
  c->addEventListener(Event::ENTER_FRAME, [&](Event&) { seen.push_back(c->currentFrame()); });
  loop.advance(34 * 6);  // six frames, also off the stage
  // The listener runs after the clip has moved on, so the first value is 2, and frame 5 wraps to
  // 1.
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 1, 2}));
  EXPECT_EQ(c->numChildren(), 1);  // only the current frame's content is shown
  EXPECT_DOUBLE_EQ(c->width(), 2);
}

TEST(TimelineClip, GotoByNumberOrLabelAndFrameScripts) {
  Loop loop;
  auto c = clipOf(5);
  c->gotoAndStop("mid");
  EXPECT_EQ(c->currentFrame(), 3);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(c->currentLabel(), "mid");
  EXPECT_EQ(c->currentFrameLabel(), "mid");
  c->gotoAndStop(4);
  EXPECT_EQ(c->currentLabel(), "mid");  // the nearest label before
  EXPECT_EQ(c->currentFrameLabel(), "");
  // An unknown label changes nothing, while a number past the end goes to the last frame.
  c->gotoAndStop("nowhere");
  EXPECT_EQ(c->currentFrame(), 4);
  c->gotoAndStop(99);
  EXPECT_EQ(c->currentFrame(), 5);
  loop.advance(200);
  EXPECT_EQ(c->currentFrame(), 5);  // stopped stays

  int reachedEnd = 0;
  c->setFrameScript(5, [&] {
    ++reachedEnd;
    c->stop();
  });
  c->gotoAndPlay(3);
  // Frame 5 is reached after two of the four frames; stop() in the script must hold it there.
  loop.advance(34 * 4);
  EXPECT_EQ(reachedEnd, 1);
  EXPECT_EQ(c->currentFrame(), 5);
  EXPECT_FALSE(c->isPlaying());
  c->prevFrame();
  EXPECT_EQ(c->currentFrame(), 4);
  c->nextFrame();
  // Stepping by hand also runs the script.
  EXPECT_EQ(reachedEnd, 2);
  EXPECT_EQ(c->totalFrames(), 5);
  EXPECT_EQ(c->currentLabels().size(), 2u);
}

TEST(TimelineClip, ADeadClipLeavesTheLoopAlone) {
  Loop loop;
  auto c = clipOf(3);
  // The clip is still playing when it is destroyed.
  c.reset();
  loop.advance(200);
  auto one = clipOf(1);
  EXPECT_FALSE(one->isPlaying());  // a single frame has nothing to play
}
