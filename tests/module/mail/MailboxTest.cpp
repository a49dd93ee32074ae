// The mailbox as a player uses it from the settings hub: the list with dates and unread marks, a mail read
// and deleted, a message written to the operators, and the failures that leave the player where they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extendComponents/URepeatTouchScrollList.h"
#include "extendComponents/UScrollTextArea.h"
#include "layouts/module/mail/MailReadUI.h"
#include "layouts/module/mail/MailSendUI.h"
#include "layouts/module/mail/MailUI.h"
#include "layouts/module/publicComponents/MailItemRendererUI.h"
#include "layouts/module/setting/SettingItemRendererUI.h"
#include "layouts/module/setting/SettingUI.h"
#include "module/mail/MailController.h"
#include "module/mail/MailItemVo.h"
#include "module/main/MainWorld.h"
#include "module/setting/SettingController.h"
#include "support/Screens.h"

namespace {

using tarvek::module::publicComponents::MailItemRendererUI;

// Drives the mailbox from the settings hub against a scripted server: taps go in through the
// driver, and the checks read the page on top, the request codes sent and the id of the mail being
// read. Code 1201 fetches the list, 1202 reads a mail, 1203 deletes one and 1204 sends a message.
// A scripted mail set, failure or silence has to be in place before the step that sends the
// matching request. Page changes are awaited together with settled(), and a few more frames run
// before rows or labels are read.
class Mailbox : public maintest::MainWorld {
protected:
  tarvek::MailController& mail() { return *controllers().mailController; }
  tarvek::SettingController& hub() { return *controllers().settingController; }
  tarvek::module::mail::MailUI* list() { return mail().view().window().ui(); }
  tarvek::module::mail::MailReadUI* reader() { return mail().view().mailWindow().ui(); }
  tarvek::module::mail::MailSendUI* writer() { return mail().view().writeMailWindow().ui(); }
  // A null page counts as not on top, so the check can be polled while the page has not been built
  // yet. The comparison is by identity with the window of the shown record, so a page that exists
  // beneath another one does not match.
  bool shownOnTop(const rt::DisplayObject* w) {
    return w && mainWindow().shownRecord() && mainWindow().shownRecord()->window.get() == w;
  }
  /// Home → settings hub → mailbox.
  void openFromHub() {
    // A fatal assertion in this helper returns from the helper only; the calling test still runs
    // on.
    openMain();
    hub().showWindow();
    ASSERT_TRUE(waitFor([&] { return hub().view().page().isShown() && settled(); }));
    driver.frame(3);
    // The hub's mark has to be read here, before the mailbox takes its place as the page on top.
    // Tests look at the stored value afterwards.
    markedAtOpen = hubMarked();
    mail().showWindow();
    ASSERT_TRUE(waitFor([&] { return shownOnTop(list()) && settled(); }));
    driver.frame(3);
  }
  /// The rows on screen, in order.
  std::vector<MailItemRendererUI*> rows() {
    // Renderers that carry no active mail, are detached or are hidden are skipped, so the size of
    // the result is the number of mails the player sees, not the number of renderers the list
    // holds.
    std::vector<MailItemRendererUI*> out;
    for (const auto& r : list()->list_mails->items()) {
      auto vo = r->itemVo();
      if (vo && vo->active && r->parent() && r->visible()) out.push_back(dynamic_cast<MailItemRendererUI*>(r.get()));
    }
    return out;
  }
  // Null when no visible row carries the id, which is how the delete test recognises that a mail
  // is gone. The pointer belongs to the list, so fetch it again after the list has been refreshed.
  MailItemRendererUI* rowOf(int32_t id) {
    for (auto* r : rows())
      if (auto vo = r->data.as<tarvek::MailItemVo>(); vo && vo->sId == id) return r;
    return nullptr;
  }
  bool markedAtOpen = false;
  bool hubMarked() {
    auto* page = hub().view().page().ui();
    // ASSERT macros need a void function, so a missing page is recorded as a non-fatal failure and
    // false is returned. False also comes back when the hub has no mail row on screen.
    if (!page) ADD_FAILURE() << "the hub is not shown";
    if (!page) return false;
    for (const auto& r : page->list_buttons->items())
      if (r->parent() && r->data.isNumber() && r->data.toInt32() == tarvek::SettingController::kMailIndex)
        return dynamic_cast<tarvek::module::setting::SettingItemRendererUI*>(r.get())->image_alert->visible();
    return false;
  }
  std::vector<std::string> alertTexts() {
    std::vector<std::string> out;
    for (const auto& a : alerts().queue()) out.push_back(a.text);
    return out;
  }
};

TEST_F(Mailbox, ListsDatesAndUnreadMarksAndReadingShowsTheTitleAloneAndThePlainBody) {
  // The times are UTC seconds chosen near day borders: 1700000000 is 2023-11-14 22:13:20, while
  // the other two are exactly midnight on 2023-11-01 and 2000-01-01. Formatting in a zone west of
  // UTC would show the day before for those two, and one a few hours east would show the 15th for
  // the first.
  fake->setMails(testsupport::json(R"([
      {"id": 61, "isRead": false, "time": 1700000000, "title": "系统奖励", "content": "<b>恭喜</b>获得元宝。"},
      {"id": 62, "isRead": true, "time": 1698796800, "title": "军团通知", "content": "集合。"},
      {"id": 63, "isRead": true, "time": 946684800, "title": "<i>新年</i>", "content": "祝福"}])"));
  openFromHub();
  EXPECT_TRUE(markedAtOpen);
  ASSERT_EQ(rows().size(), 3u);
  struct Row {
    int32_t id;
    const char* date;
    const char* title;
    bool isNew;
  };
  // The first of a month shows 1 as its day; months from 1; no leading zeros.
  const Row want[] = {{61, "2023-11-14", "系统奖励", true}, {62, "2023-11-1", "军团通知", false},
                      {63, "2000-1-1", "<i>新年</i>", false}};
  // Rows are looked up by id, so this loop does not pin the order in which the list shows them.
  for (const Row& w : want) {
    SCOPED_TRACE(w.id);
    auto* r = rowOf(w.id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->label_time_data->text(), w.date);
    EXPECT_EQ(r->label_title->text(), w.title);
    EXPECT_FALSE(r->label_title->isHtml()) << "a title stays plain";
    EXPECT_EQ(r->image_new->visible(), w.isNew);
  }
  screens::save(*stage, "mailbox_list");

  // Remembering the request count before an action lets codesFrom() report only what that action
  // sent.
  size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*rowOf(61)));
  ASSERT_TRUE(waitFor([&] { return shownOnTop(reader()) && settled(); }));
  driver.frame(3);
  // Exactly one request is expected, and the assertion has to be fatal because the next line
  // indexes into the request log.
  ASSERT_EQ(codesFrom(from), std::vector<int>{1202});
  EXPECT_EQ(server.requests()[from].args["ids"][0].toInt32(), 61);
  EXPECT_EQ(mail().readingMailId(), 61);
  // The read page reuses a list row as its heading, so the parts a row would normally fill are
  // checked to stay blank here.
  EXPECT_EQ(reader()->item_mail->label_title->text(), "系统奖励");
  EXPECT_EQ(reader()->item_mail->label_time_data->text(), "") << "the title alone: no date";
  EXPECT_FALSE(reader()->item_mail->image_new->visible());
  EXPECT_EQ(reader()->item_mail->clip_back->frame(), 1);
  ASSERT_EQ(reader()->label_content->entries().size(), 1u);
  EXPECT_EQ(reader()->label_content->entries().front()->text(), "<b>恭喜</b>获得元宝。") << "the body is plain text";
  screens::save(*stage, "mailbox_read");

  // Back: the list fetched again shows it read; back again, the hub's mark follows.
  from = server.requests().size();
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return shownOnTop(list()) && settled(); }));
  // Going back fetches the list once more instead of showing the old rows, which is where the
  // cleared unread mark comes from.
  EXPECT_EQ(codesFrom(from), std::vector<int>{1201});
  driver.frame(3);
  EXPECT_FALSE(rowOf(61)->image_new->visible());
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return hub().view().page().isShown() && settled(); }));
  driver.frame(3);
  // Mail 61 was the only unread one of the three, so reading it must also clear the mark on the
  // hub.
  EXPECT_FALSE(hubMarked());
}

// Runs on the server's default mails, two of them, of which 62 is deleted.
TEST_F(Mailbox, DeletingGoesBackToAListWithoutTheMailAndASecondTapSendsNothing) {
  openFromHub();
  ASSERT_EQ(rows().size(), 2u);
  ASSERT_TRUE(driver.tap(*rowOf(62)));
  ASSERT_TRUE(waitFor([&] { return shownOnTop(reader()) && settled(); }));
  driver.frame(3);
  auto* readPage = reader();

  // A failed delete keeps the page and the mail can be deleted again.
  server.fail(1203, 503, 1);
  size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*readPage->btn_delete));
  // No page change is expected after the failure, so there is nothing to wait for; the traffic is
  // run out first and the checks then show that the player stayed.
  settle();
  EXPECT_EQ(codesFrom(from), std::vector<int>{1203});
  EXPECT_TRUE(shownOnTop(reader()));
  // The id must survive the failure, because the second tap sends it again.
  EXPECT_EQ(mail().readingMailId(), 62);
  while (alerts().alertShowing()) {
    alerts().tap();
    driver.frame(3);
  }

  from = server.requests().size();
  ASSERT_TRUE(driver.tap(*reader()->btn_delete));
  ASSERT_TRUE(waitFor([&] { return shownOnTop(list()) && settled(); }));
  // The order matters: the list is fetched only after the delete, so its reply no longer contains
  // 62.
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1203, 1201}));
  EXPECT_EQ(server.requests()[from].args["ids"][0].toInt32(), 62);
  // The value -1 means that no mail is being read.
  EXPECT_EQ(mail().readingMailId(), -1);
  driver.frame(3);
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_EQ(rowOf(62), nullptr);
  // A single step back reaches the hub, so the page of the deleted mail must not remain in the
  // history between list and hub.
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return hub().view().page().isShown() && settled(); })) << "back to the hub";
}

TEST_F(Mailbox, AReadReplyWithoutAMailShowsAnEmptyPageWhoseDeleteSendsNothing) {
  openFromHub();
  // The read request succeeds but its reply is an empty array, so the page opens with no mail
  // behind it.
  server.answer(1202, testsupport::json("[]"));
  ASSERT_TRUE(driver.tap(*rowOf(61)));
  ASSERT_TRUE(waitFor([&] { return shownOnTop(reader()) && settled(); }));
  driver.frame(3);
  EXPECT_EQ(reader()->item_mail->label_title->text(), "");
  EXPECT_EQ(mail().readingMailId(), -1);
  size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*reader()->btn_delete));
  settle();
  // With no mail loaded, delete has no id to send. A request here would name a mail the player
  // never opened.
  EXPECT_TRUE(codesFrom(from).empty()) << "no id 0 deleted";
  EXPECT_TRUE(shownOnTop(reader()));
}

TEST_F(Mailbox, FailedListOrReadLeavesThePlayerWhereTheyWere) {
  openFromHub();
  // A failed read: the list stays.
  server.fail(1202, 503, 1);
  ASSERT_TRUE(driver.tap(*rowOf(61)));
  settle();
  EXPECT_TRUE(shownOnTop(list()));
  // The list being on top is not enough: the read page must not count as shown either.
  EXPECT_FALSE(mail().view().mailWindow().isShown());
  // A failed list from the hub: the mailbox does not open, overlay off.
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return hub().view().page().isShown() && settled(); }));
  // Armed only now, because openFromHub() needed a good list reply to open the mailbox the first
  // time.
  server.fail(1201, 503, 1);
  mail().showWindow();
  settle();
  EXPECT_FALSE(mail().view().window().isShown());
  EXPECT_TRUE(shownOnTop(hub().view().page().window().get()));
  // A failed fetch must take the overlay down as well, or the hub would stay covered.
  EXPECT_FALSE(loader().isShowing());
}

TEST_F(Mailbox, WritingChecksTitleThenContentSendsBlanksAndStartsEmptyAgain) {
  openFromHub();
  ASSERT_TRUE(driver.tap(*list()->btn_complain));
  driver.frame(3);
  ASSERT_TRUE(shownOnTop(writer()));
  EXPECT_EQ(writer()->input_title->maxChars(), 20) << "the configured limits";
  EXPECT_EQ(writer()->input_content->maxChars(), 200);
  screens::save(*stage, "mailbox_write_empty");

  struct Case {
    const char* name;
    const char* title;
    const char* content;
    const char* alert;  // null: sent
  };
  // The title is checked before the content, and the first failure ends the check: with both empty
  // exactly one alert appears, the one about the title.
  const Case cases[] = {
      {"both empty: the title alert alone", "", "", "标题不能为空"},
      {"content empty", "问题", "", "内容不能为空"},
      {"title empty", "", "内容", "标题不能为空"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both fields are set in every case, so nothing carries over from the case before.
    writer()->input_title->setText(c.title);
    writer()->input_content->setText(c.content);
    size_t alertsBefore = alerts().queue().size();
    size_t from = server.requests().size();
    ASSERT_TRUE(driver.tap(*writer()->btn_send));
    driver.frame(3);
    EXPECT_TRUE(codesFrom(from).empty());
    // Compares against the count taken before the tap, so one tap adds one alert, and makes sure
    // back() has an element to return.
    ASSERT_EQ(alerts().queue().size(), alertsBefore + 1);
    EXPECT_EQ(alerts().queue().back().text, c.alert);
    while (alerts().alertShowing()) {
      alerts().tap();
      driver.frame(3);
    }
  }

  // A failed send keeps the page and what was typed.
  writer()->input_title->setText("");
  writer()->input_content->setText("");
  // Typed through the driver, as a player would, instead of being set directly. A title of two
  // spaces passes the empty check, since the text is not trimmed.
  ASSERT_TRUE(driver.type("input_title", "  "));
  ASSERT_TRUE(driver.type("input_content", "卡住了 <b>"));
  EXPECT_EQ(writer()->input_title->text(), "  ");
  screens::save(*stage, "mailbox_write_typed");
  server.fail(1204, 503, 1);
  ASSERT_TRUE(driver.tap(*writer()->btn_send));
  settle();
  EXPECT_TRUE(shownOnTop(writer()));
  EXPECT_EQ(writer()->input_content->text(), "卡住了 <b>");
  while (alerts().alertShowing()) {
    alerts().tap();
    driver.frame(3);
  }

  size_t from = server.requests().size();
  // Nothing is typed again: the retry sends the text that the failed attempt left in the fields.
  ASSERT_TRUE(driver.tap(*writer()->btn_send));
  ASSERT_TRUE(waitFor([&] { return shownOnTop(list()) && settled(); }));
  EXPECT_EQ(codesFrom(from), (std::vector<int>{1204, 1201}));
  EXPECT_EQ(server.requests()[from].args["title"].toString(), "  ") << "blanks are not empty";
  EXPECT_EQ(server.requests()[from].args["content"].toString(), "卡住了 <b>");

  driver.frame(3);
  ASSERT_TRUE(driver.tap(*list()->btn_complain));
  driver.frame(3);
  ASSERT_TRUE(shownOnTop(writer()));
  // After a successful send the page must open blank, although a failed send keeps the text.
  EXPECT_EQ(writer()->input_title->text(), "");
  EXPECT_EQ(writer()->input_content->text(), "");
}

}  // namespace

// Covers a list reply that comes too late: the request is left unanswered until the overlay has
// timed out and the player has gone home, and only then does the reply arrive. It must not open
// the mailbox over the home page.
TEST_F(Mailbox, AListReplyAfterTheOverlaysLimitAndABackPushesNothing) {
  openMain();
  hub().showWindow();
  ASSERT_TRUE(waitFor([&] { return hub().view().page().isShown() && settled(); }));
  driver.frame(3);
  server.silence(1201, 1);
  ulvar::Component* row = nullptr;
  for (const auto& r : hub().view().page().ui()->list_buttons->items())
    if (r->parent() && r->data.isNumber() && r->data.toInt32() == tarvek::SettingController::kMailIndex) row = r.get();
  ASSERT_NE(row, nullptr);
  // Taps the real hub row, so the request starts the way a player would start it.
  ASSERT_TRUE(driver.tap(*row));
  ASSERT_TRUE(waitFor([&] { return !server.requestsOf(1201).empty(); }));
  // Half a second beyond the limit, so the overlay has certainly expired.
  driver.advance(tarvek::LoaderController::kOverlayLimitMs + 500);
  driver.frame(3);
  ASSERT_FALSE(loader().isShowing());
  // The bound of ten keeps the test from hanging if alerts keep coming.
  for (int i = 0; i < 10 && alerts().alertShowing(); ++i) {
    alerts().tap();
    driver.frame(3);
  }
  ASSERT_TRUE(driver.tap(*ui().btn_back));
  ASSERT_TRUE(waitFor([&] { return homeShown() && settled(); }));
  server.push(1201, testsupport::loadJsonFixture("1201.json"));
  driver.frame(10);
  EXPECT_TRUE(homeShown());
  // No list page was built at all, and the next check finds a single window still open.
  EXPECT_FALSE(list());
  EXPECT_EQ(mainWindow().windowList().size(), 1u);
}
