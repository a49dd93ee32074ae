#pragma once
// Sparring: the opponent tab (the day's opponents fought in interactive battles, bought chances, the free
// refresh after its cool-down, the explanation) and the points exchange tab (cards one at a time, each
// unlocking the next, and three card packs unlocked by the cards of their stars).
#include <cstdint>
#include <memory>
#include <string>

#include "container/ModuleController.h"
#include "module/learnFight/LearnFightModel.h"
#include "module/learnFight/LearnFightView.h"
#include "module/publicComponents/CardItemRendererVo.h"
#include "module/util/SpendGuard.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"
#include "runtime/display/Geometry.h"

namespace ulvar {
struct ListClickEvent;
class FrameClip;
class Component;
}  // namespace ulvar

namespace tarvek {

namespace module::learnFight {
class LearnFightItemRendererUI;
class LearnFightCardItemRendererUI;
class LearnFightUpItemRendererUI;
}  // namespace module::learnFight

class LearnFightController : public ModuleController {
public:
  LearnFightController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                       ResourceContainer* resources, ControllerContainer* controllers);

  /// Opens the screen on the opponent tab.
  virtual void showWindow();
  /// Opens the screen on the exchange tab.
  virtual void showExchange();
  /// Exchanges the card item last tapped on the exchange tab; nothing when none was.
  virtual void exchangeConfirmHandler();

  LearnFightModel& model() { return model_; }
  LearnFightView& view() { return view_; }
  /// The tab every run of the opening selects.
  int32_t tabIndex() const { return _tabIndex; }
  /// A 2711 is out, or its pack's animation still plays.
  bool exchanging() const { return exchanging_.busy(); }
  /// An unlock or pack exchange animation holds input off.
  bool unlocking() const { return unlocking_ > 0; }

private:
  // ---- The opponent tab
  void reshow();
  void chainFrom(int code);
  void fromInfo();
  void fill();
  void renderRow(module::learnFight::LearnFightItemRendererUI* row, const rt::Value& item);
  void rowTapped(ulvar::ListClickEvent* click);
  void challenge(const std::string& name);
  void startBattle(const rt::Value& content);
  void battleEnded();
  void pointsAlert();
  void buyChance();
  void buy();
  void refreshTapped();
  void opponentTabTapped();
  void exchangeTabTapped();
  void showConstruction();
  void closeConstruction();
  void writeCounters();

  // ---- The exchange tab
  void openExchangeTab();
  void fillPacks();
  void fillCards();
  void renderCard(module::learnFight::LearnFightCardItemRendererUI* item, const rt::Value& value);
  void renderPack(module::learnFight::LearnFightUpItemRendererUI* item, const rt::Value& value);
  void cardTapped(ulvar::ListClickEvent* click);
  void packTapped(ulvar::ListClickEvent* click);
  void packExchanged(const rt::Value& content, SpendGuard::Spend spend);
  void afterExchange();
  void afterExchangeInfo();
  void cardUnlockStep(int32_t k);
  void packCheck();
  /// Plays an animation of the window over an item, in the item's container; done runs at its end, the
  /// animation hidden and back in the window.
  void playOver(ulvar::FrameClip* clip, ulvar::Component* item, double dx, double dy, std::function<void()> done);
  ulvar::Component* cardItemFor(const LearnFightIntegralItemVoPtr& vo) const;
  ulvar::Component* packItemFor(const LearnFightIntegralItemVoPtr& vo) const;
  void inputOff();
  void inputOn();

  LearnFightModel model_;
  LearnFightView view_;
  int32_t _tabIndex = 0;
  LearnFightIntegralList cards_, packs_;
  LearnFightIntegralItemVoPtr lastCard_;
  std::weak_ptr<ulvar::Component> lastPackView_;
  CardItemVoList exchangeCards_;
  rt::Value exchangeReply_;
  SpendGuard exchanging_;
  bool challenging_ = false;
  /// Animations holding input off, and how many were started: a safety time-out acts only for the last.
  int unlocking_ = 0;
  uint64_t inputOffs_ = 0;
  /// Where the last press on the explanation went down.
  rt::Point explainPressed_;
  rt::Lifetime alive_;
};

}  // namespace tarvek
