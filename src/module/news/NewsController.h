#pragma once
// The events window: four tabs (sign-in, activities, hero-level rewards, charge offers), the open chain, the
// server clock of the activities tab, the welfare ring and the charge purchases.
#include <cstdint>

#include "container/ModuleController.h"
#include "module/news/NewsChargeItemVo.h"
#include "module/news/NewsModel.h"
#include "module/news/NewsView.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"

namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

namespace module::news {
class NewsChargeItemRendererUI;
}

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

  NewsModel model_;
  NewsView view_;
  int _selectedIndex = 0;
  bool _isFirstSign = false;
  NewsChargeItemVoPtr payingItem;
  bool orderPending_ = false;
  int64_t signOpenedDay_ = -1;
  rt::Lifetime alive_;
};

}  // namespace tarvek
