/*
 * Registers factories for recording backends in place of native extensions and remembers the
 * latest SDK and push backend made. install must run before a ZemraSdk or AndroidLib is
 * constructed, because those create their context in the constructor. The factories note what they
 * make in shared state, which sdk() and push() read back.
 */
#include "extensions/DesktopExtensions.h"

#include <cstdlib>
#include <string>

#include "BuildSettings.h"
#include "extensions/AndroidLib.h"
#include "extensions/DesktopInstaller.h"
#include "extensions/ZemraSdk.h"
#include "runtime/core/Services.h"
#include "runtime/device/Device.h"
#include "runtime/device/RecordingExtension.h"

namespace tarvek {

namespace {

// Weak, so remembering a backend does not keep it alive; sdk() and push() give null once its
// owners are gone.
struct State {
  std::weak_ptr<rt::RecordingExtension> sdk;
  std::weak_ptr<rt::RecordingExtension> push;
};

State& state() {
  // Allocated once and not freed, so the pointer held by the reset hook stays valid; a reset just
  // empties both entries.
  static auto* s = [] {
    auto* made = new State;
    rt::addServiceReset([made] { *made = State{}; });
    return made;
  }();
  return *s;
}

std::shared_ptr<rt::RecordingExtension> makeSdk() {
  auto sdk = std::make_shared<rt::RecordingExtension>();
  sdk->answerWithStatus("init", "Init", "0");
  sdk->answerWithStatus("login", "Login", "0");
  sdk->answerWithStatus("pay", "Pay", "0");
  sdk->answer("getSessionId", [](rt::RecordingExtension&, const std::vector<rt::Value>&) { return rt::Value(DesktopExtensions::sessionId()); });
  // The desktop's exit dialog has already been answered yes.
  sdk->answer("exit", [](rt::RecordingExtension&, const std::vector<rt::Value>&) {
    rt::Device::exit(0);
    return rt::Value();
  });
  state().sdk = sdk;
  return sdk;
}

std::shared_ptr<rt::RecordingExtension> makePush() {
  auto push = std::make_shared<rt::RecordingExtension>();
  state().push = push;
  return push;
}

}  // namespace

void DesktopExtensions::install() {
  rt::ExtensionContext::registerExtension(ZemraSdk::EXTENSION_ID, makeSdk);
  rt::ExtensionContext::registerExtension(AndroidLib::EXTENSION_ID, makePush);
  DesktopInstaller::registerStandIn();
}

std::shared_ptr<rt::RecordingExtension> DesktopExtensions::sdk() { return state().sdk.lock(); }
std::shared_ptr<rt::RecordingExtension> DesktopExtensions::push() { return state().push.lock(); }

std::string DesktopExtensions::sessionId() {
  const char* env = std::getenv("TARVEK_SESSION_ID");
  // A variable that is set but empty counts as unset.
  return env && *env ? std::string(env) : std::string(build::desktopSessionId);
}

}  // namespace tarvek
