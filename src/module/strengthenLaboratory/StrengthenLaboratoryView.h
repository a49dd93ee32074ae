#pragma once
// The upgrade hub's page: one column of entries, built at every opening and dropped when the page hides.
#include "module/util/PageLife.h"

namespace tarvek {

namespace module::strengthenLaboratory {
class StrengthenLaboratoryUI;
}

class StrengthenLaboratoryView {
public:
  using UI = module::strengthenLaboratory::StrengthenLaboratoryUI;

  PageWindow<UI>& page() { return page_; }

private:
  PageWindow<UI> page_;
};

}  // namespace tarvek
