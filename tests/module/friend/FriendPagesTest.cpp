// The friends pages as a player uses them from the social hub: the friend list with its gifts, caps and
// line kept, the search and request pages, and a friend's page with a fight, a chat and the end of the
// friendship.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/FriendData.h"
#include "data/HeroData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/friend/CommunicationUI.h"
#include "layouts/module/friend/FriendApplyUI.h"
#include "layouts/module/friend/FriendFindUI.h"
#include "layouts/module/friend/FriendInfoUI.h"
#include "layouts/module/friend/FriendUI.h"
#include "layouts/module/menu/MenuUI.h"
#include "layouts/module/publicComponents/FriendItemRendererUI.h"
#include "module/armyGroup/ArmyGroupController.h"
#include "module/fight/FightController.h"
#include "module/fight/player/BattleUI.h"
#include "module/friend/FriendController.h"
#include "module/friend/FriendItemVo.h"
#include "module/main/MainWorld.h"
#include "module/unlock/UnlockController.h"
#include "module/unlock/UnlockType.h"
#include "support/FakeBattleServer.h"
#include "support/Screens.h"

namespace {

using Row = tarvek::module::publicComponents::FriendItemRendererUI;

// Drives the friends pages through taps and a fake server, and checks both what is drawn and which
// request codes went out. The page accessors ask the view anew on each call: a page that is not
// open gives null, and one that was closed and opened again may be another object, so tests call
// them afresh instead of keeping the pointer.
class FriendPages : public maintest::MainWorld {
protected:
  tarvek::FriendController& friends() { return *controllers().friendController; }
  tarvek::FriendView& view() { return friends().view(); }
  tarvek::module::friend_::CommunicationUI* hub() { return view().chooseWindow().ui(); }
  tarvek::module::friend_::FriendUI* list() { return view().window().ui(); }
  tarvek::module::friend_::FriendFindUI* find() { return view().findWindow().ui(); }
  tarvek::module::friend_::FriendApplyUI* apply() { return view().applyWindow().ui(); }
  tarvek::module::friend_::FriendInfoUI* info() { return view().infoWindow().ui(); }
  tarvek::FriendData& store() { return *world->data()->getSubData<tarvek::FriendData>(); }
  // The result of the wait is dropped, so a timeout shows up as a failure in the checks that
  // follow. The extra frames let the lists draw what the replies brought.
  void settle() {
    waitFor([&] { return settled(); });
    driver.frame(4);
  }
  void closeAlerts() {
    // Alerts can queue up, so one tap may uncover the next. The limit of ten keeps an alert that
    // will not close from hanging the test.
    for (int i = 0; i < 10 && alerts().alertShowing(); ++i) {
      alerts().tap();
      driver.frame(3);
    }
  }
  // Changes what the fake server holds, not what the client has stored; a page shows it after its
  // next fetch of the state.
  void setState(const char* state) { fake->friendState() = testsupport::json(state); }
  void openHub() {
    friends().showWindow();
    // A failed ASSERT leaves just this helper, and the calling test goes on.
    ASSERT_TRUE(waitFor([&] { return onTop(hub()) && settled(); }));
    driver.frame(3);
  }
  /// Hub → friend list; the codes sent on the way.
  std::vector<int> openList() {
    openHub();
    // Counted after the hub has settled, so the codes returned belong to the list's opening alone.
    // The checks below are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    size_t from = server.requests().size();
    EXPECT_TRUE(driver.tap(*hub()->btn_friends));
    EXPECT_TRUE(waitFor([&] { return onTop(list()) && settled(); }));
    driver.frame(4);
    return codesFrom(from);
  }
  /// Codes after `from`, without the record writes the unlock keys make.
  std::vector<int> codesFrom(size_t from) const {
    std::vector<int> out;
    // Those writes come at moments that have nothing to do with the friends requests, and would
    // break comparisons of exact sequences.
    for (int c : MainWorld::codesFrom(from))
      if (c != 801 && c != 802) out.push_back(c);
    return out;
  }
  // The list's items may include row objects that show nothing at present. A row counts when it
  // has an active value, hangs in the display tree and is visible, so a friend scrolled out of
  // view may be missing from the result.
  static std::vector<Row*> rowsOf(ulvar::URepeatTouchScrollList* l) {
    std::vector<Row*> out;
    for (const auto& r : l->items()) {
      auto vo = r->itemVo();
      if (vo && vo->active && r->parent() && r->visible()) out.push_back(dynamic_cast<Row*>(r.get()));
    }
    return out;
  }
  // Gives null when no drawn row has the name, which tests also use to check that a row has gone.
  // Look a row up again after a redraw, as the row object may by then show someone else.
  static Row* rowNamed(ulvar::URepeatTouchScrollList* l, const std::string& name) {
    for (auto* r : rowsOf(l))
      if (auto vo = r->data.as<tarvek::FriendItemVo>(); vo && vo->name == name) return r;
    return nullptr;
  }
  // Keeps the order of the request, so comparisons check the order of the names as well.
  static std::vector<std::string> namesArg(const testsupport::FakeGameServer::Request& r) {
    std::vector<std::string> out;
    for (size_t i = 0; i < r.args["names"].length(); ++i) out.push_back(r.args["names"].at(i).toString());
    return out;
  }
  // The callers take the queue's size before the tap and read the texts before closing the alerts,
  // so that they see just what that tap raised.
  std::vector<std::string> alertTexts(size_t from) {
    std::vector<std::string> out;
    for (size_t i = from; i < alerts().queue().size(); ++i) out.push_back(alerts().queue()[i].text);
    return out;
  }
};

TEST_F(FriendPages, TheHubGlowsByItsKeysAndOpensTheListOfFriendsWithTheirRowsAndButtons) {
  openMain();
  // The sets decide the two buttons of a row. 关羽 has given and was not yet collected from, so get
  // is on, and was already given to, so give is off. 张飞 was collected from, so get is off and give
  // is on. 马超 is in no set: nothing to get, free to give.
  setState(R"({"friends": ["关羽", "张飞", "马超"], "requests": ["黄忠"], "benefactorSet": ["关羽", "张飞"],
               "hadReceivedSet": ["张飞"], "donateToOtherSet": ["关羽"]})");
  auto* unlock = controllers().unlockController;
  // State 2 makes the button's frame glow; opening the list moves it on to 3, which is why the
  // glow is gone after going back.
  unlock->setClickState(tarvek::UnlockType::BTN_SOCIAL_FRIEND, 2);
  openHub();
  EXPECT_TRUE(hub()->frame_friend->visible());
  EXPECT_FALSE(hub()->frame_army_system->visible()) << "state 1: no glow";
  screens::save(*stage, "friend_hub_glowing");

  // The corps button below its level: the gate's alert, nothing opens.
  size_t alertsBefore = alerts().queue().size();
  ASSERT_TRUE(driver.tap(*hub()->btn_army_group));
  driver.frame(3);
  EXPECT_GT(alerts().queue().size(), alertsBefore);
  EXPECT_TRUE(onTop(hub()));
  closeAlerts();

  size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*hub()->btn_friends));
  ASSERT_TRUE(waitFor([&] { return onTop(list()) && settled(); }));
  driver.frame(4);
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1100, 1101, 103}));
  // One role fetch covers the friends and those who asked to become friends, in that order, so the
  // request page has its rows' data too.
  EXPECT_EQ(namesArg(server.requestsOf(103).back()), (std::vector<std::string>{"关羽", "张飞", "马超", "黄忠"}));
  EXPECT_EQ(unlock->getClickState(tarvek::UnlockType::BTN_SOCIAL_FRIEND), 3);

  struct Want {
    const char* name;
    const char* level;
    const char* win;
    const char* rank;
    bool getEnabled;
    bool giveEnabled;
  };
  // 关羽 3 of 7 fights in all (sparring counted), 张飞 29 of 50, 马超 none and rank 0.
  const Want want[] = {{"关羽", "Lv.6", "42%", "12", true, false},
                       {"张飞", "Lv.5", "58%", "15", false, true},
                       {"马超", "Lv.7", "0%", "无", false, true}};
  ASSERT_EQ(rowsOf(list()->list_friends).size(), 3u);
  for (const Want& w : want) {
    SCOPED_TRACE(w.name);
    Row* r = rowNamed(list()->list_friends, w.name);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->label_level->text(), w.level);
    EXPECT_EQ(r->label_win->text(), w.win);
    EXPECT_EQ(r->label_rank->text(), w.rank);
    EXPECT_EQ(!r->btn_get->disabled(), w.getEnabled);
    EXPECT_EQ(!r->btn_give->disabled(), w.giveEnabled);
    // Frame 1 is the back of a plain friend row; the search page uses 0 and 2 for unchosen and
    // chosen.
    EXPECT_EQ(r->clip_back->frame(), 1);
  }
  EXPECT_EQ(list()->label_friend_num->text(), "3");
  EXPECT_EQ(list()->label_friend_max->text(), "/15") << "the cap of the hero's level 3";
  EXPECT_FALSE(list()->box_arrow->visible());
  EXPECT_TRUE(list()->btn_invite->disabled());
  screens::save(*stage, "friend_list");

  // Back: the hub again, its friend glow gone.
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onTop(hub()) && settled(); }));
  EXPECT_FALSE(hub()->frame_friend->visible());
}

TEST_F(FriendPages, TheHomeButtonOpensTheHubAndAtItsLevelTheCorpsButtonOpensTheCorps) {
  openMain();
  auto* unlock = controllers().unlockController;
  unlock->setClickState(tarvek::UnlockType::BTN_SOCIAL_ARMY_SYSTEM, 2);
  ASSERT_TRUE(driver.tap(*controllers().menuController->window()->btn_society));
  ASSERT_TRUE(waitFor([&] { return onTop(hub()) && settled(); }));
  driver.frame(3);
  EXPECT_TRUE(hub()->frame_army_system->visible());
  // Raised with the hub already open, so the gate has to read the level at the tap. The glow
  // checked above did not wait for that level.
  world->data()->getSubData<tarvek::HeroData>()->level = 15;
  lines.clear();
  ASSERT_TRUE(driver.tap(*hub()->btn_army_group));
  driver.frame(3);
  EXPECT_EQ(unlock->getClickState(tarvek::UnlockType::BTN_SOCIAL_ARMY_SYSTEM), 3);
  EXPECT_TRUE(waitFor([&] { return controllers().armyGroupController->view().page.ui() != nullptr; }))
      << "the corps page opens";
}

TEST_F(FriendPages, AFailedStateStopsTheListAndAFailedConfigurationDoesNot) {
  openMain();
  openHub();
  // Fails one time, so the next opening gets a proper state.
  server.fail(1101, 503, 1);
  size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*hub()->btn_friends));
  settle();
  // Without the state there are no names to ask roles for, so 103 must not follow. The loader has
  // to be gone as well, or the hub would stay covered.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1100, 1101}));
  EXPECT_FALSE(view().window().isShown());
  EXPECT_FALSE(loader().isShowing());
  EXPECT_TRUE(onTop(hub()));
  closeAlerts();

  server.fail(1100, 503, 1);
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*hub()->btn_friends));
  ASSERT_TRUE(waitFor([&] { return onTop(list()) && settled(); }));
  // The configuration supplies just the caps, so the opening goes on to the state and the roles.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1100, 1101, 103}));

  // A failed role fetch still draws: a name without a row shows only its name. Absent sets: every get
  // button off, every give button on.
  closeAlerts();
  setState(R"({"friends": ["关羽", "无名"]})");
  server.fail(103, 503, 1);
  // The new state is fetched when the list is opened from the hub, hence the way back and in
  // again.
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onTop(hub()) && settled(); }));
  driver.frame(3);
  ASSERT_TRUE(driver.tap(*hub()->btn_friends));
  ASSERT_TRUE(waitFor([&] { return onTop(list()) && settled(); }));
  driver.frame(4);
  Row* unknown = rowNamed(list()->list_friends, "无名");
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->label_level->text(), "Lv.0");
  EXPECT_EQ(unknown->label_rank->text(), "无");
  EXPECT_EQ(unknown->label_win->text(), "0%");
  for (auto* r : rowsOf(list()->list_friends)) {
    EXPECT_TRUE(r->btn_get->disabled());
    EXPECT_FALSE(r->btn_give->disabled());
  }
}

TEST_F(FriendPages, GiftsAndCollectionsRedrawInPlaceAndTheDailyCapsHoldThemBack) {
  openMain();
  setState(R"({"friends": ["关羽", "张飞"], "benefactorSet": ["关羽"], "hadReceivedSet": [],
               "donateToOtherSet": []})");
  // Set before the list opens, as the cap shown depends on the hero's level.
  world->data()->getSubData<tarvek::HeroData>()->level = 1;
  openList();
  EXPECT_EQ(list()->label_friend_max->text(), "/10");

  size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*rowNamed(list()->list_friends, "张飞")->btn_give));
  settle();
  // A gift is followed by a fresh state and roles but no configuration: the button goes off
  // because the server's sets say so, not because it was tapped.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1107, 1101, 103}));
  // The index is into the unfiltered requests, so this also requires the gift to be the very first
  // thing sent after the tap.
  EXPECT_EQ(namesArg(server.requests()[from]), std::vector<std::string>{"张飞"});
  EXPECT_TRUE(rowNamed(list()->list_friends, "张飞")->btn_give->disabled());
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*rowNamed(list()->list_friends, "关羽")->btn_get));
  settle();
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1108, 1101, 103}));
  EXPECT_TRUE(rowNamed(list()->list_friends, "关羽")->btn_get->disabled());
  EXPECT_TRUE(onTop(list()));

  // Caps of one: a second gift or collection shows the cap alert and sends nothing.
  server.answer(1100, testsupport::json(
      R"({"maxFriendCount": [10, 20, 30], "maxDonateStrengthFriendCount": 1, "maxGetStrengthFriendCount": 1})"));
  // Each set already holds one name, which uses up a cap of 1. The buttons tapped below are still
  // enabled, since 关羽 was not given to and 张飞 was not collected from, so it is the cap and not a
  // disabled button that stops the request.
  setState(R"({"friends": ["关羽", "张飞"], "benefactorSet": ["关羽", "张飞"], "hadReceivedSet": ["关羽"],
               "donateToOtherSet": ["张飞"]})");
  mainWindow().goBack();
  settle();
  ASSERT_TRUE(driver.tap(*hub()->btn_friends));
  ASSERT_TRUE(waitFor([&] { return onTop(list()) && settled(); }));
  driver.frame(4);
  struct Case {
    const char* name;
    bool give;
    const char* alert;
  };
  const Case cases[] = {{"关羽", true, "每天最多赠送1点好友体力"}, {"张飞", false, "每天最多领取1点好友体力"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alert);
    Row* r = rowNamed(list()->list_friends, c.name);
    ASSERT_NE(r, nullptr);
    size_t alertsFrom = alerts().queue().size();
    from = server.requests().size();
    ASSERT_TRUE(driver.tap(c.give ? *r->btn_give : *r->btn_get));
    driver.frame(3);
    // The check runs in the client: no request goes out for the server to refuse.
    EXPECT_TRUE(codesFrom(from).empty());
    EXPECT_EQ(alertTexts(alertsFrom), std::vector<std::string>{c.alert});
    closeAlerts();
  }
}

TEST_F(FriendPages, WithNoConfigurationEverReceivedNoCapHoldsAGiftBack) {
  // Given without a count, unlike the single failures elsewhere, because no configuration may
  // arrive at any point of this test.
  server.fail(1100, 503);
  openMain();
  setState(R"({"friends": ["关羽"], "benefactorSet": [], "hadReceivedSet": [], "donateToOtherSet": []})");
  openList();
  closeAlerts();
  EXPECT_EQ(list()->label_friend_max->text(), "/0");
  size_t from = server.requests().size();
  // Cleared so that the message looked for below must come from this tap.
  lines.clear();
  ASSERT_TRUE(driver.tap(*rowNamed(list()->list_friends, "关羽")->btn_give));
  settle();
  // The cap label reads 0, but a missing cap must not be taken as a limit of 0, or no gift could
  // ever be sent.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1107, 1101, 103})) << "the server decides";
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("no configuration") != std::string::npos; }),
            lines.end());
}

TEST_F(FriendPages, TheListKeepsItsLineAcrossGiftsAndTheInfoPageAndStartsAtTheTopFromTheHub) {
  openMain();
  setState(R"({"friends": ["关羽", "张飞", "马超", "黄忠", "孙尚香", "甲", "乙", "丙"], "benefactorSet": [],
               "hadReceivedSet": [], "donateToOtherSet": []})");
  openList();
  EXPECT_TRUE(list()->box_arrow->visible()) << "five rows or more";
  list()->list_friends->setPageIndex(2);
  driver.frame(6);
  Row* r = rowNamed(list()->list_friends, "黄忠");
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(driver.tap(*r->btn_give));
  settle();
  // The controller remembers the line, which lets it outlast the list: the gift redraws the list,
  // and the way back from the info page builds it again.
  EXPECT_EQ(friends().friendPageIndex(), 2);
  EXPECT_EQ(list()->list_friends->pageIndex(), 2);

  // The info page and back: the list built anew at the same line.
  ASSERT_TRUE(driver.tap(*rowNamed(list()->list_friends, "孙尚香")->label_name));
  driver.frame(3);
  ASSERT_TRUE(onTop(info()));
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onTop(list()) && settled(); }));
  driver.frame(4);
  EXPECT_EQ(list()->list_friends->pageIndex(), 2);

  // Going out to the hub ends the visit, so the remembered line must not carry over to the next
  // opening.
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return onTop(hub()) && settled(); }));
  driver.frame(3);
  ASSERT_TRUE(driver.tap(*hub()->btn_friends));
  ASSERT_TRUE(waitFor([&] { return onTop(list()) && settled(); }));
  driver.frame(4);
  EXPECT_EQ(list()->list_friends->pageIndex(), 0);
}

TEST_F(FriendPages, SearchSendsNullByDefaultTheTextAsTypedAndARequestForTheOneChosen) {
  openMain();
  openList();
  size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*list()->btn_search));
  ASSERT_TRUE(waitFor([&] { return onTop(find()) && settled(); }));
  driver.frame(4);
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1106, 103})) << "no configuration or state again";
  // Null asks for suggestions. It differs from an empty text, which is a search of its own and is
  // checked further down.
  EXPECT_TRUE(server.requestsOf(1106).back().args["name"].isNull());
  ASSERT_EQ(rowsOf(find()->list_friends).size(), 2u);
  // The name field takes any length, longer than the role-name limit of 12 bytes too.
  ASSERT_TRUE(driver.type("input_search", "一二三四五六七"));
  EXPECT_EQ(find()->input_search->text(), "一二三四五六七");
  // Emptied again because a later step sends the field as it stands.
  find()->input_search->setText("");
  EXPECT_FALSE(rowNamed(find()->list_friends, "黄忠")->btn_give->visible());

  // Nothing chosen: the request button sends nothing.
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*find()->btn_apply));
  driver.frame(3);
  EXPECT_TRUE(codesFrom(from).empty());

  Row* chosen = rowNamed(find()->list_friends, "黄忠");
  ASSERT_TRUE(driver.tap(*chosen->label_name));
  // The second tap would undo the choice if a tap toggled it.
  ASSERT_TRUE(driver.tap(*chosen->label_name));
  driver.frame(3);
  EXPECT_EQ(chosen->clip_back->frame(), 2) << "a second tap leaves it chosen";
  EXPECT_EQ(rowNamed(find()->list_friends, "孙尚香")->clip_back->frame(), 0);
  screens::save(*stage, "friend_search_chosen");
  size_t alertsFrom = alerts().queue().size();
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*find()->btn_apply));
  settle();
  // A request changes nothing in the player's own lists, so no state is fetched after it.
  EXPECT_EQ(codesFrom(from), std::vector<int>{1102});
  EXPECT_EQ(namesArg(server.requests()[from]), std::vector<std::string>{"黄忠"});
  EXPECT_EQ(alertTexts(alertsFrom), std::vector<std::string>{"好友申请成功!"});
  closeAlerts();

  // An empty field is sent as an empty text; nobody found: no rows, no 103.
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*find()->btn_search));
  settle();
  EXPECT_EQ(codesFrom(from), std::vector<int>{1106});
  EXPECT_TRUE(server.requestsOf(1106).back().args["name"].isString());
  EXPECT_EQ(server.requestsOf(1106).back().args["name"].toString(), "");
  EXPECT_TRUE(rowsOf(find()->list_friends).empty());

  ASSERT_TRUE(driver.type("input_search", "孙"));
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*find()->btn_search));
  settle();
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1106, 103}));
  EXPECT_EQ(server.requestsOf(1106).back().args["name"].toString(), "孙");
  ASSERT_EQ(rowsOf(find()->list_friends).size(), 1u);

  // The field still holds 孙 here, so the null below shows that refresh ignores what was typed.
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*find()->btn_refresh));
  settle();
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1106, 103}));
  EXPECT_TRUE(server.requestsOf(1106).back().args["name"].isNull());

  // A choice is cleared when the list scrolls by a line; a request then sends nothing.
  fake->suggestions() = testsupport::json(R"(["关羽", "张飞", "马超", "黄忠", "孙尚香", "甲", "乙"])");
  ASSERT_TRUE(driver.tap(*find()->btn_refresh));
  settle();
  ASSERT_TRUE(driver.tap(*rowNamed(find()->list_friends, "马超")->label_name));
  driver.frame(2);
  // Confirms that the choice was there, as otherwise the empty result after the scroll would prove
  // nothing.
  EXPECT_EQ(view().getSearchSelectionNames(), std::vector<std::string>{"马超"});
  find()->list_friends->setPageIndex(1);
  driver.frame(6);
  EXPECT_TRUE(view().getSearchSelectionNames().empty());
  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*find()->btn_apply));
  driver.frame(3);
  EXPECT_TRUE(codesFrom(from).empty());

  from = server.requests().size();
  // Called past the page and its button: the controller itself must send nothing for an empty list
  // of names.
  friends().applyFriends({});
  driver.frame(3);
  EXPECT_TRUE(codesFrom(from).empty());
}

TEST_F(FriendPages, TheRobberScreensWayInFetchesFirstThenSearches) {
  openMain();
  size_t from = server.requests().size();
  friends().showFriendFindWindow();
  ASSERT_TRUE(waitFor([&] { return onTop(find()) && settled(); }));
  // From outside no friends page has fetched anything yet, so configuration and state come before
  // the search. From the friend list the same page sends just 1106 and 103.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1100, 1101, 1106, 103}));
  EXPECT_TRUE(server.requestsOf(1106).back().args["name"].isNull());
  driver.frame(4);
  screens::save(*stage, "friend_search_from_outside");
  // The page was opened over the home page, so back leads there and not to the hub.
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return homeShown() && settled(); }));
}

TEST_F(FriendPages, TheRequestPageWritesTheNewRequestFlagAndAcceptsOrRefusesTheOneChosen) {
  openMain();
  // The push sets and clears the flag; the home page's dot follows it.
  for (int v : {1, 0}) {
    // The wait is on the stored flag, since a push answers no request and there is no reply to
    // wait for.
    server.push(-1120, v);
    ASSERT_TRUE(waitFor([&] { return store().hasNewApply == (v == 1); }));
    driver.frame(2);
    EXPECT_EQ(controllers().menuController->window()->image_friend_alert->visible(), v == 1);
  }
  // Left set for the list page, whose mark is checked below.
  server.push(-1120, 1);
  ASSERT_TRUE(waitFor([&] { return store().hasNewApply; }));
  setState(R"({"friends": ["关羽"], "requests": ["马超", "黄忠"]})");
  openList();
  EXPECT_TRUE(list()->image_new_apply->visible());

  struct Case {
    const char* name;
    bool accept;
    int code;
  };
  const Case cases[] = {{"马超", true, 1104}, {"黄忠", false, 1103}};
  // A few frames are enough here: the page opens from the state the list has already fetched.
  ASSERT_TRUE(driver.tap(*list()->btn_notice));
  driver.frame(4);
  ASSERT_TRUE(onTop(apply()));
  // Opening the page does not count as having dealt with the requests, so the flag stays while
  // some are waiting.
  EXPECT_TRUE(store().hasNewApply) << "requests pending";
  screens::save(*stage, "friend_requests");
  // Nothing chosen: neither button sends.
  size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*apply()->btn_agree));
  ASSERT_TRUE(driver.tap(*apply()->btn_delete));
  driver.frame(3);
  EXPECT_TRUE(codesFrom(from).empty());
  // The cases build on each other on one open page. Accepting 马超 leaves 黄忠, and refusing him
  // empties the list, which is what the checks after the loop rely on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Row* r = rowNamed(apply()->list_friends, c.name);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(driver.tap(*r->label_name));
    driver.frame(2);
    from = server.requests().size();
    ASSERT_TRUE(driver.tap(c.accept ? *apply()->btn_agree : *apply()->btn_delete));
    settle();
    // The answer is followed by the state alone; no roles are fetched again.
    EXPECT_EQ(codesFrom(from), (std::vector<int>{c.code, 1101}));
    EXPECT_EQ(namesArg(server.requests()[from]), std::vector<std::string>{c.name});
    EXPECT_TRUE(onTop(apply()));
    EXPECT_EQ(rowNamed(apply()->list_friends, c.name), nullptr);
  }
  EXPECT_TRUE(rowsOf(apply()->list_friends).empty());
  EXPECT_FALSE(store().hasNewApply) << "no request left";
  // One friend at the start plus the one accepted; the refused one adds nothing.
  EXPECT_EQ(apply()->label_friend_num->text(), "2");
}

TEST_F(FriendPages, TheInfoPageFightsChatsAndEndsTheFriendship) {
  openMain();
  // Set up before any fight is asked for. The id added here has to match the one the 1109 reply
  // names at the end of the test.
  testsupport::FakeBattleServer battles(server);
  battles.add(testsupport::FakeBattleServer::campaign("friend-关羽", -1110));
  setState(R"({"friends": ["关羽", "张飞"]})");
  openList();
  ASSERT_TRUE(driver.tap(*rowNamed(list()->list_friends, "关羽")->label_name));
  driver.frame(3);
  ASSERT_TRUE(onTop(info()));
  EXPECT_EQ(info()->item_friend->label_name->text(), "关羽");
  // The info page shows the friend in the same kind of row as the list, but gifts belong to the
  // list, so both buttons are hidden.
  EXPECT_FALSE(info()->item_friend->btn_get->visible());
  EXPECT_FALSE(info()->item_friend->btn_give->visible());
  EXPECT_EQ(info()->label_last_log_date->text(), "2023-11-14");
  EXPECT_EQ(info()->label_troop->text(), "蜀汉");
  EXPECT_EQ(info()->label_coin->text(), "5200");
  EXPECT_EQ(info()->label_friend->text(), "2/20") << "the cap of the friend's level 6";
  screens::save(*stage, "friend_info");

  // A fight reply naming no fight starts nothing.
  server.answer(1109, testsupport::json("{}"));
  lines.clear();
  ASSERT_TRUE(driver.tap(*info()->btn_fight));
  settle();
  EXPECT_TRUE(controllers().fightController->fightType().empty());
  EXPECT_FALSE(loader().isShowing());
  EXPECT_TRUE(onTop(info()));

  // Ending the friendship: confirmed, 1105, back to the list fetched anew with one friend fewer.
  ASSERT_TRUE(driver.tap(*info()->btn_release));
  driver.frame(3);
  ASSERT_FALSE(alerts().queue().empty());
  EXPECT_EQ(alerts().queue().back().text, "确定要解除好友关系吗？");
  // Counted with the question already on screen, so finding 1105 after it shows that the
  // confirmation sent it and not the first tap.
  size_t from = server.requests().size();
  alerts().confirm();
  ASSERT_TRUE(waitFor([&] { return onTop(list()) && settled(); }));
  // Unlike a gift, this runs the whole opening again, configuration included.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1105, 1100, 1101, 103}));
  EXPECT_EQ(namesArg(server.requests()[from]), std::vector<std::string>{"关羽"});
  driver.frame(4);
  EXPECT_EQ(rowsOf(list()->list_friends).size(), 1u);

  // Chat: the home page with its chat addressed to the friend.
  ASSERT_TRUE(driver.tap(*rowNamed(list()->list_friends, "张飞")->label_name));
  driver.frame(3);
  ASSERT_TRUE(driver.tap(*info()->btn_chat));
  ASSERT_TRUE(waitFor([&] { return homeShown() && settled(); }));

  // The fight: the battle gets the kind and the id of the reply.
  fake->friendState() = testsupport::json(R"({"friends": ["关羽"]})");
  server.answer(1109, testsupport::json(R"({"fightId": "friend-关羽"})"));
  openList();
  ASSERT_TRUE(driver.tap(*rowNamed(list()->list_friends, "关羽")->label_name));
  driver.frame(3);
  ASSERT_TRUE(driver.tap(*info()->btn_fight));
  // The fight type was empty until now, as checked after the reply without an id, so a type being
  // set marks the start of the battle.
  ASSERT_TRUE(waitFor([&] { return !controllers().fightController->fightType().empty(); }));
  EXPECT_EQ(controllers().fightController->fightType(), "friend_fight");
  EXPECT_EQ(controllers().fightController->fightId(), "friend-关羽");
  EXPECT_EQ(server.requestsOf(1109).back().args["name"].toString(), "关羽");
}

// Here 1109 is left to the fake server's own reply, so the id in the battle's polls must be the
// one that reply handed out.
TEST_F(FriendPages, TheFriendlyFightIsPlayedByTheServerUnderTheIdItHandsOut) {
  openMain();
  setState(R"({"friends": ["关羽"]})");
  openList();
  ASSERT_TRUE(driver.tap(*rowNamed(list()->list_friends, "关羽")->label_name));
  driver.frame(3);
  // Limits the search for refused polls below to messages written during this fight.
  lines.clear();
  ASSERT_TRUE(driver.tap(*info()->btn_fight));
  auto& fight = *controllers().fightController;
  ASSERT_TRUE(waitFor([&] { return fight.battleUI != nullptr && settled(); }));
  // The first stretch of the battle comes with its camps; no poll is refused.
  ASSERT_TRUE(waitFor([&] { return !server.requestsOf(1900).empty() && settled(); }));
  EXPECT_EQ(server.requestsOf(1900).front().args["fightId"].toString(), "friend-关羽");
  for (const auto& l : lines) EXPECT_EQ(l.find("1900 failed"), std::string::npos) << l;
  // A battle page that exists but hangs in no stage would not be seen, so being attached is
  // checked as well.
  EXPECT_NE(fight.battleUI->stage(), nullptr);
}

}  // namespace

// An opening that was given up must not continue when its first reply arrives late. In each case
// that reply is held back until the overlay's limit has passed and the player is home again;
// delivering it then must send none of the follow-up requests and open no page.
TEST_F(FriendPages, AnOpeningReplyAfterTheOverlaysLimitAndABackPushesNothing) {
  openMain();
  struct Case {
    const char* name;
    int code;  // the opening's first request, held back
    // A function and not a pointer, because the hub is opened again for each case and its buttons
    // exist only once it is.
    std::function<rt::DisplayObject*()> button;
    std::function<rt::Value()> reply;
    std::vector<int> next;  // what the opening would send after it
  };
  const Case cases[] = {
      {"the friend list", 1100, [&] { return hub()->btn_friends; }, [] { return testsupport::loadJsonFixture("1100.json"); },
       {1101}},
      {"the corps", 2901, [&] { return hub()->btn_army_group; }, [&] { return fake->corpsState(); }, {2921, 2915}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openHub();
    // Set here for both cases; the friend list does not need it, but the corps button would
    // otherwise stop at its gate and send nothing.
    world->data()->getSubData<tarvek::HeroData>()->level = 15;  // the corps' level
    server.silence(c.code, 1);
    // Compared with the count after the tap, to be sure the request went out before time is moved
    // on.
    const size_t asked = server.requestsOf(c.code).size();
    ASSERT_TRUE(driver.tap(*c.button()));
    ASSERT_TRUE(waitFor([&] { return server.requestsOf(c.code).size() > asked; }));
    // The overlay gives input back after its limit; the player leaves the hub.
    driver.advance(tarvek::LoaderController::kOverlayLimitMs + 500);
    driver.frame(3);
    ASSERT_FALSE(loader().isShowing());
    closeAlerts();
    ASSERT_TRUE(driver.tap(*ui().btn_back));
    ASSERT_TRUE(waitFor([&] { return homeShown() && settled(); }));
    const size_t left = server.requests().size();
    // The content arrives under the code of the silenced request, in place of the reply that was
    // held back.
    server.push(c.code, c.reply());
    driver.frame(10);
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    // Other traffic from the home page is allowed; just the codes that would continue the opening
    // are ruled out.
    for (int code : codesFrom(left))
      EXPECT_EQ(std::count(c.next.begin(), c.next.end(), code), 0) << "the dropped opening sent " << code;
    EXPECT_TRUE(homeShown());
    EXPECT_FALSE(list());
    EXPECT_FALSE(controllers().armyGroupController->view().page.ui());
    // The home page is the one window left, so nothing was stacked on it.
    EXPECT_EQ(mainWindow().windowList().size(), 1u);
  }
}
