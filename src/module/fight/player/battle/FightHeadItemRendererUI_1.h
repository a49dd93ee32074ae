#pragma once
#include <memory>

#include "layouts/module/fight/FightHeadItemRendererUI.h"
#include "ulvar/core/components/UItemRenderer.h"

namespace tarvek {

/// The battle's hand card: the hand item's controls, plus what the interactive rounds hang on it.
class FightHeadItemRendererUI_1 : public module::fight::FightHeadItemRendererUI {
public:
  /// The selectable glow display.
  std::shared_ptr<rt::DisplayObject> d;
  bool enterField = false;
  bool canEnterField = false;
  /// The field renderer the card becomes when it is played.
  std::shared_ptr<ulvar::UItemRenderer> r;
};

}  // namespace tarvek
