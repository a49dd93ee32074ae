/*
 * Keeps one window for a page and ends the page's life with it. Every build raises the showing
 * number, and the handlers given to the page stack carry the number they were made for, so a late
 * call cannot drop a newer window. When a registered sub-page covers the page, it is only marked
 * covered and keeps its window.
 */
#include "module/util/PageLife.h"

#include "module/main/MainController.h"
#include "module/main/WindowData.h"

namespace tarvek {

PageLife::PageLife(Factory build) : build_(std::move(build)) {}

PageLife::~PageLife() { hide(); }

const ulvar::ComponentPtr& PageLife::show() { return show(build_); }

const ulvar::ComponentPtr& PageLife::show(const Factory& build) {
  // A showing that left the stack ends here, so its late hide cannot reach the new one.
  if (window_ && leaving_) hide();
  covered_ = false;
  if (!window_ && build) {
    window_ = build();
    // A hide kept from showing 1 does nothing once a second build has made this 2.
    ++showing_;
    if (window_ && builtHook_) builtHook_(*window_);
  }
  return window_;
}

void PageLife::hide() {
  covered_ = false;
  leaving_ = false;
  if (!window_) return;
  // The work goes first: nothing it would still run can reach the window being dropped.
  life_.end();
  // Moved out first, so the page already reads as hidden while the parent lets go, and the local
  // pointer keeps the window alive until then.
  auto dropped = std::move(window_);
  window_.reset();
  if (auto* parent = dropped->parent()) parent->removeChild(dropped.get());
}

void PageLife::hide(Showing showing) {
  if (showing == showing_) hide();
}

PageLife::Showing PageLife::leave() {
  if (window_) leaving_ = true;
  return showing_;
}

void PageLife::push(MainController* main, const std::string& style, const rt::Handler& showFun,
                    bool isShowBackButton) {
  if (!main || !window_) return;
  main_ = main;
  WindowData record;
  record.window = window_;
  record.style = style;
  record.showFun = showFun;
  if (stackHide_) {
    record.hideFun = stackHide_;
    // A new argument list is put on the copy, so stackHide_ keeps its own.
    record.hideFun.args = std::make_shared<rt::Args>(rt::Args{rt::Value(static_cast<double>(showing_))});
  } else {
    record.hideFun = hideFun();
  }
  record.tag = tag_;
  record.dropFun = rt::Handler(this, &PageLife::droppedFromStack, {rt::Value(static_cast<double>(showing_))});
  main->pushPage(std::move(record), isShowBackButton);
}

void PageLife::stackHidden(double showing) {
  if (static_cast<Showing>(showing) != showing_) return;
  // A pop comes through here too, so the page is kept only while the stack says it is being
  // covered.
  if (main_ && main_->hidingCovered() && window_) {
    const ulvar::Component* over = main_->coveringWindow();
    for (const PageLife* sub : subPages_)
      if (over && sub->window().get() == over) {
        covered_ = true;
        return;
      }
  }
  hide();
}

void PageLife::droppedFromStack(double showing) {
  // An uncovered page is left to its hide function, which may still be saving.
  if (covered_ && static_cast<Showing>(showing) == showing_) hide();
}

}  // namespace tarvek
