#pragma once
#include <functional>

namespace tarvek {

/// A join: calls its callback once, when the awaited events have all happened.
class MulitCallback {
public:
  explicit MulitCallback(std::function<void()> callback, int count = 0)
      : callback_(std::move(callback)), count_(count) {}

  void addCount() { ++count_; }
  void trigger() {
    --count_;
    invoke();
  }
  /// Closes a join with nothing (left) to wait for.
  void invoke() {
    if (count_ != 0 || invoked_) return;
    invoked_ = true;
    if (callback_) callback_();
  }
  int count() const { return count_; }

private:
  std::function<void()> callback_;
  int count_;
  bool invoked_ = false;
};

}  // namespace tarvek
