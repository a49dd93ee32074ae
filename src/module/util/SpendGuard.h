#pragma once
// One spend (crystals, coins, stamina, points) per confirmation while it is unanswered: taken at the spend,
// given back by that spend's reply or failure. Unlike TapGuard, the busy overlay's limit does not give it back:
// the server may still charge, so only a new opening of the page or pop-up (reset) lets a new spend out.
#include <cstdint>

namespace tarvek {

class SpendGuard {
public:
  /// Names one spend, for giving its guard back.
  using Spend = uint64_t;

  bool busy() const { return held_ != 0; }
  Spend take() { return held_ = ++last_; }
  /// A reply to a spend from before a reset leaves a newer spend's guard alone.
  void giveBack(Spend spend) {
    if (spend == held_) held_ = 0;
  }
  /// The page or pop-up opened again: a spend whose chain went uncalled no longer blocks.
  void reset() { held_ = 0; }

private:
  Spend held_ = 0;
  Spend last_ = 0;
};

}  // namespace tarvek
