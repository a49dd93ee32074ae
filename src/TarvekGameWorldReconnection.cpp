// The world's reconnection after a failed write once start-up has finished.
#include "TarvekGameWorld.h"

#include "module/alert/AlertController.h"
#include "module/loader/LoaderController.h"
#include "runtime/core/Trace.h"

namespace tarvek {

// ---- Reconnection

void TarvekGameWorld::reConnectionToGameServer() {
  if (reconnecting_) return;
  reconnecting_ = true;
  showBusy();
  clearTimer(reconnectTimer_);
  reconnectTimer_ = after(kReconnectDelayMs, &TarvekGameWorld::reconnectTimerFired);
}

void TarvekGameWorld::reconnectTimerFired() {
  reconnectTimer_ = 0;
  rt::trace("开始断线重连");
  loginDoneAction = rt::Handler(this, &TarvekGameWorld::reconnectLoginDone);
  connect();
}

void TarvekGameWorld::reconnectLoginDone() {
  hideBusy();
  // The link is back: the network alerts its loss raised are answered.
  if (alertController) alertController->closeAlerts(LoaderController::kNetworkAlert);
}

}  // namespace tarvek
