#pragma once
// The help list page and the topic page.
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::help {
class HelpUI;
class HelpDetailUI;
}  // namespace module::help

class HelpItemVo;

class HelpView {
public:
  HelpView();
  ~HelpView();
  PageWindow<module::help::HelpUI>& list() { return list_; }
  PageWindow<module::help::HelpDetailUI>& detail() { return detail_; }
  /// Fills the topic page from the topic.
  void showDetail(const HelpItemVo& item);

private:
  PageWindow<module::help::HelpUI> list_;
  PageWindow<module::help::HelpDetailUI> detail_;
};

}  // namespace tarvek
