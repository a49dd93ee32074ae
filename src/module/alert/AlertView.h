#pragma once
// The alert module's windows, each built on first use.
#include <memory>

namespace tarvek {

namespace module::alert {
class AlertUI;
}

class AlertView {
public:
  AlertView();
  ~AlertView();

  /// The text alert's window, one for the life of the app.
  module::alert::AlertUI& alert();
  const std::shared_ptr<module::alert::AlertUI>& alertWindow();
  bool alertBuilt() const { return alert_ != nullptr; }
  /// Built with every control the alert drives; false (logged once) when the kit could not build them.
  bool alertUsable();

private:
  std::shared_ptr<module::alert::AlertUI> alert_;
  int alertUsable_ = -1;
};

}  // namespace tarvek
