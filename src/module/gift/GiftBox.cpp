/*
 * Ties the chest button to the server's flag and runs the gift page from the tap to the collected
 * reply. open() sends the request, and getRewards() turns its reply into a fresh page, whose
 * button leads on to collect() and collected(). The loader overlay goes up before each request and
 * comes down first in its reply handler, so an error reply does not leave it standing. _shown
 * keeps the last flag even while no button is set.
 */
#include "module/gift/GiftBox.h"

#include <algorithm>
#include <vector>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/gift/RewardsItemRendererUI.h"
#include "layouts/module/gift/RewardsUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/alert/AlertController.h"
#include "module/chat/ChatConfig.h"
#include "module/gift/GiftBoxModel.h"
#include "module/loader/LoaderController.h"
#include "module/main/MainController.h"
#include "module/rewards/RewardsController.h"
#include "module/util/UrlManager.h"
#include "module/util/ReplyFields.h"
#include "module/util/Screen.h"
#include "runtime/display/MouseEvent.h"
#include "util/NumUtils.h"

namespace tarvek {

using reply::contentOf;
using reply::errnoOf;

namespace {
// A gift without a time sorts and dates as time 0, so the sort keeps a strict order.
int64_t timeOf(const rt::Value& gift) { return NumUtils::wholeNumber(gift["time"].toNumber()); }
}  // namespace

GiftBox::GiftBox(orvel::ICommand* cmd, orvel::IData* data, ControllerContainer* controllers)
    : command_(cmd),
      data_(data),
      controllers_(controllers) {
  page_.setStackHide(rt::Handler(this, &GiftBox::hidePage));
  // The wiring sits in the built hook because each showing has its own widgets. It must be done
  // before getRewards() hands over the rows, which renderRow() draws.
  page_.onBuilt([this](module::gift::RewardsUI& ui) {
    ui.list_rewards->renderHandler = rt::Handler(this, &GiftBox::renderRow);
    ui.btn_get->addEventListener(rt::MouseEvent::CLICK, page_.life(), this, &GiftBox::collect);
  });
}

GiftBox::~GiftBox() = default;

module::gift::RewardsUI* GiftBox::page() const { return page_.ui(); }

void GiftBox::setButton(ulvar::Component* box) {
  button_ = box;
  // Applies a flag that arrived before the button was set.
  setShown(_shown);
}

void GiftBox::setShown(bool shown) {
  _shown = shown;
  if (button_) button_->setVisible(shown);
}

void GiftBox::giftHandler(const rt::Value& message, const rt::Value&) {
  const rt::Value c = contentOf(message);
  // An error or a reply without content leaves the chest as it was.
  if (errnoOf(message) == 0 && !c.isNullish()) setShown(c["showFlag"].toBoolean());
}

void GiftBox::open() {
  if (controllers_->loaderController) controllers_->loaderController->show();
  command_->call(GameCommand::GIFT_GET_INFO, rt::Handler(this, &GiftBox::getRewards));
}

void GiftBox::getRewards(const rt::Value& message, const rt::Value&) {
  if (controllers_->loaderController) controllers_->loaderController->hide();
  const rt::Value gifts = contentOf(message);
  if (errnoOf(message) != 0 || gifts.isNullish()) return;
  std::vector<rt::Value> sorted;
  for (size_t i = 0; i < gifts.length(); ++i) sorted.push_back(gifts[i]);
  // Newest first. The stable sort keeps gifts of equal time in the order of the reply.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const rt::Value& a, const rt::Value& b) { return timeOf(a) > timeOf(b); });
  rt::Value rows = rt::Value::array();
  for (const auto& gift : sorted) {
    const std::string title = GiftBoxModel::getLoginDate(timeOf(gift)) + " " +
                              GiftBoxModel::getRewardType(gift["giftType"].toInt32());
    // One row per reward, not per gift: two gifts with three rewards each give six rows, and the
    // label's first figure reads 6.
    for (auto& vo : RewardsController::getAllVoList(gift["rewards"])) {
      // Replaces the reward's own name, since renderRow() shows this field as the row's title.
      vo->name = title;
      rows.push(rt::Value(vo));
    }
  }
  // Each list is a new page over the last one, as each reply pushes one.
  page_.hide();
  auto& ui = page_.show();
  GiftBoxModel model(data_);
  ui.label_describe->setText(model.getGiftDescribe() + " " + std::to_string(rows.length()) + "/" +
                             std::to_string(model.getGiftMax()));
  ui.list_rewards->setArray(rows);
  page_.push(controllers_->mainController, "PANEL");
}

void GiftBox::renderRow(module::gift::RewardsItemRendererUI* row, const rt::Value& item) {
  auto vo = item.as<RewardsItemVo>();
  if (!row || !vo) return;
  row->clip_back->setFrame(1);
  auto& head = *row->item_head;
  // Both branches set both visibilities, so a row drawn earlier with the other kind of picture
  // does not keep it.
  if (!vo->asset.empty()) {
    head.image_head->setVisible(true);
    head.image_head->setUrl(UrlManager::getUrl(vo->asset));
    head.clip_coins->setVisible(false);
  } else {
    head.image_head->setVisible(false);
    head.clip_coins->setVisible(true);
    head.clip_coins->setFrame(vo->coinFrame);
  }
  row->label_content->setText(vo->value + " " + vo->unit);
  row->label_title->setText(vo->name);
}

void GiftBox::collect() {
  if (controllers_->loaderController) controllers_->loaderController->show();
  // Not owned by the page: the overlay comes down even when the page was left meanwhile.
  command_->call(GameCommand::GIFT_GET_REWARD, rt::Handler(this, &GiftBox::collected));
}

void GiftBox::collected(const rt::Value& message, const rt::Value&) {
  if (controllers_->loaderController) controllers_->loaderController->hide();
  // On an error the chest and the page stay, so the player can tap again.
  if (errnoOf(message) != 0) return;
  if (controllers_->alertController) controllers_->alertController->showAlert(ChatConfig::REWARDS_DONE);
  setShown(false);
  // The player may have left the page while the request was out, and goBack() would then close
  // some other page.
  if (!page_.isShown()) return;
  if (controllers_->mainController) controllers_->mainController->goBack();
  page_.hide();
}

// Leaving the page hides the chest even when nothing was collected; a later message with showFlag
// set brings it back through giftHandler().
void GiftBox::hidePage(double showing) {
  setShown(false);
  page_.hide(static_cast<PageLife::Showing>(showing));
}

}  // namespace tarvek
