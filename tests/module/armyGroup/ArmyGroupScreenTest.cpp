// The corps page as a player meets it: opened as the social hub opens it, tapped through the hit test,
// against the fake game server's fixture world over loopback.
#include "CorpsScreen.h"

using corpstest::CorpsScreen;
using rt::Value;
using testsupport::json;

// Corps id 0 signs in a player without a corps. The expected requests show the order of an
// opening: the corps state first, since it decides what else is needed, then the first page, then
// the leaders' role rows, whose names are known only once that page has arrived. Neither a corps
// detail nor join requests are fetched.
TEST_F(CorpsScreen, OutOfACorpsOnlyTheListWithItsLeaders) {
  signIn(0);
  open();
  EXPECT_EQ(requests(), (std::vector<std::string>{"2901 null", R"(2915 {"pageNo":1})",
                                                  R"(104 {"names":["诸葛亮","曹操","孙权"]})"}));
  EXPECT_EQ(tabsShown(), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_TRUE(page().box_group_list->visible());
  EXPECT_TRUE(page().btn_1->selected());
  EXPECT_FALSE(page().image_apply_alert->visible());
  EXPECT_EQ(rowTexts(), (std::vector<std::string>{"蜀汉 Lv.2 12/30 诸葛亮 Lv.30 兴复汉室",
                                                  "曹魏 Lv.3 25/35 曹操 Lv.28 挟天子以令诸侯",
                                                  "东吴 Lv.1 8/25 孙权 Lv.25 "}));
  EXPECT_EQ(list().label_pages->text(), "1/3");
  EXPECT_TRUE(list().btn_page_left->disabled());
  EXPECT_FALSE(list().btn_page_right->disabled());
  EXPECT_TRUE(list().btn_create->visible());
  EXPECT_TRUE(list().btn_apply->visible());
  driver.screenshot("corps_list_out_of_corps");

  tap(*list().btn_page_right);
  tap(*list().btn_page_right);
  // Reading the requests also empties the record, so this sees just the two page turns. Each turn
  // fetches a page and then its leaders. The third page is the last, which turns the right arrow
  // off and leaves the left one on.
  EXPECT_EQ(codes(), (std::vector<int>{2915, 104, 2915, 104}));
  EXPECT_EQ(list().label_pages->text(), "3/3");
  EXPECT_FALSE(list().btn_page_left->disabled());
  EXPECT_TRUE(list().btn_page_right->disabled());

  // No corps at all: an empty list, no leaders asked, both buttons off.
  answerList(0);
  tap(*page().btn_1);
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(2915 {"pageNo":1})"}));
  // The page number stays at 1 even with a total of 0, and both arrows have to be off although 1
  // is not equal to the total.
  EXPECT_EQ(list().label_pages->text(), "1/0");
  EXPECT_TRUE(list().btn_page_left->disabled());
  EXPECT_TRUE(list().btn_page_right->disabled());
  EXPECT_TRUE(rows().empty());
}

TEST_F(CorpsScreen, CreateAndApplyFollowTheLevelNeeds) {
  signIn(0);
  struct Case {
    int create, join;
    bool createShown, applyShown;
  };
  // The signed-in player is level 3, so a need of 3 is just met and a need of 4 just missed. The
  // mixed cases prove that each button follows its own need and not the other's.
  const Case cases[] = {{3, 3, true, true}, {4, 3, false, true}, {3, 4, true, false}, {15, 10, false, false}};
  for (const Case& c : cases) {
    // The needs are written straight into the client's store. That holds because opening the page
    // does not fetch the configuration again; the page is reopened for each case so that the
    // buttons are decided anew.
    store().configInfo.set("createNeedRoleLevel", c.create);
    store().configInfo.set("joinNeedRoleLevel", c.join);
    open();
    EXPECT_EQ(list().btn_create->visible(), c.createShown) << c.create << "/" << c.join;
    EXPECT_EQ(list().btn_apply->visible(), c.applyShown) << c.create << "/" << c.join;
  }
}

TEST_F(CorpsScreen, InACorpsTheRequestsAndTheDetailComeToo) {
  signIn(9);
  open();
  // Compared with a player outside a corps, the join requests (2921) come before the list, and the
  // corps detail (2918) with the player's own role row after it. The detail is loaded although the
  // list tab is in front, which is why the hidden tab is already filled below.
  EXPECT_EQ(requests(), (std::vector<std::string>{"2901 null", R"(2921 {"id":9})", R"(2915 {"pageNo":1})",
                                                  R"(104 {"names":["诸葛亮","曹操","孙权"]})", R"(2918 {"id":9})",
                                                  R"(104 {"names":["赵云"]})"}));
  EXPECT_EQ(tabsShown(), (std::vector<bool>{true, true, true, true, true}));
  EXPECT_FALSE(list().btn_create->visible());
  EXPECT_FALSE(list().btn_apply->visible());
  EXPECT_TRUE(page().image_apply_alert->visible());  // rank 2 answers requests and 马超 asks
  EXPECT_TRUE(page().box_group_list->visible());
  EXPECT_FALSE(page().box_my_group->visible());
  EXPECT_EQ(mine().label_name->text(), "蜀汉");  // filled while hidden
  driver.screenshot("corps_list_in_corps");

  tap(*page().btn_2);
  // Switching to the own corps asks only for the player's role row. The corps detail from the
  // opening is used again.
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(104 {"names":["赵云"]})"}));
  EXPECT_TRUE(page().box_my_group->visible());
  EXPECT_FALSE(page().box_group_list->visible());
  EXPECT_TRUE(page().btn_2->selected());
  EXPECT_EQ(mine().label_level->text(), "Lv.2");
  EXPECT_EQ(mine().label_member_num->text(), "12/30");
  EXPECT_EQ(mine().label_leader_name->text(), "诸葛亮");
  EXPECT_EQ(mine().label_slagon->text(), "兴复汉室");
  EXPECT_EQ(mine().label_my_name->text(), "赵云");
  EXPECT_EQ(mine().label_my_level->text(), "Lv.3");
  EXPECT_EQ(mine().label_position->text(), "中郎将");
  EXPECT_EQ(mine().label_point->text(), "60");
  EXPECT_EQ(mine().label_contribution->text(), "150");
  EXPECT_FALSE(mine().btn_change_slagon->visible());  // rank 2 may not edit the slogan
  EXPECT_FALSE(mine().btn_confirm->visible());
  driver.screenshot("corps_my_corps");
}

TEST_F(CorpsScreen, TheRedDotNeedsTheRightAndSomebodyAsking) {
  signIn(9);
  struct Case {
    int rank;
    bool asked, dot;
  };
  // Ranks 1, 2 and 4 answer requests; 0 and 3 do not, and leave the dot as the new window has it.
  const Case cases[] = {{2, true, true}, {2, false, false}, {3, true, false}, {0, false, false}};
  for (const Case& c : cases) {
    // The dot reads the rank of the corps state: the own role row carries none at the first opening and the
    // previous opening's rank at the others.
    fake->corpsState().set("militaryRankType", c.rank);
    // The answer has to be in place before the page opens, because the join requests are fetched
    // during the opening.
    server.answer(2921, c.asked ? json(R"({"roleNames": ["马超"]})") : json(R"({"roleNames": []})"));
    open();
    EXPECT_EQ(page().image_apply_alert->visible(), c.dot) << c.rank << " " << c.asked;
    leave();
  }
}

TEST_F(CorpsScreen, NoticesShowInOrderWithNamesAsTheyStand) {
  // The notices are part of the corps state, so they are set on the fake server before the page
  // opens and fetches it. Four are sent and three alerts appear: type 4 gives none. The tags in
  // the first corps name must reach the player as ordinary characters.
  fake->corpsState().set("notifyList", json(R"([
      {"noticeType": 1, "corpsName": "<b>&", "operator": ""},
      {"noticeType": 2, "corpsName": "曹魏", "operator": ""},
      {"noticeType": 3, "corpsName": "蜀汉", "operator": "诸葛亮"},
      {"noticeType": 4, "corpsName": "东吴", "operator": "孙权"}])"));
  signIn(9);
  open();
  EXPECT_EQ(readAlerts(), (std::vector<std::string>{"您提交加入<b>&军团的申请已通过，快点开始你的军团之旅吧。",
                                                    "您被曹魏军团给强制退出了，可选择其它军团加入。",
                                                    "您被诸葛亮任命为新的团长。开始你的团长之旅吧！"}));
}

TEST_F(CorpsScreen, CreatingChecksLevelCurrencyAndName) {
  signIn(0);
  open();
  requests();
  auto& hero = *tarvek::ModelManager::store<tarvek::HeroData>();
  struct Case {
    const char* name;
    int level;
    const char* consumes;  // the player holds 12000 gold and 300 crystals
    const char* alert;
  };
  // Each case passes the checks before its own: level 2 misses the need of 3, then 20000 gold
  // exceeds the 12000 held, and last only the name is lacking. The third case also asks for far
  // more crystals than the player has, without an alert about them.
  const Case cases[] = {
      {"西凉", 2, R"([{"term": 1, "amount": 100}])", "等级不够"},
      {"西凉", 3, R"([{"term": 1, "amount": 20000}])", "金币不足"},
      {"", 3, R"([{"term": 1, "amount": 1000}, {"term": 2, "amount": 99999}])", "请输入军团名称"},
  };
  for (const Case& c : cases) {
    // The level is changed after the page was opened, so the create button, whose visibility was
    // settled at level 3, can still be tapped at level 2. This is how the check inside the window
    // is reached.
    hero.level = c.level;
    store().configInfo.set("createCorpsConsumes", json(c.consumes));
    tap(*list().btn_create);
    bool built = false;
    auto create = corps().view().createWindow(built);
    // The flag would be true if this call had built the window. It must be false, which proves
    // that the tap on the button had already made it.
    ASSERT_FALSE(built);
    ASSERT_TRUE(create->parent());
    create->input_name->setText(c.name);
    tap(*create->btn_confirm);
    EXPECT_EQ(readAlerts(), (std::vector<std::string>{c.alert})) << c.alert;
    EXPECT_TRUE(create->parent()) << c.alert;  // the window stays
    // Closing the window lets the next case open it through the button again. After the loop the
    // record is still empty, so neither a refused confirm nor a cancel sends anything.
    tap(*create->btn_cancel);
  }
  EXPECT_TRUE(requests().empty());

  // A short second price passes: only the first is compared.
  hero.level = 3;
  tap(*list().btn_create);
  auto create = corps().view().createWindowIfBuilt();
  // The prices of the last case are still in the store, which is why the text names 1000 gold and
  // 99999 crystals.
  EXPECT_EQ(create->label_instruction->text(),
            "创建军团需要满足以下条件\n角色等级达到3\n需要花费1000金币\n需要花费99999晶钻\n");
  EXPECT_EQ(create->input_name->maxChars(), 12);
  create->input_name->setText("西凉");
  driver.screenshot("corps_create");
  tap(*create->btn_confirm);
  EXPECT_FALSE(create->parent());
  EXPECT_EQ(create->input_name->text(), "");
  // A successful creation reads the corps state again before anything else, because only that
  // reply carries the id of the new corps. The detail request with id 90 depends on it. The list
  // is reloaded as well, and the page stays on the first tab.
  EXPECT_EQ(requests(), (std::vector<std::string>{
                            R"(2910 {"name":"西凉"})", "2901 null", R"(104 {"names":["赵云"]})",
                            R"(2915 {"pageNo":1})", R"(104 {"names":["诸葛亮","曹操","孙权"]})", R"(2918 {"id":90})",
                            R"(104 {"names":["赵云"]})"}));
  EXPECT_EQ(tabsShown(), (std::vector<bool>{true, true, true, true, true}));
  EXPECT_EQ(corps().view().getSelectedIndex(), 0);
  EXPECT_TRUE(page().box_group_list->visible());
  EXPECT_FALSE(list().btn_create->visible());
  EXPECT_FALSE(list().btn_apply->visible());
  EXPECT_EQ(mine().label_name->text(), "西凉");
}

TEST_F(CorpsScreen, ApplyingNeedsASelectedRowOnThisPage) {
  signIn(0);
  open();
  requests();
  tap(*list().btn_apply);
  EXPECT_TRUE(requests().empty());
  // The choice is made on page one and the page is turned before applying. If the choice were kept
  // by index, the next tap on apply would go to a corps the player never picked.
  tap(*rows()[1]);
  tap(*list().btn_page_right);
  EXPECT_EQ(codes(), (std::vector<int>{2915, 104}));
  tap(*list().btn_apply);  // the page turn cleared the choice
  EXPECT_TRUE(requests().empty());

  tap(*rows()[1]);
  EXPECT_EQ(rows()[1]->clip_back->frame(), 1);
  EXPECT_EQ(rows()[0]->clip_back->frame(), 0);
  tap(*list().btn_apply);
  // The second row is chosen again, now on page two, and the id sent is 4, the one of the row on
  // the current page.
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(2917 {"id":4})"}));
  EXPECT_EQ(readAlerts(), (std::vector<std::string>{"入团申请发送成功"}));
}

TEST_F(CorpsScreen, SearchSendsTheFieldAsItStandsAndNoDetail) {
  signIn(9);
  open();
  requests();
  tap(*list().btn_show_search);
  EXPECT_TRUE(list().box_search->visible());
  EXPECT_TRUE(list().btn_back->visible());
  // The list's own back button takes the place of the page's one during a search, so going back
  // leaves the search first and not the whole page. Both are checked again after the search ends.
  EXPECT_FALSE(ui().btn_back->visible());
  tap(*list().btn_search);  // an empty field sends nothing
  EXPECT_TRUE(requests().empty());

  // Typed one character at a time, the field takes more than a corps name's 12 bytes.
  ASSERT_TRUE(driver.type("box_search.input_name", ""));
  // Seven characters of three UTF-8 bytes each make 21 bytes, well above 12. They are typed singly
  // so that a limit applied to each keystroke would show.
  for (const char* ch : {"一", "二", "三", "四", "五", "六", "七"}) driver.typeText(ch);
  EXPECT_EQ(list().input_name->text(), "一二三四五六七");
  EXPECT_FALSE(list().label_tip->visible());
  driver.stage().setFocus(nullptr);
  EXPECT_FALSE(list().label_tip->visible());  // the field still holds text
  ASSERT_TRUE(driver.type("box_search.input_name", ""));
  list().input_name->setText("");
  driver.stage().setFocus(nullptr);
  EXPECT_TRUE(list().label_tip->visible());
  ASSERT_TRUE(driver.type("box_search.input_name", "蜀"));  // typed as a player does: the hint gives way
  tap(*list().btn_search);
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(2916 {"pageNo":1,"name":"蜀"})",
                                                  R"(104 {"names":["诸葛亮"]})"}));
  driver.screenshot("corps_search");
  // The bare driver call is used because it returns whether the tap landed, and here it must not.
  EXPECT_FALSE(driver.tap(*list().btn_page_left));  // disabled on page 1
  list().input_name->setText("魏");
  // The reply before set two pages; the new text goes with the next page.
  server.answer(2916, json(R"({"totalPage": 2, "list": []})"));
  tap(*list().btn_search);
  requests();
  tap(*list().btn_page_right);
  // The empty page names no leaders, so no role rows are requested after it. The earlier bare read
  // of the requests removed the search for page one, leaving only the page turn.
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(2916 {"pageNo":2,"name":"魏"})"}));

  tap(*list().btn_back);
  EXPECT_FALSE(list().btn_back->visible());
  EXPECT_FALSE(list().box_search->visible());
  EXPECT_TRUE(ui().btn_back->visible());
  // Leaving the search loads the normal list and the corps detail again. The searches before it
  // fetched no detail.
  EXPECT_EQ(codes(), (std::vector<int>{2915, 104, 2918, 104}));
}

TEST_F(CorpsScreen, OwnRankDecidesTheRankUpAndTheQuit) {
  struct Case {
    int rank;
    const char* next;
    bool arrow, quit, slogan;
  };
  // The three controls follow different rules: ranks 0 to 2 may rise, everyone but rank 4 may
  // quit, and the slogan belongs to ranks 1 and 4, so it does not simply grow with the rank. Rank
  // 3 still names the next rank beside a disabled button.
  const Case cases[] = {{0, "升为校尉", true, true, false},
                        {1, "升为中郎将", true, true, true},
                        {2, "升为骠骑将军", true, true, false},
                        {3, "升为大将军", false, true, false},
                        {4, "", false, false, true}};
  signIn(9);
  for (const Case& c : cases) {
    fake->corpsState().set("militaryRankType", c.rank);
    open();
    tap(*page().btn_2);
    EXPECT_EQ(mine().label_next_level->text(), c.next) << c.rank;
    EXPECT_EQ(!mine().btn_next_level->disabled(), c.arrow) << c.rank;
    EXPECT_EQ(!mine().btn_quit->disabled(), c.quit) << c.rank;
    EXPECT_EQ(mine().btn_change_slagon->visible(), c.slogan) << c.rank;
    leave();
  }
}

TEST_F(CorpsScreen, RankUpRefetchesTheDetailAndTheOwnRow) {
  signIn(9, 1);
  open();
  tap(*page().btn_2);
  requests();
  tap(*mine().btn_next_level);
  // The own role row is requested twice in a row after the detail. Both requests are expected, so
  // merging them would need a change here.
  EXPECT_EQ(requests(), (std::vector<std::string>{"2902 null", R"(2918 {"id":9})", R"(104 {"names":["赵云"]})",
                                                  R"(104 {"names":["赵云"]})"}));
  // Refused: the overlay goes at once and nothing is fetched.
  server.fail(2902, 2903, 1);
  tap(*mine().btn_next_level);
  // Only the refused request is on record, so the refresh depends on the success of the rank-up.
  // The loading overlay must be gone too, or it would keep covering the page.
  EXPECT_EQ(codes(), (std::vector<int>{2902}));
  EXPECT_FALSE(loader().isShowing());
}

TEST_F(CorpsScreen, SloganConfirmSendsEvenUnchanged) {
  signIn(9, 1);
  open();
  tap(*page().btn_2);
  requests();
  tap(*mine().btn_change_slagon);
  // The dialog belongs to the input controller, and this reference is used for all three openings
  // below. The test therefore relies on the same dialog being shown each time, with its title and
  // text set anew.
  auto& dialog = controllers().inputController->view().input();
  EXPECT_EQ(dialog.label_title->text(), "修改口号");
  EXPECT_EQ(dialog.input_price->text(), "兴复汉室");
  tap(*dialog.btn_confirm);
  EXPECT_EQ(codes(), (std::vector<int>{2952, 2915, 104, 2918, 104}));

  tap(*mine().btn_change_slagon);
  dialog.input_price->setText("北伐中原");
  tap(*dialog.btn_confirm);
  // Only the first request is compared, since the refresh after it was already checked for the
  // unchanged slogan.
  EXPECT_EQ(requests().front(), R"(2952 {"slogan":"北伐中原"})");
  EXPECT_EQ(mine().label_slagon->text(), "北伐中原");  // as the refreshed detail gives it
  tap(*mine().btn_change_slagon);
  tap(*dialog.btn_cancel);
  EXPECT_TRUE(requests().empty());
}

TEST_F(CorpsScreen, QuittingReopensOnTheListAlone) {
  signIn(9, 2);
  open();
  // The red dot has to be on before the quit; otherwise finding it off afterwards would prove
  // nothing.
  ASSERT_TRUE(page().image_apply_alert->visible());
  tap(*page().btn_2);
  requests();
  tap(*mine().btn_quit);
  ASSERT_TRUE(alerts().alertShowing());
  EXPECT_EQ(alerts().view().alert().text_content->textField().text(), "是否确定退出此军团？");
  alerts().cancel();
  // The answer to the question goes straight to the alert controller and not through a tap, so the
  // test has to let the page settle itself before it looks at the requests.
  settle();
  EXPECT_TRUE(requests().empty());
  tap(*mine().btn_quit);
  alerts().confirm();
  settle();
  // With no corps left, the reopened page fetches neither the detail nor the join requests, just
  // as for a player who never had one.
  EXPECT_EQ(requests(), (std::vector<std::string>{"2919 null", "2901 null", R"(2915 {"pageNo":1})",
                                                  R"(104 {"names":["诸葛亮","曹操","孙权"]})"}));
  EXPECT_EQ(tabsShown(), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_TRUE(page().box_group_list->visible());
  EXPECT_TRUE(page().btn_1->selected());
  EXPECT_FALSE(page().image_apply_alert->visible());
  EXPECT_TRUE(list().btn_create->visible());
}

TEST_F(CorpsScreen, TheIntroductionIsPlainTextAndATapRemovesIt) {
  signIn(9);
  store().configInfo.set("lang", "<b>军团</b>\n同心协力");
  open();
  tap(*page().btn_2);
  tap(*mine().btn_introduction);
  auto intro = corps().view().introduction();
  ASSERT_TRUE(intro && intro->parent());
  EXPECT_EQ(intro->label_content->text(), "<b>军团</b>\n同心协力");
  EXPECT_FALSE(intro->label_content->isHtml());
  driver.screenshot("corps_introduction");
  tap(*intro);
  EXPECT_FALSE(intro->parent());
  // The view forgets the introduction once it is tapped away, while the local handle is still read
  // in the line before. The handle must therefore keep the object alive by itself.
  EXPECT_FALSE(corps().view().introduction());
}

TEST_F(CorpsScreen, RepliesAfterTheHideDrawAndPushNothing) {
  signIn(9);
  open();
  testsupport::FakeGameServer::Reply late;
  late.content = testsupport::loadJsonFixture("2915.json");
  late.delayMs = 100000;
  server.answer(2915, late);
  // The bare driver tap and a single frame send the request and leave its reply pending. The
  // clearing of the record afterwards removes that request, so the last check sees only what the
  // late reply might cause.
  ASSERT_TRUE(driver.tap(*page().btn_1));
  driver.frame();
  requests();
  // Another page over it drops it at once.
  mainWindow().addPageWindow(ulvar::make<ulvar::Box>(), "PANEL", rt::Handler([] {}));
  ASSERT_FALSE(corps().view().page.ui());
  // Moves the time past the reply's delay of 100000 ms. Waiting for the server to fall idle and
  // running a few more frames gives the reply every chance to be handled, without which the checks
  // below would pass for nothing.
  driver.advance(110000);
  ASSERT_TRUE(waitFor([&] { return server.idle(); }));
  driver.frame(5);
  EXPECT_FALSE(corps().view().page.ui());
  EXPECT_FALSE(loader().isShowing());
  EXPECT_TRUE(requests().empty());  // no leaders, no detail after the late list
}

TEST_F(CorpsScreen, CreatingFromSearchModeFetchesTheNewCorps) {
  signIn(0);
  store().configInfo.set("createCorpsConsumes", json(R"([{"term": 1, "amount": 1000}])"));
  open();
  tap(*list().btn_show_search);
  requests();
  tap(*list().btn_create);
  auto create = corps().view().createWindowIfBuilt();
  create->input_name->setText("西凉");
  tap(*create->btn_confirm);
  // In search mode the refresh repeats the search (2916) and not the plain list, with the empty
  // field sent as it stands, although the search button itself sends nothing for an empty field.
  // That path brings no detail along, so the new corps is fetched on its own, before the list.
  EXPECT_EQ(requests(), (std::vector<std::string>{R"(2910 {"name":"西凉"})", "2901 null", R"(104 {"names":["赵云"]})",
                                                  R"(2918 {"id":90})", R"(2916 {"pageNo":1,"name":""})",
                                                  R"(104 {"names":["诸葛亮"]})"}));
  EXPECT_TRUE(corps().isSearch());
  tap(*page().btn_2);
  EXPECT_EQ(mine().label_name->text(), "西凉");
  EXPECT_EQ(mine().label_level->text(), "Lv.1");
  // The technology tab shows the corps name as well, so it too must have received the new corps's
  // detail.
  tap(*page().btn_4);
  EXPECT_EQ(page().box_tech->label_name->text(), "西凉");
}
