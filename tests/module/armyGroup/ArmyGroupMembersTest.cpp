// The members and join-requests tabs: who may do what to whom, and what each answer fetches again.
#include "CorpsScreen.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "support/TestSupport.h"

using corpstest::CorpsScreen;
using tarvek::ArmyGroupView;
using testsupport::json;

namespace {

// Reads both lists through the rows on show and finds members by the name they display. Rows are
// raw pointers into a list, so tests look them up anew after an answer has refilled it.
class CorpsMembers : public CorpsScreen {
protected:
  tarvek::module::armyGroup::ArmyGroupMembersUI& members() { return *page().box_members; }
  tarvek::module::armyGroup::ArmyAplyUI& applies() { return *page().box_apply; }
  std::vector<ArmyGroupView::MemberRow*> memberRows() { return itemsOf<ArmyGroupView::MemberRow>(members().list_members); }
  std::vector<ArmyGroupView::ApplyRow*> applyRows() { return itemsOf<ArmyGroupView::ApplyRow>(applies().list_applies); }
  // Null when no row shows the name.
  ArmyGroupView::MemberRow* memberRow(const std::string& name) {
    for (auto* r : memberRows())
      if (r->label_name->text() == name) return r;
    return nullptr;
  }
  std::vector<std::string> memberNames() {
    std::vector<std::string> out;
    for (auto* r : memberRows()) out.push_back(r->label_name->text());
    return out;
  }
  /// Assign, expel and add-friend buttons shown, in that order.
  std::vector<bool> buttons() {
    return {members().btn_assign->visible(), members().btn_kick_out->visible(), members().btn_add_friend->visible()};
  }
  // Indices into the tabs array of openTab, counted from 0: 2 is btn_3 and 4 is btn_5.
  static constexpr int kMembers = 2, kRequests = 4;
  /// Opens the page with the own rank and taps the tab of the index.
  void openTab(int rank, int tab) {
    // Set before the page opens, so this rank counts for the page whatever signIn was given.
    fake->corpsState().set("militaryRankType", rank);
    open();
    // The page's own opening requests are dropped here, before the tab is tapped; what a test
    // reads next was sent by the tab.
    requests();
    const rt::DisplayObject* tabs[] = {page().btn_1, page().btn_2, page().btn_3, page().btn_4, page().btn_5};
    tap(*tabs[tab]);
  }
};

}  // namespace

TEST_F(CorpsMembers, RowsInNameOrderWithTheirFieldsFromFreshRoleRows) {
  signIn(9, 2);
  openTab(2, kMembers);
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(2920 {"id":9})",
                                                  R"(104 {"names":["诸葛亮","关羽","赵云","张飞","黄忠"]})"}));
  // The rows keep the order in which the names went out in request 104; they are not sorted by
  // rank or level.
  EXPECT_EQ(memberNames(), (std::vector<std::string>{"诸葛亮", "关羽", "赵云", "张飞", "黄忠"}));
  auto* guan = memberRow("关羽");
  ASSERT_TRUE(guan);
  EXPECT_EQ(guan->label_level->text(), "Lv.28");
  EXPECT_EQ(guan->label_rank->text(), "7");
  EXPECT_EQ(guan->label_position->text(), "骠骑将军");
  EXPECT_EQ(guan->label_contribution->text(), "700");
  EXPECT_EQ(guan->label_join_date->text(), "2013-8-13");
  EXPECT_EQ(guan->label_last_login_time->text(), "3小时前");
  // The level stands right behind the name.
  EXPECT_GT(guan->label_level->x(), guan->label_name->x() + guan->label_name->textField().textWidth());
  // With no row selected there is nobody to act on, so the buttons stay hidden until the tap
  // below.
  EXPECT_FALSE(members().btn_assign->visible());
  EXPECT_FALSE(members().btn_kick_out->visible());
  tap(*guan);
  EXPECT_EQ(guan->clip_back->frame(), 1);
  driver.screenshot("corps_members");
}

TEST_F(CorpsMembers, SelectionShowsWhatTheOwnRankAllows) {
  signIn(9, 2);
  struct Case {
    int ownRank;
    const char* picked;  // 诸葛亮 4, 关羽 3, 张飞 1, 黄忠 0; expelling is for ranks 1, 2 and 4
    bool assign, kick, addFriend;
  };
  // Three separate rules meet here. Assigning needs an own rank strictly above the member's, so 2
  // over 1 shows it and 1 over 1 does not. Expelling asks only for the own rank, so 2 may expel a
  // 3 while 3 may not expel a 0. Adding a friend is open to every rank. The player's own row shows
  // none of the three.
  const Case cases[] = {
      {2, "赵云", false, false, false},  // the player's own row
      {2, "关羽", false, true, true},    // higher rank
      {1, "张飞", false, true, true},    // equal rank
      {2, "张飞", true, true, true},     // lower rank
      {3, "黄忠", true, false, true},    // lower, without the expel right
      {0, "黄忠", false, false, true},
      {4, "黄忠", true, true, true},
  };
  for (const Case& c : cases) {
    openTab(c.ownRank, kMembers);
    auto* row = memberRow(c.picked);
    ASSERT_TRUE(row) << c.picked;
    tap(*row);
    EXPECT_EQ(buttons(), (std::vector<bool>{c.assign, c.kick, c.addFriend})) << c.ownRank << " " << c.picked;
    // Leaving lets the next case open the page afresh under its own rank.
    leave();
  }
}

TEST_F(CorpsMembers, ExpelAndTransferAskFirstThenFetchTheMembersAgain) {
  signIn(9, 4);
  openTab(4, kMembers);
  requests();
  // The driver's tap returns false when the button cannot be hit, which is how a hidden button is
  // checked.
  EXPECT_FALSE(driver.tap(*members().btn_kick_out));  // hidden until a member is selected

  tap(*memberRow("黄忠"));
  tap(*members().btn_kick_out);
  EXPECT_EQ(alertText(), "您是否确定将黄忠踢出军团?");
  alerts().cancel();
  settle();
  EXPECT_TRUE(requests().empty());
  // Cancelling kept the selection, so the same button can be tapped again without picking the
  // member anew.
  tap(*members().btn_kick_out);
  alerts().confirm();
  settle();
  // The expulsion is sent by name, then the member list is fetched, and the role rows are asked
  // for the four names left.
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(2913 {"names":["黄忠"]})", R"(2920 {"id":9})",
                                                  R"(104 {"names":["诸葛亮","关羽","赵云","张飞"]})"}));
  EXPECT_EQ(memberNames(), (std::vector<std::string>{"诸葛亮", "关羽", "赵云", "张飞"}));
  EXPECT_FALSE(members().btn_kick_out->visible());  // the refill lost the selection

  tap(*memberRow("张飞"));
  tap(*members().btn_assign);
  EXPECT_EQ(alertText(), "您是否确定将团长转让给张飞?");
  alerts().confirm();
  settle();
  EXPECT_EQ(codes(), (std::vector<int>{2914, 2920, 104}));
  // The player now holds 张飞's old rank 1, 张飞 the leader's.
  EXPECT_EQ(memberRow("张飞")->label_position->text(), "大将军");
  EXPECT_EQ(memberRow("赵云")->label_position->text(), "校尉");
  // Member 张飞 now outranks the player, 4 against 1, so the assign button does not show for him.
  tap(*memberRow("张飞"));
  EXPECT_FALSE(members().btn_assign->visible());

  // Refused: the overlay goes and nothing is fetched.
  tap(*memberRow("关羽"));
  // The player's new rank 1 still carries the right to expel, even towards 关羽 of rank 3, so the
  // button is there to tap and it is the server that refuses.
  server.fail(2913, 2902, 1);
  tap(*members().btn_kick_out);
  alerts().confirm();
  settle();
  EXPECT_EQ(codes(), (std::vector<int>{2913}));
  EXPECT_FALSE(loader().isShowing());
}

TEST_F(CorpsMembers, AMemberWithoutARoleRowIsListedByNameAndEscapedInTheAlert) {
  signIn(9, 4);
  fake->corpsMembers().push("<i>吕布");
  open();
  // Request 104 brings the role rows. Failing it leaves the list with the bare names from 2920.
  // The failure must be set between opening the page and tapping the tab, which is why openTab is
  // not used here.
  server.fail(104, 1, 1);
  tap(*page().btn_3);
  auto* row = memberRow("<i>吕布");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->label_level->text(), "");
  EXPECT_EQ(row->label_position->text(), "");
  EXPECT_EQ(row->label_join_date->text(), "");
  tap(*row);
  // With no role row there is no rank to compare, and a rank 4 player still gets all three
  // buttons.
  EXPECT_EQ(buttons(), (std::vector<bool>{true, true, true}));
  requests();
  tap(*members().btn_kick_out);
  EXPECT_EQ(alertText(), "您是否确定将<i>吕布踢出军团?");
  alerts().confirm();
  settle();
  EXPECT_EQ(requests().front(), R"(2913 {"names":["<i>吕布"]})");
}

TEST_F(CorpsMembers, AddFriendSendsTheSelectedName) {
  signIn(9, 2);
  openTab(2, kMembers);
  requests();
  tap(*memberRow("黄忠"));
  tap(*members().btn_add_friend);
  // One request with the name and nothing fetched after it, since a friend request changes nothing
  // in the member list.
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(1102 {"names":["黄忠"]})"}));
  EXPECT_EQ(readAlerts(), (std::vector<std::string>{"好友申请成功!"}));
}

TEST_F(CorpsMembers, RequestsNeedTheRightAndEachAnswerRefreshesTheDot) {
  signIn(9, 3);
  openTab(3, kRequests);  // rank 3 may not answer requests
  // Without the right the tab does not even ask for the applicants, so the list stays empty.
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(applyRows().empty());
  leave();

  // Joins 马超, who is already waiting in the fake's state, so that one applicant is left after the
  // first is accepted.
  fake->corpsApplicants().push("黄月英");
  openTab(2, kRequests);
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(2921 {"id":9})", R"(104 {"names":["马超","黄月英"]})"}));
  auto rows = applyRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->label_name->text(), "马超");
  EXPECT_EQ(rows[0]->label_level->text(), "Lv.22");
  EXPECT_EQ(rows[0]->label_win_rate->text(), "57%");
  EXPECT_EQ(rows[0]->label_rank->text(), "18");
  EXPECT_TRUE(rows[0]->btn_agree->visible());
  EXPECT_TRUE(page().image_apply_alert->visible());
  driver.screenshot("corps_requests");

  tap(*rows[0]->item_head);  // not a button
  EXPECT_TRUE(requests().empty());
  tap(*rows[0]->btn_agree);
  // An accepted applicant changes the corps and the list alike, so the detail is fetched before
  // the applicants and their role rows.
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(2911 {"names":["马超"]})", R"(2918 {"id":9})",
                                                  R"(2921 {"id":9})", R"(104 {"names":["黄月英"]})"}));
  // The count comes from the detail fetched again after the answer.
  EXPECT_EQ(store().getDetail["memberCount"].toInt32(), 13);
  // The corps is full: the overlay goes, nothing is fetched.
  server.fail(2911, 2900, 1);
  // The rows are read again because the refill replaced those held in the variable above.
  tap(*applyRows()[0]->btn_agree);
  EXPECT_EQ(codes(), (std::vector<int>{2911}));
  EXPECT_FALSE(loader().isShowing());
  readAlerts();
  // The failed acceptance left 黄月英 in the list, so the same row can now be refused.
  tap(*applyRows()[0]->btn_refuse);
  // Refusing runs the same chain as accepting. With nobody left, 104 still goes out, with an empty
  // list of names, and the alert mark on the tab disappears.
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(2912 {"names":["黄月英"]})", R"(2918 {"id":9})",
                                                  R"(2921 {"id":9})", R"(104 {"names":[]})"}));
  EXPECT_TRUE(applyRows().empty());
  EXPECT_FALSE(page().image_apply_alert->visible());
}
