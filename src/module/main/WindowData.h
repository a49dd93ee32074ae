#pragma once
// One page push: the page's window, its header style and its re-show and hide functions.
#include <memory>
#include <string>

#include "runtime/core/Handler.h"
#include "ulvar/core/components/Component.h"

namespace tarvek {

struct WindowData {
  ulvar::ComponentPtr window;
  std::string style;
  /// Re-opens the page (normally: load, fetch, push again); may be absent.
  rt::Handler showFun;
  /// Undoes what showing did; called when the page is taken off the screen; may be absent.
  rt::Handler hideFun;
  /// The page's kind (its view class, "CardGroupUI"); empty when the page did not say.
  std::string tag;
  /// Called when the record leaves the stack without being the page shown (the stack emptied or trimmed
  /// under it), so a page kept while covered can let its window go; may be absent.
  rt::Handler dropFun;
};

using WindowDataPtr = std::shared_ptr<WindowData>;

}  // namespace tarvek
