#pragma once
// The sign-in windows: the login window with its picker, and role creation with its sex choice and names.
#include <memory>
#include <string>

#include "module/player/ServerSelect.h"
#include "runtime/core/Handler.h"
#include "runtime/display/Shape.h"

namespace rt {
class Stage;
}

namespace tarvek {

class WindowContainer;

namespace module::player {
class LoginUI;
class CreateHeroUI;
}  // namespace module::player

class PlayerView {
public:
  using NameSource = std::function<std::string(int sex)>;

  explicit PlayerView(WindowContainer* windows) : windows_(windows) {}
  ~PlayerView();

  /// The login window, built on first use.
  module::player::LoginUI& loginUI();
  bool hasLoginUI() const { return static_cast<bool>(login_); }
  /// The login window is on the system layer.
  bool loginOnScreen() const;
  void addLogin();
  void removeLogin();
  ServerSelect& serverSelect();
  /// The login window takes input or not.
  void setLoginInput(bool on);
  /// State 1: account button and server field hidden; state 2: the field shows serverMarkup.
  void render(int viewState, const std::string& serverMarkup, bool accountButton);
  void playServerconnectFrame();
  void stopServerconnectFrame();
  /// The tiled band picture beneath the whole stage, sized to twice the screen; none when its art is missing.
  void drawBackdrop(rt::Stage& stage);

  /// Whether the window's layout builds with every control (false, logged, without the kit).
  bool canBuildLogin();
  bool canBuildCreateHero();
  /// The role-creation window, built on first use with sex 1 selected.
  module::player::CreateHeroUI& createHeroUI();
  bool hasCreateHeroUI() const { return static_cast<bool>(createHero_); }
  void addCreateHero();
  int selectedSex() const { return sex_; }
  /// Selects the sex on both of its boxes; a sex without a drawn name gets one, over what was typed.
  void selectSex(int sex);
  /// A new name for the selected sex into the name field.
  void drawName();
  /// Where random names come from (tests give a fixed source).
  void setNameSource(NameSource source) { names_ = std::move(source); }

  /// Both windows off the screen and dropped; the next use builds them again.
  void cleanView();

private:
  void prepareLogin();
  void wireCreateHero();
  void selectMan() { selectSex(1); }
  void selectWoman() { selectSex(2); }

  WindowContainer* windows_;
  std::shared_ptr<module::player::LoginUI> login_;
  std::unique_ptr<ServerSelect> select_;
  std::shared_ptr<module::player::CreateHeroUI> createHero_;
  std::shared_ptr<rt::Shape> backdrop_;
  int sex_ = 1;
  bool manNamed_ = false;
  bool womanNamed_ = false;
  NameSource names_;
};

}  // namespace tarvek
