#pragma once
// The card-pack shop: the page of packs with its free-purchase countdown, purchases, the purchase animation,
// the card reveal (also the reward pop-up's) and the bought-cards window.
#include <deque>

#include "container/ModuleController.h"
#include "module/publicComponents/CardItemRendererVo.h"
#include "module/store/StoreItemVo.h"
#include "module/store/StoreModel.h"
#include "module/store/StoreView.h"
#include "module/util/SpendGuard.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Value.h"

namespace rt {
class Event;
}
namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

namespace module::publicComponents {
class StoreItemRendererUI;
}

class StoreController : public ModuleController {
public:
  StoreController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows, ResourceContainer* resources,
                  ControllerContainer* controllers);
  ~StoreController() override;

  /// Opens the shop page behind the unlock check of feature 40: the group, then 1001; a failure opens nothing.
  virtual void showWindow();
  /// Freezes the pack list where it stands (the tutorial points at a row).
  void setShopListDisDrag();
  /// Reveals the cards one by one, each until a tap once its border has played, then closes and runs done.
  /// A second call replaces the list and the done handler of the first.
  void starFrameShow(const CardItemVoList& list, const rt::Handler& doneHandler);

  StoreView& view() { return view_; }
  StoreModel& model() { return model_; }
  const StoreItemVoList& items() const { return items_; }
  /// The bought-cards window shows.
  bool boughtShowing() const { return boughtShowing_; }
  /// The border frame of the card being revealed, counted from 1; 0 when none plays.
  int borderFrame() const { return border_; }
  /// A tap on the frame window goes on to the next card.
  bool revealTapsOn() const { return tapsOn_; }

private:
  // The page
  void opened();
  void fillList();
  void pageHidden(double showing);
  void tick();
  void rowTapped(ulvar::ListClickEvent* click);
  void chargeTapped();
  // Purchases
  void buy(const StoreItemVoPtr& item, int times);
  void purchase();
  void purchaseRefused(int errorNo);
  void purchased();
  void animationPlayed();
  void revealed();
  void fillBought();
  void cardTapped(ulvar::ListClickEvent* click);
  void continueTapped();
  void homeTapped();
  void backTapped();
  void closeBought();
  // The reveal
  void showFrame();
  void freshFrame();
  void nextCard();
  void borderStep();
  void borderPlayed();
  void frameTapped();
  void endReveal();
  void frameDropped(rt::Event& e);
  void holdInput();
  void releaseInput();

  StoreModel model_;
  StoreView view_;
  StoreItemVoList items_;
  StoreItemVoPtr buying_;
  rt::Value ids_;
  bool boughtShowing_ = false;
  // A purchase's 1002 is out.
  SpendGuard purchasing_;
  CardItemVoArray bought_;
  std::deque<CardItemVoPtr> revealList_;
  rt::Handler revealDone_;
  int border_ = 0;
  bool tapsOn_ = false;
  // The purchase animation or a reveal holds the frame window.
  bool framing_ = false;
  // The border's frame steps of the card shown; ended with each card.
  rt::Lifetime borderLife_;
  // Keeps the input off each frame from the purchase until the first card, whatever gives it back meanwhile.
  rt::ListenerId inputHold_ = 0;
  rt::Lifetime alive_;
};

}  // namespace tarvek
