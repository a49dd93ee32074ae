#pragma once
// The corps page's test world: the main window signed in against the fixture world, the page opened as the
// social hub opens it, and the requests, rows and alerts read as a player sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/ArmyGroupData.h"
#include "data/HeroData.h"
#include "data/RoleData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/input/InputUI.h"
#include "module/alert/AlertView.h"
#include "module/armyGroup/ArmyGroupController.h"
#include "module/input/InputController.h"
#include "module/main/MainWorld.h"
#include "runtime/core/Json.h"
#include "runtime/text/TextField.h"
#include "util/ModelManager.h"

namespace corpstest {

using rt::Value;
using tarvek::ArmyGroupController;
using tarvek::ArmyGroupView;
using testsupport::json;

class CorpsScreen : public maintest::MainWorld {
protected:
  CorpsScreen() {
    // Low level needs, so the player of level 3 may create and apply unless a test says otherwise.
    auto config = testsupport::loadJsonFixture("2900.json");
    config.set("createNeedRoleLevel", 3);
    config.set("joinNeedRoleLevel", 3);
    server.answer(2900, config);
  }

  /// Signs in with the player's corps state set first.
  void signIn(int corpsId, int rank = 2) {
    fake->corpsState().set("corpsId", corpsId);
    fake->corpsState().set("militaryRankType", rank);
    openMain();
  }
  ArmyGroupController& corps() { return *controllers().armyGroupController; }
  ArmyGroupView::UI& page() { return *corps().view().page.ui(); }
  tarvek::module::armyGroup::ArmyGroupListUI& list() { return *page().box_group_list; }
  tarvek::module::armyGroup::ArmyGoupMyGroupUI& mine() { return *page().box_my_group; }
  bool settled() { return server.idle() && !loader().isShowing(); }
  void settle() {
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    driver.frame(3);
  }
  /// Opens the page and waits for its chains to end.
  void open() {
    requests();
    corps().showWindow();
    ASSERT_TRUE(waitFor([&] { return corps().view().page.ui() && settled(); }));
    driver.frame(3);
  }
  void tap(const rt::DisplayObject& control, int line = __builtin_LINE()) {
    ASSERT_TRUE(driver.tap(control)) << "tapped at line " << line;
    driver.frame();
    settle();
  }
  /// "code args" of the requests since the last call.
  std::vector<std::string> requests() {
    std::vector<std::string> out;
    const auto& all = server.requests();
    for (size_t i = seen; i < all.size(); ++i) out.push_back(std::to_string(all[i].code) + " " + rt::toJson(all[i].args));
    seen = all.size();
    return out;
  }
  std::vector<int> codes() {
    std::vector<int> out;
    for (const auto& r : requests()) out.push_back(std::stoi(r));
    return out;
  }
  std::vector<bool> tabsShown() {
    std::vector<bool> out;
    for (auto* b : {page().btn_1, page().btn_2, page().btn_3, page().btn_4, page().btn_5}) out.push_back(b->visible());
    return out;
  }
  std::vector<ArmyGroupView::Row*> rows() {
    std::vector<ArmyGroupView::Row*> out;
    for (auto& item : list().list_armies->items()) {
      auto* row = dynamic_cast<ArmyGroupView::Row*>(item.get());
      if (row && row->visible() && row->data.isObject()) out.push_back(row);
    }
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    return out;
  }
  std::vector<std::string> rowTexts() {
    std::vector<std::string> out;
    for (auto* r : rows()) {
      out.push_back(r->label_name->text() + " " + r->label_level->text() + " " + r->label_member_num->text() + " " +
                    r->label_leader->text() + " " + r->label_leader_level->text() + " " + r->label_slogan->text());
    }
    return out;
  }
  /// The text alerts, each read as it shows and closed by a tap.
  std::vector<std::string> readAlerts() {
    std::vector<std::string> out;
    while (waitFor([&] { return alerts().alertShowing(); })) {
      out.push_back(alerts().view().alert().text_content->textField().text());
      alerts().tap();
      driver.frame(2);
      if (alerts().queue().empty()) break;
    }
    return out;
  }
  /// The filled rows of a list, top to bottom, then left to right.
  template <class Row, class List>
  static std::vector<Row*> itemsOf(List* list) {
    std::vector<Row*> out;
    for (auto& item : list->items()) {
      auto* row = dynamic_cast<Row*>(item.get());
      if (row && row->visible() && row->parent() && !row->data.isNullish()) out.push_back(row);
    }
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x(); });
    return out;
  }
  /// The text of the text alert showing; "" when none shows.
  std::string alertText() {
    return alerts().alertShowing() ? alerts().view().alert().text_content->textField().text() : std::string();
  }
  tarvek::ArmyGroupData& store() { return *tarvek::ModelManager::store<tarvek::ArmyGroupData>(); }
  /// Back to the home page, which drops the page once it shows.
  void leave() {
    mainWindow().goBack();
    ASSERT_TRUE(waitFor([&] { return !corps().view().page.ui() && homeShown() && settled(); }));
    driver.frame(2);
  }
  void answerList(int totalPage) {
    Value rows = testsupport::loadJsonFixture("2915.json");
    rows.set("totalPage", totalPage);
    if (totalPage == 0) rows.set("list", Value::array());
    server.answer(2915, rows);
  }

  size_t seen = 0;
};


}  // namespace corpstest
