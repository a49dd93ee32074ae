#pragma once
// Deferred calls: queued methods run once, just before the next frame is drawn, however often they were queued.
#include <memory>
#include <optional>
#include <vector>

#include "runtime/display/EventDispatcher.h"
#include "ulvar/core/handlers/Handler.h"

namespace rt {
class Stage;
}

namespace ulvar {

class RenderManager {
public:
  RenderManager();
  ~RenderManager();
  RenderManager(const RenderManager&) = delete;
  RenderManager& operator=(const RenderManager&) = delete;

  /// The stage asked for the pre-draw notification and told "renderCompleted"; default: the current stage.
  void setStage(rt::Stage* stage) { stage_ = stage; }

  /// Pending once per method: a second call only replaces the values. owner, when given, is the lifetime of the
  /// object the method belongs to: once it ended the call is dropped (its object went away).
  void callLater(const Handler& method, std::optional<Args> args = std::nullopt, const rt::LifetimeRef& owner = {});
  /// Runs the method at once with its values when it is pending; otherwise nothing.
  void exeCallLater(const Handler& method);
  void renderAll();

  bool isPending(const Handler& method) const;
  size_t pendingCount() const { return methods_.size(); }

private:
  struct Pending {
    Handler method;
    Args args;
    rt::LifetimeRef owner;
  };
  void invalidate();
  void onValidate();
  rt::Stage* stage() const;

  std::vector<Pending> methods_;
  rt::EventDispatcher listener_;
  bool listening_ = false;
  rt::Stage* stage_ = nullptr;
};

}  // namespace ulvar
