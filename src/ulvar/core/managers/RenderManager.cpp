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
  const rt::Identity& id = method.identity();
  if (auto it = index_.find(id); it != index_.end() && !id.empty()) {
    Pending& p = queue_[it->second];
    p.args = args ? std::move(*args) : Args{};
    // The object that queued it went away and a new one now lives at its address: the call is the new one's.
    if (p.owner.expired()) p.owner = owner;
    return;
  }
  if (!id.empty()) index_.emplace(id, queue_.size());
  queue_.push_back({method, args ? std::move(*args) : Args{}, owner});
  ++live_;
  invalidate();
}

void RenderManager::take(size_t slot) {
  Pending p = std::move(queue_[slot]);
  queue_[slot].live = false;
  if (!p.method.identity().empty()) index_.erase(p.method.identity());
  --live_;
  if (p.owner.expired()) return;
  rt::guarded([&] { return "deferred call " + p.method.describe(); }, [&] { p.method.executeWith(p.args); });
}

void RenderManager::exeCallLater(const Handler& method) {
  const rt::Identity& id = method.identity();
  if (id.empty()) return;
  if (auto it = index_.find(id); it != index_.end()) take(it->second);
}

bool RenderManager::isPending(const Handler& method) const {
  return !method.identity().empty() && index_.count(method.identity()) != 0;
}

void RenderManager::renderAll() {
  // Only what is pending now: a method queued again from inside its own call runs in the next pass.
  const size_t end = queue_.size();
  const bool outer = !passing_;
  passing_ = true;
  for (size_t i = 0; i < end; ++i)
    if (queue_[i].live) take(i);
  if (!outer) return;
  passing_ = false;
  // Every slot before end has run; what stays was queued during the pass.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(end));
  for (auto& [id, slot] : index_) slot -= end;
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
