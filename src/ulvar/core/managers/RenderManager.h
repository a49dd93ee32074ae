#pragma once
// Deferred calls: queued methods run once, just before the next frame is drawn, however often they were queued.
#include <memory>
#include <optional>
#include <unordered_map>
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
  size_t pendingCount() const { return live_; }

private:
  struct Pending {
    Handler method;
    Args args;
    rt::LifetimeRef owner;
    bool live = true;
  };
  /// Takes the call out of its slot and runs it, unless its owner is gone.
  void take(size_t slot);
  void invalidate();
  void onValidate();
  rt::Stage* stage() const;

  // Calls in the order queued; a slot whose call ran stays dead until the pass ends. Found by identity.
  std::vector<Pending> queue_;
  std::unordered_map<rt::Identity, size_t, rt::IdentityHash> index_;
  size_t live_ = 0;
  bool passing_ = false;
  rt::EventDispatcher listener_;
  bool listening_ = false;
  rt::Stage* stage_ = nullptr;
};

}  // namespace ulvar
