#pragma once
// The shop's windows: the page, the frame window of the purchase animation and the card reveal, and the
// bought-cards window.
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::store {
class StoreUI;
class StoreBuyFrameUI;
class StoreBoughtCardsUI;
}  // namespace module::store

class StoreView {
public:
  /// Built at each opening, dropped when the page hides.
  PageWindow<module::store::StoreUI>& page() { return page_; }
  /// Built on first use, dropped when a reveal ends: each purchase starts with a new one.
  PageWindow<module::store::StoreBuyFrameUI>& frame() { return frame_; }
  /// Built on first use, dropped when the player leaves it by home or back.
  PageWindow<module::store::StoreBoughtCardsUI>& bought() { return bought_; }

private:
  PageWindow<module::store::StoreUI> page_;
  PageWindow<module::store::StoreBuyFrameUI> frame_;
  PageWindow<module::store::StoreBoughtCardsUI> bought_;
};

}  // namespace tarvek
