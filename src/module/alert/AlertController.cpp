#include "module/alert/AlertController.h"

#include <string>

#include "core/GameError.h"
#include "module/alert/AlertConfig.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"

namespace tarvek {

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

void AlertController::request(AlertRecord record) { queue_.push_back(std::move(record)); }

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

void AlertController::updateAlert(const std::string& text) {
  if (!queue_.empty()) queue_.front().text = text;
}

void AlertController::close(rt::Handler AlertRecord::*first) {
  // Taken off before the callbacks run, so an alert they request waits behind those already queued.
  AlertRecord front = std::move(queue_.front());
  queue_.pop_front();
  if (first) (front.*first).execute();
  front.hide.execute();
}

void AlertController::confirm() {
  if (queue_.empty() || !(queue_.front().withButtons() || queue_.front().isConfirm)) return;
  close(&AlertRecord::confirm);
}

void AlertController::cancel() {
  if (queue_.empty() || !queue_.front().withButtons()) return;
  close(&AlertRecord::cancel);
}

void AlertController::tap() {
  if (queue_.empty() || !queue_.front().closesOnTap()) return;
  close(nullptr);
}

}  // namespace tarvek
