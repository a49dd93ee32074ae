/*
 * Connects callers to native backends found by id in a process-wide table of factories. Calls go
 * straight to the backend and return its answer, while status events are posted to the loop and
 * reach the listeners later. Disposing cuts both paths, and a flag shared with the posted events
 * tells them whether the context still stands.
 */
#include "runtime/device/ExtensionContext.h"

#include <map>

#include "runtime/core/Loop.h"
#include "runtime/core/Services.h"
#include "runtime/core/Trace.h"

namespace rt {

namespace {
std::map<std::string, ExtensionContext::Factory>& registry() {
  static std::map<std::string, ExtensionContext::Factory> r = [] {
    // The hook is added once, when the table is first used.
    addServiceReset([] { registry().clear(); });
    return std::map<std::string, ExtensionContext::Factory>{};
  }();
  return r;
}
}  // namespace

void ExtensionContext::registerExtension(const std::string& id, Factory factory) {
  registry()[id] = std::move(factory);
}

std::shared_ptr<ExtensionContext> ExtensionContext::createExtensionContext(const std::string& id) {
  auto it = registry().find(id);
  // An unknown id, an empty factory and a factory that returns null all end as no backend.
  std::shared_ptr<ExtensionBackend> backend = it != registry().end() && it->second ? it->second() : nullptr;
  if (!backend) {
    trace("extension: no native extension \"" + id + "\"");
    return nullptr;
  }
  // The constructor is private, so make_shared could not call it.
  return std::shared_ptr<ExtensionContext>(new ExtensionContext(id, std::move(backend)));
}

ExtensionContext::ExtensionContext(std::string id, std::shared_ptr<ExtensionBackend> backend)
    : id_(std::move(id)), backend_(std::move(backend)) {
  // A queued event can outlive the context, so it tests this flag before touching the captured
  // this.
  std::weak_ptr<bool> alive = alive_;
  // Native answers come as events, never inside the call that caused them.
  backend_->status = [this, alive](const std::string& code, const std::string& level) {
    Loop::current().post([this, alive, code, level] {
      if (auto a = alive.lock(); a && *a) deliver(code, level);
    });
  };
}

ExtensionContext::~ExtensionContext() { dispose(); }

Value ExtensionContext::call(const std::string& name, const std::vector<Value>& args) {
  if (!backend_) return {};
  auto keep = backend_;  // a backend may dispose its context from inside the call
  return keep->call(name, args);
}

uint64_t ExtensionContext::addStatusListener(StatusListener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void ExtensionContext::removeStatusListener(uint64_t id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void ExtensionContext::dispose() {
  *alive_ = false;
  // Others may still hold the backend, so its callback into this context is cleared before letting
  // go. A second dispose finds no backend and does nothing more.
  if (backend_) backend_->status = nullptr;
  backend_.reset();
}

void ExtensionContext::deliver(const std::string& code, const std::string& level) {
  // Listeners may add or remove listeners while running, so the loop walks a copy; one removed
  // meanwhile still gets this event.
  auto copy = listeners_;
  for (auto& [id, fn] : copy) {
    try {
      if (fn) fn(code, level);
    } catch (const std::exception& e) {
      trace("extension " + id_ + ": a status listener failed: " + e.what());
    }
  }
}

}  // namespace rt
