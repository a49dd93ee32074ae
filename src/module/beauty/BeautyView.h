#pragma once
// The beauty screen's windows: the page with its pager, info panel and favor box, the flower offer pop-up
// and the skill pop-up. The page window is built on every showing and dropped on hide.
#include <functional>
#include <vector>

#include "module/beauty/BeautyBuyItemVo.h"
#include "module/beauty/BeautyItemVo.h"
#include "module/util/PageLife.h"
#include "runtime/core/Value.h"

namespace tarvek {

namespace module::beauty {
class BeautyUI;
class BeautyBuyAlertUI;
class BeautySkillInfoUI;
class BeautyPageItemRendererUI;
class BeautyHeartItemRendererUI;
class BeautySkillItemRendererUI;
}  // namespace module::beauty

class BeautyView {
public:
  using UI = module::beauty::BeautyUI;
  using BuyUI = module::beauty::BeautyBuyAlertUI;
  using SkillUI = module::beauty::BeautySkillInfoUI;
  static constexpr int kHearts = 5;
  static constexpr int kRollTicks = 20;
  static constexpr double kRollTickMs = 100;

  BeautyView();
  ~BeautyView();

  PageWindow<UI>& page() { return page_; }
  PageWindow<BuyUI>& buyAlert() { return buyAlert_; }
  PageWindow<SkillUI>& skillInfo() { return skillInfo_; }
  /// Wiring of the controller, run once per page window after the view's own.
  std::function<void(UI&)> built;
  /// Wiring of the controller for each skill pop-up window, after the view's own.
  std::function<void(SkillUI&)> skillBuilt;
  /// Runs after the info panel took a beauty: the controller's buttons and favor box.
  std::function<void(const BeautyItemVoPtr&)> filled;

  /// The beauty in the info panel; null while the page is hidden.
  const BeautyItemVoPtr& shown() const { return shown_; }
  void forget() { shown_.reset(); rolling_ = false; }

  /// Hides the favor box, pages through her list, jumps to her and fills the info panel.
  void fillPager(const BeautyItemVoPtr& vo);
  void fillInfo(const BeautyItemVoPtr& vo);
  void previousPage();
  void nextPage();
  bool moving() const;
  void setValues(int32_t flowers, int32_t crystals);

  /// Full hearts where positions holds 1; a list that is not five long is logged and read for its first five.
  void setHearts(const rt::Value& positions);
  /// Five empty hearts, as a roll begins.
  void clearHearts();
  /// The full hearts among the five shown.
  static int fullHearts(const rt::Value& positions);
  /// All five hearts blink together for 2 s, then done runs; a hide of the page stops it uncalled.
  void roll(std::function<void()> done);
  bool rolling() const { return rolling_; }
  /// Ends a roll uncalled.
  void stopRoll();

  /// The offers in the pop-up: the first two, or none with fewer.
  void fillOffers(const std::vector<BeautyBuyItemVoPtr>& offers);
  /// The offer a button carries, null for none.
  BeautyBuyItemVoPtr offer(int index) const;
  void fillSkills(const BeautyItemVo& vo);
  /// The level-up effect over the page, removed after its last frame.
  void playUpgrade();

private:
  void pageRest();
  void showArrows(int index);
  void rollTick();
  void flipHearts();
  static void renderPage(module::beauty::BeautyPageItemRendererUI* item, const rt::Value& value);
  static void renderHeart(module::beauty::BeautyHeartItemRendererUI* item, const rt::Value& value);
  static void renderSkill(module::beauty::BeautySkillItemRendererUI* item, const rt::Value& value);

  PageWindow<UI> page_;
  PageWindow<BuyUI> buyAlert_;
  PageWindow<SkillUI> skillInfo_;
  BeautyItemVoPtr shown_;
  std::vector<BeautyBuyItemVoPtr> offers_;
  rt::Value hearts_ = rt::Value::array();
  bool rolling_ = false;
  int ticks_ = 0;
  std::function<void()> rollDone_;
};

}  // namespace tarvek
