#pragma once
#include <functional>
#include <memory>

#include "module/fight/player/battle/component/List.h"
#include "runtime/core/Lifetime.h"
#include "runtime/tween/Tween.h"

namespace tarvek {

/// A one-column list seen through a fixed mask, scrolled by whole rows.
class ScrollableList : public List {
public:
  ScrollableList(double rowSpace, double columnSpace, double column, double itemWidth, double itemHeight,
                 double showWidth, double showHeight);
  ~ScrollableList() override;

  /// Brings row index to the top; calls back at once when it is there already, else when the scroll ends.
  /// A scroll under way is killed where it stands, uncalled.
  void moveToIndex(int index, std::function<void()> callback, double ratio);
  /// Kills the running scroll; its callback never comes.
  void stop();
  /// A scroll started while paused waits for the resume.
  void pause();
  void resume();
  double scrollOffset() const { return offset_; }

  double showWidth, showHeight;
  int repeatY = 1;
  int offsetIndex = 0;
  double _moveDuration = 0.3;
  /// The owner's clip mask: its top stays at the list's home place.
  std::shared_ptr<rt::DisplayObject> mask;

private:
  void setOffset(double v);

  double offset_ = 0;
  rt::TweenPtr scroll_;
  bool paused_ = false;
  rt::Lifetime alive_;
};

}  // namespace tarvek
