#pragma once
// The main window's view: builds MainWindowUI once and sets the header parts of each style.
#include <memory>
#include <string>

#include "orvel/game/View.h"

namespace tarvek {

namespace module::main {
class MainWindowUI;
}

class MainView : public orvel::View {
public:
  /// The window, built on first use and kept for the life of the app; null when its layout could not
  /// build every control (a world without the kit), which is logged once.
  module::main::MainWindowUI* window();
  std::shared_ptr<module::main::MainWindowUI> windowPtr();

  /// Shows the back button, then shows and hides the header parts of the style; any other string only
  /// shows the back button.
  void setStyle(const std::string& style);

private:
  std::shared_ptr<module::main::MainWindowUI> window_;
  bool tried_ = false;
};

}  // namespace tarvek
