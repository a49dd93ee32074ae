/*
 * Advances a frame component on the kit's timer, leaving what a frame is to the derived class.
 * Each tick reads frame() and passes the next number to setFrame(), which also has to deal with a
 * number past the end. When a derived class finds its target reached it calls reachTarget, which
 * stops the ticking and runs the completion.
 */
#include "ulvar/core/components/ClipPlayer.h"

#include "runtime/display/Event.h"
#include "ulvar/App.h"
#include "ulvar/MConfig.h"
#include "ulvar/core/managers/TimerManager.h"

namespace ulvar {

ClipPlayer::ClipPlayer() : interval_(MConfig::MOVIE_INTERVAL) {
  addEventListener(rt::Event::ADDED_TO_STAGE, this, &ClipPlayer::onAdded);
  addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ClipPlayer::onRemoved);
}

ClipPlayer::~ClipPlayer() = default;

const PropTable& ClipPlayer::propertyTable() {
  static const PropTable table(&Component::propertyTable(), {
      PropTable::prop("autoPlay", &ClipPlayer::setAutoPlay),
      PropTable::prop("autoStopAtRemoved", &ClipPlayer::setAutoStopAtRemoved),
      PropTable::prop("interval", &ClipPlayer::setInterval),
      PropTable::prop("frame", &ClipPlayer::setFrame),
  });
  return table;
}

void ClipPlayer::play() {
  isPlaying_ = true;
  // stop() and a nested play() also raise this count, so if setFrame leads to either, the numbers
  // differ and this call starts no timer.
  const uint64_t play = ++plays_;
  setFrame(frame());
  // A play whose first frame is already its target has completed: it stays stopped there.
  if (play != plays_ || !isPlaying_) return;
  startTimer();
}

void ClipPlayer::startTimer() {
  // Owned by this component: once it is gone its tick is dropped, never called.
  App::timer().doLoop(interval_, Handler(this, &ClipPlayer::onTick), std::nullopt, true, lifeToken());
}

void ClipPlayer::stop() {
  ++plays_;
  App::timer().clearTimer(Handler(this, &ClipPlayer::onTick));
  isPlaying_ = false;
}

void ClipPlayer::gotoAndPlay(int n) {
  setFrame(n);
  play();
}

void ClipPlayer::gotoAndStop(int n) {
  stop();
  setFrame(n);
}

void ClipPlayer::onTick() { setFrame(frame() + 1); }

void ClipPlayer::reachTarget() {
  stop();
  if (complete_) {
    // The handler is copied out and cleared before it runs, so it can set a new completion without
    // having it wiped afterwards.
    Handler h = complete_;
    complete_ = Handler();
    h.execute();
  }
}

void ClipPlayer::setAutoPlay(bool v) {
  if (v == autoPlay_) return;
  // This acts at once, on the stage or not; onAdded starts play again whenever the component
  // enters the stage.
  autoPlay_ = v;
  if (v) play();
  else stop();
}

void ClipPlayer::setInterval(int v) {
  if (v == interval_) return;
  interval_ = v;
  // The timer was given the old interval when it started, so a running clip has to start it again.
  if (isPlaying_) startTimer();
}

void ClipPlayer::onAdded() {
  if (autoPlay_) play();
}

void ClipPlayer::onRemoved() {
  if (autoStopAtRemoved_) stop();
}

void ClipPlayer::setDataSource(const rt::Value& v) {
  if (v.isNumber() || v.isString()) {
    storeDataSource(v);
    setFrame(rt::toInt32(v.toNumber()));
    return;
  }
  Component::setDataSource(v);
}

}  // namespace ulvar
