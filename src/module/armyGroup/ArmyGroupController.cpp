/*
 * Runs the opening of the corps page, its list tab with search, creation and joining, and the
 * my-corps tab. Work goes in two halves: a request chain brings the stores up to date, then a
 * follow-up method draws from model_ into the window. Chains of the opening carry opening_'s life,
 * those sent from the page the page's life, and the drawing methods return at once when there is
 * no window. _isSearch and pageNum_ decide what the next list request asks for, so they must be
 * set before updateGetList() is called.
 */
#include "module/armyGroup/ArmyGroupController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "module/alert/AlertController.h"
#include "module/armyGroup/ArmyGroupConfig.h"
#include "module/armyGroup/ArmyGroupTaps.h"
#include "module/input/InputController.h"
#include "module/util/Screen.h"
#include "runtime/display/FocusEvent.h"
#include "runtime/display/MouseEvent.h"

namespace tarvek {

using armyGroup::namesArgument;
using armyGroup::onTap;

ArmyGroupController::ArmyGroupController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                         ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  view_.page.setStackHide(rt::Handler(this, &ArmyGroupController::hidePage));
  view_.selectionChangeHandler = rt::Handler(this, &ArmyGroupController::tabSelected);
  view_.page.onBuilt([this](ArmyGroupView::UI& ui) { wire(ui); });
}

// The role request takes a list of names, so the player's own name goes as a list of one, in the
// same form as the leaders' names in listReplied().
rt::Value ArmyGroupController::ownNames() const { return namesArgument({model_.getHeroName()}); }

// Reads the corps id at the moment of the call, so after a creation it must be called only once
// CROPS_GET_INFO has been answered.
rt::Value ArmyGroupController::groupIdArgument() const { return rt::Value::object({{"id", model_.groupId()}}); }

// ---- Opening

void ArmyGroupController::showWindow() {
  RequestChain(command, controllerContainer->loaderController, opening_.begin(controllerContainer->mainController))
      .load(kResourceType)
      .run([this] {
        if (opening_.holds(controllerContainer->mainController)) fetchInfo(opening_.life());
      });
}

// The owner tells the callers apart: showWindow() passes opening_'s life and has to pass the
// check, while quit() passes the page's life and goes straight through.
bool ArmyGroupController::stillOpening(const rt::LifetimeRef& owner) {
  return !owner.sameOwner(opening_.life()) || opening_.holds(controllerContainer->mainController);
}

void ArmyGroupController::fetchInfo(const rt::LifetimeRef& owner) {
  // The opening chain never looks at errno: a failed step leaves the stores as they were.
  RequestChain(command, controllerContainer->loaderController, owner)
      .then(GameCommand::CROPS_GET_INFO, rt::Value::null(), {}, false)
      .run([this, owner] {
        if (stillOpening(owner)) infoFetched(owner);
      });
}

void ArmyGroupController::infoFetched(const rt::LifetimeRef& owner) {
  // Without a corps there is no request list to ask for, so the page opens directly.
  if (!model_.hasGroup()) return openPage();
  RequestChain(command, controllerContainer->loaderController, owner)
      .then(GameCommand::CROPS_GET_REQUEST_LIST, [this] { return rt::Value::object({{"id", model_.groupId()}}); },
            {}, false)
      .run([this, owner] {
        if (stillOpening(owner)) openPage();
      });
}

void ArmyGroupController::openPage() {
  auto& ui = view_.page.show();
  view_.setSelectedIndex(0);
  auto& list = *ui.box_group_list;
  // Both page buttons stay disabled and the page text empty until listReplied() knows how many
  // pages there are.
  list.btn_page_left->setDisabled(true);
  list.btn_page_right->setDisabled(true);
  list.label_pages->setText("");
  showGroupList();
  view_.page.push(controllerContainer->mainController, "PANEL_CLOUD",
                  rt::Handler(this, &ArmyGroupController::showWindow));
  for (const auto& notice : model_.getNotifyArray()) controllerContainer->alertController->showAlert(notice);
}

void ArmyGroupController::wire(ArmyGroupView::UI& ui) {
  // The tap and focus listeners below are tied to the page's life, because they capture this and
  // parts of the window.
  const auto& life = view_.page.life();
  view_.wireTabs(ui);
  auto& list = *ui.box_group_list;
  list.list_armies->renderHandler = rt::Handler(this, &ArmyGroupController::renderRow);
  list.list_armies->selectHandler = rt::Handler(this, &ArmyGroupController::renderSelection);
  onTap(list.btn_page_left, life, [this] { turnPage(-1); });
  onTap(list.btn_page_right, life, [this] { turnPage(1); });
  onTap(list.btn_show_search, life, [this] { showSearch(); });
  onTap(list.btn_search, life, [this] { search(); });
  onTap(list.btn_back, life, [this] { leaveSearch(); });
  onTap(list.btn_create, life, [this] { showCreate(); });
  onTap(list.btn_apply, life, [this] { apply(); });
  auto* input = list.input_name;
  auto* tip = list.label_tip;
  input->textField().addEventListener(rt::FocusEvent::FOCUS_IN, life, [tip](rt::Event&) { tip->setVisible(false); });
  // The tip stands for an empty name: it comes back when the field is left empty and stays hidden
  // when something was typed.
  input->textField().addEventListener(rt::FocusEvent::FOCUS_OUT, life, [input, tip](rt::Event&) {
    if (input->text().empty()) tip->setVisible(true);
  });
  auto& mine = *ui.box_my_group;
  onTap(mine.btn_next_level, life, [this] { rankUp(); });
  onTap(mine.btn_quit, life, [this] { askQuit(); });
  onTap(mine.btn_change_slagon, life, [this] { changeSlogan(); });
  onTap(mine.btn_introduction, life, [this] { showIntroduction(); });
  onTap(mine.btn_upgrade_emblem, life, [this] { showEmblemUpgrade(); });
  onTap(mine.btn_change_emblem, life, [this] { showChangeEmblem(); });
  onTap(mine.box_upgrade->btn_upgrade, life, [this] { upgradeEmblem(); });
  onTap(mine.box_upgrade->btn_back, life, [this] { leaveEmblemUpgrade(); });
  wireMembers(ui);
  wireTech(ui);
}

void ArmyGroupController::tabSelected() {
  // Changing tabs ends a search. Otherwise a later updateGetList(), such as the one after a new
  // slogan, would search again, and groupListDone() would stop before refreshing the own corps.
  _isSearch = false;
  // The change window stands over the my-corps panel: leaving that panel takes it away.
  if (auto window = view_.changeEmblemWindowIfBuilt(); window && window->parent()) closeChangeEmblem(true);
  // showSearch() hides the main back button; a player who leaves the search by a tab instead of
  // btn_back needs it back.
  controllerContainer->mainController->setBackVisible(true);
  switch (view_.getSelectedIndex()) {
    case 0: showGroupList(); break;
    case 1: showMyGroup(); break;
    case 2: showMembers(); break;
    case 3: showTech(); break;
    case 4: showApplies(); break;
    default: break;
  }
}

// ---- The list tab

void ArmyGroupController::showGroupList() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  _isSearch = false;
  ui->box_group_list->btn_back->setVisible(false);
  // Set before updateState(), whose list request reads the page number.
  pageNum_ = 1;
  updateState();
  ui->box_group_list->box_search->setVisible(false);
}

void ArmyGroupController::updateState() {
  getMyGroupInfo();
  updateGetList();
}

// Sends nothing, in spite of its name: it only sets what is visible from the model. A player in a
// corps sees the four further tabs but neither create nor apply; one without a corps sees no such
// tabs, and the two buttons only as the model allows.
void ArmyGroupController::getMyGroupInfo() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  const bool inGroup = model_.hasGroup();
  ui->box_group_list->btn_create->setVisible(model_.isAbleCreate() && !inGroup);
  ui->box_group_list->btn_apply->setVisible(model_.isAbleJoin() && !inGroup);
  for (auto* tab : {ui->btn_2, ui->btn_3, ui->btn_4, ui->btn_5}) tab->setVisible(inGroup);
  // The dot stands beside the requests tab: with the tabs gone it goes too.
  if (!inGroup) ui->image_apply_alert->setVisible(false);
}

void ArmyGroupController::updateGetList() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  // Copied once so that the command and the form of its arguments agree: the name belongs to the
  // search request only.
  const bool search = _isSearch;
  auto* input = ui->box_group_list->input_name;
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(search ? GameCommand::CROPS_SEARCH : GameCommand::CROPS_GET_LIST,
            [this, search, input] {
              if (!search) return rt::Value::object({{"pageNo", pageNum_}});
              return rt::Value::object({{"pageNo", pageNum_}, {"name", input->text()}});
            },
            {}, false)
      .run([this] { listReplied(); });
}

void ArmyGroupController::listReplied() {
  updatePageChangeButtons();
  // The leaders' role rows are fetched before the list is drawn. An empty list has no names to ask
  // for and goes straight on, so that the old rows are still cleared.
  auto leaders = model_.getGroupLeaderNameList(_isSearch);
  if (leaders.empty()) return groupListDone();
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(GameCommand::ROLE_GET_INFO_TENDTO_CORPS, namesArgument(leaders), {}, false)
      .run([this] { groupListDone(); });
}

void ArmyGroupController::updatePageChangeButtons() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  auto& list = *ui->box_group_list;
  const int total = model_.getMaxPageNum(_isSearch);
  // On page 1 of 3 only the right button works and the text is "1/3"; on page 3 only the left. A
  // total of 0 or 1 disables both.
  list.btn_page_left->setDisabled(pageNum_ <= 1);
  list.btn_page_right->setDisabled(pageNum_ >= total);
  list.label_pages->setText(std::to_string(pageNum_) + "/" + std::to_string(total));
}

void ArmyGroupController::groupListDone() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  rt::Value rows = rt::Value::array();
  for (const auto& vo : model_.getGroupList(_isSearch)) rows.push(vo.toValue());
  auto* list = ui->box_group_list->list_armies;
  list->setArray(rows);
  list->moveToIndex(0);
  // The plain list of a player in a corps goes on to fetch that corps' detail, which the my-corps
  // tab and the red dot are then drawn from. Search results stop here, as does the list of a
  // player without a corps.
  if (!model_.hasGroup() || _isSearch) return;
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(GameCommand::CROPS_GET_DETAIL, [this] { return rt::Value::object({{"id", model_.groupId()}}); }, {},
            false)
      .run([this] {
        showRedDot();
        showMyGroup();
      });
}

void ArmyGroupController::showRedDot() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  // The corps state carries the rank; the own role row has none until the first 104.
  if (model_.getIsAbleHandleRequest(model_.getInfoRank())) ui->image_apply_alert->setVisible(model_.hasNewApply());
}

void ArmyGroupController::turnPage(int by) {
  pageNum_ += by;
  updateGetList();
}

// Only switches the mode and shows the search box; the rows stay as they are until search() sends
// a request. The main back button gives way to btn_back, which leads out of the search and not off
// the page.
void ArmyGroupController::showSearch() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  auto& list = *ui->box_group_list;
  list.input_name->setText("");
  _isSearch = true;
  list.box_search->setVisible(true);
  list.btn_back->setVisible(true);
  controllerContainer->mainController->setBackVisible(false);
}

void ArmyGroupController::search() {
  auto* ui = view_.page.ui();
  if (!ui || ui->box_group_list->input_name->text().empty()) return;
  // Results are read from their first page: pageNum_ may still be that of the full list, say 5,
  // when the search has only 2 pages.
  pageNum_ = 1;
  updateGetList();
}

void ArmyGroupController::leaveSearch() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  ui->box_group_list->btn_back->setVisible(false);
  controllerContainer->mainController->setBackVisible(true);
  showGroupList();
}

void ArmyGroupController::showCreate() {
  if (!view_.page.ui()) return;
  bool built = false;
  auto create = view_.createWindow(built);
  // The window is kept between openings, so its buttons are wired only when it has just been
  // built. Wiring them each time would make one tap confirm several times.
  if (built) {
    onTap(create->btn_confirm, view_.page.life(), [this] { confirmCreate(); });
    onTap(create->btn_cancel, view_.page.life(), [this] { cancelCreate(); });
  }
  create->input_name->setMaxChars(ArmyGroupModel::maxLen("corpsNameMaxLen"));
  create->label_instruction->setText(model_.getCreatConstruction());
  controllerContainer->inputController->functionLabel(create->input_name);
  controllerContainer->mainController->popUp(create);
}

void ArmyGroupController::confirmCreate() {
  auto create = view_.createWindowIfBuilt();
  if (!create) return;
  auto* alert = controllerContainer->alertController;
  // The model's conditions for creating come before the name, so a player who does not meet them
  // hears of that first, even with an empty name.
  if (std::string error = model_.getCreateErrorText(); !error.empty()) return alert->showAlert(error);
  const std::string name = create->input_name->text();
  if (name.empty()) return alert->showAlert(ArmyGroupConfig::CREATE_NO_NAME);
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(GameCommand::CROPS_CREATE, rt::Value::object({{"name", name}}))
      .run([this] { created(); });
  // The window is emptied and closed at once, without waiting for the reply. The request keeps its
  // own copy of the name, so clearing the input does not change what is sent.
  create->input_name->setText("");
  cancelCreate();
}

void ArmyGroupController::cancelCreate() {
  if (auto create = view_.createWindowIfBuilt()) controllerContainer->mainController->removePopUp(create);
}

void ArmyGroupController::created() {
  RequestChain chain(command, controllerContainer->loaderController, view_.page.life());
  // The later arguments are given as lambdas because the new corps' id is not known yet when the
  // chain is put together.
  chain.then(GameCommand::CROPS_GET_INFO, rt::Value::null(), {}, false)
      .then(GameCommand::ROLE_GET_INFO_TENDTO_CORPS, [this] { return ownNames(); }, {}, false);
  // The list chain fetches no detail in search mode, so the new corps' tabs would show an empty one.
  if (_isSearch) chain.then(GameCommand::CROPS_GET_DETAIL, [this] { return groupIdArgument(); }, {}, false);
  // Runs last, when the model knows the new corps: create and apply disappear, the corps tabs
  // appear and the list is fetched again.
  chain.run([this] { updateState(); });
}

void ArmyGroupController::apply() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  auto selected = ui->box_group_list->list_armies->getSelectionsData();
  // Nothing is sent when no row is selected or the selected entry holds no corps. Only the first
  // selection counts.
  if (selected.empty() || !selected.front().isObject()) return;
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(GameCommand::CROPS_SEND_REQUEST, rt::Value::object({{"id", selected.front()["id"].toInt32()}}))
      .run([this] { controllerContainer->alertController->showAlert(ArmyGroupConfig::APPLY_SUCCESS); });
}

void ArmyGroupController::renderRow(ArmyGroupView::Row* row, const rt::Value& item) {
  if (row && item.isObject()) ArmyGroupView::render(*row, item);
}

void ArmyGroupController::renderSelection(ArmyGroupView::Row* row, const rt::Value&) {
  if (row) ArmyGroupView::renderSelection(*row);
}

// ---- The my-corps tab

void ArmyGroupController::showMyGroup() {
  // The own role row is fetched again before each drawing, since the panel shows the player's own
  // standing beside the corps' data.
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(GameCommand::ROLE_GET_INFO_TENDTO_CORPS, [this] { return ownNames(); }, {}, false)
      .run([this] { showMyGroupDone(); });
}

void ArmyGroupController::showMyGroupDone() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  ArmyGroupView::showMyGroup(*ui->box_my_group, model_.getMyGroupVo(), model_.getMyVo(),
                             ArmyGroupModel::maxLen("corpsSloganMaxLen"));
}

void ArmyGroupController::rankUp() {
  // The model decides whether a rise is open to the player; without it the tap does nothing.
  if (!model_.getMyVo().isEnableUpgrade) return;
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(GameCommand::CROPS_MILITARYRANK_RISE)
      .then(GameCommand::CROPS_GET_DETAIL, [this] { return rt::Value::object({{"id", model_.groupId()}}); }, {},
            false)
      .then(GameCommand::ROLE_GET_INFO_TENDTO_CORPS, [this] { return ownNames(); }, {}, false)
      .run([this] { showMyGroup(); });
}

// quit() runs only from the alert's first handler; the second does nothing, so declining leaves
// the page as it was.
void ArmyGroupController::askQuit() {
  controllerContainer->alertController->showAlert(
      ArmyGroupConfig::QUIT_ALERT, view_.page.own(rt::Handler(this, &ArmyGroupController::quit)),
      rt::Handler([] {}));
}

void ArmyGroupController::quit() {
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(GameCommand::CROPS_QUIT)
      .run([this] { fetchInfo(view_.page.life()); });
}

void ArmyGroupController::changeSlogan() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  // The label itself carries the text: the input is opened for it, and sendSlogan() reads the new
  // slogan back from it.
  controllerContainer->inputController->showForLabel(
      ui->box_my_group->label_slagon, ArmyGroupConfig::INPUT_TITLE,
      view_.page.own(rt::Handler(this, &ArmyGroupController::sendSlogan)));
}

void ArmyGroupController::sendSlogan() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  const std::string slogan = ui->box_my_group->label_slagon->text();
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(GameCommand::CORPS_SET_SLOGAN, rt::Value::object({{"slogan", slogan}}))
      .run([this] { updateGetList(); });
}

void ArmyGroupController::showIntroduction() {
  if (!view_.page.ui()) return;
  auto& intro = view_.newIntroduction();
  ulvar::ComponentPtr shown = view_.introduction();
  // The listener belongs to the window it closes. Holding it by a shared pointer would make the
  // window keep itself alive, so it holds a weak one and locks it on the tap.
  std::weak_ptr<ulvar::Component> weak = shown;
  intro.addEventListener(rt::MouseEvent::CLICK, view_.page.life(), [this, weak](rt::Event&) {
    if (auto popUp = weak.lock()) controllerContainer->mainController->removePopUp(popUp);
    view_.forgetIntroduction();
  });
  intro.label_content->setText(model_.instruction());
  controllerContainer->mainController->popUp(shown);
}

void ArmyGroupController::hidePage() {
  // The shop's countdowns go with the page, so no reload follows it.
  stopShopCountdowns();
  // The tribute option belongs to the page being left and must not carry over to its next opening.
  boundOption_.reset();
  view_.clearWindow();
  // The counterpart of the load in showWindow(). It comes after clearWindow(), so the window is
  // let go before the resources it was drawn with.
  controllerContainer->loaderController->dispose(kResourceType);
}

}  // namespace tarvek
