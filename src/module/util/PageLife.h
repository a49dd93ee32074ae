#pragma once
// A page's window and the life of everything it starts: the window is built on show and dropped on hide,
// and with it every reply callback, observer, listener, tween and kit timer that names the page's life.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "ulvar/core/components/Component.h"

namespace tarvek {

class MainController;

/// The untyped page: a window made by a factory, and the lifetime its work is owned by.
class PageLife {
public:
  using Factory = std::function<ulvar::ComponentPtr()>;
  /// One showing of the page: from the build of a window to its drop.
  using Showing = uint64_t;

  PageLife() = default;
  explicit PageLife(Factory build);
  PageLife(const PageLife&) = delete;
  PageLife& operator=(const PageLife&) = delete;
  /// A page destroyed while shown drops its work too.
  ~PageLife();

  /// The window, built when the page has none; shown again before a hide, the same window. A page that has
  /// left the stack (leave()) starts a new showing: the old one is dropped first.
  const ulvar::ComponentPtr& show();
  /// Ends the life, so everything owned by it goes uncalled, takes the window off its parent and drops it.
  /// Nothing happens when the page is not shown.
  void hide();
  /// Hides only the showing named: a deferred hide of an old showing never ends a newer one.
  void hide(Showing showing);
  /// The page went off the screen and a hide of this showing will follow later (after a save, say); a show
  /// before then builds a new window. The showing to hide then.
  Showing leave();
  bool isShown() const { return window_ != nullptr; }
  /// Null while hidden.
  const ulvar::ComponentPtr& window() const { return window_; }
  Showing showing() const { return showing_; }

  /// The owner to name for everything the shown window starts (listeners, tweens, kit timers).
  const rt::Lifetime& life() const { return life_; }
  /// A reply callback or observer owned by the page: after hide it is dropped uncalled.
  rt::Handler own(const rt::Handler& h) const { return h.ownedBy(life_); }
  /// The page stack's hide function for the showing now: hides it, or only marks the page covered when it
  /// is kept while covered. A newer showing is never hidden by it.
  rt::Handler hideFun() { return rt::Handler(this, &PageLife::stackHidden, {rt::Value(static_cast<double>(showing_))}); }

  /// Pushes the shown window onto the page stack with this page's hide function and its kind as tag.
  void push(MainController* main, const std::string& style, const rt::Handler& showFun = {},
            bool isShowBackButton = true);
  /// Kept while its own sub-page covers it (list → detail): covered by `sub`, it keeps its window, rows and
  /// scroll; any other page over it, a pop, or its record leaving the stack while covered drops it.
  void keepUnder(const PageLife& sub) { subPages_.push_back(&sub); }
  /// Kept under another page; show() gives the kept window back.
  bool isCovered() const { return covered_; }
  /// The stack calls this instead of the page's own hide function (a page that saves before it goes), with
  /// the showing pushed as its one value; it must end in hide(showing) sooner or later.
  void setStackHide(rt::Handler hide) { stackHide_ = std::move(hide); }
  /// The page's kind, handed to the stack with every push.
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

protected:
  /// Builds with `build` when the page has no window (typed pages pass theirs here).
  const ulvar::ComponentPtr& show(const Factory& build);
  /// Runs after each new window is built, before show() returns it.
  void setBuiltHook(std::function<void(ulvar::Component&)> hook) { builtHook_ = std::move(hook); }

private:
  void stackHidden(double showing);
  void droppedFromStack(double showing);

  Factory build_;
  ulvar::ComponentPtr window_;
  rt::Lifetime life_;
  Showing showing_ = 0;
  bool leaving_ = false;
  std::vector<const PageLife*> subPages_;
  bool covered_ = false;
  MainController* main_ = nullptr;
  std::string tag_;
  rt::Handler stackHide_;
  std::function<void(ulvar::Component&)> builtHook_;
};

/// A page of one generated view class. The view class need only be declared where the page is held: the
/// window is made where show() is called.
template <class UI>
class PageWindow : public PageLife {
public:
  using BuiltHook = std::function<void(UI&)>;

  /// The window, built when the page has none.
  UI& show() {
    if (tag().empty()) setTag(shortName(UI::kClassPath));
    return static_cast<UI&>(*PageLife::show([] { return std::static_pointer_cast<ulvar::Component>(ulvar::make<UI>()); }));
  }
  /// Null while hidden.
  UI* ui() const { return static_cast<UI*>(window().get()); }
  /// Wiring done once per window: runs at each build, never again for the same window.
  void onBuilt(BuiltHook hook) {
    setBuiltHook([hook = std::move(hook)](ulvar::Component& w) { hook(static_cast<UI&>(w)); });
  }

private:
  static std::string shortName(const char* path) {
    std::string p(path);
    auto dot = p.rfind('.');
    return dot == std::string::npos ? p : p.substr(dot + 1);
  }
};

}  // namespace tarvek
