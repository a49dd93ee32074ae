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

void AlertController::showAlert(const std::string& text, const rt::Handler& confirmHandler,
                                const rt::Handler& cancelHandler) {
  queue_.push_back({text, confirmHandler, cancelHandler, static_cast<bool>(cancelHandler)});
}

void AlertController::showExit() { queue_.push_back({kExitText, rt::Handler(this, &AlertController::exitGame), {}, true}); }

void AlertController::exitGame() { rt::Loop::current().quit(); }

void AlertController::confirm() {
  if (queue_.empty()) return;
  AlertRecord front = std::move(queue_.front());
  queue_.pop_front();
  front.confirm.execute();
}

void AlertController::cancel() {
  if (queue_.empty()) return;
  AlertRecord front = std::move(queue_.front());
  queue_.pop_front();
  front.cancel.execute();
}

}  // namespace tarvek
