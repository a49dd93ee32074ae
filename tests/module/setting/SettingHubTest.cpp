// The settings hub as a player opens it from the home page: nine buttons, the mailbox mark while unread mail
// waits, the help and change-log entries opening their pages, and a failed mailbox list leaving the player
// where they were.
#include <gtest/gtest.h>

#include <string>

#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/help/HelpUI.h"
#include "layouts/module/setting/SettingItemRendererUI.h"
#include "layouts/module/setting/SettingUI.h"
#include "layouts/module/updateRecord/UpdateRecordUI.h"
#include "module/help/HelpController.h"
#include "module/main/MainWorld.h"
#include "module/setting/SettingController.h"
#include "module/updateRecord/UpdateRecordController.h"
#include "runtime/core/Json.h"
#include "support/Screens.h"

namespace {

using tarvek::module::setting::SettingItemRendererUI;

// The mailbox list comes from request 1201 when the hub opens, so tests set its answer before
// calling open().
class SettingHub : public maintest::MainWorld {
protected:
  tarvek::SettingController& hub() { return *controllers().settingController; }
  tarvek::module::setting::SettingUI* page() { return hub().view().page().ui(); }
  // Returns the outcome instead of asserting, so the caller's ASSERT can end the test itself.
  bool open() {
    hub().showWindow();
    return waitFor([&] { return page() && page()->parent() && !loader().isShowing(); });
  }
  SettingItemRendererUI* item(int index) {
    // Found by the index in its data and not by its place in the list. Renderers without a parent
    // are passed over, as they are not on the page.
    for (const auto& r : page()->list_buttons->items())
      if (r->parent() && r->data.isNumber() && r->data.toInt32() == index) return dynamic_cast<SettingItemRendererUI*>(r.get());
    return nullptr;
  }
  // The indices of the buttons with a visible mark, in rising order, so a mark on a wrong button
  // shows up in the comparison too.
  std::vector<int> marked() {
    std::vector<int> out;
    for (int i = 0; i < tarvek::SettingController::kItems; ++i)
      if (auto* it = item(i); it && it->image_alert->visible()) out.push_back(i);
    return out;
  }
};

TEST_F(SettingHub, NineButtonsAndTheMailMarkOnlyWhileUnreadMailWaits) {
  struct Case {
    const char* name;
    const char* mails;
    std::vector<int> marked;
  };
  const Case cases[] = {
      {"one unread mail", R"([{"id": 61, "isRead": false}, {"id": 62, "isRead": true}])", {8}},
      {"a mail without isRead counts as unread", R"([{"id": 63}])", {8}},
      {"all read", R"([{"id": 62, "isRead": true}])", {}},
      {"empty mailbox", "[]", {}},
  };
  openMain();
  // Index 8 is the mailbox button, the only one expected to carry a mark. One unread mail among
  // read ones is enough, and a missing isRead reads as false.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.answer(1201, testsupport::json(c.mails));
    size_t from = server.requests().size();
    ASSERT_TRUE(open());
    driver.frame(3);
    // At least nine, since the list may hold more renderers than buttons; the loop below checks
    // the nine by index.
    EXPECT_EQ(page()->list_buttons->items().size() >= 9u, true);
    for (int i = 0; i < 9; ++i) {
      ASSERT_NE(item(i), nullptr) << i;
      EXPECT_EQ(item(i)->clip_face->frame(), i);
    }
    EXPECT_EQ(marked(), c.marked);
    EXPECT_TRUE(page()->btn_log_out->visible());
    EXPECT_FALSE(page()->btn_center->visible());
    auto codes = codesFrom(from);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 1201), codes.end());
    if (std::string(c.name) == "one unread mail") screens::save(*stage, "setting_hub_one_unread_mail_marked");
    // A tap on log-out changes nothing.
    ASSERT_TRUE(driver.tap(*page()->btn_log_out));
    driver.frame(3);
    EXPECT_TRUE(page() && page()->parent());
    // The hub is left after each case, because it fetches the mailbox list only on opening.
    mainWindow().goBack();
    driver.frame(3);
    EXPECT_FALSE(hub().view().page().isShown()) << "the page is dropped when popped";
  }
}

TEST_F(SettingHub, HelpAndChangeLogOpenOverTheHubAndBackRebuildsIt) {
  openMain();
  ASSERT_TRUE(open());
  driver.frame(3);
  screens::save(*stage, "setting_hub_opened");
  // Index 7 opens the help and index 4, further down, the change log.
  ASSERT_TRUE(driver.tap(*item(7)->btn_button));
  auto& help = *controllers().helpController;
  ASSERT_TRUE(waitFor([&] { return help.view().list().isShown() && help.view().list().window()->parent(); }));
  driver.frame(3);
  EXPECT_FALSE(hub().view().page().isShown()) << "covered, the hub drops its page";
  screens::save(*stage, "setting_hub_help_opened");
  // Counted from here, so the 1201 of the first opening can't pass for the new one.
  size_t from = server.requests().size();
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return page() && page()->parent() && !loader().isShowing(); }));
  auto codes = codesFrom(from);
  EXPECT_NE(std::find(codes.begin(), codes.end(), 1201), codes.end()) << "the mailbox list is fetched again";

  driver.frame(3);
  // The button is looked up again, because the page was rebuilt and the renderers of the first one
  // are no longer in use.
  ASSERT_TRUE(driver.tap(*item(4)->btn_button));
  auto& log = *controllers().updateRecordController;
  ASSERT_TRUE(waitFor([&] { return log.view().list().isShown() && log.view().list().window()->parent(); }));
  driver.frame(3);
  screens::save(*stage, "setting_hub_change_log_opened");
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return page() && page()->parent(); }));
}

TEST_F(SettingHub, AFailedMailboxListLeavesThePlayerWhereTheyWere) {
  openMain();
  // A single failure with status 503.
  server.fail(1201, 503, 1);
  hub().showWindow();
  ASSERT_TRUE(waitFor([&] { return !server.requestsOf(1201).empty() && !loader().isShowing(); }));
  // The condition never holds, so the loop runs its full span and a page that opened late would
  // still be caught.
  loop.runUntil([] { return false; }, 30);
  EXPECT_FALSE(hub().view().page().isShown());
  EXPECT_FALSE(loader().isShowing());
}

}  // namespace
