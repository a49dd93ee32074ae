#pragma once
// Text entry on a phone: lifting the whole interface above the soft keyboard while a field is edited, and a
// modal one-line dialog that edits the text of a read-only field.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "container/ModuleController.h"
#include "module/input/InputView.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Lifetime.h"
#include "ulvar/core/components/TextInput.h"

namespace tarvek {

class InputController : public ModuleController {
public:
  using ModuleController::ModuleController;

  /// Keeps the field above the soft keyboard while it is edited. Nothing for null or on iOS; a field set up
  /// before gets nothing more.
  void functionLabel(ulvar::TextInput* field);
  /// Opens the dialog on the field's text; confirm writes the text back, then runs the callback.
  void showForLabel(ulvar::TextInput* field, const std::string& title, const rt::Handler& confirm = {});
  /// The system's name, in lower case, holds "iphone", "ipod" or "ipad".
  static bool getIsIOS();

  InputView& view() { return view_; }

private:
  void lift(const std::weak_ptr<ulvar::TextInput>& field);
  void drop();
  void confirmClicked();
  void cancelClicked();
  void close();

  std::weak_ptr<ulvar::TextInput> _lastLabel;
  rt::Handler _confirmHandler;
  // The fields set up for the lift; a field that is gone no longer matches.
  std::vector<std::weak_ptr<ulvar::TextInput>> lifted_;
  InputView view_;
  bool buttonsWired_ = false;
  // Counts openings, so a confirm callback that opens the dialog again keeps it open.
  uint64_t opening_ = 0;
  rt::Lifetime alive_;
};

}  // namespace tarvek
