#pragma once
// The arena: the rank tab (the top ten, the challenge area, challenges replayed from the server's record,
// bought chances, the fail cool-down, the rules and the records) and the exchange tab (battle merit for
// cultivation pills).
#include <cstdint>
#include <string>

#include "container/ModuleController.h"
#include "module/rankFight/RankFightModel.h"
#include "module/rankFight/RankFightView.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

namespace module::rankFight {
class RankFightItemRendererUI;
class RankFightReceiveAwardUI;
}  // namespace module::rankFight

class RankFightController : public ModuleController {
public:
  RankFightController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                      ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the arena (also its re-show function): on the exchange tab when the player comes back from the
  /// cultivation page, else on the rank tab.
  virtual void showWindow();
  /// The arena page on its exchange tab.
  virtual void showExchangeWindow();

  RankFightModel& model() { return model_; }
  RankFightView& view() { return view_; }
  /// The tab the next fill selects.
  int32_t tabToSelect() const { return _tab; }

private:
  void refresh();
  void fill();
  void renderRow(module::rankFight::RankFightItemRendererUI* row, const rt::Value& item);
  void renderAward(module::rankFight::RankFightReceiveAwardUI* row, const rt::Value& item);
  void rowTapped(ulvar::ListClickEvent* click);
  void awardTapped(ulvar::ListClickEvent* click);
  void rankTabTapped();
  void exchangeTabTapped();
  void challenge(const std::string& name);
  void startBattle(const rt::Value& content);
  void battleEnded();
  void meritNotice();
  void lineUp(const RankFightItemVoPtr& row);
  void buyChances();
  void buy();
  void reduceTapped();
  void clearCd();
  void showConstruction();
  void closeConstruction();
  void battleReportTapped();
  void cultiveTapped();
  void exchange(int32_t configId);

  RankFightModel model_;
  RankFightView view_;
  int32_t _tab = 0;
  bool _isCultiveBack = false;
  RankFightItemVoPtr lineUpRow_;
  // A challenge is out: from its tap to its battle's end the challenge buttons take no tap.
  bool challenging_ = false;
  rt::Lifetime alive_;
};

}  // namespace tarvek
