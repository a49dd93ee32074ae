// The world's wiring: containers, stores, timers, the preload and the hand-over to the sign-in.
#include "TarvekGameWorld.h"

#include "GlobalData.h"
#include "container/ControllerContainer.h"
#include "container/ResourceContainer.h"
#include "container/WindowContainer.h"
#include "module/loader/LoadType.h"
#include "module/loader/LoaderController.h"
#include "module/player/PlayerController.h"
#include "platform/PlatformInterfaceManager.h"
#include "runtime/display/Container.h"

namespace tarvek {

TarvekGameWorld::TarvekGameWorld(rt::Container* root,
                                 std::unique_ptr<orvel::INetworkServerManager> networkServerManager)
    : orvel::GameWorld(std::move(networkServerManager)),
      windowContainer_(std::make_shared<WindowContainer>()),
      resourceContainer_(std::make_unique<ResourceContainer>()) {
  // The controllers get raw pointers to the window and resource containers, so both must exist
  // before this line. The member order in the class also destroys the controllers before those two
  // containers.
  controllerContainer_ =
      std::make_unique<ControllerContainer>(command(), data(), windowContainer_.get(), resourceContainer_.get());
  controllerContainer = controllerContainer_.get();
  alertController = controllerContainer->alertController;
  // Registration comes after the controllers are built, so no controller's constructor can count
  // on finding a store in data().
  stores_.registerInto(*data());
  if (root) root->addChild(windowContainer_);
}

TarvekGameWorld::~TarvekGameWorld() {
  clearTimer(reconnectTimer_);
  clearTimer(connectTimer_);
  // The container clears the renderer manager and the model facade; the platform context is cleared here.
  if (PlatformInterfaceManager::controllerContainer == controllerContainer)
    PlatformInterfaceManager::controllerContainer = nullptr;
}

// ---- Timers and the busy overlay

void TarvekGameWorld::clearTimer(rt::TimerId& id) {
  // Id 0 means no timer, so clearing twice is harmless. The world may be destroyed after its loop
  // is gone, hence the second test.
  if (id && rt::Loop::hasCurrent()) rt::Loop::current().clearTimer(id);
  id = 0;
}

rt::TimerId TarvekGameWorld::after(double ms, void (TarvekGameWorld::*fn)()) {
  // The callback checks this reference before it touches the world, which may have been destroyed
  // by then. The timer's id is not reset here: each fn zeroes its own field.
  rt::LifetimeRef alive = alive_;
  return rt::Loop::current().setTimeout(ms, [this, alive, fn] {
    if (!alive.expired()) (this->*fn)();
  });
}

void TarvekGameWorld::showBusy() {
  LoaderController& loader = *controllerContainer->loaderController;
  // A second call while the wait is still held changes nothing; once the loader has dropped that
  // wait, a new one is taken.
  if (!loader.holds({busyWait_})) busyWait_ = loader.hold().id;
}

void TarvekGameWorld::hideBusy() {
  // The field is zeroed before the release, so a showBusy() reached from inside release() would
  // keep its new id.
  LoaderController::Wait wait{busyWait_};
  busyWait_ = 0;
  controllerContainer->loaderController->release(wait);
}

// ---- Preload and sign-in

void TarvekGameWorld::loadNecessaryAssets(const rt::Handler& done) {
  // Stored before the load starts, so it is in place whenever defaultGroupLoaded() runs.
  preloadHandler = done;
  controllerContainer->loaderController->loadUrl(GlobalData::preLoadFileLoaderUrl,
                                                 rt::Handler(this, &TarvekGameWorld::loaderPackageLoaded));
}

void TarvekGameWorld::loaderPackageLoaded(const rt::Value&) {
  std::vector<std::string> group = LoadType::getResURlByType(LoadType::TYPE_DEFAULT);
  controllerContainer->loaderController->loadUrlList(group, rt::Handler(this, &TarvekGameWorld::defaultGroupLoaded));
}

void TarvekGameWorld::defaultGroupLoaded() { preloadHandler.execute(); }

void TarvekGameWorld::getUserIdAndServerInfoByPlatformId(const rt::Handler& callback) {
  controllerContainer->playerController->getUserIdAndServerInfoByPlatformId(callback);
}

}  // namespace tarvek
