#pragma once
// Sparring's windows: the screen, built when it shows and dropped when it hides, with its refresh
// cool-down; the explanation pop-up, built when it opens and dropped when it closes.
#include <cstdint>

#include "module/learnFight/LearnFightIntegralItemVo.h"
#include "module/learnFight/LearnFightItemVo.h"
#include "module/util/CountdownText.h"
#include "module/util/PageLife.h"
#include "runtime/core/Handler.h"

namespace tarvek {

namespace module::learnFight {
class LearnFightUI;
class LearnFightConstructionUI;
class LearnFightItemRendererUI;
class LearnFightCardItemRendererUI;
class LearnFightUpItemRendererUI;
}  // namespace module::learnFight

class LearnFightView {
public:
  LearnFightView();
  ~LearnFightView();

  PageWindow<module::learnFight::LearnFightUI>& page() { return page_; }
  const PageWindow<module::learnFight::LearnFightUI>& page() const { return page_; }
  PageWindow<module::learnFight::LearnFightConstructionUI>& exchangeConstruction() { return construction_; }

  /// 0 the opponents, 1 the exchange, whose selection runs exchangeHandler.
  void setSelectedIndex(int32_t index);
  int32_t selectedIndex() const { return index_; }
  rt::Handler exchangeHandler;
  /// Counts the refresh cool-down down from seconds.
  void setLeftTime(int32_t seconds);
  /// The count: one less than the label shows, as it has already stepped past it.
  int32_t getLeftTime() const { return cd_.left() - 1; }
  void setCounters(int32_t leftTimes, int32_t points);
  /// The points as the counter shows them.
  int32_t shownPoints() const;
  /// The ring over the exchange tab button.
  void setRing(bool on);
  /// The arrows beside the card list after a scroll.
  void updateArrows();

  static void drawRow(module::learnFight::LearnFightItemRendererUI& row, const LearnFightItemVo& vo);
  static void drawCard(module::learnFight::LearnFightCardItemRendererUI& item, const LearnFightIntegralItemVo& vo);
  /// Draws a pack with the balls of the points and sets its enable flag.
  static void drawPack(module::learnFight::LearnFightUpItemRendererUI& item, LearnFightIntegralItemVo& vo, int32_t points);

private:
  PageWindow<module::learnFight::LearnFightUI> page_;
  PageWindow<module::learnFight::LearnFightConstructionUI> construction_;
  CountdownText cd_;
  int32_t index_ = 0;
};

}  // namespace tarvek
