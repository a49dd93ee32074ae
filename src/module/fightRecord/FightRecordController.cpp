/*
 * Drives the records window from request to drawn rows. open() loads the resources and the
 * player's role, showOwnRow() builds the page and draws the own row, and a second chain fetches
 * the records, then their rivals' roles, and fills the list. The rows come from the model's store,
 * and the reply with the roles only adds head pictures. Replays and friend requests start from the
 * list's rows, and hidePage() undoes what an opening set up.
 */
#include "module/fightRecord/FightRecordController.h"

#include <set>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "core/GameError.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "module/alert/AlertController.h"
#include "module/fight/FightController.h"
#include "module/fight/FightType.h"
#include "module/util/Screen.h"
#include "runtime/display/MouseEvent.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

using reply::errnoOf;

rt::Value namesArgument(const std::vector<std::string>& names) {
  rt::Value list = rt::Value::array();
  for (const auto& n : names) list.push(n);
  return rt::Value::object({{"names", list}});
}

}  // namespace

FightRecordController::FightRecordController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                             ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.page.setStackHide(rt::Handler(this, &FightRecordController::hidePage));
  // The list and button belong to a built window, so their handlers are set on each build and not
  // once for the controller.
  view_.page.onBuilt([this](module::fightRecord::FightRecordUI& ui) {
    ui.list_records->renderHandler = rt::Handler(this, &FightRecordController::renderRow);
    ui.list_records->selectHandler = rt::Handler(this, &FightRecordController::renderSelection);
    ui.list_records->clickHandler = rt::Handler(this, &FightRecordController::rowTapped);
    ui.btn_add_friend->addEventListener(rt::MouseEvent::CLICK, view_.page.life(), this,
                                        &FightRecordController::addFriend);
  });
}

void FightRecordController::showWindow() { open(false); }

void FightRecordController::showReportWindow() { open(true); }

void FightRecordController::open(bool isReport) {
  // Kept for the later steps of the chain: collectRivals() reads it when the records have arrived.
  _isReport = isReport;
  // Whatever the 102 answers, the own row shows what the store holds.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load(kResourceType)
      .then(GameCommand::ROLE_GET_INFO, [this] { return namesArgument({model_.getHeroName()}); }, {}, false)
      .run([this] { showOwnRow(); });
}

void FightRecordController::showOwnRow() {
  auto& page = view_.page;
  auto& ui = page.show();
  FightRecordView::showOwnTotals(*ui.item_my_record, model_.getFightRate(), model_.getFightCount());
  // Goes out beside the chain below; the order of the two replies does not matter, as showHero()
  // writes only to the own row.
  command->call(GameCommand::HERO_GET_INFO, page.own(rt::Handler(this, &FightRecordController::showHero)));
  RequestChain(command, nullptr, page.life())
      .then(GameCommand::FIGHTRECORD_GET_INFO, rt::Value::object({{"ids", rt::Value::null()}}),
            [this](const rt::Value&) { collectRivals(); })
      .then(GameCommand::ROLE_GET_INFO, [this] { return namesArgument(rivalNames_); },
            [this](const rt::Value& roles) { showRecords(roles); })
      .run();
  page.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &FightRecordController::showWindow));
}

// The reply's content is not used: name, level and picture are read through the model. The page
// may have no window by then, hence the null test.
void FightRecordController::showHero(const rt::Value&, const rt::Value&) {
  auto* ui = view_.page.ui();
  if (!ui) return;
  FightRecordView::showOwnHero(*ui->item_my_record, model_.getHeroModel(), model_.getHeroName(),
                               model_.getHeroLevel());
}

// Both lists are cleared first, as the controller outlives the window. Records against A, B and A
// give three rows but only the names A and B, in order of first appearance. In a report, only
// records with contestType 2 count, for the rows and the names alike.
void FightRecordController::collectRivals() {
  _recordList.clear();
  rivalNames_.clear();
  std::set<std::string> asked;
  for (auto& vo : model_.getFightRecordVoList()) {
    if (_isReport && vo.contestType != 2) continue;
    // Has to come before the move below, which may leave the record's name empty.
    if (asked.insert(vo.enemyRoleName).second) rivalNames_.push_back(vo.enemyRoleName);
    _recordList.push_back(std::move(vo));
  }
}

// Rivals are matched to records by name. A record whose rival is not in the reply, or whose model
// has no small icon, keeps the headUrl it had and is still listed.
void FightRecordController::showRecords(const rt::Value& content) {
  auto* ui = view_.page.ui();
  if (!ui) return;
  auto roles = ModelManager::arrayToDictionary<std::string>(content, "name");
  rt::Value rows = rt::Value::array();
  for (auto& vo : _recordList) {
    if (auto it = roles.find(vo.enemyRoleName); it != roles.end()) {
      rt::Value model = ModelManager::getModel(it->second["modelId"].toInt32());
      if (model.isObject() && model.has("iconSmall")) vo.headUrl = model["iconSmall"].toString();
    }
    rows.push(vo.toValue());
  }
  ui->list_records->setArray(rows);
}

void FightRecordController::renderRow(FightRecordView::Row* row, const rt::Value& item) {
  if (row && item.isObject()) FightRecordView::render(*row, item);
}

void FightRecordController::renderSelection(FightRecordView::Row* row, const rt::Value&) {
  if (row) FightRecordView::renderSelection(*row);
}

// The row is the click's currentTarget, while target tells which part of it was hit; only a hit
// within the replay button counts. The id comes from the data that render() stored in the row.
void FightRecordController::rowTapped(ulvar::ListClickEvent* click) {
  if (!click || !click->currentTarget) return;
  auto* row = dynamic_cast<FightRecordView::Row*>(click->currentTarget.get());
  if (!row || !row->data.isObject()) return;
  if (isWithin(click->target.get(), row->btn_replay)) replay(row->data["id"].toInt32());
}

// The guard is released on failure here, on success in startReplay() and on leaving the page in
// hidePage(). A path that skipped the release would leave it busy and block later replays.
void FightRecordController::replay(int32_t id) {
  // One replay asked at a time: a second reply would start the battle twice.
  if (replaying_.busy()) return;
  replaying_.take(*controllerContainer->loaderController);
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(GameCommand::FIGHTRECORD_PLAYBACK, rt::Value::object({{"id", id}}))
      .onFailed([this](int, const std::string&) { replaying_.release(); })
      .run([this] { startReplay(); });
}

void FightRecordController::startReplay() {
  replaying_.release();
  controllerContainer->fightController->showView(FightType::FIGHT_RECORDS, "",
                                                 rt::Handler(this, &FightRecordController::showWindow));
}

void FightRecordController::addFriend() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  std::vector<std::string> names;
  for (const auto& item : ui->list_records->getSelectionsData())
    if (item.isObject()) names.push_back(item["enemyRoleName"].toString());
  // Leaves before the overlay is shown, since without a request no reply would take it down.
  if (names.empty()) return;
  controllerContainer->loaderController->show();
  // Not owned by the page: the overlay comes down even when the page was left meanwhile.
  command->call(GameCommand::FRIEND_SEND_REQUEST, rt::Handler(this, &FightRecordController::friendAsked),
                namesArgument(names));
}

// The overlay is hidden for every reply, and only errno 0 brings the success message.
void FightRecordController::friendAsked(const rt::Value& reply, const rt::Value&) {
  controllerContainer->loaderController->hide();
  if (errnoOf(reply) == 0) controllerContainer->alertController->showWindow(GameError::FRIEND_APPLY_SUCCESS);
}

void FightRecordController::hidePage() {
  // A replay request may still be out when the page is left; without this the next opening could
  // find the guard busy.
  replaying_.release();
  view_.page.hide();
  controllerContainer->loaderController->dispose(kResourceType);
}

}  // namespace tarvek
