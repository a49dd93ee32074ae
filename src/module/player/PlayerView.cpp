/*
 * Builds, fills and drops the two sign-in windows for the controller. Each window is made on first
 * use, either by its canBuild check, which keeps it only if all needed controls exist, or by its
 * accessor, which makes no such check. Adding and removing works on the window container's system
 * layer, while cleanView also drops the windows, so the next use starts from new ones. The
 * backdrop lies on the stage itself and lasts as long as the view.
 */
#include "module/player/PlayerView.h"

#include "container/WindowContainer.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/player/CreateHeroUI.h"
#include "layouts/module/player/LoginUI.h"
#include "module/player/PlayerConfig.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "ulvar/App.h"
#include "ulvar/core/managers/AssetManager.h"
#include "util/RandomName.h"

namespace tarvek {

using module::player::CreateHeroUI;
using module::player::LoginUI;

// cleanView leaves the backdrop on the stage, so it is taken off here.
PlayerView::~PlayerView() {
  if (backdrop_ && backdrop_->parent()) backdrop_->parent()->removeChild(backdrop_);
}

LoginUI& PlayerView::loginUI() {
  if (!login_) {
    login_ = ulvar::make<LoginUI>();
    prepareLogin();
  }
  return *login_;
}

void PlayerView::prepareLogin() {
  login_->frame_serverconnect->setVisible(false);
  login_->box_server_select->setVisible(false);
  // The picker is made from the login window, so one made from an earlier window must not serve
  // the new one.
  select_.reset();
}

bool PlayerView::loginOnScreen() const { return login_ && login_->parent() != nullptr; }

void PlayerView::addLogin() {
  if (windows_) windows_->addOnSystemLayer(std::static_pointer_cast<ulvar::Component>(loginUI().shared_from_this()));
}

void PlayerView::removeLogin() {
  // Only takes the window off the layer; login_ keeps it, with its contents, for a later addLogin.
  if (login_ && windows_) windows_->removeOnSystemLayer(login_);
}

ServerSelect& PlayerView::serverSelect() {
  if (!select_) select_ = std::make_unique<ServerSelect>(loginUI());
  return *select_;
}

void PlayerView::setLoginInput(bool on) {
  auto& ui = loginUI();
  ui.setMouseEnabled(on);
  // Both switches are needed: the first covers the window itself, this one the controls inside it.
  ui.setMouseChildren(on);
}

void PlayerView::render(int viewState, const std::string& serverMarkup, bool accountButton) {
  auto& ui = loginUI();
  const bool signedIn = viewState == PlayerConfig::VIEW_STATE_HAS_LOGIN;
  ui.btn_account_center->setVisible(signedIn && accountButton);
  ui.input_name->setVisible(signedIn);
  if (signedIn) ui.input_name->setText(serverMarkup);
}

void PlayerView::playServerconnectFrame() {
  auto* clip = loginUI().frame_serverconnect;
  clip->setVisible(true);
  // A repeated call leaves a running clip where it is.
  if (!clip->isPlaying()) clip->play();
}

void PlayerView::stopServerconnectFrame() {
  // Tests login_ directly, since loginUI() would build a window just to stop its clip.
  if (!login_) return;
  login_->frame_serverconnect->stop();
  login_->frame_serverconnect->setVisible(false);
}

void PlayerView::drawBackdrop(rt::Stage& stage) {
  auto tile = ulvar::App::asset().getBitmapData(PlayerConfig::kBackdrop);
  const double w = 2.0 * stage.fullScreenWidth(), h = 2.0 * stage.fullScreenHeight();
  if (!tile || w <= 0 || h <= 0) return;
  if (!backdrop_) backdrop_ = std::make_shared<rt::Shape>();
  // One repeating fill covers the area with whole tiles, the last row and column cut at its edge.
  auto& g = backdrop_->graphics();
  // The shape is reused, so the earlier fill is wiped before a new one is drawn.
  g.clear();
  g.beginBitmapFill(tile, std::nullopt, true);
  g.drawRect(0, 0, w, h);
  g.endFill();
  // Centres the area on the 640 by 960 layout: a screen of that size gives w 1280 and h 1920,
  // hence x -320 and y -480.
  backdrop_->setX((640 - w) / 2);
  backdrop_->setY((960 - h) / 2);
  // Index 0 puts it beneath everything already on the stage.
  stage.addChildAt(backdrop_, 0);
}

bool PlayerView::canBuildCreateHero() {
  if (createHero_) return true;
  auto ui = ulvar::make<CreateHeroUI>();
  // Without the kit's tags the layout builds boxes in their place and binds nothing.
  if (!ui->cb_man || !ui->cb_girl || !ui->cb_man_text || !ui->cb_girl_text || !ui->input_hero_name ||
      !ui->input_code || !ui->label_code || !ui->btn_dice || !ui->btn_enter_game) {
    rt::trace("role creation: its window could not be built");
    return false;
  }
  // Stored before wiring, because wireCreateHero selects a sex through createHeroUI(), which would
  // build a second window while createHero_ is empty.
  createHero_ = std::move(ui);
  wireCreateHero();
  return true;
}

bool PlayerView::canBuildLogin() {
  if (login_) return true;
  auto ui = ulvar::make<LoginUI>();
  if (!ui->input_name || !ui->btn_start || !ui->btn_account_center || !ui->label_version ||
      !ui->frame_serverconnect || !ui->box_server_select || !ui->box_last_login_server ||
      !ui->render_last_login_server || !ui->box_all_server || !ui->list_all_server) {
    rt::trace("login: its window could not be built");
    return false;
  }
  // Kept only after the check, so a failed build leaves login_ empty and the next call tries
  // again.
  login_ = std::move(ui);
  prepareLogin();
  return true;
}

CreateHeroUI& PlayerView::createHeroUI() {
  if (!createHero_) {
    createHero_ = ulvar::make<CreateHeroUI>();
    wireCreateHero();
  }
  return *createHero_;
}

void PlayerView::wireCreateHero() {
  createHero_->cb_girl->setClickHandler(ulvar::Handler(this, &PlayerView::selectWoman));
  createHero_->cb_girl_text->setClickHandler(ulvar::Handler(this, &PlayerView::selectWoman));
  createHero_->cb_man->setClickHandler(ulvar::Handler(this, &PlayerView::selectMan));
  createHero_->cb_man_text->setClickHandler(ulvar::Handler(this, &PlayerView::selectMan));
  sex_ = 1;
  selectSex(1);
}

void PlayerView::addCreateHero() {
  if (windows_) windows_->addOnSystemLayer(std::static_pointer_cast<ulvar::Component>(createHeroUI().shared_from_this()));
}

void PlayerView::selectSex(int sex) {
  auto& ui = createHeroUI();
  // Set before drawName, which draws for sex_.
  sex_ = sex;
  const bool man = sex == PlayerConfig::SEX_MAN;
  ui.cb_man->setSelected(man);
  ui.cb_man_text->setSelected(man);
  ui.cb_girl->setSelected(!man);
  ui.cb_girl_text->setSelected(!man);
  bool& named = man ? manNamed_ : womanNamed_;
  // Only a change of sex draws a name. After man is selected, manNamed_ is true and womanNamed_
  // false: tapping man again keeps the typed name, tapping woman draws a new one and clears
  // manNamed_, so going back draws once more.
  if (!named) {
    drawName();
    named = true;
    (man ? womanNamed_ : manNamed_) = false;
  }
}

void PlayerView::drawName() {
  // A source given through setNameSource takes precedence over the random names.
  const std::string name = names_ ? names_(sex_) : RandomName::getRandomName(sex_);
  createHeroUI().input_hero_name->setText(name);
}

void PlayerView::cleanView() {
  if (login_) {
    if (windows_) windows_->removeOnSystemLayer(login_);
    login_->removeFromContainer();
  }
  if (createHero_) {
    if (windows_) windows_->removeOnSystemLayer(createHero_);
    createHero_->removeFromContainer();
  }
  // The picker goes before the login window it was made from.
  select_.reset();
  login_.reset();
  createHero_.reset();
}

}  // namespace tarvek
