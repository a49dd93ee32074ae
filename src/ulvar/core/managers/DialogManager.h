#pragma once
// The dialog layer: modeless dialogs in a box, modal ones above a dimming mask.
#include <memory>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "ulvar/core/components/Box.h"

namespace ulvar {

/// A component that says whether it wants to be centred on the stage when shown.
class IDialog {
public:
  virtual ~IDialog() = default;
  virtual bool popupCenter() const = 0;
};

class DialogManager : public rt::Sprite {
public:
  DialogManager();
  ~DialogManager() override;

  /// Modeless: on top of the dialog box (closeOther removes every modeless dialog first).
  void show(const ComponentPtr& dialog, bool closeOther = false);
  /// Modal: on top of the mask box, with the mask directly below it (closeOther removes every modal dialog first).
  void popup(const ComponentPtr& dialog, bool closeOther = false);
  void close(Component* dialog);
  void closeAll();

  const std::shared_ptr<Box>& box() const { return box_; }
  const std::shared_ptr<Box>& maskBox() const { return mask_; }
  const std::shared_ptr<rt::Bitmap>& maskBg() const { return maskBg_; }

private:
  void centre(Component& dialog) const;
  void onAddedToStage();
  void onResize();

  std::shared_ptr<Box> box_;
  std::shared_ptr<Box> mask_;
  std::shared_ptr<rt::Bitmap> maskBg_;
  std::weak_ptr<rt::DisplayObject> listened_;  // the stage whose resize it follows
};

}  // namespace ulvar
