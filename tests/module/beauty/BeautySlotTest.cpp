// The deck slot and the skills: taking her off and putting her on with 403 exactly, the refusal without
// cards, the skill pop-up's rows and its closing, and her deck skill by the current group's cards.
#include <gtest/gtest.h>

#include <algorithm>

#include "extendComponents/UTouchScrollList.h"
#include "layouts/module/beauty/BeautySkillInfoUI.h"
#include "layouts/module/beauty/BeautySkillItemRendererUI.h"
#include "module/beauty/BeautyWorld.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/UMenuButton.h"
#include "util/ModelManager.h"

namespace beautytest {
namespace {

class BeautySlot : public BeautyWorld {
protected:
  /// 貂蝉 owned beside 小乔.
  void ownBoth() {
    fake->beauties().push(testsupport::json(
        R"({"id": 301, "configId": 1, "level": 2, "experience": 0, "beautyTrainInfo": {"favorCount": 0}})"));
  }
  tarvek::BeautyView::SkillUI* skills() { return beauty().view().skillInfo().ui(); }
  /// The skill rows as "name lock-text", the lock text's colour after a "/".
  std::string rows() {
    std::string out;
    auto* list = skills()->list_skills;
    for (size_t i = 0; i < list->array().length() && i < list->items().size(); ++i) {
      auto* row = static_cast<tarvek::module::beauty::BeautySkillItemRendererUI*>(list->items()[i].get());
      char colour[16];
      std::snprintf(colour, sizeof colour, "%06X", static_cast<unsigned>(row->label_unlock->color()));
      out += (out.empty() ? "" : "; ") + row->label_name->text() + " " + row->label_unlock->text() + "/" + colour;
    }
    return out;
  }
};

TEST_F(BeautySlot, TakingOffSendsNullAndEveryOwnedPageRingsThePutOn) {
  // Cards only in later cells: only the filled ones go, in cell order. The rune goes too, though this
  // screen never fetched the rune store.
  fake->deckRecord()["groups"][0].set("cards", testsupport::json("[0, 0, 7, 0, 12, 0, 0, 0, 0, 0]"));
  signIn();
  openBeauty(0);
  ASSERT_EQ(shown(), "小乔");
  EXPECT_TRUE(page()->btn_release->visible());
  EXPECT_FALSE(page()->btn_set->visible());
  EXPECT_FALSE(page()->frame_set_glow->visible());
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(page()->btn_release));
  EXPECT_EQ(requestsFrom(from), (std::vector<std::string>{R"(403 {"index":0,"cards":[7,12],"runes":[21],"beautyId":null})",
                                                          R"(401 {"ids":null})", R"(1701 {"ids":null})"}));
  EXPECT_EQ(pages(), "貂蝉 [小乔] 大乔 甄姬 蔡文姬") << "reopened on her, no page marked";
  EXPECT_TRUE(page()->btn_set->visible());
  EXPECT_TRUE(page()->frame_set_glow->visible());
  EXPECT_TRUE(page()->frame_set_glow->isPlaying());
  EXPECT_EQ(tarvek::ModelManager::getCurrentBeautyId(0), 0);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "afterBeautyOn"), 0);
}

TEST_F(BeautySlot, PuttingOnReplacesTheGroupsBeauty) {
  ownBoth();
  signIn();
  openBeauty(0);
  goTo("貂蝉");
  EXPECT_TRUE(page()->btn_set->visible());
  EXPECT_FALSE(page()->frame_set_glow->visible()) << "the group has a beauty";
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(page()->btn_set));
  EXPECT_EQ(requestsFrom(from), (std::vector<std::string>{R"(403 {"index":0,"cards":[7],"runes":[21],"beautyId":1})",
                                                          R"(401 {"ids":null})", R"(1701 {"ids":null})"}));
  EXPECT_EQ(heard.back(), "afterBeautyOn");
  EXPECT_EQ(pages(), "[貂蝉*] 小乔 大乔 甄姬 蔡文姬");
  EXPECT_TRUE(page()->btn_release->visible());
  goTo("小乔");
  EXPECT_TRUE(page()->btn_set->visible()) << "the one replaced";
}

TEST_F(BeautySlot, PuttingOnInAGroupWithoutCardsIsRefused) {
  signIn();
  openBeauty(2);
  goTo("小乔");
  EXPECT_TRUE(page()->frame_set_glow->visible()) << "the group has no beauty";
  const size_t from = server.requests().size();
  ASSERT_TRUE(tapped(page()->btn_set));
  EXPECT_TRUE(requestsFrom(from).empty());
  EXPECT_EQ(alertText(), "卡组编成需要至少一张卡牌!");
}

TEST_F(BeautySlot, SkillRowsOnePerPriorityWithTheLockText) {
  struct Case {
    const char* name;
    int level;  // her owned level, 0 for not owned
    const char* rows;
  };
  // 小乔 owned at these levels; 貂蝉 not owned counts as level 1.
  for (const Case& c : {Case{"小乔", 1, "闭月 /00FF00; 倾城 /00FF00"}, Case{"小乔", 2, "闭月·二 /00FF00; 倾城·二 /00FF00"},
                        Case{"小乔", 3, "闭月 美女1级时解锁/FF0000; 倾城 美女1级时解锁/FF0000"},
                        Case{"貂蝉", 0, "闭月 /00FF00; 倾城 /00FF00"}}) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.level));
    if (!page()) signIn();
    if (c.level > 0) fake->beauties()[0].set("level", c.level);
    openBeauty(0);
    goTo(c.name);
    heard.clear();
    ASSERT_TRUE(tapped(page()->box_check_skill));
    ASSERT_TRUE(skills());
    EXPECT_EQ(heard, (std::vector<std::string>{"explainBeautySkill"}));
    EXPECT_EQ(skills()->label_name->text(), c.name);
    EXPECT_EQ(skills()->label_level->text(), "Lv." + std::to_string(std::max(c.level, 1)));
    EXPECT_EQ(rows(), c.rows);
    if (c.level == 2) driver.screenshot("beauty_skills");
    // Any tap closes it.
    ASSERT_TRUE(tapped(skills()->label_name));
    EXPECT_FALSE(skills());
    EXPECT_EQ(heard.back(), "getBeauty");
  }
}

TEST_F(BeautySlot, TheDeckSkillCountsTheCurrentGroupsCards) {
  signIn();
  // Skill 103 (priority 2) needs three cards of her country; the fixture's deck holds fewer, so the
  // lower active skill is hers.
  auto vo = tarvek::ModelManager::getBeautyVo(3);
  ASSERT_TRUE(vo);
  auto skill = tarvek::ModelManager::getSkillActive(*vo);
  ASSERT_TRUE(skill);
  EXPECT_EQ(skill->name, "闭月");
}

}  // namespace
}  // namespace beautytest
