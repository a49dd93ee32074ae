#include "module/armyGroup/ArmyGroupView.h"

#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/util/UrlManager.h"
#include "runtime/display/MouseEvent.h"

namespace tarvek {

namespace {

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
      setSelectedIndex(i);
      selectionChangeHandler.execute();
    });
  }
}

void ArmyGroupView::setSelectedIndex(int index) {
  selectedIndex_ = index;
  UI* ui = page.ui();
  if (!ui) return;
  for (int i = 0; i < kTabs; ++i) {
    static_cast<ulvar::UMenuButton*>(tabButton(*ui, i))->setSelected(i == index);
    tabPanel(*ui, i)->setVisible(i == index);
  }
}

const std::shared_ptr<ArmyGroupView::CreateUI>& ArmyGroupView::createWindow(bool& built) {
  built = !create_;
  if (built) create_ = ulvar::make<CreateUI>();
  return create_;
}

ArmyGroupView::IntroductionUI& ArmyGroupView::newIntroduction() {
  introduction_ = ulvar::make<IntroductionUI>();
  return *introduction_;
}

void ArmyGroupView::clearWindow() {
  page.hide();
  if (create_ && create_->parent()) create_->parent()->removeChild(create_.get());
  if (introduction_ && introduction_->parent()) introduction_->parent()->removeChild(introduction_.get());
  create_.reset();
  introduction_.reset();
  selectedIndex_ = 0;
}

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
  panel.btn_next_level->setDisabled(!me.isEnableUpgrade || me.nextLevelLabel.empty());
  panel.btn_quit->setDisabled(me.nextLevelLabel.empty());
}

}  // namespace tarvek
