#pragma once
// The arena's windows: the page, built when it shows and dropped when it hides, with its fail cool-down;
// and the rules pop-up, built when it opens and dropped when it closes.
#include <cstdint>

#include "module/rankFight/RankFightVo.h"
#include "module/util/CountdownText.h"
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::rankFight {
class RankFightUI;
class RankFightItemRendererUI;
class RankFightConstructionUI;
class RankFightReceiveAwardUI;
}  // namespace module::rankFight

class RankFightView {
public:
  RankFightView();
  ~RankFightView();

  PageWindow<module::rankFight::RankFightUI>& page() { return page_; }
  PageWindow<module::rankFight::RankFightConstructionUI>& construction() { return construction_; }

  /// Fills the shown page: counters, both lists, the scroll to the player's row and the cool-down.
  void setVo(const RankFightVoPtr& vo);
  const RankFightVoPtr& vo() const { return vo_; }
  /// 0 the rank tab, 1 the exchange tab: the tab buttons, lists and the lines of each tab.
  void selectTab(int32_t index);
  int32_t selectedTab() const { return tab_; }
  void setLeftTimes(int32_t n);
  void setAccumulate(int32_t n);
  /// The cool-down's time left: one less than the label shows, as the count has already stepped past it.
  int32_t cdTimeLeft() const { return cd_.left() - 1; }
  const CountdownText& countdown() const { return cd_; }
  /// The cool-down cleared: "00:00:00", the count stopped.
  void clearCd();

  static void drawRow(module::rankFight::RankFightItemRendererUI& row, const RankFightItemVo& vo);
  static void drawAward(module::rankFight::RankFightReceiveAwardUI& row, const RankFightAwardItemVo& vo);

private:
  PageWindow<module::rankFight::RankFightUI> page_;
  PageWindow<module::rankFight::RankFightConstructionUI> construction_;
  CountdownText cd_;
  RankFightVoPtr vo_;
  int32_t tab_ = 0;
};

}  // namespace tarvek
