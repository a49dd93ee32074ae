// The chat as a player meets it: typing and sending from each tab, lines coming back and pushed, links tapped,
// the action panel's requests, the bubble and the per-area cap.
#include <gtest/gtest.h>

#include "core/GameCommand.h"
#include "module/chat/ChatModel.h"
#include "module/chat/ChatScreen.h"
#include "module/fight/FightController.h"
#include "runtime/core/Json.h"
#include "support/Screens.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/UMenuButton.h"

using chattest::ChatScreen;
using rt::Value;

namespace {

// Plays the chat against a fake server: it sends lines from the tabs, pushes lines and notices
// from the server side, and reads the text that lands in the area of each channel. Sent lines are
// checked as request 1400, whose arguments this helper returns as JSON, one string per request.
// Lines arrive some frames after they are sent or pushed, so the tests wait for an area's length
// before reading it. The "all" area already holds the welcome line, so its counts are one higher
// than the lines a test adds. Links are checked through the targets kept for each line's field.
std::vector<std::string> chatRequests(const testsupport::FakeGameServer& server) {
  std::vector<std::string> out;
  for (const auto& r : server.requestsOf(1400)) out.push_back(rt::toJson(r.args));
  return out;
}

}  // namespace

TEST_F(ChatScreen, EachChannelsLineInItsAreaAndTheAllArea) {
  chat->openPanel();
  send("大家好");  // from the "all" tab: the world channel
  // The open tab decides the channel, so the next line goes out with chatType 1 instead of 2.
  ASSERT_TRUE(driver.tap(*ui().btn_menu_army_group));
  send("军团集合");
  pushLine(3, "今晚切磋", "关羽", "赵云");
  pushLine(4, "服务器维护", "");
  // Five lines: the welcome, the two sent and the two pushed.
  ASSERT_TRUE(waitFor([&] { return ui().label_all->length() == 5; }));
  driver.frame(3);

  // roleName2 is sent as an empty string, not left out, when the line has no private target.
  EXPECT_EQ(chatRequests(server), (std::vector<std::string>{R"({"chatType":2,"content":"大家好","roleName2":""})",
                                                            R"({"chatType":1,"content":"军团集合","roleName2":""})"}));
  EXPECT_EQ(texts(*ui().label_world), (std::vector<std::string>{"【世界】赵云:大家好"}));
  EXPECT_EQ(texts(*ui().label_army_group), (std::vector<std::string>{"【军团】赵云:军团集合"}));
  // The pushed line is addressed to the hero, 赵云, so it reads as said "to you" and not by his
  // name.
  EXPECT_EQ(texts(*ui().label_private), (std::vector<std::string>{"【私聊】关羽对您说:今晚切磋"}));
  EXPECT_EQ(texts(*ui().label_all).size(), 5u);
  // A type 4 line without a sender shows its bare text, with no channel mark, and the exact lists
  // above prove that it went into none of the three channel areas.
  EXPECT_EQ(texts(*ui().label_all).back(), "服务器维护");

  // Colours and underlines of each format, read back from the fields.
  const std::string worldLine = ui().label_world->entries().back()->htmlText();
  const std::string corps = ui().label_army_group->entries().back()->htmlText();
  const std::string priv = ui().label_private->entries().back()->htmlText();
  auto has = [](const std::string& html, const std::string& part) { return html.find(part) != std::string::npos; };
  EXPECT_TRUE(has(worldLine, "#00FF00")) << worldLine;
  EXPECT_TRUE(has(worldLine, "#0000FF")) << worldLine;
  // The field may give its tags back in either case, so both spellings count as underlined.
  EXPECT_TRUE(has(worldLine, "<U>") || has(worldLine, "<u>")) << worldLine;
  EXPECT_TRUE(has(corps, "#FF0000")) << corps;
  EXPECT_TRUE(has(priv, "#9900B9")) << priv;

  ASSERT_TRUE(driver.tap(*ui().btn_menu_all));
  driver.frame(2);
  driver.screenshot("chat_all_tab_world_corps_private_system_lines");
  ASSERT_TRUE(driver.tap(*ui().btn_menu_private));
  driver.frame(2);
  // One area is visible at a time: choosing a tab hides the area shown before.
  EXPECT_TRUE(ui().label_private->visible());
  EXPECT_FALSE(ui().label_all->visible());
  driver.screenshot("chat_private_tab");
}

TEST_F(ChatScreen, PrivateChatToAnOfflinePlayerAddsTheOfflineLineWithoutAnAlert) {
  chat->openPanel();
  ASSERT_TRUE(driver.tap(*ui().btn_menu_private));
  send("在吗", false);  // no target yet: nothing goes out, the input is emptied
  EXPECT_TRUE(chatRequests(server).empty());
  EXPECT_EQ(ui().input_chat->text(), "");

  // Names the target while the home page is not being shown again yet; the tab and the name label
  // are checked after the next show.
  chat->showPrivateChat("张飞");
  showHome();  // the friends page returns to the home page, which opens the private chat
  EXPECT_TRUE(chat->panelShown());
  EXPECT_EQ(ui().label_name->text(), "对[张飞]说:");
  EXPECT_EQ(chat->getSelectedIndex(), 3);
  // The input gives up width while the target's name stands in front of it.
  EXPECT_LT(ui().input_chat->width(), 446);
  send("在吗");
  // A single line: the offline notice takes the place of the message, which is not shown as sent.
  ASSERT_TRUE(waitFor([&] { return ui().label_private->length() == 1; }));
  EXPECT_EQ(chatRequests(server).back(), R"({"chatType":3,"content":"在吗","roleName2":"张飞"})");
  EXPECT_EQ(texts(*ui().label_private), (std::vector<std::string>{"【私聊】玩家[张飞]不在线"}));
  EXPECT_EQ(texts(*ui().label_all).back(), "【私聊】玩家[张飞]不在线");
  // Two more frames give a late alert the chance to appear before its absence is checked.
  driver.frame(2);
  EXPECT_FALSE(alerts().alertShowing());
  driver.screenshot("chat_private_target_offline");
}

TEST_F(ChatScreen, AnEmptyWorldLineIsSentAndMarkupInAMessageShowsAsTyped) {
  chat->openPanel();
  // Unlike a private line without a target, an empty world line does go out and comes back as a
  // line with only the sender.
  send("");
  // Holds a font tag, a link and an entity, so that each would show a change if the text were read
  // as markup.
  const std::string markup = R"(<font color="#FF0000">红</font><a href="event:0">点我</a>&amp;)";
  send(markup);
  ASSERT_TRUE(waitFor([&] { return ui().label_world->length() == 2; }));
  driver.frame(3);
  EXPECT_EQ(chatRequests(server).front(), R"({"chatType":2,"content":"","roleName2":""})");
  // The text has to match character by character; even "&amp;" must not turn into "&".
  EXPECT_EQ(texts(*ui().label_world), (std::vector<std::string>{"【世界】赵云:", "【世界】赵云:" + markup}));
  // The only link of the line is the sender's name.
  EXPECT_EQ(*chat->targetsOf(ui().label_world->entries().back().get()), (std::vector<std::string>{"#name#赵云"}));
  driver.screenshot("chat_markup_in_a_message_shown_literally");
}

TEST_F(ChatScreen, NameLinksOpenTheActionPanelExceptTheHerosOwn) {
  chat->openPanel();
  send("我来了");
  ASSERT_TRUE(waitFor([&] { return ui().label_world->length() == 1; }));
  ASSERT_TRUE(driver.tap(*ui().btn_menu_world));
  driver.frame(3);
  // Sent by the hero himself, so his name is drawn as a link but opens no panel.
  ASSERT_TRUE(tapInLast(*ui().label_world, "赵云"));
  EXPECT_EQ(chat->buttons(), nullptr);  // the hero's own name does nothing

  // A line from another player is needed to get a name that does open the panel.
  pushLine(2, "来切磋", "关羽");
  ASSERT_TRUE(waitFor([&] { return ui().label_world->length() == 2; }));
  driver.frame(3);
  ASSERT_TRUE(tapInLast(*ui().label_world, "关羽"));
  ASSERT_NE(chat->buttons(), nullptr);
  EXPECT_EQ(chat->clickName(), "关羽");
  driver.screenshot("chat_name_action_panel");

  // Add as friend: 1102 with the name, then the success text.
  server.answer(1102, Value::null());
  ASSERT_TRUE(driver.tap(*chat->buttons()->btn_add_friend));
  // The panel closes with the tap itself, before the reply has arrived.
  EXPECT_EQ(chat->buttons(), nullptr);
  ASSERT_TRUE(waitFor([&] { return alerts().alertShowing(); }));
  EXPECT_FALSE(loader().isShowing());
  // The friend request takes a list of names even for one player, while the fight request below
  // takes a single "name".
  EXPECT_EQ(rt::toJson(server.requestsOf(1102).back().args), R"({"names":["关羽"]})");
  driver.frame();
  EXPECT_EQ(driver.text("text_content"), "好友申请成功!");
  driver.tapAt(320, 480);
  driver.frame();

  // Private chat from the panel; a tap beside the buttons only closes it.
  ASSERT_TRUE(tapInLast(*ui().label_world, "关羽"));
  ASSERT_NE(chat->buttons(), nullptr);
  ASSERT_TRUE(driver.tap(*chat->buttons()->btn_private_chat));
  EXPECT_EQ(chat->getSelectedIndex(), 3);
  EXPECT_EQ(ui().label_name->text(), "对[关羽]说:");
  // The private button has moved the chat to the private tab, so the world tab must be chosen
  // again before the link in its area can be tapped.
  ASSERT_TRUE(driver.tap(*ui().btn_menu_world));
  ASSERT_TRUE(tapInLast(*ui().label_world, "关羽"));
  driver.tapAt(320, 900);
  EXPECT_EQ(chat->buttons(), nullptr);
  // Still the world channel: closing the panel by a tap beside it chooses no action, whereas the
  // private button would have set 3.
  EXPECT_EQ(chat->getSelectedIndex(), 2);

  // Friendly fight last, as the battle takes the screen: 1109 with the name; the reply's fight id starts it.
  server.answer(1109, testsupport::json(R"({"fightId": "f-77"})"));
  ASSERT_TRUE(tapInLast(*ui().label_world, "关羽"));
  ASSERT_NE(chat->buttons(), nullptr);
  ASSERT_TRUE(driver.tap(*chat->buttons()->btn_fight));
  auto& fight = *controllers().fightController;
  ASSERT_TRUE(waitFor([&] { return fight.fightType() == "friend_fight"; }));
  // The id comes from the reply prepared above, which shows that the fight started from the answer
  // and not from the tap alone.
  EXPECT_EQ(fight.fightId(), "f-77");
  EXPECT_EQ(rt::toJson(server.requestsOf(1109).back().args), R"({"name":"关羽"})");
  EXPECT_FALSE(loader().isShowing());
}

TEST_F(ChatScreen, EachAreaKeepsItsLatestFiftyLines) {
  // One line more than an area keeps, so the world area has to drop exactly its first.
  for (int i = 1; i <= 51; ++i) pushLine(2, "第" + std::to_string(i) + "句", "关羽");
  pushLine(1, "军团", "关羽");
  // The corps line is pushed last and is alone in its area, so its arrival marks the end of the
  // whole batch.
  ASSERT_TRUE(waitFor([&] { return ui().label_army_group->length() == 1; }));
  auto worldLines = texts(*ui().label_world);
  ASSERT_EQ(worldLines.size(), 50u);
  EXPECT_EQ(worldLines.front(), "【世界】关羽:第2句");
  EXPECT_EQ(worldLines.back(), "【世界】关羽:第51句");
  auto all = texts(*ui().label_all);
  ASSERT_EQ(all.size(), 50u);  // the welcome line and two world lines went
  EXPECT_EQ(all.front(), "【世界】关羽:第3句");
  EXPECT_EQ(all.back(), "【军团】关羽:军团");
  // A reused field carries its new line's targets only.
  EXPECT_EQ(*chat->targetsOf(ui().label_world->entries().back().get()), (std::vector<std::string>{"#name#关羽"}));
}

TEST_F(ChatScreen, TheBubblePlaysForUnseenLinesAndStopsWhenThePanelOpens) {
  // Covered by another page: the line waits for the next show.
  mainWindow().addPageWindow(ulvar::make<ulvar::Box>(), "PANEL");
  pushLine(2, "有人吗", "关羽");
  ASSERT_TRUE(waitFor([&] { return ui().label_world->length() == 1; }));
  // The flag remembers that a line is unseen, while the animation itself waits until the home page
  // is back.
  EXPECT_TRUE(chat->chatPlay());
  EXPECT_FALSE(bubble->isPlaying());
  // Showing the home page again is what turns the remembered flag into a playing bubble.
  mainWindow().goBack();
  driver.frame();
  EXPECT_TRUE(bubble->isPlaying());

  // Opening the panel through the bubble clears the flag and stops the animation together.
  ASSERT_TRUE(driver.tap(*bubble));
  EXPECT_FALSE(chat->chatPlay());
  EXPECT_FALSE(bubble->isPlaying());
  EXPECT_TRUE(chat->panelShown());

  // A line seen in the open panel leaves the bubble alone; the close button takes the panel off.
  pushLine(2, "在", "关羽");
  ASSERT_TRUE(waitFor([&] { return ui().label_world->length() == 2; }));
  EXPECT_FALSE(chat->chatPlay());
  ASSERT_TRUE(driver.tap(*ui().btn_shrink));
  EXPECT_FALSE(chat->panelShown());
  pushLine(2, "又来", "关羽");
  ASSERT_TRUE(waitFor([&] { return ui().label_world->length() == 3; }));
  // With the panel closed again a new line counts as unseen, and the bubble starts at once because
  // the home page is showing.
  EXPECT_TRUE(chat->chatPlay());
  EXPECT_TRUE(bubble->isPlaying());
}

TEST_F(ChatScreen, TheCorpsTabIsDisabledWithoutACorps) {
  // Switched off before the home page is shown again and the panel opened, so both happen without
  // a corps.
  hasGroup = false;
  showHome();
  chat->openPanel();
  // The result of the tap is ignored on purpose: what counts is that the selection below has not
  // moved.
  driver.tap(*ui().btn_menu_army_group);
  // Index 2 alone would not prove it, since the "all" tab and the world tab both stand for channel
  // 2; the visible area tells them apart.
  EXPECT_EQ(chat->getSelectedIndex(), 2);
  EXPECT_TRUE(ui().label_all->visible());
}

TEST_F(ChatScreen, SystemNoticesAddTheirLinesToTheAllAreaOnly) {
  server.push(-3101, testsupport::json(R"({"noticeBigType": 1, "noticeSmallType": 20, "roleName": "<b>关羽</b>",
                                            "arenaRank": 3})"));
  // This notice adds no line. It is pushed between two that do, so the wait for three lines (the
  // welcome and two notices) also shows that it was passed over.
  server.push(-3101, testsupport::json(R"({"noticeBigType": 2, "noticeSmallType": 1, "achievementConfigIdSet": [1]})"));
  server.push(-3101, testsupport::json(R"({"noticeBigType": 1, "noticeSmallType": 2, "roleName": "关羽",
                                            "spriteType": 1, "configId": 2})"));
  ASSERT_TRUE(waitFor([&] { return ui().label_all->length() == 3; }));
  driver.frame(2);
  auto all = texts(*ui().label_all);
  // The name contains markup and still has to appear as plain characters.
  EXPECT_EQ(all[1], "【系统】<b>关羽</b>竞技场排名上升到第3名");
  EXPECT_EQ(all[2], "【系统】 关羽 将4星卡牌 【关羽】 强化到了顶级!");
  // The targets follow the links in the line: first the player's name, then the card by its config
  // id.
  EXPECT_EQ(*chat->targetsOf(ui().label_all->entries().back().get()),
            (std::vector<std::string>{"#name#关羽", "#card#2"}));
  EXPECT_EQ(ui().label_world->length(), 0);
  // Notices count as unseen lines too, just like those of players.
  EXPECT_TRUE(chat->chatPlay());
}

TEST_F(ChatScreen, SystemNoticesAndTheWelcomeReadAsTheirPlainLines) {
  const std::string sp = "\u3000\u3000";  // two ideographic spaces
  const struct {
    const char* name;
    const char* notice;
    // Expected lines in order; an empty list means that the notice produces nothing.
    std::vector<std::string> lines;
  } cases[] = {
      {"kind 1: a card, a rune, a beauty; an unknown item has no line",
       R"({"noticeBigType": 1, "noticeSmallType": 1, "roleName": "张飞", "gainSpriteSet": [
           {"spriteType": 1, "configId": 2}, {"spriteType": 2, "configId": 1},
           {"spriteType": 3, "configId": 3}, {"spriteType": 9, "configId": 1}]})",
       {"【系统】 张飞 获得4星卡牌 【关羽】 ", "【系统】 张飞 获得2星锦囊 【火符】 ", "【系统】 张飞 激活了 【小乔】 美女"}},
      {"kind 3: a beauty's favour", R"({"noticeBigType": 1, "noticeSmallType": 3, "roleName": "张飞",
                                      "spriteType": 3, "configId": 3})",
       {"【系统】 张飞 容光焕发的宠幸了美女 【小乔】 !"}},
      {"kind 3 of a card: no line", R"({"noticeBigType": 1, "noticeSmallType": 3, "roleName": "张飞",
                                       "spriteType": 1, "configId": 2})",
       {}},
      {"kind 4: ranks in Chinese numerals with their rewards, the last blow's line without fatalAttackInfo",
       R"({"noticeBigType": 1, "noticeSmallType": 4, "rankInfo": [
           {"roleName": "吕布", "exploit": 5000, "experience": 30,
            "rewards": {"cardConfigId": [2], "consumes": [{"term": 2, "amount": 20}]}},
           {"roleName": "赵云", "exploit": 1200, "rewards": {}}]})",
       {"【系统】魔神入侵结束，前五名：", sp + "第一名：  吕布 功勋值：5000 ,  卡牌 【关羽】  晶钻20 经验30",
        sp + "第二名：  赵云 功勋值：1200", "【系统】最后一击："}},
      {"kind 4 with the last blow", R"({"noticeBigType": 1, "noticeSmallType": 4, "rankInfo": [],
           "fatalAttackInfo": {"roleName": "张飞", "rewards": {"consumes": [{"term": 2, "amount": 20}]}}})",
       {"【系统】魔神入侵结束，前五名：", "【系统】最后一击：", sp + " 张飞 ，奖励： 晶钻20"}},
      {"kind 5: the war's time and its winners", R"({"noticeBigType": 1, "noticeSmallType": 5,
           "battlefieldOpenTime": 1205, "corpsWarResult": [{"corpsName": "蜀汉", "territoryName": "荆州"}]})",
       {"【系统】今天 20:05 的军团战已结束：", sp + "蜀汉 军团胜利，成功占领荆州"}},
      {"another big type: no line", R"({"noticeBigType": 2, "noticeSmallType": 5, "battlefieldOpenTime": 1205})", {}},
  };
  // A model of its own over the same world data, asked directly, so the wording is checked without
  // the server or the screen.
  tarvek::ChatModel model(world->data());
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const auto& line : model.getSystemText(testsupport::json(c.notice))) got.push_back(line.plain());
    EXPECT_EQ(got, c.lines) << c.name;
  }
  // The name in the line comes from the world data and not from a notice.
  EXPECT_EQ(model.getLoginText().plain(), "【系统】欢迎 赵云 进入游戏！每天的 12:00 和 18:00 我们会各赠送您 2 点行动力!");
  EXPECT_EQ(texts(*ui().label_all).front(), model.getLoginText().plain()) << "written once at the first show";
}

TEST_F(ChatScreen, TheTabsDrawTheirOwnCaptions) {
  chat->openPanel();
  // The tabs must have been drawn before their pixels are counted.
  driver.frame(2);
  struct Case {
    ulvar::UMenuButton* tab;
    const char* caption;
  };
  const Case cases[] = {{ui().btn_menu_all, "全部"},
                        {ui().btn_menu_world, "世界"},
                        {ui().btn_menu_private, "私聊"},
                        {ui().btn_menu_army_group, "军团"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.tab->label(), c.caption);
    // The label's text could be right while nothing is drawn, so the pixels are counted as well;
    // more than 20 must carry ink.
    EXPECT_GT(screens::inkedPixels(c.tab->btnLabel()), 20);  // the caption alone shows ink
    // No plain label stands in for it.
    for (const auto& child : ui().children()) {
      // Looks only at the panel's direct children, and the cast passes over those that are not
      // labels.
      if (auto* l = dynamic_cast<ulvar::Label*>(child.get())) {
        EXPECT_NE(l->text(), c.caption);
      }
    }
  }
  driver.screenshot("chat_tabs_with_their_own_captions");
}
