#pragma once
// The settings hub's page, built at each showing and dropped when covered or popped.
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::setting {
class SettingUI;
}

class SettingView {
public:
  SettingView();
  ~SettingView();
  PageWindow<module::setting::SettingUI>& page() { return page_; }

private:
  PageWindow<module::setting::SettingUI> page_;
};

}  // namespace tarvek
