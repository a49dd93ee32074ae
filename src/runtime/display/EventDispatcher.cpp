#include "runtime/display/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <optional>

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

// Propagation paths reuse their buffers, one per nesting depth, so a dispatch allocates nothing.
struct PathBuffer {
  std::vector<EventDispatcher*> path;
  std::vector<std::shared_ptr<void>> holds;
};
struct PathBuffers {
  std::vector<std::unique_ptr<PathBuffer>> levels;  // held by pointer: a nested dispatch may add a level
  size_t depth = 0;
};
PathBuffers& pathBuffers() {
  static auto* b = new PathBuffers();
  return *b;
}

}  // namespace

/// The listeners of one dispatcher, in priority order (highest first, then order of adding); entries
/// added while its listeners run wait at the end until they return, and removed ones are swept then.
struct EventDispatcher::Store {
  std::vector<std::unique_ptr<Entry>> entries;
  ListenerId nextId = 1;
  int running = 0;       // nesting of this dispatcher's own listener calls
  bool unsorted = false;
  bool swept = true;     // no removed entry waits
  bool orphaned = false; // the dispatcher went while its listeners ran; freed when they return
  bool broadcasts = false;
  std::optional<Lifetime> life;  // watched by the frame listener, the broadcast registry and owners
  Loop* frameLoop = nullptr;
  ListenerId frameListener = 0;

  Lifetime& keeper() {
    if (!life) life.emplace();
    return *life;
  }
  void tidy() {
    if (running) return;
    if (!swept) std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    if (unsorted)
      std::stable_sort(entries.begin(), entries.end(),
                       [](const auto& a, const auto& b) { return a->priority > b->priority; });
    swept = true;
    unsorted = false;
  }
};

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
  if (!store_) return;
  Store& s = *store_;
  if (s.frameListener && Loop::hasCurrent() && &Loop::current() == s.frameLoop) s.frameLoop->removeFrameListener(s.frameListener);
  if (s.broadcasts)
    for (auto& [type, entries] : broadcastRegistry())
      std::erase_if(entries, [this](const BroadcastEntry& b) { return b.target == this; });
  if (s.running) {
    s.orphaned = true;
    s.life.reset();  // nothing may sweep into this dispatcher any more
    for (auto& e : s.entries) e->removed = true;
    (void)store_.release();  // the running invoke frees it
  }
}

ListenerId EventDispatcher::addListener(const std::string& type, Listener fn, bool capture, int priority, Identity id,
                                        const LifetimeRef& owner) {
  if (owner.expired()) return 0;
  if (!store_) store_ = std::make_unique<Store>();
  Store& s = *store_;
  bool had = false;
  for (auto& e : s.entries) {
    if (e->removed || e->type != type) continue;
    had = true;
    if (!id.empty() && e->identity == id && e->capture == capture && !e->owner.expired()) return e->id;
  }
  if (owner.owned()) owner.whenEnded(s.keeper(), [this] { dropEnded(); });
  auto entry = std::make_unique<Entry>(Entry{type, s.nextId++, std::move(fn), capture, priority, id, owner});
  ListenerId added = entry->id;
  if (s.running) {
    s.entries.push_back(std::move(entry));
    s.unsorted = true;
  } else {
    auto pos = std::find_if(s.entries.begin(), s.entries.end(), [&](const auto& e) { return e->priority < priority; });
    s.entries.insert(pos, std::move(entry));
  }
  if (!had) listenerAdded(type);
  return added;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
  if (!store_) return;
  for (auto& e : store_->entries)
    if (!e->removed && e->id == id && e->type == type) return removeEntry(*e);
}

void EventDispatcher::removeByIdentity(const std::string& type, const Identity& id, bool capture) {
  if (!store_) return;
  for (auto& e : store_->entries)
    if (!e->removed && e->identity == id && e->capture == capture && e->type == type) return removeEntry(*e);
}

void EventDispatcher::removeEntry(Entry& entry) {
  Store& s = *store_;
  entry.removed = true;
  s.swept = false;
  std::string type = entry.type;  // the entry may go in tidy()
  s.tidy();
  if (!listens(type)) listenerRemoved(type);
}

void EventDispatcher::dropEnded() {
  if (!store_) return;
  std::vector<std::pair<std::string, ListenerId>> ended;
  for (auto& e : store_->entries)
    if (!e->removed && e->owner.expired()) ended.emplace_back(e->type, e->id);
  for (auto& [type, id] : ended) removeEventListener(type, id);
}

void EventDispatcher::removeAllEventListeners() {
  if (!store_) return;
  std::vector<std::string> types;
  for (auto& e : store_->entries) {
    if (e->removed) continue;
    if (std::find(types.begin(), types.end(), e->type) == types.end()) types.push_back(e->type);
    e->removed = true;
  }
  store_->swept = false;
  store_->tidy();
  for (auto& t : types) listenerRemoved(t);
}

bool EventDispatcher::listens(const std::string& type) const {
  if (!store_) return false;
  for (auto& e : store_->entries)
    if (!e->removed && e->type == type) return true;
  return false;
}

bool EventDispatcher::hasEventListener(const std::string& type) const { return listens(type); }

bool EventDispatcher::willTrigger(const std::string& type) const {
  if (hasEventListener(type)) return true;
  std::vector<EventDispatcher*> path;
  propagationPath(path);
  for (auto* d : path)
    if (d->hasEventListener(type)) return true;
  return false;
}

void EventDispatcher::listenerAdded(const std::string& type) {
  Store& s = *store_;
  if (isFrameType(type)) {
    if (!Loop::hasCurrent()) return;
    s.frameLoop = &Loop::current();
    LifetimeRef alive = s.keeper();
    s.frameListener = s.frameLoop->addFrameListener([alive, this] {
      if (alive.expired()) return;
      Event e(Event::ENTER_FRAME);
      dispatchEvent(e);
    });
  } else if (isBroadcastType(type)) {
    s.broadcasts = true;
    broadcastRegistry()[type].push_back({s.keeper(), this});
  }
}

void EventDispatcher::listenerRemoved(const std::string& type) {
  if (!store_) return;
  Store& s = *store_;
  if (isFrameType(type)) {
    if (s.frameListener && Loop::hasCurrent() && &Loop::current() == s.frameLoop) s.frameLoop->removeFrameListener(s.frameListener);
    s.frameListener = 0;
    s.frameLoop = nullptr;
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
  if (!store_) return;
  // Only s from here on: a listener may destroy this dispatcher, which then leaves the store to us.
  Store* s = store_.get();
  ++s->running;
  const size_t count = s->entries.size();  // added during this phase they wait for the next one
  for (size_t i = 0; i < count; ++i) {
    Entry* entry = s->entries[i].get();
    if (entry->removed || entry->capture != capturePhase || entry->type != e.type() || entry->owner.expired()) continue;
    guarded([&] { return "listener of \"" + e.type() + "\""; }, [&] { entry->fn(e); });
    if (e.immediate_) break;
  }
  --s->running;
  if (s->orphaned) {
    if (!s->running) delete s;
    return;
  }
  s->tidy();
}

bool EventDispatcher::dispatchEvent(Event& e) {
  PathBuffers& buffers = pathBuffers();
  if (buffers.levels.size() <= buffers.depth) buffers.levels.push_back(std::make_unique<PathBuffer>());
  const size_t depth = buffers.depth++;
  PathBuffer& level = *buffers.levels[depth];
  struct Leave {
    PathBuffers& b;
    PathBuffer& level;
    size_t depth;
    ~Leave() {
      level.path.clear();
      level.holds.clear();
      b.depth = depth;
    }
  } leave{buffers, level, depth};

  e.target_ = this;
  e.stopped_ = e.immediate_ = false;
  std::vector<EventDispatcher*>& path = level.path;
  propagationPath(path);
  // Nobody on the way listens: nothing to run (removed children send two such events each).
  bool anyone = listens(e.type());
  for (size_t i = 0; i < path.size() && !anyone; ++i) anyone = path[i]->listens(e.type());
  if (!anyone) return !e.isDefaultPrevented();

  std::vector<std::shared_ptr<void>>& holds = level.holds;
  holds.push_back(keepAlive());
  for (auto* d : path) holds.push_back(d->keepAlive());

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
