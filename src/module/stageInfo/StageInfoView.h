#pragma once
// The stage detail page and the explore window laid over it. The explore window is a child of the page's
// window, so it goes when the page drops its window.
#include <memory>

#include "module/stageInfo/StageInfoVo.h"
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::stageInfo {
class StageInfoUI;
class StageInfoItemRendererUI;
class StageInfoWipeOutUI;
class StageInfoWipeOutItemRendererUI;
}  // namespace module::stageInfo

class StageInfoView {
public:
  StageInfoView();
  ~StageInfoView();

  PageWindow<module::stageInfo::StageInfoUI>& page() { return page_; }
  /// The explore window over the page, built when it is not there; null while the page has no window.
  module::stageInfo::StageInfoWipeOutUI* showWipeOut();
  /// Null while closed (or gone with the page's window).
  module::stageInfo::StageInfoWipeOutUI* wipeOut() const;
  /// Takes the explore window off the page and drops it.
  void closeWipeOut();

  static void renderCondition(module::stageInfo::StageInfoItemRendererUI& row, const StageInfoItemRendererVo& vo);
  static void renderReward(module::stageInfo::StageInfoWipeOutItemRendererUI& row, const rt::Value& item);

private:
  PageWindow<module::stageInfo::StageInfoUI> page_;
  std::shared_ptr<module::stageInfo::StageInfoWipeOutUI> wipeOut_;
};

}  // namespace tarvek
