/*
 * Reads the version through a replaceable function and caches it in one shared state that a
 * service reset restores.
 */
#include "util/SoftwareUtil.h"

#include <optional>

#include "BuildSettings.h"
#include "runtime/core/Services.h"

namespace tarvek {

namespace {

std::string buildVersion() { return build::version; }

struct State {
  std::string (*reader)() = buildVersion;
  std::optional<std::string> version;
};

State& state() {
  static State* s = [] {
    auto* made = new State;
    // Overwrites the state in place, because state() keeps returning this same pointer.
    rt::addServiceReset([made] { *made = State{}; });
    return made;
  }();
  return *s;
}

}  // namespace

const std::string& SoftwareUtil::getSoftwareVer() {
  State& s = state();
  if (!s.version) s.version = s.reader();
  return *s.version;
}

void SoftwareUtil::setPackageVersionReader(std::string (*reader)()) {
  state().reader = reader ? reader : buildVersion;
  // Without this, a version already cached would hide the new reader.
  state().version.reset();
}

}  // namespace tarvek
