#pragma once
// Samples the held pointer once per frame and keeps its velocity along one axis.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Loop.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Geometry.h"
#include "ulvar/core/handlers/Handler.h"

namespace rt {
class Stage;
}

namespace ulvar {

class LMousePositionChecker {
public:
  static constexpr double kMaxVelocity = 10;

  explicit LMousePositionChecker(rt::Stage* stage, std::string direction = "horizontal");
  ~LMousePositionChecker();
  LMousePositionChecker(const LMousePositionChecker&) = delete;
  LMousePositionChecker& operator=(const LMousePositionChecker&) = delete;

  std::string direction;
  rt::Point pressedPoint;
  rt::Point nowPoint;
  /// Pixels per millisecond along the axis over the last frame, positive toward growing coordinates.
  double lastVelocity = 0;
  Handler checkHandler;

  void startCheck();
  void stopCheck();
  bool checking() const { return frameListener_ != 0; }

private:
  void onFrame();
  rt::Point pointer() const;
  int64_t clock() const;

  // Weak: an engine inside the stage's tree may be destroyed while the stage itself is going.
  std::weak_ptr<rt::DisplayObject> stage_;
  rt::Loop* loop_ = nullptr;
  rt::ListenerId frameListener_ = 0;
  rt::Point windowStart_;
  int64_t windowTime_ = 0;
};

}  // namespace ulvar
