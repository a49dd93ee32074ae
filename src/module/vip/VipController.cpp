/*
 * Shows the VIP page and decides whether the VIP level allows a further purchase or a feature.
 * Opening the page sends two requests one after the other and then fills the window from VipModel,
 * so the page reads the store and not the replies. The handlers for rows and buttons are attached
 * when the window is built, before the first fill. The two check methods raise their alert
 * themselves when they refuse, so a caller has nothing more to do on false than stop.
 */
#include "module/vip/VipController.h"

#include <algorithm>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/vip/VipItemRendererUI.h"
#include "layouts/module/vip/VipUI.h"
#include "module/alert/AlertController.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/news/NewsController.h"
#include "module/publicComponents/RendererManager.h"
#include "module/util/Screen.h"
#include "module/vip/VipConfig.h"
#include "module/vip/VipModel.h"
#include "module/vip/VipType.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/UProgressBar.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::publicComponents::HeadItemRendererUI;
using module::vip::VipItemRendererUI;
using module::vip::VipUI;

namespace {

// Ties a purchase type to its alert text, the alert's title frame and the VipItemVo field that
// holds the daily cap. The member pointer lets one lookup read a different field for each type.
struct Gate {
  const char* type;
  const char* text;
  int titleFrame;
  int32_t VipItemVo::*cap;
};

// A new purchase type with a VIP cap needs a row here; without one the gate works with a cap of 0.
constexpr Gate kGates[] = {
    {VipType::TYPE_LUCKY_TABLE, VipConfig::ALERT1, 0, &VipItemVo::maxTurnTableCount},
    {VipType::TYPE_MAGIC_TOWER, VipConfig::ALERT5, 1, &VipItemVo::maxResetTowerCount},
    {VipType::TYPE_LEARN_FIGHT, VipConfig::ALERT3, 2, &VipItemVo::maxBuyLearnCount},
    {VipType::TYPE_MUSSLE, VipConfig::ALERT2, 3, &VipItemVo::maxBuyPhysicalStrengthCount},
    {VipType::TYPE_RANK_FIGHT, VipConfig::ALERT4, 4, &VipItemVo::maxBuyArenaCount},
};

void showGift(HeadItemRendererUI* head, const CardItemVoPtr& vo, bool isRune) {
  // Set in both directions, so a head hidden for a row without a gift comes back when it is drawn
  // with one.
  head->setVisible(vo != nullptr);
  if (!vo) return;
  // A gift is no deck cell: it shows no lock, whatever the configuration-only object says of being owned.
  RendererManager::headRenderNoNameHandler(head, vo.get());
  // Comes after the shared renderer, so whatever that does to the stars, a rune ends up without
  // them.
  if (isRune) head->list_stars->setVisible(false);
}

}  // namespace

VipController::VipController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                             ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers) {
  // Handlers belong to the window object, so they are set here for each one built and not at each
  // fill. The click on box_mouse is bound to the window's life and ends with it.
  view_.window().onBuilt([this](VipUI& ui) {
    ui.list_vip->renderHandler = rt::Handler(this, &VipController::renderRow);
    ui.list_vip->clickHandler = rt::Handler(this, &VipController::rowTapped);
    ui.box_mouse->addEventListener(rt::MouseEvent::CLICK, view_.window().life(), this, &VipController::backTapped);
    ui.btn_charge->setClickHandler(rt::Handler(this, &VipController::chargeTapped));
  });
}

// ---- The page

void VipController::showWindow() {
  // A failed 3601 or 2011 leaves the store as it was; the page shows that.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::VIP_GET_INFO, rt::Value::null(), {}, false)
      .then(GameCommand::RECHARGE_GET_INFO, rt::Value::null(), {}, false)
      .run([this] { fillPage(); });
}

// Runs after both requests were answered, whether they succeeded or not. It shows the window,
// fills it from the model and pushes it last, so the page is complete when it goes on the stack.
void VipController::fillPage() {
  auto& page = view_.window();
  VipUI& ui = page.show();
  rt::Value rows = rt::Value::array();
  for (const auto& vo : VipModel::getVipList()) rows.push(rt::Value(vo));
  ui.list_vip->setArray(rows);
  VipItemVoPtr current = VipModel::getVipCurrentLevelVo();
  const int level = VipModel::getVipLevel();
  // Pages count from 0 and levels from 1: level 5 opens page 4, and levels 0 and 1 both open page
  // 0.
  ui.list_vip->setPageIndex(std::max(0, level - 1));
  if (!current) {
    // Without a row for the level, the progress parts are cleared so that values from an earlier
    // fill do not stay.
    rt::trace("vip: no VIP configuration for level " + std::to_string(level) + "; the page shows no progress");
    ui.progress_exp->setValue(0);
    ui.label_progress->setText("");
    ui.label_describe->setText("");
  } else if (current->maxCharged <= 0) {
    // A maximum of 0 or less means there is no further level. Testing it before the last branch
    // also keeps the division there from dividing by zero.
    ui.label_progress->setText(VipConfig::VIP_MAX);
    ui.progress_exp->setValue(1);
    ui.label_describe->setText(VipConfig::DES_5);
  } else {
    // With 30 charged of 100 the bar stands at 0.3, the label reads 30/100 and the line below
    // names the 70 still to pay for the next level.
    ui.progress_exp->setValue(static_cast<double>(current->charged) / current->maxCharged);
    ui.label_progress->setText(std::to_string(current->charged) + "/" + std::to_string(current->maxCharged));
    ui.label_describe->setText(std::string(VipConfig::DES_3) + "<font color='" + VipConfig::FIGURE_COLOR + "'>" +
                               std::to_string(current->maxCharged - current->charged) + "晶钻</font>" +
                               VipConfig::DES_4 + std::to_string(level + 1));
  }
  // The level is drawn with one clip per digit, the frame number being the digit: 12 sets frames 1
  // and 2, while 7 sets frame 7 and hides the second clip. The max keeps a minus sign out of the
  // digits.
  const std::string digits = std::to_string(std::max(0, level));
  ui.clip_vip_num_1->setFrame(digits[0] - '0');
  ui.clip_vip_num_2->setVisible(digits.size() >= 2);
  if (digits.size() >= 2) ui.clip_vip_num_2->setFrame(digits[1] - '0');
  // The handler passed here is showWindow, so running it sends both requests again before the page
  // is filled.
  page.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &VipController::showWindow), false);
}

void VipController::renderRow(VipItemRendererUI* row, VipItemVo* vo) {
  if (!row || !vo) return;
  // The entry marked isLast is in the list but has no content of its own, so its row is hidden and
  // left unfilled.
  row->setVisible(!vo->isLast);
  if (vo->isLast) return;
  row->clip_title->setFrame(vo->titleFrame);
  row->label_content->setText(vo->describe);
  row->label_describe->setText(vo->titleDes);
  showGift(row->item_1, vo->cardVo, false);
  showGift(row->item_2, vo->runeVo, true);
}

void VipController::rowTapped(ulvar::ListClickEvent* click) {
  // The click may come without a row, and the row's data may not be a VipItemVo; both end the tap
  // without effect.
  if (!click || !click->currentTarget) return;
  auto* row = dynamic_cast<VipItemRendererUI*>(click->currentTarget.get());
  auto vo = click->currentTarget->data.as<VipItemVo>();
  auto* cards = controllerContainer->cardInfoController;
  if (!row || !vo || !cards) return;
  // The target may be a part inside the gift's head, so its parents are searched. A tap elsewhere
  // on the row opens nothing, and neither does one on a gift the row does not have.
  if (vo->cardVo && isWithin(click->target.get(), row->item_1)) cards->showWindow(vo->cardVo, false);
  else if (vo->runeVo && isWithin(click->target.get(), row->item_2)) cards->showWindow(vo->runeVo, false);
}

void VipController::chargeTapped() {
  if (auto* news = controllerContainer->newsController) news->showChargeWindow();
}

void VipController::backTapped() { controllerContainer->mainController->goBack(); }

// ---- The gate and the plain alerts

bool VipController::checkVipLevelEnableBuy(const std::string& type, int count, int freeCount, int maxFreeCount,
                                           int cost, const rt::Handler& showVipHandler) {
  // The cap comes from the current level's row. With no row there is nothing to compare with, so
  // the purchase is let through.
  VipItemVoPtr vip = ModelManager::getVipCurrentLevelVo();
  if (!vip) {
    rt::trace("vip: the VIP level has no configuration row; the purchase is left to the server");
    return true;
  }
  // These defaults stand for a type not found in kGates: with a cap of 0, a count of 0 or more is
  // refused.
  const char* text = "";
  int titleFrame = 0;
  int cap = 0;
  for (const Gate& g : kGates) {
    if (type != g.type) continue;
    text = g.text;
    titleFrame = g.titleFrame;
    cap = (*vip).*g.cap;
  }
  // count is what was already bought, so with a cap of 3 the counts 0 to 2 pass and 3 is refused.
  if (count < cap) return true;
  // The total shown adds the free uses to the cap: 1 free and a cap of 3 give 4. The refusal
  // stands even when there is no alert controller to show it.
  if (auto* alert = controllerContainer ? controllerContainer->alertController : nullptr)
    alert->showVipAlert(text, titleFrame, freeCount, maxFreeCount + cap, cost, showVipHandler);
  return false;
}

// Reaching the needed level exactly is enough: level 3 passes a need of 3, while level 2 gets the
// alert and false.
bool VipController::checkVipLevelEnough(int needLevel) {
  if (needLevel <= VipModel::getVipLevel()) return true;
  if (auto* alert = controllerContainer ? controllerContainer->alertController : nullptr)
    alert->showSimpleVipAlert(VipConfig::ALERT_1);
  return false;
}

// Shows its text without comparing levels, so the caller decides when it applies; vipLevel goes
// into the text as given.
void VipController::showVipRuneOpenAlert(int vipLevel) {
  if (auto* alert = controllerContainer ? controllerContainer->alertController : nullptr)
    alert->showSimpleVipAlert(std::string(VipConfig::VIP_RUNE_LEVEL_1) + std::to_string(vipLevel) +
                              VipConfig::VIP_RUNE_LEVEL_2);
}

}  // namespace tarvek
