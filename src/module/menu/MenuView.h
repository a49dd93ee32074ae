#pragma once
// The home page's view: builds MenuUI on first use (a show or a push) and keeps it for the life of the app.
#include <memory>

#include "orvel/game/View.h"

namespace tarvek {

namespace module::menu {
class MenuUI;
}
class MenuConfig;

class MenuView : public orvel::View {
public:
  explicit MenuView(const MenuConfig* menuConfig = nullptr) : config(menuConfig) {}

  /// Null when the layout could not build every control, which is logged once.
  module::menu::MenuUI* window();
  std::shared_ptr<module::menu::MenuUI> windowPtr();

  const MenuConfig* config;

private:
  std::shared_ptr<module::menu::MenuUI> window_;
  bool tried_ = false;
};

}  // namespace tarvek
