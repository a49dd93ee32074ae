#include "runtime/display/EventDispatcher.h"

#include <algorithm>
#include <exception>

#include "runtime/core/Guard.h"

namespace rt {

namespace {

bool isFrameType(std::string_view t) { return t == Event::ENTER_FRAME; }
bool isBroadcastType(std::string_view t) {
  return t == Event::RENDER || t == Event::ACTIVATE || t == Event::DEACTIVATE;
}

struct BroadcastEntry {
  LifetimeRef alive;
  EventDispatcher* target;
};

std::map<std::string, std::vector<BroadcastEntry>, std::less<>>& broadcastRegistry() {
  // Never destroyed: dispatchers held by statics deregister from it at exit, in any order.
  static auto* r = new std::map<std::string, std::vector<BroadcastEntry>, std::less<>>();
  return *r;
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
  if (frameListener_ && Loop::hasCurrent() && &Loop::current() == frameLoop_)
    frameLoop_->removeFrameListener(frameListener_);
  for (auto& [type, entries] : broadcastRegistry())
    std::erase_if(entries, [this](const BroadcastEntry& b) { return b.target == this; });
}

ListenerId EventDispatcher::addListener(const std::string& type, Listener fn, bool capture, int priority, Identity id,
                                        const LifetimeRef& owner) {
  if (owner.expired()) return 0;
  auto& list = listeners_[type];
  if (!id.empty()) {
    for (auto& e : list)
      if (e->identity == id && e->capture == capture && !e->owner.expired()) return e->id;
  }
  if (owner.owned()) owner.whenEnded(alive_, [this] { dropEnded(); });
  auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(fn), capture, priority, id, owner});
  // Higher priority first; equal priorities keep the order of adding.
  auto pos = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->priority < priority; });
  list.insert(pos, entry);
  if (list.size() == 1) listenerAdded(type);
  return entry->id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  for (size_t i = 0; i < it->second.size(); ++i)
    if (it->second[i]->id == id) return removeEntry(type, i);
}

void EventDispatcher::removeByIdentity(const std::string& type, const Identity& id, bool capture) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  for (size_t i = 0; i < it->second.size(); ++i) {
    auto& e = it->second[i];
    if (e->identity == id && e->capture == capture) return removeEntry(type, i);
  }
}

void EventDispatcher::removeEntry(const std::string& type, size_t index) {
  auto it = listeners_.find(type);
  it->second[index]->removed = true;
  it->second.erase(it->second.begin() + static_cast<long>(index));
  if (it->second.empty()) {
    listeners_.erase(it);
    listenerRemoved(type);
  }
}

void EventDispatcher::dropEnded() {
  std::vector<std::pair<std::string, ListenerId>> ended;
  for (auto& [type, list] : listeners_)
    for (auto& e : list)
      if (e->owner.expired()) ended.emplace_back(type, e->id);
  for (auto& [type, id] : ended) removeEventListener(type, id);
}

void EventDispatcher::removeAllEventListeners() {
  auto all = std::move(listeners_);
  listeners_.clear();
  for (auto& [type, list] : all) {
    for (auto& e : list) e->removed = true;
    listenerRemoved(type);
  }
}

bool EventDispatcher::hasEventListener(const std::string& type) const { return listeners_.count(type) != 0; }

bool EventDispatcher::willTrigger(const std::string& type) const {
  if (hasEventListener(type)) return true;
  std::vector<EventDispatcher*> path;
  propagationPath(path);
  for (auto* d : path)
    if (d->hasEventListener(type)) return true;
  return false;
}

void EventDispatcher::listenerAdded(const std::string& type) {
  if (isFrameType(type)) {
    if (!Loop::hasCurrent()) return;
    frameLoop_ = &Loop::current();
    LifetimeRef alive = alive_;
    frameListener_ = frameLoop_->addFrameListener([alive, this] {
      if (alive.expired()) return;
      Event e(Event::ENTER_FRAME);
      dispatchEvent(e);
    });
  } else if (isBroadcastType(type)) {
    broadcastRegistry()[type].push_back({alive_, this});
  }
}

void EventDispatcher::listenerRemoved(const std::string& type) {
  if (isFrameType(type)) {
    if (frameListener_ && Loop::hasCurrent() && &Loop::current() == frameLoop_)
      frameLoop_->removeFrameListener(frameListener_);
    frameListener_ = 0;
    frameLoop_ = nullptr;
  } else if (isBroadcastType(type)) {
    auto& list = broadcastRegistry()[type];
    std::erase_if(list, [this](const BroadcastEntry& b) { return b.target == this; });
  }
}

void EventDispatcher::broadcast(const std::string& type) {
  auto it = broadcastRegistry().find(type);
  if (it == broadcastRegistry().end()) return;
  auto targets = it->second;  // listeners may come and go while it runs
  for (auto& b : targets) {
    if (b.alive.expired()) continue;
    auto& now = broadcastRegistry()[type];
    bool still = std::any_of(now.begin(), now.end(), [&](const BroadcastEntry& n) { return n.target == b.target; });
    if (!still) continue;
    Event e(type);
    b.target->dispatchEvent(e);
  }
}

void EventDispatcher::invoke(Event& e, bool capturePhase) {
  auto it = listeners_.find(e.type());
  if (it == listeners_.end()) return;
  auto snapshot = it->second;  // added during this phase they wait for the next one
  for (auto& entry : snapshot) {
    if (entry->removed || entry->capture != capturePhase || entry->owner.expired()) continue;
    guarded([&] { return "listener of \"" + e.type() + "\""; }, [&] { entry->fn(e); });
    if (e.immediate_) return;
  }
}

bool EventDispatcher::dispatchEvent(Event& e) {
  auto hold = keepAlive();
  std::vector<EventDispatcher*> path;
  propagationPath(path);
  std::vector<std::shared_ptr<void>> holds;
  holds.reserve(path.size());
  for (auto* d : path) holds.push_back(d->keepAlive());

  e.target_ = this;
  e.stopped_ = e.immediate_ = false;
  // Capture: from the root down to the parent.
  e.phase_ = Event::Phase::Capturing;
  for (auto it = path.rbegin(); it != path.rend() && !e.stopped_; ++it) {
    e.currentTarget_ = *it;
    (*it)->invoke(e, true);
  }
  if (!e.stopped_) {
    e.phase_ = Event::Phase::AtTarget;
    e.currentTarget_ = this;
    invoke(e, false);
  }
  if (e.bubbles()) {
    e.phase_ = Event::Phase::Bubbling;
    for (auto it = path.begin(); it != path.end() && !e.stopped_; ++it) {
      e.currentTarget_ = *it;
      (*it)->invoke(e, false);
    }
  }
  e.phase_ = Event::Phase::None;
  e.currentTarget_ = nullptr;
  return !e.isDefaultPrevented();
}

}  // namespace rt
