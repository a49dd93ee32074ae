#include "module/alert/AlertController.h"

#include <string>

#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "core/GameError.h"
#include "layouts/module/alert/AlertUI.h"
#include "layouts/module/alert/ChooseAlertItemRendererUI.h"
#include "module/alert/AlertConfig.h"
#include "module/alert/AlertView.h"
#include "module/guide/GuideController.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"

namespace tarvek {

namespace {

// The band of the panel the message is centred in.
constexpr double kTextBand = 300;

}  // namespace

AlertController::AlertController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                 ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers),
      view_(std::make_unique<AlertView>()),
      model_(gameData) {
  view_->chooseAlert.onBuilt([this](module::alert::ChooseAlertUI& w) {
    // The whole dialog drags the list, so a swipe need not start on a row.
    w.list_items->setMouseArea(&w);
    w.list_items->renderHandler = rt::Handler([](module::alert::ChooseAlertItemRendererUI* item, ChooseAlertVo* vo) {
      if (item) item->label_content->setText(vo ? vo->content : "");
    });
    w.image_select->addEventListener(rt::MouseEvent::CLICK, this, &AlertController::chooseSelected);
  });
  view_->achievementAlert.onBuilt([this](module::alert::AchievementAlertUI& w) {
    w.addEventListener(rt::MouseEvent::CLICK, this, &AlertController::checkAchievement);
  });
  armSortPopups();
}

AlertController::~AlertController() = default;

void AlertController::showWindow(int errorNo) {
  if (errorNo == GameError::ERROR_SUCCESS || errorNo == GameError::SHOP_REACH_SELL_COUNT_TOPLIMIT) return;
  if (errorNo == GameError::ERROR_CURRENCY_MUSSEL_NOT_ENOUGH) {
    // Short of stamina: the purchase opens instead of a text, for every message that carries it.
    if (buyMuscle_) buyMuscle_.execute();
    else rt::trace("alert: stamina short, no purchase hooked");
    return;
  }
  std::string text = AlertConfig::getErrorContent(errorNo);
  if (!text.empty()) showAlert(text);
}

namespace {

bool sameCallback(const rt::Handler& a, const rt::Handler& b) { return a.sameAs(b) && a.args == b.args; }

}  // namespace

bool AlertController::AlertRecord::sameAs(const AlertRecord& o) const {
  return text == o.text && align == o.align && isTop == o.isTop && isConfirm == o.isConfirm && isMask == o.isMask &&
         sameCallback(confirm, o.confirm) && sameCallback(cancel, o.cancel) && sameCallback(hide, o.hide);
}

void AlertController::request(AlertRecord record) {
  // One loss of the link can raise the same alert many times: the player taps it through once.
  for (const AlertRecord& r : queue_)
    if (r.sameAs(record)) return rt::trace("alert: \"" + record.text + "\" is up or queued already");
  queue_.push_back(std::move(record));
  showNext();
}

void AlertController::closeAlerts(const std::string& text) {
  if (queue_.empty()) return;
  // Those waiting go uncalled; the one up closes as a tap would, so the queue moves on.
  const bool frontMatches = shown_ && queue_.front().text == text;
  for (auto it = queue_.begin() + (shown_ ? 1 : 0); it != queue_.end();)
    it = it->text == text ? queue_.erase(it) : std::next(it);
  if (frontMatches && !closing_) close(nullptr);
}

void AlertController::showAlert(const RichText& text, const rt::Handler& confirmHandler,
                                const rt::Handler& cancelHandler, const rt::Handler& hideHandler,
                                const std::string& align, bool isTop) {
  showAlert(text.markup(), confirmHandler, cancelHandler, hideHandler, align, isTop);
}

void AlertController::showAlert(const std::string& text, const rt::Handler& confirmHandler,
                                const rt::Handler& cancelHandler, const rt::Handler& hideHandler,
                                const std::string& align, bool isTop) {
  AlertRecord r;
  r.text = text;
  r.confirm = confirmHandler;
  r.cancel = cancelHandler;
  r.hide = hideHandler;
  r.align = align;
  r.isTop = isTop;
  if (controllerContainer && controllerContainer->guideContriller) controllerContainer->guideContriller->alertShown(text);
  request(std::move(r));
}

void AlertController::showConfirmAlert(const std::string& text, const rt::Handler& confirmHandler) {
  AlertRecord r;
  r.text = text;
  r.confirm = confirmHandler;
  r.isConfirm = true;
  request(std::move(r));
}

void AlertController::showMaskAlert(const std::string& text) {
  AlertRecord r;
  r.text = text;
  r.isMask = true;
  request(std::move(r));
}

void AlertController::showExit() { showAlert(kExitText, rt::Handler(this, &AlertController::exitGame), rt::Handler()); }

void AlertController::exitGame() { rt::Loop::current().quit(); }

bool AlertController::hasWindow() const { return windowContainer && view_->alertUsable(); }

bool AlertController::alertShowing() const {
  if (!hasWindow()) return shown_;
  auto& w = view_->alert();
  return w.parent() && w.visible();
}

void AlertController::showNext() {
  if (queue_.empty() || alertShowing()) return;
  if (shown_) {
    // Its window was taken off by other means (the sign-in screen empties the layers): it goes uncalled.
    queue_.pop_front();
    shown_ = false;
    if (queue_.empty()) return;
  }
  shown_ = true;
  present(queue_.front());
}

void AlertController::present(const AlertRecord& r) {
  if (!hasWindow()) return;
  auto& w = view_->alert();
  if (r.isMask) {
    unregisterTaps();
    w.box_buttons->setVisible(false);
    w.btn_confirm_1->setVisible(false);
  } else {
    init();
    w.text_tips->setVisible(clickTips_);
    w.box_buttons->setVisible(r.withButtons());
    w.btn_confirm_1->setVisible(r.isConfirm);
    w.text_content->setAlign(r.align);
  }
  if (textMid_) w.text_content->setMargin("0,80,0,0");
  w.text_content->setText(r.text);
  centreText();
  if (r.isTop) windowContainer->addOnTopLayer(view_->alert.ptr());
  else windowContainer->addOnAlertLayer(view_->alert.ptr());
}

void AlertController::init() {
  if (registered_ || !hasWindow()) return;
  registered_ = true;
  auto& w = view_->alert();
  w.addEventListener(rt::MouseEvent::CLICK, this, &AlertController::onWindowClick);
  // Own handlers: the alert's buttons make no click sound of the kit's global handler.
  w.btn_confirm->setClickHandler(rt::Handler(this, &AlertController::confirm));
  w.btn_confirm_1->setClickHandler(rt::Handler(this, &AlertController::confirm));
  w.btn_cancel->setClickHandler(rt::Handler(this, &AlertController::cancel));
}

void AlertController::unregisterTaps() {
  auto& w = view_->alert();
  w.removeEventListener(rt::MouseEvent::CLICK, this, &AlertController::onWindowClick);
  for (auto* b : {w.btn_confirm, w.btn_confirm_1, w.btn_cancel}) b->setClickHandler(rt::Handler());
  registered_ = false;
}

void AlertController::onWindowClick(rt::Event& e) {
  auto& w = view_->alert();
  // A button's tap is its own: it must not also close the button-less alert it may have brought up.
  for (const ulvar::UMenuButton* b : {w.btn_confirm, w.btn_cancel, w.btn_confirm_1})
    if (AlertView::within(e.target(), b)) return;
  tap();
}

void AlertController::centreText() {
  if (!hasWindow()) return;
  view_->alert().callLater(rt::Handler(this, &AlertController::placeText).ownedBy(life_.ref()));
}

void AlertController::placeText() {
  auto& text = *view_->alert().text_content;
  const int h = int(text.textField().textHeight() + 10);
  text.setY((kTextBand - h) / 2);
}

void AlertController::updateAlert(const std::string& text) {
  if (!shown_ || queue_.empty()) {
    if (hasWindow()) view_->alert().text_content->setText(text);
    return;
  }
  queue_.front().text = text;
  if (!hasWindow()) return;
  view_->alert().text_content->setText(text);
  centreText();
}

void AlertController::showClickTips() {
  clickTips_ = true;
  if (hasWindow()) view_->alert().text_tips->setVisible(true);
}

void AlertController::setAlertTextMid() {
  textMid_ = true;
  if (!hasWindow()) return;
  view_->alert().text_content->setMargin("0,80,0,0");
  centreText();
}

void AlertController::takeWindowOff() {
  if (hasWindow()) view_->alert().removeFromContainer();
}

void AlertController::close(rt::Handler AlertRecord::*first) {
  // The callbacks run while the window is still up, so an alert they request waits behind those queued.
  closing_ = true;
  AlertRecord front = queue_.front();
  if (first) (front.*first).execute();
  queue_.pop_front();
  shown_ = false;
  takeWindowOff();
  // A confirm may be the step a tutorial pointed at: its overlays go with the alert.
  if (first == &AlertRecord::confirm && controllerContainer && controllerContainer->guideContriller)
    controllerContainer->guideContriller->endGuide();
  closing_ = false;
  front.hide.execute();
  showNext();
}

bool AlertController::upFor(bool (*form)(const AlertRecord&)) const {
  // An alert whose window something else took off is no longer up: nothing of it runs.
  return shown_ && !closing_ && alertShowing() && !queue_.empty() && form(queue_.front());
}

void AlertController::confirm() {
  if (upFor([](const AlertRecord& r) { return r.withButtons() || r.isConfirm; })) close(&AlertRecord::confirm);
}

void AlertController::cancel() {
  if (upFor([](const AlertRecord& r) { return r.withButtons(); })) close(&AlertRecord::cancel);
}

void AlertController::tap() {
  if (upFor([](const AlertRecord& r) { return r.closesOnTap(); })) close(nullptr);
}

}  // namespace tarvek
