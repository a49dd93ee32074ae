/*
 * Runs the arrest warrants page as a cycle of loading, filling and counting down. showWindow
 * requests fresh data, fill turns the store into rows and restarts the countdown, and tick
 * rewrites the times until a robber runs out, which leads back to showWindow. The refresh button,
 * a cleared cool-down and the return from a battle take the same way back. Two flags keep a tick
 * from starting a second load while one is under way.
 */
#include "module/orderForArrest/OrderForArrestController.h"

#include <string>
#include <utility>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/orderForArrest/OrderForArrestItemRendererUI.h"
#include "layouts/module/orderForArrest/OrderForArrestUI.h"
#include "module/alert/AlertController.h"
#include "module/fight/FightController.h"
#include "module/fight/FightType.h"
#include "module/orderForArrest/OrderForArrestConfig.h"
#include "module/util/Screen.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "ulvar/App.h"
#include "ulvar/core/managers/TimerManager.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::orderForArrest::OrderForArrestItemRendererUI;
using module::orderForArrest::OrderForArrestUI;

namespace {
// Countdown start and readings must use this same millisecond clock; without a loop it stands at
// 0.
double clockNow() { return rt::Loop::hasCurrent() ? rt::Loop::current().now() : 0; }
}  // namespace

OrderForArrestController::OrderForArrestController(orvel::ICommand* cmd, orvel::IData* gameData,
                                                   WindowContainer* windows, ResourceContainer* resources,
                                                   ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  auto& page = view_.page();
  page.setStackHide(rt::Handler(this, &OrderForArrestController::pageHidden));
  // The handlers are attached when the layout is built because the controls belong to it.
  page.onBuilt([this](OrderForArrestUI& ui) {
    ui.list_thieves->setBeforeExtraNum(0);
    ui.list_thieves->renderHandler = rt::Handler(this, &OrderForArrestController::renderRow);
    ui.list_thieves->selectHandler = rt::Handler(this, &OrderForArrestController::renderSelection);
    ui.btn_reduce->setClickHandler(rt::Handler(this, &OrderForArrestController::reduceTapped));
    ui.btn_refresh->setClickHandler(rt::Handler(this, &OrderForArrestController::showWindow));
    ui.btn_fight->setClickHandler(rt::Handler(this, &OrderForArrestController::fightTapped));
  });
}

// ---- Opening and filling

void OrderForArrestController::showWindow() {
  // Raised before the requests go out, so a robber running out meanwhile is noted by tick instead
  // of starting another load.
  reloading_ = true;
  // The clock first: a failed one leaves the page as it was; failed robber replies show what the store holds.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::CLOCK_GET_TIME)
      .then(GameCommand::ROBBER_GET_INFO, rt::Value::null(), {}, false)
      .then(GameCommand::ROBBER_GET_LIST, rt::Value::null(), {}, false)
      .onFailed([this](int, const std::string&) { reloading_ = ranOutWhileReloading_ = false; })
      .run([this] { fill(); });
}

void OrderForArrestController::fill() {
  reloading_ = false;
  vo_ = model_.getOrderForArrestVo();
  // The countdown copies the page but shares its row objects with vo_ and the list, so all three
  // speak of the same robbers.
  countdown_.start(vo_, clockNow());
  auto& page = view_.page();
  OrderForArrestUI& ui = page.show();
  rt::Value rows = rt::Value::array();
  for (const auto& row : vo_.thievesList) rows.push(rt::Value(row));
  ui.list_thieves->setArray(rows);
  // Preselects the first robber, which gives the fight button a target straight away.
  if (!vo_.thievesList.empty()) ui.list_thieves->setSelectedIndex(0);
  page.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &OrderForArrestController::showWindow));

  const rt::Handler step = rt::Handler(this, &OrderForArrestController::tick);
  // The timer runs only if some time was above 0 at the filling. Otherwise one left from an
  // earlier filling is stopped, using a handler for the same object and method.
  if (countdown_.counting()) ulvar::App::timer().doLoop(1000, step, std::nullopt, true, page.life());
  else ulvar::App::timer().clearTimer(step);
  // Writes the times now instead of a second later.
  tick();
  // A robber that ran out during the load has already been told and will not be reported again, so
  // the flag is its only way to a further reload. The check on reloading_ avoids doubling a load
  // that tick has just started.
  if (std::exchange(ranOutWhileReloading_, false) && !reloading_) showWindow();
}

// Ends the counting and forgets which robbers were told, so they can trigger a reload when the
// page is next open. A pending wish to reload is dropped too.
void OrderForArrestController::pageHidden(double showing) {
  ulvar::App::timer().clearTimer(rt::Handler(this, &OrderForArrestController::tick));
  countdown_.forget();
  // A clear never answered (the connection went) must not block the page's next showing.
  clearing_.reset();
  ranOutWhileReloading_ = false;
  view_.page().hide(static_cast<PageLife::Showing>(showing));
}

void OrderForArrestController::renderRow(OrderForArrestItemRendererUI* row, const rt::Value& item) {
  if (!row) return;
  // Kept on the row because showTimes reads the robber from here at every tick.
  row->data = item;
  auto vo = item.as<OrderForArrestItemRendererVo>();
  if (!vo) return;
  OrderForArrestView::renderRow(*row, *vo);
  // Without this, a recycled row would keep the previous robber's time until the next tick.
  OrderForArrestView::showEscape(*row, *vo, countdown_, clockNow());
}

void OrderForArrestController::renderSelection(OrderForArrestItemRendererUI* row, const rt::Value&) {
  if (row) OrderForArrestView::renderSelection(*row);
}

// Gives the first selected entry that holds a robber; null before the layout exists or with
// nothing selected.
OrderForArrestItemRendererVoPtr OrderForArrestController::selectedRow() const {
  OrderForArrestUI* ui = view_.page().ui();
  if (!ui) return nullptr;
  for (const auto& item : ui->list_thieves->getSelectionsData())
    if (auto vo = item.as<OrderForArrestItemRendererVo>()) return vo;
  return nullptr;
}

// ---- Counting down

int32_t OrderForArrestController::coolDownCounter() const { return countdown_.coolDownShown(clockNow()) - 1; }

void OrderForArrestController::tick() {
  OrderForArrestUI* ui = view_.page().ui();
  if (!ui) return;
  OrderForArrestView::showTimes(*ui, countdown_, clockNow());
  // A robber at large at the filling that ran out while shown reloads, once per robber while the page stays
  // open; robbers running out together reload once, and one running out during a reload reloads after it.
  if (!countdown_.takeRanOut(clockNow())) return;
  if (reloading_) ranOutWhileReloading_ = true;
  else showWindow();
}

// ---- The buttons

int64_t OrderForArrestController::clearPrice() const {
  // Uses the counter, not the time shown: with 60 seconds on display the price is worked out for
  // 59, and with 0 for -1.
  return coolDownPrice(coolDownCounter(), vo_.costTime, vo_.costValue);
}

// The price in the question is the one at the tap; the clear request sent after confirming carries
// no amount.
void OrderForArrestController::reduceTapped() {
  const std::string text = std::string(OrderForArrestConfig::CLEAR_CD_BEFORE) + std::to_string(clearPrice()) +
                           OrderForArrestConfig::CLEAR_CD_AFTER;
  controllerContainer->alertController->showChargeAlert(text, rt::Handler(this, &OrderForArrestController::clearCoolDown));
}

void OrderForArrestController::clearCoolDown() {
  // It spends crystals: one clear at a time, behind the overlay, whatever confirms come meanwhile. The
  // controller owns it so that leaving the page cannot leave the next one blocked.
  if (clearing_.busy()) return;
  // Taken before the request goes out and given back on success and failure alike, so the button
  // works again after either.
  const SpendGuard::Spend spend = clearing_.take();
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::ROBBER_CLEAR_CD)
      .onFailed([this, spend](int, const std::string&) { clearing_.giveBack(spend); })
      .run([this, spend] {
        clearing_.giveBack(spend);
        // showWindow also opens the page, so a player who has left it meanwhile is not brought
        // back.
        if (view_.page().isShown()) showWindow();
      });
}

void OrderForArrestController::fightTapped() {
  auto row = selectedRow();
  if (!row) return;
  auto* alert = controllerContainer->alertController;
  // The state dates from the last filling, as the countdown never changes it: a robber whose time
  // has just run out still counts as at large here until the reload. Unknown states do nothing.
  switch (row->capturedState) {
    case OrderForArrestConfig::AT_LARGE: break;
    case OrderForArrestConfig::CAUGHT_STATE:
      return alert->showAlert(RichText().text(row->name).mark(OrderForArrestConfig::CAUGHT));
    case OrderForArrestConfig::ESCAPED_STATE:
      return alert->showAlert(RichText().text(row->name).mark(OrderForArrestConfig::ESCAPED));
    default: return;
  }
  // Shared between the two callbacks, which run after this function has returned: the reply sets
  // it, and the final step starts a battle only if a record came.
  auto hasRecord = std::make_shared<bool>(false);
  // Tied to the page's life, whereas loading and clearing use the controller's own alive_.
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::ROBBER_FIGHT, rt::Value::object({{"robberId", row->id}, {"finderRoleName", row->finderName}}),
            [hasRecord](const rt::Value& content) {
              *hasRecord = content["fightRecordMap"].isObject();
              if (!*hasRecord) rt::trace("order for arrest: the 2304 reply holds no fightRecordMap; no battle starts");
            })
      .run([this, hasRecord] {
        if (*hasRecord)
          controllerContainer->fightController->showView(FightType::ROBBERS, "",
                                                         rt::Handler(this, &OrderForArrestController::showWindow));
      });
}

}  // namespace tarvek
