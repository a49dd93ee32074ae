#pragma once
// A page's window and the life of everything it starts: the window is built on show and dropped on hide,
// and with it every reply callback, observer, listener, tween and kit timer that names the page's life.
//
//   PageWindow<MailUI> page_;
//   void MailController::showPage() {
//     MailUI& ui = page_.show();                                     // built now, or the one still shown
//     ui.btn_read->addEventListener("click", page_.life(), this, &MailController::onRead);
//     command->call(1201, page_.own(rt::Handler(this, &MailController::onList)));
//     App::timer().doLoop(1000, page_.own(rt::Handler(this, &MailController::tick)), {}, true, page_.life());
//     main->addPageWindow(page_.window(), "PANEL", rt::Handler(this, &MailController::showPage), page_.hideFun());
//   }
// After the page stack calls hideFun, a late reply to 1201 runs nothing and the old window is gone.
#include <functional>
#include <memory>

#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "ulvar/core/components/Component.h"

namespace tarvek {

/// The untyped page: a window made by a factory, and the lifetime its work is owned by.
class PageLife {
public:
  using Factory = std::function<ulvar::ComponentPtr()>;

  explicit PageLife(Factory build);
  PageLife(const PageLife&) = delete;
  PageLife& operator=(const PageLife&) = delete;
  /// A page destroyed while shown drops its work too.
  ~PageLife();

  /// The window, built when the page has none; shown again before a hide, the same window.
  const ulvar::ComponentPtr& show();
  /// Ends the life, so everything owned by it goes uncalled, takes the window off its parent and drops it.
  /// Nothing happens when the page is not shown.
  void hide();
  bool isShown() const { return window_ != nullptr; }
  /// Null while hidden.
  const ulvar::ComponentPtr& window() const { return window_; }

  /// The owner to name for everything the shown window starts (listeners, tweens, kit timers).
  const rt::Lifetime& life() const { return life_; }
  /// A reply callback or observer owned by the page: after hide it is dropped uncalled.
  rt::Handler own(const rt::Handler& h) const { return h.ownedBy(life_); }
  /// hide() as a handler with identity, for the page stack's hide function.
  rt::Handler hideFun() { return rt::Handler(this, &PageLife::hide); }

private:
  Factory build_;
  ulvar::ComponentPtr window_;
  rt::Lifetime life_;
};

/// A page of one generated view class.
template <class UI>
class PageWindow : public PageLife {
public:
  PageWindow() : PageLife([] { return std::static_pointer_cast<ulvar::Component>(ulvar::make<UI>()); }) {}

  /// The window, built when the page has none.
  UI& show() { return static_cast<UI&>(*PageLife::show()); }
  /// Null while hidden.
  UI* ui() const { return static_cast<UI*>(window().get()); }
};

}  // namespace tarvek
