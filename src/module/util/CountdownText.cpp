#include "module/util/CountdownText.h"

#include <algorithm>

#include "ulvar/App.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/managers/TimerManager.h"
#include "util/ModelManager.h"

namespace tarvek {

CountdownText::CountdownText(Format format) : format_(std::move(format)) {
  if (!format_) format_ = [](int seconds) { return ModelManager::getFormatTime(seconds); };
}

CountdownText::~CountdownText() { stop(); }

void CountdownText::start(ulvar::Label* label, int seconds, const rt::LifetimeRef& owner, const rt::Handler& onEnd) {
  stop();
  label_ = label;
  left_ = std::max(0, seconds);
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
                             owner.owned() ? owner : rt::LifetimeRef(timer_));
}

bool CountdownText::running() const { return running_ && !owner_.expired(); }

void CountdownText::stop() {
  running_ = false;
  label_ = nullptr;
  timer_.end();
}

void CountdownText::tick() {
  if (!running_) return;
  --left_;
  show();
  if (left_ > 0) return;
  rt::Handler onEnd = onEnd_;
  stop();
  onEnd.execute();
}

void CountdownText::show() {
  if (label_) label_->setText(format_(left_));
}

}  // namespace tarvek
