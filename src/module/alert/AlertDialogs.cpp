// The dialogs of the alert module that are not queued: charge, VIP, choice, new feature, achievements.
#include <string>

#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "module/alert/AlertController.h"
#include "layouts/module/alert/ChooseAlertItemRendererUI.h"
#include "module/alert/AlertView.h"
#include "module/news/NewsController.h"
#include "module/publicComponents/RendererManager.h"
#include "module/unlock/UnlockController.h"
#include "module/vip/VipController.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"

namespace tarvek {

namespace {

/// The handler with params after its own bound values.
rt::Handler withArgs(const rt::Handler& h, const rt::Args& params) {
  // With no params the result is a plain copy that still shares its bound values with the
  // original.
  if (params.empty()) return h;
  rt::Handler bound = h;
  // Copying a handler copies only the pointer to its bound values, so they go into a new list
  // before params are added. Appending in place would change the caller's handler too. Values {7}
  // bound earlier and params {3, 4} give {7, 3, 4}.
  rt::Args all = h.args ? *h.args : rt::Args{};
  all.insert(all.end(), params.begin(), params.end());
  bound.args = std::make_shared<rt::Args>(std::move(all));
  return bound;
}

/// Takes a dialog out of its slot, runs what its button does while it is still up, then takes it off:
/// a callback that opens the same dialog again gets a fresh one, which stays.
template <class T>
void closeDiscarding(AlertWindowSlot<T>& slot, const std::function<void()>& run) {
  // A copy of the pointer, not a reference to it: forget() empties the slot, and this copy keeps
  // the window alive until it is taken off its container.
  auto window = slot.ptr();
  slot.forget();
  run();
  window->removeFromContainer();
}

struct UnlockIcon {
  int unlockType;
  int frame;
};
// The icon frame of each feature a level-up can open; the friends and corps features show a text instead.
constexpr UnlockIcon kUnlockIcons[] = {{6, 0}, {7, 1}, {10, 2}, {30, 3}, {20, 4}, {40, 5}, {1, 6}, {2, 7}};

}  // namespace

// Without a window container nothing is put up, and the caller is not told.
void AlertController::addOnAlertLayer(const std::shared_ptr<ulvar::Component>& window) {
  if (windowContainer) windowContainer->addOnAlertLayer(window);
}

// ---- Charge dialog

void AlertController::showChargeAlert(const RichText& content, const rt::Handler& confirmHandler,
                                      const rt::Handler& cancelHandler, const rt::Args& params) {
  // Reduced to markup, so both overloads share the wiring of the string version.
  showChargeAlert(content.markup(), confirmHandler, cancelHandler, params);
}

void AlertController::showChargeAlert(const std::string& content, const rt::Handler& confirmHandler,
                                      const rt::Handler& cancelHandler, const rt::Args& params) {
  // The same params are added to both handlers, so confirm and cancel each get them after their
  // own bound values.
  chargeConfirm_ = withArgs(confirmHandler, params);
  chargeCancel_ = withArgs(cancelHandler, params);
  // The button methods use view_ without checking it; they are wired here only once this test has
  // passed.
  if (!hasWindow()) return;
  auto& w = view_->chargeAlert();
  w.label_content->setText(content);
  // Each of the three buttons empties the slot, so the next call builds a new window that has to
  // be wired again.
  w.btn_confirm->setClickHandler(rt::Handler(this, &AlertController::chargeConfirm));
  w.btn_cancel->setClickHandler(rt::Handler(this, &AlertController::chargeCancel));
  w.btn_charge->setClickHandler(rt::Handler(this, &AlertController::chargeToCharge));
  addOnAlertLayer(view_->chargeAlert.ptr());
}

void AlertController::chargeConfirm() {
  // The handler is captured by copy. If it opens another charge dialog, chargeConfirm_ is
  // overwritten while the old handler is still running.
  closeDiscarding(view_->chargeAlert, [h = chargeConfirm_] { h.execute(); });
}

void AlertController::chargeCancel() {
  closeDiscarding(view_->chargeAlert, [h = chargeCancel_] { h.execute(); });
}

// Runs neither the confirm nor the cancel handler. The dialog is gone before the charge window
// opens, and without a news controller it just closes.
void AlertController::chargeToCharge() {
  view_->chargeAlert.drop();
  if (auto* news = controllerContainer ? controllerContainer->newsController : nullptr) news->showChargeWindow();
}

// ---- VIP dialogs

void AlertController::showVipAlert(const std::string& text, int frame, int count, int maxCount, int cost,
                                   const rt::Handler& showVipHandler) {
  vipHandler_ = showVipHandler;
  if (!hasWindow()) return;
  auto& w = view_->vipAlert();
  w.label_content->setText(text);
  w.label_cost->setText(std::to_string(cost));
  w.label_count->setText(std::to_string(count));
  // The slash belongs to this label: a count of 2 with a maximum of 5 fills the two labels with
  // "2" and "/5".
  w.label_max_count->setText("/" + std::to_string(maxCount));
  w.clip_title->setFrame(frame);
  w.btn_check_vip->setClickHandler(rt::Handler(this, &AlertController::vipCheck));
  w.btn_cancel->setClickHandler(rt::Handler(this, &AlertController::vipCancel));
  addOnAlertLayer(view_->vipAlert.ptr());
}

void AlertController::vipCheck() {
  // The caller's handler runs before the VIP window opens, and both happen while this dialog is
  // still up. Its slot is already empty, so the handler may ask for a new one.
  closeDiscarding(view_->vipAlert, [this, h = vipHandler_] {
    h.execute();
    if (auto* vip = controllerContainer ? controllerContainer->vipController : nullptr) vip->showWindow();
  });
}

// Dropped without running vipHandler_; cancelling is not reported to the caller.
void AlertController::vipCancel() { view_->vipAlert.drop(); }

// Takes no handler: its check button leads only to the VIP window.
void AlertController::showSimpleVipAlert(const std::string& text) {
  if (!hasWindow()) return;
  auto& w = view_->vipSimpleAlert();
  w.label_content->setText(text);
  w.btn_check_vip->setClickHandler(rt::Handler(this, &AlertController::vipSimpleCheck));
  w.btn_cancel->setClickHandler(rt::Handler(this, &AlertController::vipSimpleCancel));
  addOnAlertLayer(view_->vipSimpleAlert.ptr());
}

void AlertController::vipSimpleCheck() {
  closeDiscarding(view_->vipSimpleAlert, [this] {
    if (auto* vip = controllerContainer ? controllerContainer->vipController : nullptr) vip->showWindow();
  });
}

void AlertController::vipSimpleCancel() { view_->vipSimpleAlert.drop(); }

// ---- Choice dialog

void AlertController::showChooseAlert(const std::vector<ChooseAlertVoPtr>& selections,
                                      const rt::Handler& selectedHandler, int index) {
  chooseHandler_ = selectedHandler;
  if (!hasWindow()) return;
  auto& w = view_->chooseAlert();
  rt::Value entries = rt::Value::array();
  for (const auto& s : selections) entries.push(rt::Value(s));
  w.list_items->setArray(entries);
  // The index refers to the entries just set; chooseSelected later reads the page index back from
  // the list to find the choice.
  w.list_items->setPageIndex(index);
  addOnAlertLayer(view_->chooseAlert.ptr());
}

void AlertController::chooseSelected() {
  auto& list = *view_->chooseAlert().list_items;
  // A drag that ends on the bar, or a list still gliding, chooses nothing.
  if (list.isMoving() || list.moved()) return;
  const int first = list.pageIndex();
  // The chosen entry is the one after the page index: at page index 3 it is array entry 4, and the
  // handler gets that entry together with 3, not 4. It is read before the slot is emptied.
  rt::Value entry = list.array()[first + 1];
  closeDiscarding(view_->chooseAlert, [h = chooseHandler_, entry, first] { h.executeWith({entry, first}); });
}

// The window stays in its slot, so the next choice dialog reuses it. The handler is not called.
void AlertController::closeChooseAlert() { view_->chooseAlert.takeOff(); }

// ---- New-feature dialog

void AlertController::showNewActiveAlert(int unlockType, const rt::Handler& connectFun, const rt::Args& connectParams,
                                         const rt::Handler& closeHandler) {
  newActiveClose_ = closeHandler;
  // connectParams go to the connect handler alone; the close handler is kept as it was passed.
  newActiveConnect_ = withArgs(connectFun, connectParams);
  newActiveType_ = unlockType;
  if (!hasWindow()) return;
  auto& w = view_->newActiveAlert();
  w.btn_taste->setClickHandler(rt::Handler(this, &AlertController::newActiveTaste));
  w.btn_close->setClickHandler(rt::Handler(this, &AlertController::newActiveClose));
  // Both buttons only take this window off, so it is reused. Visibility is set back on each call,
  // or the icon hidden for a text feature would stay hidden for the next one.
  w.clip_big->setVisible(true);
  w.image_text->setVisible(true);
  w.label_text->setVisible(false);
  // Type 30 picks frame 3. A type without a row leaves the clip on the frame it had.
  for (const auto& icon : kUnlockIcons)
    if (icon.unlockType == unlockType) w.clip_big->setFrame(icon.frame);
  // These two have no row in the table: the icon and image give way to a text label.
  if (unlockType == kUnlockFriend || unlockType == kUnlockArmySystem) {
    w.clip_big->setVisible(false);
    w.image_text->setVisible(false);
    w.label_text->setVisible(true);
    w.label_text->setText(unlockType == kUnlockFriend ? AlertConfig::kFriendOpenText : AlertConfig::kArmyOpenText);
  }
  addOnAlertLayer(view_->newActiveAlert.ptr());
}

void AlertController::newActiveClose() {
  // Off first, so a close handler that shows this dialog again leaves it on the screen.
  view_->newActiveAlert.takeOff();
  newActiveClose_.execute();
}

void AlertController::newActiveTaste() {
  // Trying the shop stops its button's glow, as a tap on the button would.
  if (newActiveType_ == UnlockType::SHOP)
    if (auto* unlock = controllerContainer ? controllerContainer->unlockController : nullptr)
      unlock->setClickStateClicked(UnlockType::BTN_MAIN_SHOP);
  // Trying the feature runs both handlers in this order: connect while the dialog is up, close
  // once it is off.
  newActiveConnect_.execute();
  view_->newActiveAlert.takeOff();
  newActiveClose_.execute();
}

// ---- Achievement notices

void AlertController::showAchievementAlert(const rt::Value& rc, const rt::Value&) {
  auto* reply = orvel::ResponseContent::from(rc);
  // Replies without content, or of another notice type, leave the waiting list untouched.
  if (!reply || reply->content.isNullish()) return;
  if (reply->content["noticeBigType"].toInt32() != kAchievementNotice) return;
  auto reached = model_.getAchievementList(reply->content["achievementConfigIdSet"]);
  // Only queued here; checkAchievement shows them, one per call.
  pendingAchievements_.insert(pendingAchievements_.end(), reached.begin(), reached.end());
}

// Each call moves one step: it shows one waiting notice in the shared window, or takes the window
// off when none is left. With 5 and 6 waiting and 9 pushed later, three calls show 9, 6 and 5, and
// the fourth removes the window.
void AlertController::checkAchievement() {
  if (!hasWindow()) return;
  auto& w = view_->achievementAlert();
  if (pendingAchievements_.empty()) {
    view_->achievementAlert.takeOff();
    return;
  }
  // Newest first: the last id of the latest push.
  AchievementVoPtr vo = pendingAchievements_.back();
  // vo holds its own reference, so the notice outlives its removal from the list until it has been
  // rendered.
  pendingAchievements_.pop_back();
  RendererManager::achievementRenderHandler(w.item_achievement, vo.get());
  addOnAlertLayer(view_->achievementAlert.ptr());
}

}  // namespace tarvek
