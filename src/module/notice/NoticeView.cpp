/*
 * Scrolls notice items leftwards through the box, one step per frame, and feeds in the next as
 * room appears. The frame handler draws on parked notices first and then on the loop rotation,
 * while the timer and outside callers bring notices in through addVo. There the notice types
 * decide whether a newcomer waits, follows on or clears the bar. init has to succeed first:
 * without the layout, frames and new notices are ignored.
 */
#include "module/notice/NoticeView.h"

#include <algorithm>

#include "layouts/module/notice/NoticeItemRendererUI.h"
#include "layouts/module/notice/NoticeUI.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Event.h"
#include "runtime/display/Stage.h"
#include "ulvar/App.h"
#include "ulvar/core/components/Box.h"
#include "runtime/text/TextField.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/managers/TimerManager.h"

namespace tarvek {

using module::notice::NoticeItemRendererUI;
using module::notice::NoticeUI;

namespace {
constexpr int64_t kDay = 86400;
}

// Speed 5 at 30 frames a second gives 110 / 33.3 = 3.3, so 3 pixels a frame. A frame rate of zero
// or less gives 0.
int NoticeView::setSpeed(int playSpeed, double frameRate) {
  if (frameRate <= 0) return 0;
  return static_cast<int>(22.0 * playSpeed / (1000.0 / frameRate));
}

void NoticeView::init(ulvar::Component* host, int playSpeed, std::vector<NoticeVoPtr> loops,
                      const std::vector<NoticeVoPtr>& timed, ServerTime serverTime) {
  // A repeated call keeps the first configuration and does not register a second frame listener or
  // timer.
  if (ui_) return;
  ui_ = ulvar::make<NoticeUI>();
  // Dropping the layout here leaves the view inert and lets a later init try again.
  if (!ui_->box) {
    rt::trace("notice: the bar could not be built");
    ui_.reset();
    return;
  }
  if (host) host->addChild(ui_);
  step_ = setSpeed(playSpeed, rt::Loop::hasCurrent() ? rt::Loop::current().frameRate() : 30);
  loops_ = std::move(loops);
  // A later row with the same second replaces the earlier one.
  for (const auto& vo : timed) timed_[vo->time] = vo;
  serverTime_ = std::move(serverTime);
  if (auto* stage = ulvar::App::stage()) stage->addEventListener(rt::Event::ENTER_FRAME, life_, this, &NoticeView::onFrame);
  ulvar::App::timer().doLoop(1000, ulvar::Handler(this, &NoticeView::onTimer), std::nullopt, true, life_);
}

double NoticeView::rightOf(const NoticeItemRendererUI& item) const { return item.x() + item.width(); }

void NoticeView::onFrame() {
  if (!ui_) return;
  if (!items_.empty()) {
    for (auto& item : items_) item->setX(item->x() - step_);
    // Items that have left the box on the left are dropped at once.
    auto gone = std::remove_if(items_.begin(), items_.end(), [&](const auto& item) {
      if (item->x() > -item->width()) return false;
      ui_->box->removeChild(item.get());
      return true;
    });
    items_.erase(gone, items_.end());
    // The next notice enters once the last one is fully in: an item 200 wide makes room at x 357.
    // This must follow the erase, since back() would otherwise read a moved-from entry.
    if (!items_.empty() && rightOf(*items_.back()) <= kBoxWidth) addNext();
  }
  if (items_.empty()) addNext();
}

void NoticeView::addNext() {
  // Parked notices go ahead of the loop rotation and leave its index alone, so the loops resume
  // where they stopped.
  if (!pending_.empty()) {
    NoticeVoPtr vo = pending_.back();
    pending_.pop_back();
    return addItem(vo);
  }
  if (loops_.empty()) return;
  if (loopIndex_ >= loops_.size()) loopIndex_ = 0;
  addItem(loops_[loopIndex_++]);
}

void NoticeView::addItem(const NoticeVoPtr& vo) {
  auto item = ulvar::make<NoticeItemRendererUI>();
  item->label_text->setText(vo->content);
  // The type stored here is what addVo later reads to compare priorities.
  item->data = rt::Value::object(
      {{"configId", vo->configId}, {"content", vo->content}, {"type", vo->type}, {"time", vo->time}, {"TAB", vo->TAB}});
  item->setX(kBoxWidth);
  ui_->box->addChild(item);
  // The item is as wide as its text, measured now rather than at the next frame.
  item->setWidth(item->label_text->textField().width());
  items_.push_back(std::move(item));
}

// Takes every item off the bar and restarts the loops at the first one. Parked notices stay.
void NoticeView::clearItems() {
  for (auto& item : items_) ui_->box->removeChild(item.get());
  items_.clear();
  loopIndex_ = 0;
}

// The last item decides. If its right edge is at 557 or beyond, a newcomer of equal or lower
// priority is parked; otherwise it is placed at once. A newcomer of higher priority clears the bar
// in either case: TIME (2) removes a trailing LOOP (3) but waits behind a SYSTEM (1) still
// entering.
void NoticeView::addVo(const NoticeVoPtr& vo) {
  if (!ui_ || !vo) return;
  if (items_.empty()) return addItem(vo);
  const int lastType = items_.back()->data["type"].toInt32();
  if (rightOf(*items_.back()) >= kBoxWidth) {
    if (lastType <= vo->type) {
      pending_.push_back(vo);
      return;
    }
    clearItems();
    return addItem(vo);
  }
  if (lastType > vo->type) clearItems();
  addItem(vo);
}

void NoticeView::onTimer() {
  if (!serverTime_) return;
  const int64_t now = serverTime_();
  // Every second passed since the last tick is looked at, so a slow tick never skips a timed notice.
  int64_t from = lastSecond_ ? *lastSecond_ + 1 : now;
  // With the last tick at 1000, a tick at 1003 checks 1001 to 1003, but one at 1010 checks only
  // 1006 to 1010. If the clock has not advanced, the range is empty and no notice repeats.
  from = std::max(from, now - (kCatchUpSeconds - 1));
  lastSecond_ = now;
  for (int64_t t = from; t <= now; ++t) {
    // The second modulo keeps the result in 0 to 86399 even for a negative time: -1 becomes 86399.
    const int second = static_cast<int>(((t % kDay) + kDay) % kDay);
    if (auto it = timed_.find(second); it != timed_.end()) addVo(it->second);
  }
}

}  // namespace tarvek
