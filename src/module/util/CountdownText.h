#pragma once
// Countdowns shown in labels, counted to a deadline on the loop's clock: the starting seconds at once, then
// what is left at every second, down to 0, which stays shown; the end callback runs once when 0 is shown.
// After a gap (the app in the background, a late frame) the next tick shows what is really left.
//
//   CountdownText cd_;                                           // one per page
//   cd_.start(ui.label_left_time, endsAt - ModelManager::getTime(), page_.life(), rt::Handler(this, &X::cdOver));
//
//   CountdownRows rows_;                                         // many rows of a list, one timer
//   rows_.set(cell->label_time, robber.leftSeconds, page_.life(), rt::Handler(this, &X::robberGone, {id}));
//
// The timer is owned by the lifetime given (the page's), so hiding the page stops it; stop() stops it earlier.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"

namespace ulvar {
class Label;
}

namespace tarvek {

/// The text of a count of seconds; ModelManager::getFormatTime (hh:mm:ss) unless given.
using CountdownFormat = std::function<std::string(int seconds)>;

class CountdownText {
public:
  using Format = CountdownFormat;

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
  std::weak_ptr<ulvar::Label> label_;
  double deadline_ = 0;
  int left_ = 0;
  bool running_ = false;
  rt::Handler onEnd_;
  rt::LifetimeRef owner_;
  // Its own life as well as the owner's, so stop() and a new start drop the old timer.
  rt::Lifetime timer_;
};

/// Countdowns of many rows (shop cells, robbers, warrants) driven by one timer.
class CountdownRows {
public:
  explicit CountdownRows(CountdownFormat format = {});
  ~CountdownRows();
  CountdownRows(const CountdownRows&) = delete;
  CountdownRows& operator=(const CountdownRows&) = delete;

  /// Counts the label down from seconds; a label counted already is restarted (a recycled list cell).
  /// The one timer starts with the first row, owned by owner.
  void set(ulvar::Label* label, int seconds, const rt::LifetimeRef& owner = {}, const rt::Handler& onEnd = {});
  /// Stops the label's row, its text kept.
  void remove(ulvar::Label* label);
  /// Stops every row and the timer.
  void clear();
  /// Rows still counting.
  size_t running() const;
  /// The seconds the label shows; -1 when it is not counted.
  int left(const ulvar::Label* label) const;

private:
  struct Row {
    std::weak_ptr<ulvar::Label> label;
    const ulvar::Label* key;
    double deadline;
    int left;
    rt::Handler onEnd;
  };
  void tick();
  void show(Row& row);

  CountdownFormat format_;
  std::vector<Row> rows_;
  rt::LifetimeRef owner_;
  rt::Lifetime timer_;
  bool ticking_ = false;
};

}  // namespace tarvek
