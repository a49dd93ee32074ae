#pragma once
// Listener registry with capture, target and bubble phases; the broadcast events reach every listener.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "runtime/core/Identity.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Value.h"
#include "runtime/display/Event.h"

namespace rt {

/// Sends events to listeners by type. "enterFrame", "render", "activate" and "deactivate" are broadcast:
/// every dispatcher listening for them gets them, whether it is on the stage or not.
class EventDispatcher : public Native {
public:
  using Listener = std::function<void(Event&)>;

  EventDispatcher();
  ~EventDispatcher() override;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  /// A one-off listener; remove it by the returned id. Higher priorities run first, then order of adding.
  ListenerId addEventListener(const std::string& type, Listener fn, bool useCapture = false, int priority = 0) {
    return addListener(type, std::move(fn), useCapture, priority, Identity(), LifetimeRef());
  }
  /// Owned by a lifetime: once it ended the listener is gone, never called.
  ListenerId addEventListener(const std::string& type, const LifetimeRef& owner, Listener fn, bool useCapture = false,
                              int priority = 0) {
    return addListener(type, std::move(fn), useCapture, priority, Identity(), owner);
  }
  /// A member listener: the same object and member for the same type and phase is one listener
  /// (adding it again keeps the first and returns its id).
  template <class T, class C, class E>
  ListenerId addEventListener(const std::string& type, T* obj, void (C::*fn)(E&), bool useCapture = false,
                              int priority = 0) {
    return addEventListener(type, LifetimeRef(), obj, fn, useCapture, priority);
  }
  template <class T, class C>
  ListenerId addEventListener(const std::string& type, T* obj, void (C::*fn)(), bool useCapture = false,
                              int priority = 0) {
    return addEventListener(type, LifetimeRef(), obj, fn, useCapture, priority);
  }
  template <class T, class C, class E>
  ListenerId addEventListener(const std::string& type, const LifetimeRef& owner, T* obj, void (C::*fn)(E&),
                              bool useCapture = false, int priority = 0) {
    static_assert(std::is_base_of_v<Event, E> && std::is_base_of_v<C, T>);
    C* o = obj;
    return addListener(
        type, [o, fn](Event& e) { (o->*fn)(static_cast<E&>(e)); }, useCapture, priority, Identity::of(o, fn), owner);
  }
  template <class T, class C>
  ListenerId addEventListener(const std::string& type, const LifetimeRef& owner, T* obj, void (C::*fn)(),
                              bool useCapture = false, int priority = 0) {
    static_assert(std::is_base_of_v<C, T>);
    C* o = obj;
    return addListener(
        type, [o, fn](Event&) { (o->*fn)(); }, useCapture, priority, Identity::of(o, fn), owner);
  }

  void removeEventListener(const std::string& type, ListenerId id);
  template <class T, class C, class E>
  void removeEventListener(const std::string& type, T* obj, void (C::*fn)(E&), bool useCapture = false) {
    C* o = obj;
    removeByIdentity(type, Identity::of(o, fn), useCapture);
  }
  template <class T, class C>
  void removeEventListener(const std::string& type, T* obj, void (C::*fn)(), bool useCapture = false) {
    C* o = obj;
    removeByIdentity(type, Identity::of(o, fn), useCapture);
  }
  /// Every listener of every type goes.
  void removeAllEventListeners();

  bool hasEventListener(const std::string& type) const;
  /// This dispatcher or one on its propagation path listens for the type.
  bool willTrigger(const std::string& type) const;

  /// Capture (root to parent), target, then bubble (parent to root) when the event bubbles.
  /// Returns false when a listener cancelled the default action.
  bool dispatchEvent(Event& e);
  bool dispatchEvent(Event&& e) { return dispatchEvent(e); }

  /// Sends a broadcast event ("render", "activate", "deactivate") to every dispatcher listening for it.
  static void broadcast(const std::string& type);

protected:
  /// The dispatchers the event travels through, nearest first (display objects: the parent chain).
  virtual void propagationPath(std::vector<EventDispatcher*>& out) const {}
  /// Keeps the dispatcher alive while its own listeners run (display objects hold themselves).
  virtual std::shared_ptr<void> keepAlive() { return nullptr; }

private:
  struct Entry {
    std::string type;
    ListenerId id;
    Listener fn;
    bool capture;
    int priority;
    Identity identity;  // empty for one-off listeners
    LifetimeRef owner;
    bool removed = false;
  };
  struct Store;
  ListenerId addListener(const std::string& type, Listener fn, bool capture, int priority, Identity id,
                         const LifetimeRef& owner);
  void removeByIdentity(const std::string& type, const Identity& id, bool capture);
  void removeEntry(Entry& entry);
  /// Drops the listeners whose owner's lifetime ended.
  void dropEnded();
  bool listens(const std::string& type) const;
  void listenerAdded(const std::string& type);
  void listenerRemoved(const std::string& type);
  /// Runs the listeners of one phase.
  void invoke(Event& e, bool capturePhase);

  // Made with the first listener, so an object that never listens carries one empty pointer.
  std::unique_ptr<Store> store_;
};

}  // namespace rt
