#pragma once
// The robber screen's page, built when it shows and dropped when it hides.
#include "module/robbersTurnUp/RobbersTurnUpVo.h"
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::robbersTurnUp {
class RobbersTurnUpUI;
}

class RobbersTurnUpView {
public:
  RobbersTurnUpView();
  ~RobbersTurnUpView();
  PageWindow<module::robbersTurnUp::RobbersTurnUpUI>& page() { return page_; }
  /// Everything but the two countdowns.
  static void fill(module::robbersTurnUp::RobbersTurnUpUI& ui, const RobbersTurnUpVo& vo);

private:
  PageWindow<module::robbersTurnUp::RobbersTurnUpUI> page_;
};

}  // namespace tarvek
