#pragma once
// The events window: four tabs (sign-in, activities, hero-level rewards, charge offers), the open chain with
// the daily sign-in and its calendar, the server clock of the activities tab, the gift codes, the level
// rewards, the welfare ring and the charge purchases.
#include <cstdint>

#include "container/ModuleController.h"
#include "module/news/NewsChargeItemVo.h"
#include "module/news/NewsModel.h"
#include "module/news/NewsView.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Loop.h"

namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

namespace module::news {
class NewsChargeItemRendererUI;
class NewsSignItemRendererUI;
class NewsSignRewardsItemRendererUI;
class NewsActivesItemRendererUI;
class NewsWelfareItemRendererUI;
}  // namespace module::news

class NewsController : public ModuleController {
public:
  NewsController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows, ResourceContainer* resources,
                 ControllerContainer* controllers);

  // The entry operations: each opens the window on its tab.
  virtual void showChargeWindow();
  /// Behind the unlock check of the sign-in feature.
  virtual void showSignWindow();
  virtual void showWelfareWindow();
  virtual void showActivityWindow();
  /// The home page's own opening of the sign-in tab: at most once per server day, so a day whose sign-in
  /// keeps failing does not reopen the window at every return home. False when it did not open.
  bool showSignWindowOncePerDay();
  /// Some hero-level reward row needs exactly the hero's level.
  bool getHasNewWelfares() const;
  /// The tutorial's pointing step: the level-reward list stops following drags until the window drops.
  void setNewsListDisDrag();

  /// The open chain, also the page's re-show function.
  void show();
  NewsView& view() { return view_; }
  NewsModel& model() { return model_; }
  int selectedIndex() const { return _selectedIndex; }
  /// An order is placed and not answered yet.
  bool orderPending() const { return orderPending_; }

private:
  void opened();
  void bindOnce();
  void hideHandler(double showing);
  void tabTapped(rt::Event& e);
  void selectChanged(int index);
  void setRing();
  // Sign-in
  void fillSign();
  void itemSignRenderHandler(module::news::NewsSignItemRendererUI* row, NewsSignRewardsItemVo* vo);
  void signClickHandler(ulvar::ListClickEvent* click);
  void finalCardTapped();
  void showSign();
  void signDoneHandler2();
  void pageSignRenderHandler(module::news::NewsSignRewardsItemRendererUI* cell, NewsSignRewardsItemVo* vo);
  module::news::NewsSignRewardsItemRendererUI* calendarCell(int index) const;
  void sign();
  void completeHandler();
  void signWindowClickHandler();
  /// Takes the calendar off the screen and drops it with its stamp.
  void clearSign();
  // Activities and gift codes
  void fillActives();
  void activesItemRenderHandler(module::news::NewsActivesItemRendererUI* row, NewsActivesItemVo* vo);
  void activesClickHandler(ulvar::ListClickEvent* click);
  void showInput();
  void inputConfirmed();
  void clearInput();
  void exChangeHandler(const rt::Value& reply);
  // Level rewards
  void showWelfare();
  void fillWelfare();
  void welfareRenderHandler(module::news::NewsWelfareItemRendererUI* row, NewsWelfareItemVo* vo);
  void welfareClickHandler(ulvar::ListClickEvent* click);
  void showCard(const CardItemVoPtr& vo);
  void welfareTapped();
  void startClock();
  void clockTick();
  void fillCharge();
  void renderCharge(module::news::NewsChargeItemRendererUI* row, NewsChargeItemVo* vo);
  void initCharge(module::news::NewsChargeItemRendererUI* row, NewsChargeItemVo* vo);
  void selectCharge(module::news::NewsChargeItemRendererUI* row, NewsChargeItemVo* vo);
  void buyTapped();
  void orderPlaced(const NewsChargeItemVoPtr& item, const rt::Value& reply);
  void orderFailed();
  void showOrderWaiting();

  NewsModel model_;
  NewsView view_;
  int _selectedIndex = 0;
  bool _isFirstSign = false;
  NewsChargeItemVoPtr payingItem;
  bool orderPending_ = false;
  int64_t signOpenedDay_ = -1;
  /// The calendar cell the stamp plays on.
  int pendingStamp_ = -1;
  rt::TimerId stampTimer_ = 0;
  /// Where the stamp stands in the calendar's layout, before it moves onto a cell.
  double stampX_ = 0, stampY_ = 0;
  rt::Lifetime alive_;
};

}  // namespace tarvek
