#pragma once
// One opening of a page from wherever the player is (a home page button, a re-show after back, a refresh
// after a battle): its replies may push the page only while the page stack stands as it did when the
// opening began. A push, a back or a return home since, and the player has left: the opening ends, the rest
// of its chains is dropped and its late replies show nothing. A new opening ends the one before, so one is in
// flight at a time.
//
//   RequestChain(command, loader, opening_.begin(main))
//       .then(GameCommand::MAILBOX_GET_INFO, ids)
//       .run([this] { if (opening_.holds(main)) pushList(); });
#include <cstddef>

#include "module/main/MainController.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Loop.h"

namespace tarvek {

class PageOpening {
public:
  PageOpening() = default;
  PageOpening(const PageOpening&) = delete;
  PageOpening& operator=(const PageOpening&) = delete;
  ~PageOpening() {
    if (loop_ && rt::Loop::hasCurrent() && &rt::Loop::current() == loop_) loop_->removePhaseHook(watch_);
  }

  /// Starts an opening over the stack as it stands now and returns the life its chains are owned by; the
  /// opening before is dropped.
  const rt::Lifetime& begin(const MainController* main) {
    life_.end();
    main_ = main;
    mark_ = Mark::of(main);
    watching_ = true;
    // Looked at on every tick after its input and before its replies, so a reply that comes after the
    // player left goes to a dropped chain (and never to the next request of it).
    if (!loop_ && rt::Loop::hasCurrent()) {
      loop_ = &rt::Loop::current();
      watch_ = loop_->addPhaseHook(rt::Phase::Input, [this](bool) {
        if (watching_) holds(main_);
      });
    }
    return life_;
  }
  /// The life of the opening running.
  const rt::Lifetime& life() const { return life_; }
  /// True while the stack is where the opening found it; once it has moved the opening ends, so the rest
  /// of its chains is dropped, and the caller shows nothing.
  bool holds(const MainController* main) {
    if (watching_ && Mark::of(main) == mark_) return true;
    if (watching_) life_.end();
    watching_ = false;
    return false;
  }

private:
  // What every push, back and return home changes: the page shown, the page to show under it and the stack.
  struct Mark {
    const WindowData* shown = nullptr;
    const WindowData* below = nullptr;
    const WindowData* top = nullptr;
    size_t depth = 0;

    static Mark of(const MainController* main) {
      if (!main) return {};
      const auto& list = main->windowList();
      return {main->shownRecord().get(), main->belowRecord().get(), list.empty() ? nullptr : list.back().get(),
              list.size()};
    }
    bool operator==(const Mark&) const = default;
  };

  rt::Lifetime life_;
  const MainController* main_ = nullptr;
  Mark mark_;
  bool watching_ = false;
  rt::Loop* loop_ = nullptr;
  rt::ListenerId watch_ = 0;
};

}  // namespace tarvek
