/*
 * Runs the publisher SDK's start and login as requests with one stored continuation, which the
 * SDK's event handler resumes when an answer of the awaited type comes. A successful SDK login is
 * only the first half: its session id goes to the entry server, and the uid and auth code from
 * there answer the login callback. Payment, exit, floating button, user centre and role report are
 * passed to the SDK without a continuation. The platform context supplies the role data for a
 * payment and the controllers for alerts and the connecting frame.
 */
#include "platform/ZemraAndroidInterface.h"

#include "BuildSettings.h"
#include "container/ControllerContainer.h"
#include "module/alert/AlertController.h"
#include "module/player/PlayerController.h"
#include "platform/PlatformInterfaceManager.h"
#include "platform/UserServerProxy.h"
#include "runtime/core/Json.h"
#include "runtime/core/Trace.h"

namespace tarvek {

namespace {

// Accepts "0" and "1024"; refuses "", "007", "-5" and "s12".
bool plainDecimal(const std::string& id) {
  // At most 15 digits, so the number is exact; a leading zero would be lost by writing it as a number.
  if (id.empty() || id.size() > 15 || (id.size() > 1 && id[0] == '0')) return false;
  for (char c : id)
    if (c < '0' || c > '9') return false;
  return true;
}

// Null without a controller container, so callers test the result and skip the connecting frame.
PlayerController* playerController() {
  auto* controllers = PlatformInterfaceManager::controllerContainer;
  return controllers ? controllers->playerController : nullptr;
}

}  // namespace

ZemraAndroidInterface::ZemraAndroidInterface() {
  rt::LifetimeRef alive = alive_;
  // The lifetime reference is tested before this is touched, as an event may be delivered after
  // the object is gone.
  sdk_.onEvent([this, alive](const std::string& type, int32_t code) {
    if (!alive.expired()) onSdkEvent(type, code);
  });
}

ZemraAndroidInterface::~ZemraAndroidInterface() { sdk_.onEvent({}); }

// Sorts the events in a fixed order: logout first, as it can come at any time, then those that
// answer nothing, then the type check, and last the continuation.
void ZemraAndroidInterface::onSdkEvent(const std::string& callbackType, int32_t resultCode) {
  if (callbackType == ZemraSdk::TYPE_LOGOUT) {
    // The continuation stays: a login under way still gets its answer.
    if (logoutCallback_) logoutCallback_.execute();
    return;
  }
  if (callbackType == ZemraSdk::TYPE_SHOW_FLOAT_BUTTON || !pending_) return;
  // An answer of another kind (a payment's during a login) is not the pending request's outcome.
  if (callbackType != pendingType_) {
    rt::trace("tarvek: a publisher SDK event \"" + callbackType + "\" (code " + std::to_string(resultCode) +
              ") came while a \"" + pendingType_ + "\" answer was awaited; dropped");
    return;
  }
  // The slot is emptied before the call because the continuation may start the next request: a
  // start's done handler that calls login stores a new continuation, which clearing afterwards
  // would wipe out.
  Continuation next = std::move(pending_);
  pending_ = {};
  next(resultCode);
}

// ---- Start

void ZemraAndroidInterface::init(const rt::Handler& done) {
  initCallback_ = done;
  // Continuation and awaited type are set before the SDK is called, so an answer that comes during
  // the call finds them. There is one slot, so a new request replaces the one before.
  pending_ = [this](int32_t code) { initAnswered(code); };
  pendingType_ = TYPE_INIT;
  sdkServerId_ = build::zemraServerId;
  sdk_.setLogLevel(2);
  sdk_.setScreenOrientation(0);
  sdk_.setLoginInterfaceSwitch(1);
  sdk_.start(false, 2, build::zemraGameId, build::zemraDeveloperId, sdkServerId_, build::zemraServerName, true, true);
}

// A failed start leaves nothing pending; calling init again stores a new continuation and repeats
// the whole start.
void ZemraAndroidInterface::initAnswered(int32_t resultCode) {
  if (resultCode == ZemraSdk::RESULT_SUCCESS) {
    initCallback_.execute();
    return;
  }
  rt::trace("tarvek: the publisher SDK did not start (code " + std::to_string(resultCode) + ")");
  if (initFailed_) initFailed_.executeWith({resultCode});
}

// ---- Login

void ZemraAndroidInterface::login(const rt::Handler& callback) {
  loginCallback_ = callback;
  pending_ = [this](int32_t code) { loginAnswered(code); };
  pendingType_ = TYPE_LOGIN;
  sdk_.login(false, "", rt::Value());
}

// Success does not answer the caller yet, as the entry server must accept the session first. A
// cancelled login answers (null, null) silently; other codes show an alert before the same answer.
void ZemraAndroidInterface::loginAnswered(int32_t resultCode) {
  if (resultCode == ZemraSdk::RESULT_SUCCESS) {
    entryLogin();
    return;
  }
  if (resultCode != ZemraSdk::RESULT_LOGIN_CANCELLED) {
    // The login screen waits for an answer before it takes input again: it gets one, and the player a reason.
    rt::trace("tarvek: the publisher login failed (code " + std::to_string(resultCode) + ")");
    auto* controllers = PlatformInterfaceManager::controllerContainer;
    if (controllers && controllers->alertController) controllers->alertController->showAlert(LOGIN_ERROR_TEXT);
  }
  loginCallback_.executeWith({rt::Value::null(), rt::Value::null()});
}

// Entered after an SDK login and again from the failure alert. A retry therefore repeats only the
// entry-server half and reads the session id anew.
void ZemraAndroidInterface::entryLogin() {
  const std::string sid = sdk_.getSessionId();
  // Registered as a secret before the id becomes part of a request address.
  rt::addSecret(sid);
  if (auto* player = playerController()) player->playServerconnectFrame();
  // Both handlers are tied to alive_, since the reply can come after this object is gone.
  UserServerProxy::login(PlatformInterfaceManager::PLATFORM_ZEMRA, rt::Value::object({{"sid", sid}}),
                         rt::Handler(this, &ZemraAndroidInterface::entryLoginReply).ownedBy(alive_),
                         rt::Handler(this, &ZemraAndroidInterface::entryLoginFailed).ownedBy(alive_));
}

void ZemraAndroidInterface::entryLoginReply(const rt::Value& reply) {
  if (reply["error"].toInt32() != 0) {
    entryLoginFailed();
    return;
  }
  // With error 0 the reply has passed wellFormed, so uid and authCode are each a string or a
  // number; toString gives the callback text in both cases.
  const rt::Value data = reply["data"];
  const std::string uid = data["uid"].toString();
  const std::string authCode = data["authCode"].toString();
  rt::addSecret(authCode);
  loginCallback_.executeWith({uid, authCode});
}

// Reached on a transport failure, an unreadable reply or a non-zero error. The login callback is
// not run here but stays stored, so a later successful retry can still answer it.
void ZemraAndroidInterface::entryLoginFailed() {
  if (auto* player = playerController()) player->stopServerconnectFrame();
  auto* controllers = PlatformInterfaceManager::controllerContainer;
  if (!controllers || !controllers->alertController) return;
  // Closing the alert tries again with a fresh session id, as often as needed.
  controllers->alertController->showAlert(LOGIN_ERROR_TEXT, {}, {},
                                          rt::Handler(this, &ZemraAndroidInterface::entryLogin).ownedBy(alive_));
}

// ---- The rest

void ZemraAndroidInterface::pay(const std::string& orderId, const std::string&, const std::string&,
                                int32_t payAmount, int32_t, const std::string&, const rt::Handler&) {
  // The amount comes in fen and is divided by a floating 100.0 to keep the fraction: 650 becomes
  // 6.5. The server id is empty until init has run, hence the fallback to the build's setting.
  sdk_.pay(true, payAmount / 100.0, sdkServerId_.empty() ? std::string(build::zemraServerId) : sdkServerId_,
           PlatformInterfaceManager::roleId, PlatformInterfaceManager::roleName,
           std::to_string(PlatformInterfaceManager::roleLevel), orderId);
}

bool ZemraAndroidInterface::exit() {
  sdk_.exitDialog();
  // True tells the caller that the SDK's dialog has taken over the exit request.
  return true;
}

void ZemraAndroidInterface::showFloatButton(int32_t, int32_t) {
  // The button is created once, on the first show; later calls only show it again after a hide.
  if (!floatButtonCreated_) {
    sdk_.createFloatButton();
    floatButtonCreated_ = true;
  }
  sdk_.showFloatButton(0, 0, true);
}

void ZemraAndroidInterface::hideFloatButton() { sdk_.hideFloatButton(); }

void ZemraAndroidInterface::changeUser() { sdk_.userCenter(); }

// The level is written as text, 30 as "30", while the zone id keeps its kind: "1024" becomes the
// bare number 1024, but "007" stays a string so its zeros survive.
std::string ZemraAndroidInterface::roleReport(const std::string& roleId, const std::string& roleName,
                                              int32_t roleLevel, const std::string& zoneId,
                                              const std::string& zoneName) {
  rt::Value zone;
  if (plainDecimal(zoneId)) {
    // The check above limits the id to 15 digits, so stoll cannot overflow and the double holds it
    // exactly.
    zone = rt::Value(static_cast<double>(std::stoll(zoneId)));
  } else {
    rt::trace("tarvek: the zone id is not a decimal number; the role report names it as text");
    zone = rt::Value(zoneId);
  }
  return rt::toJson(rt::Value::object({{"roleId", roleId},
                                       {"roleName", roleName},
                                       {"roleLevel", std::to_string(roleLevel)},
                                       {"zoneId", zone},
                                       {"zoneName", zoneName}}));
}

void ZemraAndroidInterface::intoGame(const std::string& roleId, const std::string& roleName, int32_t roleLevel,
                                     const std::string& zoneId, const std::string& zoneName) {
  sdk_.extendData(ROLE_REPORT_TYPE, roleReport(roleId, roleName, roleLevel, zoneId, zoneName));
}

}  // namespace tarvek
