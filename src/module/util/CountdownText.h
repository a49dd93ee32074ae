#pragma once
// A countdown shown in a label: the starting seconds at once, then one less every second on a kit timer,
// down to 0, which stays shown; the end callback runs once when 0 is shown.
//
//   CountdownText cd_;                                           // one per page
//   cd_.start(ui.label_left_time, ModelManager::getTime() - startedAt, page_.life(), rt::Handler(this, &X::cdOver));
//
// The timer is owned by the lifetime given (the page's), so hiding the page stops it; stop() stops it earlier.
#include <functional>
#include <string>

#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"

namespace ulvar {
class Label;
}

namespace tarvek {

class CountdownText {
public:
  /// The text of a count of seconds; ModelManager::getFormatTime (hh:mm:ss) unless given.
  using Format = std::function<std::string(int seconds)>;

  explicit CountdownText(Format format = {});
  ~CountdownText();
  CountdownText(const CountdownText&) = delete;
  CountdownText& operator=(const CountdownText&) = delete;

  /// Binds the label and counts down from seconds (a negative start shows 0). A running count is replaced.
  void start(ulvar::Label* label, int seconds, const rt::LifetimeRef& owner = {}, const rt::Handler& onEnd = {});
  /// Stops the count; the label keeps its text.
  void stop();
  bool running() const;
  /// The seconds shown now.
  int left() const { return left_; }

private:
  void tick();
  void show();

  Format format_;
  ulvar::Label* label_ = nullptr;
  int left_ = 0;
  bool running_ = false;
  rt::Handler onEnd_;
  rt::LifetimeRef owner_;
  // Its own life as well as the owner's, so stop() and a new start drop the old timer.
  rt::Lifetime timer_;
};

}  // namespace tarvek
