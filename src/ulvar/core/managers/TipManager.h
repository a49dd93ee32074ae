#pragma once
// The tooltip layer: shows a component's tooltip after a delay near the pointer, kept on the stage.
#include <memory>
#include <string>

#include "runtime/core/Value.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "ulvar/core/events/UIEvent.h"
#include "ulvar/core/handlers/Handler.h"

namespace rt {
class TextField;
}

namespace ulvar {

class TipManager : public rt::Sprite {
public:
  static inline int offsetX = 10;
  static inline int offsetY = 15;

  TipManager();
  ~TipManager() override;

  /// Shows a tip now: text goes to the default tip operation, a Handler is executed.
  void showTip(const rt::Value& tip);
  /// Cancels a pending show, stops following the pointer and removes every child of the layer.
  void closeAll();
  /// The default tip operation: the text as HTML in the tip box.
  void showDefaultTip(const std::string& text);

  /// Readable and replaceable; by default showDefaultTip.
  Handler defaultTipHandler;

  const std::shared_ptr<rt::Sprite>& tipBox() const { return tipBox_; }
  rt::TextField* tipText() const { return tipText_.get(); }

private:
  void onAddedToStage();
  void onShowTip(UIEvent& e);
  void onHideTip(UIEvent& e);
  void onStageMove(rt::MouseEvent& e);
  void onStagePress(rt::MouseEvent& e);
  void place();
  void stopFollowing();

  std::shared_ptr<rt::Sprite> tipBox_;
  std::shared_ptr<rt::TextField> tipText_;
  std::weak_ptr<rt::DisplayObject> listened_;  // the stage whose tip events it hears
  std::weak_ptr<rt::DisplayObject> followed_;  // the stage whose pointer the tip follows
};

}  // namespace ulvar
