/*
 * Passes push calls to one native wrapper shared by every instance; a tag or alias set before init
 * is silently dropped.
 */
#include "pushMessage/JPushMessageInterface.h"

#include "runtime/core/Services.h"

namespace tarvek {

namespace {
std::unique_ptr<AndroidLib>& shared() {
  static auto* r = [] {
    auto* made = new std::unique_ptr<AndroidLib>;
    rt::addServiceReset([made] { made->reset(); });
    return made;
  }();
  return *r;
}
}  // namespace

AndroidLib* JPushMessageInterface::lib() { return shared().get(); }

void JPushMessageInterface::init() {
  // A repeated init destroys the earlier wrapper and starts a new one.
  shared() = std::make_unique<AndroidLib>();
  shared()->initjpush();
}

void JPushMessageInterface::setTag(const std::string& tag) {
  if (auto* l = lib()) l->setTags({tag});
}

void JPushMessageInterface::setAlias(const std::string& alias) {
  if (auto* l = lib()) l->setAlias(alias);
}

}  // namespace tarvek
