/*
 * Draws the corps page: its tabs, the rows of its lists and the windows opened from it. A tap on a
 * tab passes through setSelectedIndex, which remembers the index and shows the matching panel, and
 * then runs selectionChangeHandler. List renderers store the incoming value in the row before
 * filling it, and those that expect a typed record stop when the value is something else. Most
 * windows are built on first request and kept until a forget call or clearWindow drops them, while
 * the introduction is built anew each time.
 */
#include "module/armyGroup/ArmyGroupView.h"

#include "module/armyGroup/ArmyGroupConfig.h"

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/publicComponents/RendererManager.h"
#include "module/util/UrlManager.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/text/TextField.h"

namespace tarvek {

namespace {

// The order must match tabPanel, since button i opens panel i. The index is not checked and has to
// lie between 0 and 4.
ulvar::Component* tabButton(ArmyGroupView::UI& ui, int index) {
  ulvar::Component* buttons[] = {ui.btn_1, ui.btn_2, ui.btn_3, ui.btn_4, ui.btn_5};
  return buttons[index];
}

ulvar::Component* tabPanel(ArmyGroupView::UI& ui, int index) {
  ulvar::Component* panels[] = {ui.box_group_list, ui.box_my_group, ui.box_members, ui.box_tech, ui.box_apply};
  return panels[index];
}

void showPicture(ulvar::Image& image, const std::string& path) {
  if (!path.empty()) image.setUrl(UrlManager::getUrl(path));
}

std::string levelText(int32_t level) { return "Lv." + std::to_string(level); }

}  // namespace

void ArmyGroupView::wireTabs(UI& ui) {
  for (int i = 0; i < kTabs; ++i) {
    tabButton(ui, i)->addEventListener(rt::MouseEvent::CLICK, page.life(), [this, i](rt::Event&) {
      // The switch comes before the handler, so the handler already finds the new index and the
      // new panel in place.
      setSelectedIndex(i);
      selectionChangeHandler.execute();
    });
  }
}

void ArmyGroupView::setSelectedIndex(int index) {
  // Stored before the test for a built page, so a choice made without one is still remembered.
  selectedIndex_ = index;
  UI* ui = page.ui();
  if (!ui) return;
  for (int i = 0; i < kTabs; ++i) {
    static_cast<ulvar::UMenuButton*>(tabButton(*ui, i))->setSelected(i == index);
    tabPanel(*ui, i)->setVisible(i == index);
  }
}

// built is true only on the call that makes the window, which lets the caller wire its controls
// exactly once. It has to be set before create_ is filled, or it would read false on that call as
// well.
const std::shared_ptr<ArmyGroupView::CreateUI>& ArmyGroupView::createWindow(bool& built) {
  built = !create_;
  if (built) create_ = ulvar::make<CreateUI>();
  return create_;
}

// Replaces the window held before. As each call gives a new one, no built flag is needed and the
// caller fills it each time.
ArmyGroupView::IntroductionUI& ArmyGroupView::newIntroduction() {
  introduction_ = ulvar::make<IntroductionUI>();
  return *introduction_;
}

namespace {

// The same contract as createWindow, shared by the tribute, shop and emblem windows.
template <class T>
const std::shared_ptr<T>& buildOnce(std::shared_ptr<T>& window, bool& built) {
  built = !window;
  if (built) window = ulvar::make<T>();
  return window;
}

// Dropping the pointer alone would not take the window off its parent, so it is removed there
// first. The next request then builds a new window and reports built as true, and its controls
// must be wired again.
template <class T>
void forget(std::shared_ptr<T>& window) {
  if (window && window->parent()) window->parent()->removeChild(window.get());
  window.reset();
}

}  // namespace

const std::shared_ptr<ArmyGroupView::TributaryUI>& ArmyGroupView::tributaryWindow(bool& built) {
  return buildOnce(tributary_, built);
}
void ArmyGroupView::forgetTributary() { forget(tributary_); }

const std::shared_ptr<ArmyGroupView::ShopUI>& ArmyGroupView::shopWindow(bool& built) { return buildOnce(shop_, built); }
void ArmyGroupView::forgetShop() { forget(shop_); }

const std::shared_ptr<ArmyGroupView::ChangeEmblemUI>& ArmyGroupView::changeEmblemWindow(bool& built) {
  return buildOnce(changeEmblem_, built);
}
void ArmyGroupView::forgetChangeEmblem() { forget(changeEmblem_); }

// Hides the page, drops the windows and returns to the first tab, so the next opening starts
// afresh.
void ArmyGroupView::clearWindow() {
  page.hide();
  forget(create_);
  forget(introduction_);
  forget(tributary_);
  forget(shop_);
  forget(changeEmblem_);
  selectedIndex_ = 0;
}

// Members are addressed by name in the corps commands, so names are what a selection yields.
// Entries without a member record are skipped, and a page not yet built gives an empty list.
std::vector<std::string> ArmyGroupView::getMembersSelectionNames() const {
  std::vector<std::string> names;
  UI* ui = page.ui();
  if (!ui) return names;
  for (const auto& v : ui->box_members->list_members->getSelectionsData())
    if (auto vo = v.as<ArmyGroupMemberVo>()) names.push_back(vo->name);
  return names;
}

// Members, techs and emblems share this cell. Its lock and name parts are hidden, leaving the
// picture alone.
void ArmyGroupView::showHeadPicture(HeadCell& cell, const std::string& icon) {
  cell.box_lock->setVisible(false);
  cell.label_name->setVisible(false);
  cell.box_head->setVisible(true);
  showPicture(*cell.image_head, icon);
}

void ArmyGroupView::renderMember(MemberRow& row, const rt::Value& data) {
  // clickedRow reads this value back from the row after a click, so it is stored even before its
  // type is known.
  row.data = data;
  auto vo = data.as<ArmyGroupMemberVo>();
  if (!vo) return;
  showHeadPicture(*row.item_head, vo->icon);
  // The name goes in first because the level is placed by the width of this text: a name at x 20
  // and 60 wide puts the level at 88.
  row.label_name->setText(vo->name);
  // The level stands right behind the name, however long the name is.
  row.label_level->setX(row.label_name->x() + row.label_name->textField().textWidth() + 8);
  // Without a role row the numbers are left blank, since a 0 would pass for a real value. The
  // position and the dates need no such test: they are already empty in a record made by nameOnly.
  const bool known = vo->hasRole;
  row.label_level->setText(known ? levelText(vo->level) : "");
  row.label_rank->setText(known ? std::to_string(vo->rank) : "");
  row.label_position->setText(vo->position);
  row.label_contribution->setText(known ? std::to_string(vo->contribution) : "");
  row.label_join_date->setText(vo->joinDate);
  row.label_last_login_time->setText(vo->lastLogin);
  renderMemberSelection(row);
}

// Frame 1 is the selected background. Kept apart from renderMember, so a change of selection can
// repaint without refilling the row.
void ArmyGroupView::renderMemberSelection(MemberRow& row) { row.clip_back->setFrame(row.selected() ? 1 : 0); }

void ArmyGroupView::renderApply(ApplyRow& row, const rt::Value& data) {
  row.data = data;
  auto vo = data.as<ArmyGroupMemberVo>();
  if (!vo) return;
  // Request rows show no selection; they are answered through their own buttons.
  row.clip_back->setFrame(0);
  showHeadPicture(*row.item_head, vo->icon);
  const bool known = vo->hasRole;
  row.label_name->setText(vo->name);
  row.label_level->setText(known ? levelText(vo->level) : "");
  row.label_win_rate->setText(known ? std::to_string(vo->winRate) + "%" : "");
  row.label_rank->setText(known ? std::to_string(vo->rank) : "");
  // Both buttons follow the viewer's right, not anything about the applicant, so they show in all
  // rows or in none.
  row.btn_agree->setVisible(vo->isEnableHandleRequest);
  row.btn_refuse->setVisible(vo->isEnableHandleRequest);
}

void ArmyGroupView::renderTechHead(HeadCell& cell, const rt::Value& data) {
  cell.data = data;
  auto vo = data.as<ArmyGroupTechItemVo>();
  if (!vo) return;
  showHeadPicture(cell, vo->icon);
  cell.image_selected->setVisible(cell.selected());
}

void ArmyGroupView::showTechHeader(TechUI& tab, const ArmyGroupItemVo& corps) {
  tab.label_name->setText(corps.name);
  tab.label_level->setText(levelText(corps.level));
  tab.label_member_num->setText(std::to_string(corps.memberNum) + "/" + std::to_string(corps.maxMemberNum));
  tab.label_group_leader_name->setText(corps.commanderName);
  tab.label_property->setText(std::to_string(corps.fund));
  tab.label_level_contribution->setText(std::to_string(corps.contribution));
  showHeadPicture(*tab.item_up, corps.icon);
}

void ArmyGroupView::showTechDetail(TechUI& tab, const ArmyGroupTechItemVo& tech) {
  showHeadPicture(*tab.item_head, tech.icon);
  tab.label_tech_describe->setText(tech.describe);
  // The field may still be scrolled down from the previous tech, so the new text starts again at
  // its first line.
  tab.label_tech_describe->textField().setScrollV(1);
  // The fund tech is shown without its level box.
  tab.box_level->setVisible(tech.type != ArmyGroupConfig::kFundTech);
  tab.label_tech_level->setText(std::to_string(tech.level));
  tab.label_tech_progress->setText(tech.contribution);
  // The tab keeps the tech shown, so a refresh shows it again.
  tab.data = tech.type;
}

void ArmyGroupView::renderDonate(DonateRow& row, const rt::Value& data) {
  row.data = data;
  auto vo = data.as<ArmyGroupTechDonateItemVo>();
  if (!vo) return;
  showHeadPicture(*row.item_head, vo->icon);
  row.label_1->setText(vo->text1);
  row.label_2->setText(vo->text2);
  row.label_3->setText(vo->text3);
  row.btn_choose->setLabel(vo->btnLabel);
}

void ArmyGroupView::renderShop(ShopRow& row, const rt::Value& data) {
  row.data = data;
  auto vo = data.as<ArmyGroupShopItemVo>();
  if (!vo) return;
  RendererManager::cardItemNoLockRenderHandler(row.item_card, vo->cardItemVo.get());
  row.label_cost->setText(vo->cost);
}

void ArmyGroupView::renderEmblemCell(HeadCell& cell, const rt::Value& data) {
  cell.data = data;
  auto vo = data.as<ArmyGroupEmblemCell>();
  if (!vo) return;
  showHeadPicture(cell, vo->icon);
  // A locked emblem stays in view but disabled, and it bears no selection mark even if the list
  // counts it as selected.
  cell.setDisabled(!vo->isEnable);
  cell.image_selected->setVisible(vo->isEnable && cell.selected());
}

void ArmyGroupView::showEmblemUpgrade(EmblemUpgradeUI& panel, const ArmyGroupEmblemVo& vo) {
  panel.label_1->setText(vo.title);
  panel.label_2->setText(vo.content);
  showHeadPicture(*panel.item_1, vo.currentIcon);
  showHeadPicture(*panel.item_2, vo.nextIcon);
  // Equal levels mean there is no higher emblem to buy, so the button goes away.
  panel.btn_upgrade->setVisible(vo.nextLevel != vo.currentLevel);
}

// Corps rows arrive as plain objects with fields by name, not as typed records. A field renamed in
// ArmyGroupItemVo::toValue must be renamed here too.
void ArmyGroupView::render(Row& row, const rt::Value& data) {
  row.data = data;
  row.label_name->setText(data["name"].toString());
  row.label_level->setText(levelText(data["level"].toInt32()));
  row.label_member_num->setText(data["memberNum"].toString() + "/" + data["maxMemberNum"].toString());
  row.label_leader->setText(data["commanderName"].toString());
  row.label_leader_level->setText(levelText(data["leaderLevel"].toInt32()));
  row.label_slogan->setText(data["slogan"].toString());
  showPicture(*row.item_head->image_head, data["icon"].toString());
  renderSelection(row);
}

void ArmyGroupView::renderSelection(Row& row) { row.clip_back->setFrame(row.selected() ? 1 : 0); }

void ArmyGroupView::showMyGroup(module::armyGroup::ArmyGoupMyGroupUI& panel, const ArmyGroupItemVo& corps,
                                const ArmyGroupMemberVo& me, int sloganMaxLen) {
  // Puts the panel back into its reading state: upgrade box hidden, slogan locked, confirm button
  // hidden. As the slogan is also set again from the corps below, a call during editing discards
  // what was typed.
  panel.box_upgrade->setVisible(false);
  panel.box_back->setVisible(true);
  panel.label_slagon->setEditable(false);
  panel.label_slagon->setMouseEnabled(false);
  panel.label_slagon->setSelectable(false);
  panel.label_slagon->setMaxChars(sloganMaxLen);
  panel.btn_change_slagon->setVisible(me.isEnableSetSlogan);
  panel.btn_confirm->setVisible(false);
  panel.label_name->setText(corps.name);
  panel.label_level->setText(levelText(corps.level));
  panel.label_member_num->setText(std::to_string(corps.memberNum) + "/" + std::to_string(corps.maxMemberNum));
  panel.label_leader_name->setText(corps.commanderName);
  panel.label_slagon->setText(corps.slogan);
  showPicture(*panel.item_emblem->image_head, corps.icon);
  showPicture(*panel.image_big, me.asset);
  panel.label_my_name->setText(me.name);
  panel.label_my_level->setText(levelText(me.level));
  panel.label_position->setText(me.position);
  panel.label_point->setText(std::to_string(me.honor));
  panel.label_contribution->setText(std::to_string(me.contribution));
  panel.label_next_level->setText(me.nextLevelLabel);
  // Rising needs both a rank below kHighestRiseFrom and a named rank above it.
  panel.btn_next_level->setDisabled(!me.isEnableUpgrade || me.nextLevelLabel.empty());
  // The label is empty at the top rank, so whoever holds that rank cannot quit from here.
  panel.btn_quit->setDisabled(me.nextLevelLabel.empty());
}

}  // namespace tarvek
