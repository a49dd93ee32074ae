// The members and join-requests tabs of the corps page.
#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "module/alert/AlertController.h"
#include "module/armyGroup/ArmyGroupConfig.h"
#include "module/armyGroup/ArmyGroupController.h"
#include "module/armyGroup/ArmyGroupTaps.h"
#include "module/friend/FriendController.h"
#include "module/util/Screen.h"

namespace tarvek {

using armyGroup::namesArgument;
using armyGroup::onTap;

namespace {

// Fills the members and join-requests tabs and sends what the player decides there. Both lists
// load the same way: fetchNamesAndRoles asks for the list and then for the roles of the names in
// it, and a loaded method turns the model's records into rows with rowsOf. Expelling and
// transferring work on the selected member and ask first, while a join request is answered
// straight from the button tapped in its row. After each of these the tab is loaded again rather
// than patched in place.
rt::Value rowsOf(const std::vector<ArmyGroupMemberVo>& members) {
  rt::Value rows = rt::Value::array();
  for (const auto& vo : members) rows.push(rt::Value(std::make_shared<ArmyGroupMemberVo>(vo)));
  return rows;
}

}  // namespace

void ArmyGroupController::wireMembers(ArmyGroupView::UI& ui) {
  const auto& life = view_.page.life();
  auto& members = *ui.box_members;
  members.list_members->renderHandler = rt::Handler(this, &ArmyGroupController::renderMemberRow);
  members.list_members->selectHandler = rt::Handler(this, &ArmyGroupController::memberSelected);
  onTap(members.btn_kick_out, life, [this] { askExpel(); });
  onTap(members.btn_assign, life, [this] { askTransfer(); });
  onTap(members.btn_add_friend, life, [this] { addFriend(); });
  auto& applies = *ui.box_apply;
  applies.list_applies->renderHandler = rt::Handler(this, &ArmyGroupController::renderApplyRow);
  // Requests use clickHandler instead of selectHandler because each row has two buttons, and
  // applyRowTapped needs the click's target to tell them apart.
  applies.list_applies->clickHandler = rt::Handler(this, &ArmyGroupController::applyRowTapped);
}

// ---- Members

void ArmyGroupController::showMembers() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  auto& panel = *ui->box_members;
  // Emptied before the request goes out, so that rows of an earlier load are not shown while it
  // runs.
  panel.list_members->setArray(rt::Value::array());
  // This button and the next stay hidden until memberSelected has compared the picked member with
  // the player.
  panel.btn_kick_out->setVisible(false);
  panel.btn_assign->setVisible(false);
  fetchNamesAndRoles(GameCommand::CROPS_GET_MEMBER_LIST, &ArmyGroupModel::getMembersNameList,
                     &ArmyGroupController::membersLoaded);
}

// The names getter is called inside the second step's function and not up front, because the model
// knows the new names only once the first reply is in. Called too early, it would ask for the
// roles of the previous list.
void ArmyGroupController::fetchNamesAndRoles(int code, NamesOf names, void (ArmyGroupController::*done)()) {
  // Neither step looks at errno: the list shows what the stores hold.
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(code, [this] { return groupIdArgument(); }, {}, false)
      .then(GameCommand::ROLE_GET_INFO_TENDTO_CORPS, [this, names] { return namesArgument((model_.*names)()); }, {}, false)
      .run([this, done] { (this->*done)(); });
}

void ArmyGroupController::membersLoaded() {
  // The page may have gone by the time the replies are in, so the ui is looked up again here.
  if (auto* ui = view_.page.ui()) ui->box_members->list_members->setArray(rowsOf(model_.getMemberList()));
}

void ArmyGroupController::renderMemberRow(ArmyGroupView::MemberRow* row, const rt::Value& item) {
  if (row) ArmyGroupView::renderMember(*row, item);
}

void ArmyGroupController::memberSelected(ArmyGroupView::MemberRow* row, const rt::Value& item) {
  auto* ui = view_.page.ui();
  if (!row || !ui) return;
  // Comes before the selected check, so a row that has lost its selection is redrawn too.
  ArmyGroupView::renderMemberSelection(*row);
  auto picked = item.as<ArmyGroupMemberVo>();
  if (!row->selected() || !picked) return;
  const ArmyGroupMemberVo me = model_.getMyVo();
  const bool isMe = picked->name == me.name;
  auto& panel = *ui->box_members;
  // A transfer needs a strictly higher position: 3 against 2 shows the button, 3 against 3 hides
  // it.
  panel.btn_assign->setVisible(me.positionId > picked->positionId);
  // Kicking rests on the player's own right and not on comparing positions, so the player's own
  // row has to be ruled out by name.
  panel.btn_kick_out->setVisible(me.isEnableKick && !isMe);
  panel.btn_add_friend->setVisible(!isMe);
}

void ArmyGroupController::askExpel() {
  const auto names = view_.getMembersSelectionNames();
  if (names.empty()) return;
  const RichText text = RichText().mark(ArmyGroupConfig::KICK_ALERT_1).text(names.front()).mark(ArmyGroupConfig::KICK_ALERT_2);
  // The handler keeps its own copy of the names, so a yes applies to the selection at the time of
  // the question, even if another row has been picked since.
  controllerContainer->alertController->showAlert(
      text, view_.page.own(rt::Handler([this, names] { memberAction(GameCommand::CROPS_EXPEL_MEMBER, namesArgument(names)); })),
      rt::Handler([] {}));
}

void ArmyGroupController::askTransfer() {
  const auto names = view_.getMembersSelectionNames();
  if (names.empty()) return;
  const std::string name = names.front();
  const RichText text = RichText().mark(ArmyGroupConfig::ASSIGN_ALERT).text(name).mark(ArmyGroupConfig::ASSIGN_ALERT_2);
  controllerContainer->alertController->showAlert(
      text,
      view_.page.own(rt::Handler(
          [this, name] { memberAction(GameCommand::CROPS_TRANSFER_MILITARYRANK, rt::Value::object({{"name", name}})); })),
      rt::Handler([] {}));
}

void ArmyGroupController::memberAction(int code, const rt::Value& args) {
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(code, args)
      .run([this] { showMembers(); });
}

void ArmyGroupController::addFriend() { controllerContainer->friendController->applyFriends(view_.getMembersSelectionNames()); }

// ---- Join requests

void ArmyGroupController::showApplies() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  const int32_t rank = model_.getMyRole()["militaryRankType"].toInt32();
  // Without the right to handle requests nothing is sent. The list is emptied, so rows loaded
  // while the player still had the right do not linger.
  if (!model_.getIsAbleHandleRequest(rank)) {
    ui->box_apply->list_applies->setArray(rt::Value::array());
    return;
  }
  fetchNamesAndRoles(GameCommand::CROPS_GET_REQUEST_LIST, &ArmyGroupModel::getAppliesNameList,
                     &ArmyGroupController::appliesLoaded);
}

void ArmyGroupController::appliesLoaded() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  showRedDot();
  ui->box_apply->list_applies->setArray(rowsOf(model_.getAppliesList()));
}

void ArmyGroupController::renderApplyRow(ArmyGroupView::ApplyRow* row, const rt::Value& item) {
  if (row) ArmyGroupView::renderApply(*row, item);
}

void ArmyGroupController::applyRowTapped(ulvar::ListClickEvent* click) {
  auto [row, vo] = armyGroup::clickedRow<ArmyGroupView::ApplyRow, ArmyGroupMemberVo>(click);
  if (!row) return;
  const rt::DisplayObject* target = click->target.get();
  // A button answers only while it is visible and the tap landed within it; a tap elsewhere in the
  // row does nothing.
  if (row->btn_agree->visible() && isWithin(target, row->btn_agree)) answerApply(GameCommand::CROPS_ADD_MEMBER, vo->name);
  else if (row->btn_refuse->visible() && isWithin(target, row->btn_refuse))
    answerApply(GameCommand::CROPS_REFUSE_REQUEST, vo->name);
}

// The corps detail is loaded after the answer, and then showApplies checks the rank again before
// it asks for the shortened list.
void ArmyGroupController::answerApply(int code, const std::string& name) {
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(code, namesArgument({name}))
      .then(GameCommand::CROPS_GET_DETAIL, [this] { return groupIdArgument(); }, {}, false)
      .run([this] { showApplies(); });
}

}  // namespace tarvek
