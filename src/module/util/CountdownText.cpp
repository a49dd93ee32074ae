#include "module/util/CountdownText.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Loop.h"
#include "ulvar/App.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/managers/TimerManager.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

CountdownFormat orDefault(CountdownFormat format) {
  if (format) return format;
  return [](int seconds) { return ModelManager::getFormatTime(seconds); };
}

double clockNow() { return rt::Loop::hasCurrent() ? rt::Loop::current().now() : 0; }

/// Whole seconds left before the deadline, rounded up so a count shows its start for a full second; a tick
/// up to a tenth of a second early (the kit's timers run on frames) counts as on time.
int secondsLeft(double deadline) {
  const double ms = deadline - clockNow() - 100;
  if (ms <= 0) return 0;
  return static_cast<int>(std::min(std::ceil(ms / 1000.0), 2147483647.0));
}

std::weak_ptr<ulvar::Label> weakOf(ulvar::Label* label) {
  if (!label) return {};
  return std::static_pointer_cast<ulvar::Label>(label->weak_from_this().lock());
}

rt::LifetimeRef timerOwner(const rt::LifetimeRef& owner, const rt::Lifetime& own) {
  return owner.owned() ? owner : rt::LifetimeRef(own);
}

}  // namespace

// ---- One label

CountdownText::CountdownText(Format format) : format_(orDefault(std::move(format))) {}

CountdownText::~CountdownText() { stop(); }

void CountdownText::start(ulvar::Label* label, int seconds, const rt::LifetimeRef& owner, const rt::Handler& onEnd) {
  stop();
  label_ = weakOf(label);
  left_ = std::max(0, seconds);
  deadline_ = clockNow() + left_ * 1000.0;
  onEnd_ = onEnd;
  show();
  if (left_ == 0) {
    onEnd_.execute();
    return;
  }
  running_ = true;
  owner_ = owner;
  // Dropped when the owner's life ends (its window went); stop() ends the count's own life, which silences
  // the step, and a new start covers the old timer, keyed by the same step.
  ulvar::App::timer().doLoop(1000, rt::Handler(this, &CountdownText::tick).ownedBy(timer_), std::nullopt, true,
                             timerOwner(owner, timer_));
}

bool CountdownText::running() const { return running_ && !owner_.expired(); }

void CountdownText::stop() {
  running_ = false;
  label_.reset();
  timer_.end();
}

void CountdownText::tick() {
  if (!running_) return;
  left_ = secondsLeft(deadline_);
  show();
  if (left_ > 0) return;
  rt::Handler onEnd = onEnd_;
  stop();
  onEnd.execute();
}

void CountdownText::show() {
  if (auto label = label_.lock()) label->setText(format_(left_));
}

// ---- Many rows

CountdownRows::CountdownRows(CountdownFormat format) : format_(orDefault(std::move(format))) {}

CountdownRows::~CountdownRows() { clear(); }

void CountdownRows::set(ulvar::Label* label, int seconds, const rt::LifetimeRef& owner, const rt::Handler& onEnd) {
  if (!label) return;
  remove(label);
  Row row{weakOf(label), label, 0, std::max(0, seconds), onEnd};
  row.deadline = clockNow() + row.left * 1000.0;
  show(row);
  if (row.left == 0) {
    row.onEnd.execute();
    return;
  }
  rows_.push_back(std::move(row));
  if (ticking_ && !owner_.expired()) return;
  timer_.end();
  owner_ = owner;
  ticking_ = true;
  ulvar::App::timer().doLoop(1000, rt::Handler(this, &CountdownRows::tick).ownedBy(timer_), std::nullopt, true,
                             timerOwner(owner, timer_));
}

void CountdownRows::remove(ulvar::Label* label) {
  rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [label](const Row& r) { return r.key == label; }),
              rows_.end());
}

void CountdownRows::clear() {
  rows_.clear();
  ticking_ = false;
  timer_.end();
}

size_t CountdownRows::running() const { return owner_.expired() ? 0 : rows_.size(); }

int CountdownRows::left(const ulvar::Label* label) const {
  for (const auto& r : rows_)
    if (r.key == label) return r.left;
  return -1;
}

void CountdownRows::tick() {
  // Ends run after the sweep: an end callback may set or clear rows.
  std::vector<rt::Handler> ended;
  for (auto it = rows_.begin(); it != rows_.end();) {
    if (it->label.expired()) {
      it = rows_.erase(it);
      continue;
    }
    it->left = secondsLeft(it->deadline);
    show(*it);
    if (it->left > 0) {
      ++it;
      continue;
    }
    ended.push_back(it->onEnd);
    it = rows_.erase(it);
  }
  if (rows_.empty()) {
    ticking_ = false;
    timer_.end();
  }
  for (const auto& h : ended) h.execute();
}

void CountdownRows::show(Row& row) {
  if (auto label = row.label.lock()) label->setText(format_(row.left));
}

}  // namespace tarvek
