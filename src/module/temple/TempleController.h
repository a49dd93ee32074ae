#pragma once
// The temple: musing for runes, picking them up, the chip counts, the chip exchange and the chip shop.
#include <vector>

#include "container/ModuleController.h"
#include "module/temple/ChipItemVo.h"
#include "module/temple/TempleModel.h"
#include "module/temple/TempleView.h"
#include "module/util/SpendGuard.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace rt {
class Event;
}

namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

class TempleController : public ModuleController {
public:
  TempleController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                   ResourceContainer* resources, ControllerContainer* controllers);

  /// Loads the temple and shows or refills its page.
  virtual void showWindow();

  TempleView& view() { return view_; }
  TempleModel& model() { return model_; }

private:
  void fill();
  void refresh(bool withResources, SpendGuard::Spend spend = 0);
  void pushPage(SpendGuard::Spend spend);
  void chipsReplied(double spend, const rt::Value& reply, const rt::Value& param);
  void slotTapped(ulvar::ListClickEvent* click);
  void museTapped();
  void pickUpTapped();
  void pickedUp();
  void resultTapped();

  void showExchange();
  void pushExchange();
  void exchangeRowTapped(ulvar::ListClickEvent* click);
  void exchangeSelected();
  void exchangeTapped();
  void exchanged();

  void showChipShop();
  void buyTapped(double box, double ten);
  void bought(SpendGuard::Spend spend);
  void closeChipShop();

  TempleModel model_;
  TempleView view_;
  std::vector<ChipItemVo> boxes_;
  rt::Value purchase_;
  /// A muse (coins) or a chip purchase (crystals): no other spend goes until it and the refreshes after it
  /// are answered.
  SpendGuard spending_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
