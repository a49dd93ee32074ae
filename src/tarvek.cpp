/*
 * Takes the app from launch to login and handles activation and the back key. Being added to the
 * stage starts a chain in which the end of one step calls the next: platform logo, font, SDK, game
 * logo, preloading, updater, sign-in, login. A missing logo is skipped, but a missing font or
 * preload package ends the app through stopStartUp. The order matters because later steps use what
 * earlier ones set up, as the SDK notice does with the registered font. Callbacks depend on
 * alive_, so results that arrive after destruction are dropped.
 */
#include "tarvek.h"

#include <filesystem>

#include "BuildSettings.h"
#include "GlobalData.h"
#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "module/alert/AlertController.h"
#include "module/main/MainController.h"
#include "module/sound/SoundController.h"
#include "module/util/UrlManager.h"
#include "platform/PlatformInterfaceManager.h"
#include "platform/ZemraAndroidInterface.h"
#include "pushMessage/JPushMessageInterface.h"
#include "pushMessage/PushMessageInterfaceManager.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Trace.h"
#include "runtime/device/Device.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Event.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "ulvar/App.h"
#include "ulvar/MConfig.h"
#include "ulvar/core/managers/ResTransfer.h"
#include "ulvar/embed.h"
#include "update/Tarvek_Update.h"
#include "util/AndroidWifiState.h"

namespace tarvek {

namespace {
constexpr int kDesignWidth = GlobalData::windowRealWidth;
constexpr int kDesignHeight = GlobalData::windowRealHeight;
}  // namespace

// Fills in only these three; the directories and the factories for platform and connection keep
// their defaults.
tarvek::Settings tarvek::Settings::fromBuild() {
  Settings s;
  s.platformId = build::platformId;
  s.entryUrl = build::entryUrl;
  s.updateUrl = build::updateUrl;
  return s;
}

// Only registers listeners; start-up waits for the stage, which setupPlatform and installBackKey
// need.
tarvek::tarvek(Settings settings) : settings_(std::move(settings)), transfer_(std::make_unique<ulvar::UrlTransfer>()) {
  rt::Device::setKeepAwake(true);
  addEventListener(rt::Event::ACTIVATE, alive_, this, &tarvek::onActivate);
  addEventListener(rt::Event::DEACTIVATE, alive_, this, &tarvek::onDeactivate);
  addEventListener(rt::Event::ADDED_TO_STAGE, alive_, this, &tarvek::onAddedToStage);
}

tarvek::~tarvek() {
  // Ended first, so that nothing set off by closing the transfer or dropping the world calls back
  // into an object being destroyed.
  alive_.end();
  transfer_->close();
  if (world_) {
    // The kit's managers are static: they go while the world and the stage they use still exist.
    world_.reset();
    ulvar::App::reset();
  }
}

void tarvek::onAddedToStage() {
  removeEventListener(rt::Event::ADDED_TO_STAGE, this, &tarvek::onAddedToStage);
  start();
}

// Paths come first because the logo and font steps look up their files through UrlManager, and the
// platform comes before startPush, which uses its id as the tag. The logo comes last, as it starts
// the chain of callbacks. The started_ flag keeps the chain from being started twice.
void tarvek::start() {
  if (started_) return;
  started_ = true;
  step_ = Step::Started;
  setupPaths();
  setupPlatform();
  setupPush();
  createUpdater();
  startPush();
  showPlatformLogo();
}

// ---- Background and foreground

void tarvek::onDeactivate() {
  rt::trace("onDeactivate");
  if (auto* s = stage()) s->setFrameRate(kBackgroundFps);
  // Before sdkReady there is no world and so no sound controller to switch.
  if (world_) world_->controllerContainer->soundController->setSoundActive(false);
}

void tarvek::onActivate() {
  rt::trace("onActivate");
  if (auto* s = stage()) s->setFrameRate(kForegroundFps);
  if (world_) world_->controllerContainer->soundController->setSoundActive(true);
}

// ---- Steps 1 to 5: paths, platform, push, updater

void tarvek::setupPaths() {
  // One given directory is enough to choose the second form, which then receives both, even if the
  // other is empty.
  if (settings_.storageDir.empty() && settings_.installedDir.empty()) UrlManager::init();
  else UrlManager::init(settings_.storageDir, settings_.installedDir);
}

void tarvek::setupPlatform() {
  PlatformInterfaceManager::_stage = stage();
  std::shared_ptr<PlatformInterface> platform =
      settings_.makePlatform ? settings_.makePlatform() : std::make_shared<ZemraAndroidInterface>();
  // Must happen before the pointer is moved into the manager. Another kind of platform from
  // makePlatform gets no failure callback here.
  if (auto* zemra = dynamic_cast<ZemraAndroidInterface*>(platform.get()))
    zemra->setInitFailedCallback(rt::Handler(this, &tarvek::sdkFailed).ownedBy(alive_));
  PlatformInterfaceManager::init(settings_.platformId, std::move(platform), settings_.entryUrl);
}

void tarvek::setupPush() { PushMessageInterfaceManager::init(std::make_shared<JPushMessageInterface>()); }

void tarvek::createUpdater() {
  updater_ = std::make_shared<Tarvek_Update>();
  // Passes the function itself, not its result, so the connection can be asked about at the time
  // it matters.
  updater_->init(settings_.updateUrl, &AndroidWifiState::isConnectionWifi);
}

void tarvek::startPush() {
  auto& push = PushMessageInterfaceManager::platform;
  push->init();
  push->setTag(PlatformInterfaceManager::platformId);
}

// ---- Step 6: the platform logo

void tarvek::showPlatformLogo() {
  // When the platform answers true, no logo is loaded here and start-up goes straight to the font.
  if (PlatformInterfaceManager::platformInterface->showLogo()) return loadFont();
  const std::string location = UrlManager::getUrl(kPlatformLogo);
  loadImage(location, [this](std::shared_ptr<rt::Bitmap> logo) { platformLogoLoaded(logo); });
}

void tarvek::platformLogoLoaded(const std::shared_ptr<rt::Bitmap>& logo) {
  // A missing logo is skipped: it is decoration, start-up goes on.
  if (logo) showLogo(logo, Logo::Platform);
  else rt::trace(std::string("tarvek: the platform logo ") + kPlatformLogo + " could not be loaded; going on without it");
  // Called with or without a logo. A shown logo stays up until gameLogoLoaded removes it.
  loadFont();
}

// ---- Step 7 and 8: the font and the back key

void tarvek::loadFont() {
  const std::string location = UrlManager::getUrl(kFontPackage);
  if (location.empty()) return stopStartUp(std::string("the font package ") + kFontPackage + " is missing");
  // Copied into the callback, which must test it before touching `this`.
  rt::LifetimeRef alive = alive_;
  rt::ClassDomain::program().loadFile(location, [this, alive](bool ok, const std::string&) {
    if (!alive.expired()) fontLoaded(ok);
  });
}

void tarvek::fontLoaded(bool ok) {
  auto& domain = rt::ClassDomain::program();
  // A failed load leaves font_ null, and the test below then stops before registerFont is called
  // on it.
  font_ = ok ? ulvar::embed::create(domain) : nullptr;
  if (!font_ || !font_->registerFont(domain))
    return stopStartUp(std::string("the font package ") + kFontPackage + " could not be loaded or defines no font");
  step_ = Step::FontRegistered;
  // Installed before the SDK starts, so the back key already works while the SDK is starting or
  // its failure notice is up.
  installBackKey();
  initSdk();
}

void tarvek::installBackKey() {
  // Without a stage the flag stays false, so a later call can still install the listener.
  if (backKeyInstalled_ || !stage()) return;
  backKeyInstalled_ = true;
  stage()->addEventListener(rt::KeyboardEvent::KEY_DOWN, alive_, this, &tarvek::onKeyDown);
}

void tarvek::onKeyDown(rt::KeyboardEvent& e) {
  if (e.keyCode != rt::Keyboard::BACK) return;
  // The system never closes the app by itself.
  e.preventDefault();
  // Within the game the key goes back a page; on the home page (and before it) it asks to leave.
  if (world_ && world_->controllerContainer->mainController && world_->controllerContainer->mainController->backKey())
    return;
  // Asked only when no page took the key; a true answer means the platform deals with leaving, so
  // no alert of our own follows.
  if (PlatformInterfaceManager::platformInterface && PlatformInterfaceManager::platformInterface->exit()) return;
  if (world_) {
    world_->controllerContainer->alertController->showExit();
    return;
  }
  // Before the game world exists there is no exit alert to ask with: the key ends the app.
  rt::Device::exit(0);
}

// ---- Step 9: the publisher SDK

void tarvek::initSdk() {
  PlatformInterfaceManager::platformInterface->init(rt::Handler(this, &tarvek::sdkReady).ownedBy(alive_));
}

void tarvek::sdkFailed(int) {
  // Further failures while the notice is up are ignored, so there is never more than one.
  if (sdkAlert_) return;
  // The kit does not exist yet: a plain full-screen notice in the registered face, closed by a tap.
  sdkAlert_ = std::make_shared<rt::Sprite>();
  sdkAlert_->graphics().beginFill(0x000000, 0.85);
  sdkAlert_->graphics().drawRect(0, 0, kDesignWidth, kDesignHeight);
  sdkAlert_->graphics().endFill();
  auto text = std::make_shared<rt::TextField>();
  rt::TextFormat format;
  format.font = ulvar::embed::kFace;
  format.size = 28;
  format.color = 0xFFFFFF;
  format.align = rt::TextAlign::Center;
  text->setDefaultTextFormat(format);
  // Together with x = 40 this leaves a margin of 40 on both sides.
  text->setWidth(kDesignWidth - 80);
  text->setWordWrap(true);
  text->setText(kSdkFailedText);
  text->setX(40);
  text->setY(kDesignHeight / 2.0 - 20);
  // The text takes no mouse input, so a tap on it goes to the notice, which has the click
  // listener.
  text->setMouseEnabled(false);
  sdkAlert_->addChild(text);
  addChild(sdkAlert_);
  sdkAlert_->addEventListener(rt::MouseEvent::CLICK, alive_, [this](rt::Event&) {
    // The notice is cleared before the retry; otherwise a new failure would find sdkAlert_ still
    // set and show nothing.
    removeChild(sdkAlert_);
    sdkAlert_.reset();
    initSdk();
  });
}

// ---- Step 10 and 11: the kit, the game world and the game logo

void tarvek::sdkReady() {
  // A repeated success must not build the kit and the world a second time.
  if (world_) return;
  step_ = Step::SdkReady;
  ulvar::App::init(*this);
  world_ = std::make_unique<TarvekGameWorld>(this, settings_.makeConnection ? settings_.makeConnection() : nullptr);
  PlatformInterfaceManager::controllerContainer = world_->controllerContainer;
  // The game logo is the installed one always: a download never replaces it.
  const std::string installed = UrlManager::urlBases.size() >= 2 ? UrlManager::urlBases[1] : std::string();
  const std::string location = installed + kGameLogo;
  // A file that does not exist is passed as an empty location, which loadImage reports as a null
  // logo.
  loadImage(std::filesystem::exists(location) ? location : std::string(),
            [this](std::shared_ptr<rt::Bitmap> logo) { gameLogoLoaded(logo); });
  if (stage()) setupStage(*stage());
  setTabChildren(false);
  setTabEnabled(false);
}

void tarvek::setupStage(rt::Stage& stage) {
  rt::Stage* s = &stage;
  s->setScaleMode(rt::StageScaleMode::ShowAll);
  const double w = s->fullScreenWidth(), h = s->fullScreenHeight();
  // Long and short side are compared instead of width and height, so the result is the same in
  // either screen orientation. With a 2 : 3 design, 2048 x 1536 gives a ratio of 1.33, below 1.5,
  // and aligns to the top.
  const double longSide = std::max(w, h), shortSide = std::min(w, h);
  // Relatively wider than 2 : 3: bars left and right, the content at the top; otherwise at the left edge.
  s->setAlign(longSide / kDesignHeight < shortSide / kDesignWidth ? rt::StageAlign::Top : rt::StageAlign::Left);
  ulvar::MConfig::scaleX = 1;
  ulvar::MConfig::scaleY = 1;
}

void tarvek::gameLogoLoaded(const std::shared_ptr<rt::Bitmap>& logo) {
  // Takes down the platform logo even when the game logo could not be loaded.
  removeLogo();
  if (logo) showLogo(logo, Logo::Game);
  else rt::trace(std::string("tarvek: the game logo ") + kGameLogo + " could not be loaded; going on without it");
  // Checked before loading, so that a missing package ends start-up with its name in the reason.
  if (UrlManager::getUrl(GlobalData::preLoadFileLoaderUrl).empty())
    return stopStartUp("the package " + GlobalData::preLoadFileLoaderUrl + " is missing");
  world_->loadNecessaryAssets(rt::Handler(this, &tarvek::preloaded).ownedBy(alive_));
}

// ---- Steps 12 to 14: the updater, the sign-in and the login

void tarvek::preloaded() {
  step_ = Step::Preloaded;
  removeLogo();
  startUpdater();
}

void tarvek::startUpdater() {
  // The updater sits in the system layer only while it runs; updaterDone takes it out again.
  world_->windowContainer().getSystemLayer()->addChild(updater_);
  updater_->startUpdate(rt::Handler(this, &tarvek::updaterDone).ownedBy(alive_), world_->controllerContainer);
}

void tarvek::updaterDone() {
  // The updater may have no parent any more by the time it reports, so this is checked first.
  if (updater_->parent()) updater_->parent()->removeChild(updater_.get());
  step_ = Step::SigningIn;
  world_->getUserIdAndServerInfoByPlatformId(rt::Handler(this, &tarvek::signedIn).ownedBy(alive_));
}

void tarvek::signedIn(const std::string& userId, const std::string& host, int port, const std::string& authCode) {
  step_ = Step::LoggingIn;
  rt::addSecret(authCode);
  // The user id is known only after sign-in, so the alias cannot be set in startPush along with
  // the tag.
  PushMessageInterfaceManager::platform->setAlias(userId);
  world_->loginGame(PlatformInterfaceManager::platformId, PlatformInterfaceManager::serverId, userId, authCode, host,
                    static_cast<uint16_t>(port));
}

// ---- Helpers

void tarvek::loadImage(const std::string& location, std::function<void(std::shared_ptr<rt::Bitmap>)> done) {
  rt::LifetimeRef alive = alive_;
  if (location.empty()) {
    // Posted instead of called directly, so `done` never runs inside loadImage for an empty
    // location: sdkReady finishes setting up the stage before gameLogoLoaded runs.
    rt::Loop::current().post([alive, done] {
      if (!alive.expired()) done(nullptr);
    });
    return;
  }
  ulvar::ResTransfer::Listener listener;
  listener.complete = [alive, done](std::vector<uint8_t> bytes) {
    if (alive.expired()) return;
    rt::BitmapData::decode(std::move(bytes), [alive, done](rt::BitmapDataPtr data) {
      // Checked again, because the object may have ended between the download and the end of
      // decoding.
      if (alive.expired()) return;
      done(data ? std::make_shared<rt::Bitmap>(data, true) : nullptr);
    });
  };
  listener.error = [alive, done](const std::string&) {
    if (!alive.expired()) done(nullptr);
  };
  transfer_->start(location, std::move(listener));
}

// Stretches the picture to the design size whatever its proportions. It does not take down an
// earlier logo: logoBitmap_ remembers just one, so removeLogo has to come first when one is up.
void tarvek::showLogo(const std::shared_ptr<rt::Bitmap>& logo, Logo kind) {
  logo->setWidth(kDesignWidth);
  logo->setHeight(kDesignHeight);
  addChild(logo);
  logoBitmap_ = logo;
  logo_ = kind;
}

// Can be called with no logo up, as happens when both logos failed to load.
void tarvek::removeLogo() {
  if (logoBitmap_) removeChild(logoBitmap_);
  logoBitmap_.reset();
  logo_ = Logo::None;
}

// Step and reason are recorded before the exit call. Callers return right after it, so no further
// step of the chain is started.
void tarvek::stopStartUp(const std::string& reason) {
  step_ = Step::Ended;
  stopReason_ = reason;
  rt::trace("tarvek: start-up cannot go on: " + reason + "; reinstall the app");
  rt::Device::exit(1);
}

}  // namespace tarvek
