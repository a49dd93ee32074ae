#pragma once
// The lucky wheel: the pop-up with the cells of the next spin, the VIP gate, the spin, its rewards and the
// counters asked for again after every spin.
#include "container/ModuleController.h"
#include "module/luckyTable/LuckTableItemVo.h"
#include "module/luckyTable/LuckyTableModel.h"
#include "module/luckyTable/LuckyTableView.h"
#include "module/rewards/RewardsItemVo.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace rt {
class Event;
}

namespace tarvek {

class LuckyTableController : public ModuleController {
public:
  LuckyTableController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                       ResourceContainer* resources, ControllerContainer* controllers);

  /// Loads the wheel's group, asks for the counters (3401) and draws the pop-up whatever the reply.
  virtual void showWindow();

  LuckyTableView& view() { return view_; }
  LuckyTableModel& model() { return model_; }
  /// The rewards of the spin running or shown, accumulation first.
  const RewardsItemVoList& rewards() const { return rewards_; }

private:
  void draw();
  void spinTapped();
  void turned(const rt::Value& content);
  void spinEnded();
  void refresh();
  void cellTapped(rt::Event& e);
  void closeTapped();
  void close();

  LuckyTableModel model_;
  LuckyTableView view_;
  RewardsItemVoList rewards_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
