#include "module/loader/LoaderController.h"


#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "layouts/module/loader/LoaderUI.h"
#include "module/alert/AlertController.h"
#include "module/main/MainController.h"
#include "module/util/UrlManager.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/assets/FileBytes.h"
#include "runtime/bytes/ByteArray.h"
#include "runtime/core/Trace.h"

namespace tarvek {

namespace {

bool isPackage(const std::string& location) {
  static const std::string suffix = std::string(".") + rt::ClassDomain::kExtension;
  return location.size() > suffix.size() && location.compare(location.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

LoaderController::LoaderController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                   ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers) {
  // The frame step runs on the loop's frame, so it also runs where no stage draws (headless, no window).
  if (rt::Loop::hasCurrent()) frameListener_ = rt::Loop::current().addFrameListener([this] {
    if (!stepPending_) return;
    stepPending_ = false;
    frameStep();
  });
}

LoaderController::~LoaderController() {
  alive_.end();
  if (!rt::Loop::hasCurrent()) return;
  if (frameListener_) rt::Loop::current().removeFrameListener(frameListener_);
  if (drawTimer_) rt::Loop::current().clearTimer(drawTimer_);
  if (timeoutTimer_) rt::Loop::current().clearTimer(timeoutTimer_);
}

void LoaderController::show() {
  ++shows_;
  raise();
}

void LoaderController::hide() {
  if (shows_ > 0) --shows_;
  lower();
}

LoaderController::Wait LoaderController::hold() {
  Wait wait{nextHold_++};
  holds_.insert(wait.id);
  shows_ = 0;
  raise();
  return wait;
}

void LoaderController::release(Wait& wait) {
  const bool held = holds_.erase(wait.id) > 0;
  wait = Wait{};
  if (held) lower();
}

void LoaderController::setHeld(Wait& wait, bool on) {
  if (!on) return release(wait);
  if (!holds(wait)) wait = hold();
}

void LoaderController::raise() {
  if (isShow_) return;
  isHide_ = false;
  isShow_ = true;
  // Input goes at once; the timers only start at the frame step, so a reply within the frame shows nothing.
  setMouseEnable(false);
  scheduleFrameStep();
}

void LoaderController::lower() {
  // Another request still waits behind the overlay.
  if (up()) return;
  isHide_ = true;
  isShow_ = false;
  scheduleFrameStep();
}

void LoaderController::setMouseEnable(bool on) {
  if (auto* main = controllerContainer ? controllerContainer->mainController : nullptr) main->setMouseEnable(on);
}

void LoaderController::scheduleFrameStep() { stepPending_ = true; }

void LoaderController::restart(rt::TimerId& timer, double ms, void (LoaderController::*fired)()) {
  auto& loop = rt::Loop::current();
  if (timer) loop.clearTimer(timer);
  rt::LifetimeRef alive = alive_;
  timer = loop.setTimeout(ms, [this, alive, &timer, fired] {
    if (alive.expired()) return;
    timer = 0;
    (this->*fired)();
  });
}

void LoaderController::frameStep() {
  if (isShow_) {
    // The last call in the frame decides: a hide followed by a show keeps the overlay up, and its periods
    // go on from when it rose, so a chain of requests cannot hold the player longer than the limit.
    if (counting_) return;
    counting_ = true;
    restart(drawTimer_, kOverlayDrawMs, &LoaderController::drawOverlay);
    restart(timeoutTimer_, kOverlayLimitMs, &LoaderController::overlayTimedOut);
  } else if (isHide_) {
    closeOverlay();
  }
}

void LoaderController::drawOverlay() {
  if (!view_) view_ = ulvar::make<module::loader::LoaderUI>();
  if (!view_->frame_loading->isPlaying()) view_->frame_loading->gotoAndPlay(0);
  if (windowContainer) windowContainer->addOnTopLayer(view_);
}

bool LoaderController::isDrawn() const { return view_ && view_->parent(); }

void LoaderController::closeOverlay() {
  isShow_ = false;
  isHide_ = true;
  counting_ = false;
  auto& loop = rt::Loop::current();
  if (drawTimer_) loop.clearTimer(drawTimer_);
  if (timeoutTimer_) loop.clearTimer(timeoutTimer_);
  drawTimer_ = timeoutTimer_ = 0;
  setMouseEnable(true);
  if (view_) {
    view_->frame_loading->stop();
    if (view_->parent()) view_->parent()->removeChild(view_.get());
  }
}

void LoaderController::overlayTimedOut() {
  // Every wait goes with it: their late hides and releases change nothing, and what they own is dropped.
  shows_ = 0;
  holds_.clear();
  closeOverlay();
  // Input is back first so the alert can be dismissed; the request itself goes on.
  if (auto* alert = controllerContainer ? controllerContainer->alertController : nullptr) alert->showAlert(kNetworkAlert);
  // Last, with the overlay down: whatever the life's end starts raises it afresh.
  life_.end();
}

void LoaderController::readLater(const std::string& location,
                                 void (LoaderController::*then)(const std::string&, const rt::Value&)) {
  rt::LifetimeRef alive = alive_;
  rt::Loop::current().post([this, alive, location, then] {
    if (alive.expired()) return;
    rt::Value content;
    std::vector<uint8_t> bytes;
    if (!location.empty() && rt::readFileBytes(location, bytes))
      content = rt::Value(std::make_shared<rt::ByteArray>(std::move(bytes)));
    (this->*then)(location, content);
  });
}

void LoaderController::loadUrl(const std::string& path, const rt::Handler& done, const rt::Handler& progress,
                               bool cache) {
  std::string location = UrlManager::getUrl(path);
  if (auto it = cacheMap_.find(location); !location.empty() && it != cacheMap_.end()) {
    done.executeWith({it->second});
    return;
  }
  if (location.empty()) {
    // Callers wait on done, so a file found nowhere still answers, with nothing.
    rt::trace("loader: \"" + path + "\" is in none of the asset folders");
    done.executeWith({rt::Value()});
    return;
  }
  auto [it, fresh] = singleLoads_.try_emplace(location);
  if (fresh) {
    it->second.cache = cache;
    readLater(location, &LoaderController::singleFileDone);
  }
  it->second.done.push_back(done);
  it->second.progress.push_back(progress);
}

void LoaderController::definePackage(const std::string& location, const rt::Value& content,
                                     std::function<void()> then) {
  auto bytes = content.asBytes();
  if (!bytes || !isPackage(location)) {
    then();
    return;
  }
  rt::LifetimeRef alive = alive_;
  // A corrupt package is traced by the domain and defines nothing; what waits on it still goes on.
  rt::ClassDomain::program().load(bytes->bytes(), [alive, then = std::move(then)](bool, const std::string&) {
    if (!alive.expired()) then();
  }, location);
}

void LoaderController::singleFileDone(const std::string& location, const rt::Value& content) {
  if (content.isUndefined()) {
    // Nothing is cached, so a later request reads the file again; every waiting caller gets nothing.
    rt::trace("loader: \"" + location + "\" could not be read");
    auto it = singleLoads_.find(location);
    if (it == singleLoads_.end()) return;
    SingleLoad load = std::move(it->second);
    singleLoads_.erase(it);
    for (const auto& d : load.done) d.executeWith({content});
    return;
  }
  definePackage(location, content, [this, location, content] { singleFileFinished(location, content); });
}

void LoaderController::singleFileFinished(const std::string& location, const rt::Value& content) {
  auto it = singleLoads_.find(location);
  if (it == singleLoads_.end()) return;
  SingleLoad load = std::move(it->second);
  singleLoads_.erase(it);
  for (const auto& p : load.progress) p.executeWith({1.0});
  if (load.cache) cacheMap_[location] = content;
  for (const auto& d : load.done) d.executeWith({content});
}

void LoaderController::loadUrlList(std::vector<std::string>& paths, const rt::Handler& done,
                                   const rt::Handler& progress) {
  for (auto& p : paths) {
    std::string location = UrlManager::getUrl(p);
    if (location.empty()) rt::trace("loader: \"" + p + "\" is in none of the asset folders");
    p = location;
  }
  pendingDone_ = done;
  pendingProgress_ = progress;
  bool running = isLoading();
  size_t added = 0;
  for (const auto& location : paths) {
    if (location.empty() || cacheMap_.count(location)) continue;
    cacheMap_[location] = true;
    queue_.push_back(location);
    ++added;
  }
  if (!running && added == 0) {
    rt::Handler groupDone = takeDone();
    pendingProgress_.executeWith({1.0});
    groupDone.executeWith({rt::Value::array()});
    return;
  }
  if (!running) {
    queueTotal_ = 0;
    queueDone_ = 0;
    queueContents_ = rt::Value::array();
  }
  queueTotal_ += added;
  pumpQueue();
}

void LoaderController::pumpQueue() {
  while (inFlight_ < kParallelLoads && !queue_.empty()) {
    std::string location = queue_.front();
    queue_.pop_front();
    ++inFlight_;
    readLater(location, &LoaderController::queuedFileDone);
  }
}

void LoaderController::queuedFileDone(const std::string& location, const rt::Value& content) {
  if (content.isUndefined()) {
    // Out of the loaded set, so a later group tries it again; this group still completes.
    rt::trace("loader: \"" + location + "\" could not be read");
    cacheMap_.erase(location);
  }
  definePackage(location, content, [this, content] { queuedFileFinished(content); });
}

void LoaderController::queuedFileFinished(const rt::Value& content) {
  --inFlight_;
  ++queueDone_;
  queueContents_.push(content);
  pendingProgress_.executeWith({queueTotal_ ? double(queueDone_) / double(queueTotal_) : 1.0});
  pumpQueue();
  if (isLoading()) return;
  takeDone().executeWith({queueContents_});
}

rt::Handler LoaderController::takeDone() {
  // Out of its slot before it runs: a done that starts another group cannot be run twice.
  rt::Handler done = std::move(pendingDone_);
  pendingDone_ = rt::Handler();
  return done;
}

}  // namespace tarvek
