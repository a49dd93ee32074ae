#pragma once
// The resource loader with the busy overlay.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "container/ModuleController.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Loop.h"

namespace tarvek {

namespace module::loader {
class LoaderUI;
}

class LoaderController : public ModuleController {
public:
  /// How long the overlay may stay before it gives up with the network alert.
  static constexpr double kOverlayLimitMs = 7000;
  /// How long a wait lasts before the overlay is drawn.
  static constexpr double kOverlayDrawMs = 500;
  static constexpr size_t kParallelLoads = 6;
  static constexpr const char* kNetworkAlert = "您的网络不给力啊!";

  LoaderController(orvel::ICommand* command, orvel::IData* data, WindowContainer* windowContainer,
                   ResourceContainer* resourceContainer, ControllerContainer* controllerContainer);
  ~LoaderController() override;

  /// One request's wait on the overlay, from hold() to its release.
  struct Wait {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
  };

  /// Counted: the overlay stays while any show is not yet matched by its hide, or any wait is held. Input
  /// goes at the first; the overlay ends at the next frame step after the last hide, the last call in a
  /// frame deciding (a hide and a show in one frame keep it up, its periods counting on from its rise). A
  /// hide with nothing shown only gives input back at the next frame.
  void show();
  void hide();
  /// A wait of its own: only its release ends it, so a stray hide() elsewhere cannot take the overlay away
  /// from it. The shows not yet matched go into it (a show right before a request belongs to that request's
  /// wait), so they end with it.
  Wait hold();
  /// A caller's one wait as a switch: on holds it unless it is held already, off releases it.
  void setHeld(Wait& wait, bool on);
  /// The wait is still held: neither released nor dropped by the limit.
  bool holds(const Wait& wait) const { return holds_.count(wait.id) > 0; }
  /// Ends the wait (and empties it); one the limit already dropped, or an empty one, does nothing.
  void release(Wait& wait);
  /// The overlay's life: the 7-second limit ends it, and whatever a wait's owner named it with is dropped,
  /// so the chains behind a timed-out overlay push nothing afterwards. A new life begins at once.
  rt::LifetimeRef life() const { return life_; }
  /// The loader's own: ended first when it goes, so a sweep of the overlay's life can tell a limit from the end.
  rt::LifetimeRef alive() const { return alive_; }
  bool isShowing() const { return isShow_; }
  /// Shows and waits not yet matched.
  size_t waiting() const { return shows_ + holds_.size(); }
  /// The overlay view on the pop-up layer (drawn after the wait has lasted kOverlayDrawMs).
  bool isDrawn() const;

  /// Loads one file outside the queue; done gets its content, after a package's classes are defined in the
  /// program's class domain. Callers of one path share the load; a cached path answers at once. A file that
  /// cannot be found or read is logged, stays uncached and done gets nothing (undefined); a corrupt package
  /// is logged, defines nothing, and done still runs.
  void loadUrl(const std::string& path, const rt::Handler& done, const rt::Handler& progress = {}, bool cache = true);
  /// Resolves the paths in place, queues those neither loaded nor queued before and calls done when the
  /// queue, and the defining of its packages, has finished (at once when nothing new was queued); files that
  /// fail are logged and the group still finishes. A later call replaces the pending handlers.
  void loadUrlList(std::vector<std::string>& paths, const rt::Handler& done = {}, const rt::Handler& progress = {});
  bool isLoading() const { return !queue_.empty() || inFlight_ > 0; }
  /// Files of the group queue being read now (at most kParallelLoads).
  size_t loadsInFlight() const { return inFlight_; }
  /// Screens call it when they close; packages stay registered for the life of the app.
  void dispose(const std::string& /*type*/) {}

private:
  struct SingleLoad {
    bool cache = true;
    std::vector<rt::Handler> done;
    std::vector<rt::Handler> progress;
  };

  void raise();
  void lower();
  bool up() const { return shows_ > 0 || !holds_.empty(); }
  void closeOverlay();
  void overlayTimedOut();
  void setMouseEnable(bool on);
  void scheduleFrameStep();
  void frameStep();
  void drawOverlay();
  void restart(rt::TimerId& timer, double ms, void (LoaderController::*fired)());
  void pumpQueue();
  rt::Handler takeDone();
  void queuedFileDone(const std::string& location, const rt::Value& content);
  void queuedFileFinished(const rt::Value& content);
  void singleFileDone(const std::string& location, const rt::Value& content);
  void singleFileFinished(const std::string& location, const rt::Value& content);
  /// Packages go into the program's class domain first; then (or at once for other files) then runs.
  void definePackage(const std::string& location, const rt::Value& content, std::function<void()> then);
  /// Reads the file in a later tick; an unreadable file gives undefined.
  void readLater(const std::string& location, void (LoaderController::*then)(const std::string&, const rt::Value&));

  /// Pending once however many calls come before the next frame.
  bool stepPending_ = false;
  rt::ListenerId frameListener_ = 0;
  bool isShow_ = false;
  bool isHide_ = false;
  /// The periods run: from the frame step after the overlay rose to its close.
  bool counting_ = false;
  size_t shows_ = 0;
  std::set<uint64_t> holds_;
  uint64_t nextHold_ = 1;
  rt::Lifetime life_;
  rt::TimerId drawTimer_ = 0;
  rt::TimerId timeoutTimer_ = 0;
  std::shared_ptr<module::loader::LoaderUI> view_;
  std::map<std::string, rt::Value> cacheMap_;
  std::map<std::string, SingleLoad> singleLoads_;
  std::deque<std::string> queue_;
  size_t inFlight_ = 0;
  size_t queueTotal_ = 0;
  size_t queueDone_ = 0;
  rt::Value queueContents_;
  rt::Handler pendingDone_;
  rt::Handler pendingProgress_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
