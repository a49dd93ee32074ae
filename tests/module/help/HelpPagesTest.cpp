// The help and change-log pages as a player reads them: a topic opens over the list and back shows the help
// list where it was scrolled; the change log comes back at its top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extendComponents/URepeatTouchScrollList.h"
#include "extendComponents/UScrollTextArea.h"
#include "layouts/module/help/HelpDetailUI.h"
#include "layouts/module/help/HelpItemRendererUI.h"
#include "layouts/module/help/HelpTitleItemRendererUI.h"
#include "layouts/module/help/HelpUI.h"
#include "layouts/module/updateRecord/UpdateRecordDetailUI.h"
#include "layouts/module/updateRecord/UpdateRecordItemRendererUI.h"
#include "layouts/module/updateRecord/UpdateRecordUI.h"
#include "module/help/HelpController.h"
#include "module/help/HelpItemVo.h"
#include "module/updateRecord/UpdateRecordItemVo.h"
#include "module/main/MainController.h"
#include "data/ModelData.h"
#include "module/main/MainWorld.h"
#include "runtime/core/Json.h"
#include "module/updateRecord/UpdateRecordController.h"
#include "support/Screens.h"

namespace {

// Walks the two page flows with taps and the back button on a running main screen. SetUp() stores
// ten topics and ten entries, the controllers open their list windows, and rowShowing() finds the
// row to tap after a scroll. The two flows differ in what lies under an open detail: the help list
// window is kept, so its scroll position survives, while the change-log list is dropped and built
// again. List pointers taken before a drop must therefore be fetched again through the view.
class HelpPages : public maintest::MainWorld {
protected:
  void SetUp() override {
    openMain();
    std::string help, log;
    for (int i = 0; i < 10; ++i) {
      // The topic bodies carry a font colour and a line break, so the saved topic picture shows
      // whether markup is rendered.
      help += std::string(i ? "," : "") + R"({"title":"话题)" + std::to_string(i) + R"(","context":"第)" +
              std::to_string(i) + R"(条 <font color='#ffe08a'>说明</font><br>第二行"})";
      log += std::string(i ? "," : "") + R"({"title":"版本 1.0.)" + std::to_string(i) + R"(","context":"<b>新增</b>内容)" +
             std::to_string(i) + R"("})";
    }
    // The start-up batch has filled the store from the fixture; these pages read whatever it holds.
    world->data()->getSubData<tarvek::ModelData>()->updateAndHelpData =
        *rt::parseJson(R"([{"helpOrUpdate":1,"items":[)" + help + R"(]},{"helpOrUpdate":2,"items":[)" + log + "]}]");
  }
  /// The row of a recycling list that shows the value the predicate picks, on screen.
  template <class Pred>
  ulvar::UItemRenderer* rowShowing(ulvar::URepeatTouchScrollList* list, Pred pick) {
    // Rows are reused as the list scrolls, so a renderer can still hold data while it is off the
    // list. Only one that is active, has a parent and is visible counts as on screen; without such
    // a row the result is null, which callers must check before tapping.
    for (const auto& r : list->items()) {
      auto vo = r->itemVo();
      if (vo && vo->active && r->parent() && r->visible() && pick(r->data)) return r.get();
    }
    return nullptr;
  }
  tarvek::HelpController& help() { return *controllers().helpController; }
  tarvek::UpdateRecordController& log() { return *controllers().updateRecordController; }
};

TEST_F(HelpPages, BackFromATopicShowsTheHelpListWhereItWasScrolled) {
  help().showWindow();
  ASSERT_TRUE(waitFor([&] { return help().view().list().isShown() && help().view().list().window()->parent(); }));
  auto* list = help().view().list().ui()->list_items;
  driver.frame(3);
  EXPECT_EQ(list->length(), 10);
  screens::save(*stage, "help_list_opened");
  // Scrolling to 4 brings 话题5 into view and gives the list a position other than 0, which the
  // check after going back relies on.
  list->setPageIndex(4);
  driver.frame(3);
  auto* row = rowShowing(list, [](const rt::Value& v) { return v.as<tarvek::HelpItemVo>()->title == "话题5"; });
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(driver.tap(*row));
  driver.frame(3);
  ASSERT_TRUE(help().view().detail().isShown());
  auto* detail = help().view().detail().ui();
  // The title strip's frame is the topic's place in its group: 话题5 is the sixth item, counted from
  // 0.
  EXPECT_EQ(detail->item_title->clip_text->frame(), 5);
  EXPECT_TRUE(help().view().list().isShown()) << "the list window is kept under the topic";
  screens::save(*stage, "help_topic_html_body");

  mainWindow().goBack();
  driver.frame(3);
  EXPECT_FALSE(help().view().detail().isShown());
  ASSERT_TRUE(help().view().list().isShown());
  EXPECT_EQ(help().view().list().ui()->list_items, list) << "the same list";
  // Index 4 is the value set before the topic was opened. Together with the pointer comparison
  // above it shows that the list was neither rebuilt nor reset.
  EXPECT_EQ(list->pageIndex(), 4);
  screens::save(*stage, "help_list_back_from_topic_same_scroll");

  // Any other page over the list, with no topic open, drops it; the next opening builds it anew.
  mainWindow().addPageWindow(ulvar::make<ulvar::Box>(), "PANEL");
  // With the list window gone, the earlier list pointer must not be used any more; the check after
  // reopening goes through the view again.
  EXPECT_FALSE(help().view().list().isShown());
  help().showWindow();
  ASSERT_TRUE(waitFor([&] { return help().view().list().isShown(); }));
  EXPECT_EQ(help().view().list().ui()->list_items->pageIndex(), 0);
}

// The counterpart of the help flow. The list is scrolled to 5 so that a return to 0 can be told
// apart from a kept position.
TEST_F(HelpPages, BackFromAChangeLogEntryBuildsTheListAnewAtItsTop) {
  log().showWindow();
  driver.frame(3);
  ASSERT_TRUE(log().view().list().isShown());
  // Good only until the entry opens, since that drops the list window; the checks after going back
  // fetch the list anew.
  auto* list = log().view().list().ui()->list_records;
  EXPECT_EQ(list->length(), 10);
  list->setPageIndex(5);
  driver.frame(3);
  auto* row = rowShowing(list, [](const rt::Value& v) { return v.as<tarvek::UpdateRecordItemVo>()->title == "版本 1.0.6"; });
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(driver.tap(*row));
  driver.frame(3);
  ASSERT_TRUE(log().view().detail().isShown());
  EXPECT_FALSE(log().view().list().isShown()) << "the list window is dropped under the entry";
  EXPECT_EQ(log().view().detail().ui()->item_title->label_content->text(), "版本 1.0.6");
  screens::save(*stage, "change_log_entry");
  mainWindow().goBack();
  driver.frame(3);
  ASSERT_TRUE(log().view().list().isShown());
  EXPECT_EQ(log().view().list().ui()->list_records->pageIndex(), 0);
  // The rebuilt list is filled again from the store, with all ten entries.
  EXPECT_EQ(log().view().list().ui()->list_records->length(), 10);
  screens::save(*stage, "change_log_back_at_top");
}

}  // namespace
