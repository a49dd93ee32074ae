#pragma once
// The card and rune picker opened directly, as the upgrade screens would, with a handler that records what
// it hands over. Owned cards of known costs, stars, levels, attacks and action points:
//
//   id  config level  at  cost stars wait country      in a deck
//   41    1     0    330   12    3    4     2
//   42    2     0    280   10    4    6     2            group 1
//   43    3     5    300   11    3    3     2
//   44    3     4    310   11    3    3     2            group 0
//   45    3     0    260   11    3    3     2
//   46    4     1    350   13    5    4     1            group 0
//   47    5     0    290   11    4    3     4
//   48    6     0    400   14    5    5     8
//
// and the fixture's runes 21-25 (21 in group 0).
#include <string>
#include <vector>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/cardChoose/CardChooseUI.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/SortBtnUI.h"
#include "module/cardChoose/CardChooseController.h"
#include "module/cardGroup/DeckWorld.h"
#include "ulvar/core/components/UMenuButton.h"
#include "util/CardUtils.h"
#include "util/RuneUtils.h"

namespace pickertest {

using PickerUI = tarvek::module::cardChoose::CardChooseUI;

class PickerWorld : public decktest::DeckWorld {
protected:
  PickerWorld() {
    rt::Value config = testsupport::loadJsonFixture("200.json");
    auto row = [&config](int configId) {
      for (size_t i = 0; i < config.length(); ++i)
        if (config[i]["configId"].toInt32() == configId) return config[i];
      return rt::Value();
    };
    row(1).set("cost", 12);
    row(1).set("starLevelType", 4);
    row(2).set("actionPoint", 6);
    row(3).set("cost", 11);
    server.answer(200, config);
    // Kept by the fixture world, so the upgrade screens' requests change them.
    fake->ownedCards() = testsupport::json(R"([
      {"id": 41, "configId": 1, "level": 0, "experience": 0, "fightForce": {"at": 330, "hp": 900}},
      {"id": 42, "configId": 2, "level": 0, "experience": 0, "fightForce": {"at": 280, "hp": 800}},
      {"id": 43, "configId": 3, "level": 5, "experience": 0, "fightForce": {"at": 300, "hp": 700}},
      {"id": 44, "configId": 3, "level": 4, "experience": 0, "fightForce": {"at": 310, "hp": 700}},
      {"id": 45, "configId": 3, "level": 0, "experience": 0, "fightForce": {"at": 260, "hp": 700}},
      {"id": 46, "configId": 4, "level": 1, "experience": 0, "fightForce": {"at": 350, "hp": 880}},
      {"id": 47, "configId": 5, "level": 0, "experience": 0, "fightForce": {"at": 290, "hp": 850}},
      {"id": 48, "configId": 6, "level": 0, "experience": 0, "fightForce": {"at": 400, "hp": 1000}}
    ])");
    setGroup(0, "[44, 46, 0, 0, 0, 0, 0, 0, 0, 0]", "[21, 0, 0, 0]");
    setGroup(1, "[42, 0, 0, 0, 0, 0, 0, 0, 0, 0]", "[0, 0, 0, 0]");
    loadPackage(std::string(build::binaryDir) + "/assets/alert.pkg");
  }
  void TearDown() override {
    // The filter sets live for the app: every test starts from the defaults.
    for (tarvek::ItemSortState* s : {static_cast<tarvek::ItemSortState*>(&tarvek::CardUtils::instance()),
                                    static_cast<tarvek::ItemSortState*>(&tarvek::RuneUtils::instance())}) {
      s->setSortState(2, s == &tarvek::CardUtils::instance() ? "全国家" : "全属性");
      s->setSortState(3, "全星级");
      s->setSortState(4, "排序");
      s->countryIndex = s->starIndex = s->sortIndex = 1;
      s->countrySkin = s->starSkin = s->sortSkin = "";
    }
  }
  void setGroup(int index, const char* cards, const char* runes) {
    fake->deckRecord()["groups"].setAt(static_cast<size_t>(index),
                                        rt::Value::object({{"cards", testsupport::json(cards)},
                                                           {"runes", testsupport::json(runes)},
                                                           {"beautyId", 0}}));
  }

  tarvek::CardChooseController& picker() { return *controllers().cardChooseController; }
  PickerUI* page() { return picker().view().page().ui(); }
  ulvar::URepeatTouchScrollList* list() { return page()->list_cards; }

  /// Opens the picker with a handler that records each hand-over and waits until it shows.
  void open(const std::string& kind, const std::vector<int32_t>& preselected = {},
            const tarvek::ModelManager::CardFilter& filter = {}) {
    picker().showWindow(kind, rt::Handler([this](rt::Value ids) { handed.push_back(rt::toJson(ids)); }), filter,
                        preselected);
    ASSERT_TRUE(waitFor([this] { return page() && page()->parent() && !loader().isShowing(); }));
    settle();
  }
  /// The listed items by instance id, a selected one with "*"; the record and its view object agree.
  std::string listed() {
    std::string out;
    for (const auto& r : list()->simulateArray()) {
      auto vo = r->data.as<tarvek::CardItemVo>();
      out += (out.empty() ? "" : " ") + std::to_string(vo->sId) + (r->selected ? "*" : "");
      EXPECT_EQ(r->selected, vo->selected) << "the view object of " << vo->sId << " follows its record";
    }
    return out;
  }
  /// The renderer of the instance, its page brought into view.
  tarvek::module::publicComponents::CardItemRendererUI* itemOf(int sId) {
    const auto& recs = list()->simulateArray();
    for (size_t i = 0; i < recs.size(); ++i) {
      if (recs[i]->data.as<tarvek::CardItemVo>()->sId != sId) continue;
      list()->setPageIndex(static_cast<int>(i) / 3);
      driver.frame(3);
      return dynamic_cast<tarvek::module::publicComponents::CardItemRendererUI*>(recs[i]->item.get());
    }
    return nullptr;
  }
  bool tapItem(int sId) {
    auto* item = itemOf(sId);
    return item && tapped(item);
  }
  std::string count() { return page()->label_choose->text(); }
  /// Confirms and gives what the handler got.
  std::string confirm() {
    handed.clear();
    EXPECT_TRUE(tapped(page()->btn_confirm));
    EXPECT_EQ(handed.size(), 1u) << "the handler runs once";
    return handed.empty() ? "none" : handed.front();
  }
  /// Opens the panel of a filter button and picks the option.
  void pick(tarvek::module::publicComponents::SortBtnUI* button, const std::string& option) {
    ASSERT_TRUE(tapped(button));
    ASSERT_TRUE(driver.tap(option));
    settle();
  }

  std::vector<std::string> handed;
};

}  // namespace pickertest
