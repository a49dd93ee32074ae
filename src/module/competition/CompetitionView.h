#pragma once
#include "layouts/module/competition/CompetitionUI.h"
#include "module/util/PageLife.h"

namespace tarvek {

/// The hub's window, built on first use and dropped when the page hides.
class CompetitionView {
public:
  using UI = module::competition::CompetitionUI;

  PageWindow<UI> page;
};

}  // namespace tarvek
