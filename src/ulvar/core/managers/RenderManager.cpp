#include "ulvar/core/managers/RenderManager.h"

#include <exception>
#include <string>

#include "runtime/core/Guard.h"
#include "runtime/display/Stage.h"
#include "ulvar/core/events/UIEvent.h"

namespace ulvar {

RenderManager::RenderManager() = default;
RenderManager::~RenderManager() = default;

rt::Stage* RenderManager::stage() const { return stage_ ? stage_ : rt::Stage::current(); }

void RenderManager::callLater(const Handler& method, std::optional<Args> args, const rt::LifetimeRef& owner) {
  for (Pending& p : methods_) {
    if (p.method == method) {
      p.args = args ? std::move(*args) : Args{};
      // The object that queued it went away and a new one now lives at its address: the call is the new one's.
      if (p.owner.expired()) p.owner = owner;
      return;
    }
  }
  methods_.push_back({method, args ? std::move(*args) : Args{}, owner});
  invalidate();
}

void RenderManager::exeCallLater(const Handler& method) {
  for (auto it = methods_.begin(); it != methods_.end(); ++it) {
    if (!(it->method == method)) continue;
    Pending p = std::move(*it);
    methods_.erase(it);
    if (p.owner.expired()) return;
    rt::guarded([&] { return "deferred call " + p.method.describe(); }, [&] { p.method.executeWith(p.args); });
    return;
  }
}

bool RenderManager::isPending(const Handler& method) const {
  for (const Pending& p : methods_)
    if (p.method == method) return true;
  return false;
}

void RenderManager::renderAll() {
  // Only what is pending now: a method queued again from inside its own call runs in the next pass.
  std::vector<Handler> now;
  now.reserve(methods_.size());
  for (const Pending& p : methods_) now.push_back(p.method);
  for (const Handler& m : now) exeCallLater(m);
}

void RenderManager::invalidate() {
  if (!listening_) {
    listening_ = true;
    listener_.addEventListener(rt::Event::RENDER, this, &RenderManager::onValidate);
    listener_.addEventListener(rt::Event::ENTER_FRAME, this, &RenderManager::onValidate);
  }
  if (rt::Stage* s = stage()) s->invalidate();
}

void RenderManager::onValidate() {
  listening_ = false;
  listener_.removeEventListener(rt::Event::RENDER, this, &RenderManager::onValidate);
  listener_.removeEventListener(rt::Event::ENTER_FRAME, this, &RenderManager::onValidate);
  renderAll();
  if (rt::Stage* s = stage()) {
    UIEvent done(UIEvent::RENDER_COMPLETED);
    s->dispatchEvent(done);
  }
}

}  // namespace ulvar
