// Story dialogues against the fixture world: the "storyConfig" record read and created at start-up, the
// dialogue looked up by type and id and flagged once, its lines as shown, and the taps that page through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extendComponents/UTouchScrollList.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/story/StoryItemRendererUI.h"
#include "layouts/module/story/StoryUI.h"
#include "module/main/MainWorld.h"
#include "module/story/StoryController.h"
#include "runtime/core/Json.h"
#include "support/Screens.h"

namespace {

using tarvek::StoryController;
using tarvek::StoryType;

// Chapter 1 before its stage list; stage 7 before and after (the same lines); stage 8 with no lines; stage 9
// with four; chapter 2 with lines of every form.
constexpr const char* kScripts = R"([
  null,
  {"chapterBefore": 1, "scripts": [{"heroName": "张角", "model": 102, "picPosition": 2, "content": "苍天已死"}]},
  {"stageBefore": 7, "stageAfter": 7, "scripts": [{"heroName": "刘备", "model": 101, "picPosition": 1, "content": "出发"}]},
  {"stageBefore": 8, "scripts": []},
  {"stageAfter": 9, "scripts": [
    {"heroName": "甲", "model": 101, "picPosition": 1, "content": "一"}, {"heroName": "乙", "model": 102, "picPosition": 2, "content": "二"},
    {"heroName": "丙", "model": 101, "picPosition": 1, "content": "三"}, {"heroName": "丁", "model": 102, "picPosition": 2, "content": "四"}]},
  {"chapterBefore": 2, "scripts": [
    {"heroName": "大将#主人公#军", "model": 102, "picPosition": 1, "content": "#主人公#与#主人公#"},
    null,
    {"heroName": "路人", "model": 999, "picPosition": 3, "content": "无名"},
    {"heroName": "曹操", "picPosition": 2, "content": "孟德"}]}])";

// A main world with its own story scripts, so each test sets up the stored record or the server's
// answers first and then calls openMain, which runs the start-up exchange of that record. What is
// set up after openMain comes too late for the first read.
class Story : public maintest::MainWorld {
protected:
  // Request 800 carries a bare configuration type as its argument. Only "story" gets the scripts
  // above; every other type is read from its own fixture, so the rest of the main world starts
  // with its usual configuration.
  Story() {
    // The story scripts of this test; the other configuration texts from the fixtures.
    server.answer(800, testsupport::FakeGameServer::Responder(
                           [](const testsupport::FakeGameServer::Request& req) -> std::optional<testsupport::FakeGameServer::Reply> {
                             testsupport::FakeGameServer::Reply r;
                             const std::string type = req.args.toString();
                             r.content = type == "story"
                                             ? rt::Value::object({{"type", "story"}, {"content", testsupport::json(kScripts)}})
                                             : testsupport::loadJsonFixture("800-" + type + ".json");
                             return r;
                           }));
  }
  StoryController& story() { return *controllers().storyController; }
  /// The story record's requests in order: "801" and "802 <content>".
  std::vector<std::string> recordTraffic() const {
    // The main world sends 801 and 802 for other records as well, so the log is filtered by type.
    // A read has the type itself as its argument, while a write has an object with type and
    // content, which is why the two checks differ.
    std::vector<std::string> out;
    for (const auto& r : server.requests()) {
      if (r.code == 801 && r.args.toString() == "storyConfig") out.push_back("801");
      if (r.code == 802 && r.args["type"].toString() == "storyConfig") out.push_back("802 " + rt::toJson(r.args["content"]));
    }
    return out;
  }
  /// tryStory; then taps until done ran, up to 10. The taps it took, -1 when done ran before tryStory returned.
  int playThrough(int id, const char* type, const std::string& shot = "") {
    // The callback sets this flag, and it may do so inside tryStory itself when there is nothing
    // to show. That case has to be told apart from a dialogue ended by taps, hence the check right
    // after the call and the separate result of -1.
    bool done = false;
    story().tryStory(id, rt::Handler([&] { done = true; }), type);
    if (done) return -1;
    // Taps count only once the window is up and settled; an earlier one could miss the dialogue
    // and spoil the count.
    EXPECT_TRUE(waitFor([&] { return story().isShowing() && settled(); }));
    driver.frame(3);
    if (!shot.empty()) screens::save(*stage, shot);
    int taps = 0;
    // The limit of 10 ends the loop when the callback never runs. The longest dialogue played this
    // way takes four taps, so a result of 10 means a dialogue that did not end.
    while (!done && taps < 10) {
      ++taps;
      driver.tap("box_all");
      driver.advance(300);
      driver.frame(2);
    }
    EXPECT_FALSE(story().isShowing());
    return taps;
  }
};

// With no record on the server the first read finds nothing, so four empty maps are written and
// then read again. Saving is allowed only after that second read has confirmed them.
TEST_F(Story, AFirstStartWritesOneEmptyRecordAndReadsItBack) {
  openMain();
  EXPECT_EQ(recordTraffic(),
            (std::vector<std::string>{"801", R"(802 {"chapterAfter":{},"chapterBefore":{},"stageAfter":{},"stageBefore":{}})",
                                      "801"}));
  EXPECT_TRUE(story().canSave());
}

TEST_F(Story, AReadThatKeepsFailingServesEmptyMapsAndWritesNothingInTheRun) {
  // An errno without a text: no alert stands over the dialogue.
  server.fail(801, 99999, -1, "storyConfig");
  // The failure is set for the storyConfig read alone and does not run out, so the first read and
  // its three repeats all fail and no 802 follows.
  openMain();
  EXPECT_EQ(recordTraffic(), (std::vector<std::string>{"801", "801", "801", "801"})) << "asked again three times";
  // A failed read says nothing about what the server holds. Writing now could replace flags from
  // earlier runs with a nearly empty record, so saving stays off for the run.
  EXPECT_FALSE(story().canSave());
  // Stage 7 has a single line, so one tap ends it. The empty maps in memory are enough to decide
  // that the dialogue has not been shown.
  EXPECT_EQ(playThrough(7, StoryType::TYPE_STAGE_BEFORE), 1) << "the dialogue still shows";
  EXPECT_EQ(recordTraffic().size(), 4u) << "and nothing is written over the stored record";
}

// Unlike a failing read, each read here succeeds and reports no record. That leads to another
// write, and after three of them the model stops trying.
TEST_F(Story, ARecordNeverReadBackIsWrittenThreeTimesThenKeptInMemory) {
  // The server takes the writes of this record and forgets them.
  server.answer(802, testsupport::FakeGameServer::Responder(
                         [this](const testsupport::FakeGameServer::Request& req) -> std::optional<testsupport::FakeGameServer::Reply> {
                           const std::string type = req.args["type"].toString();
                           // This responder answers the 802 of every record, so the others still
                           // have to be stored here; only storyConfig is acknowledged and dropped.
                           if (type != "storyConfig") fake->setRecord(kAccount, type, req.args["content"]);
                           return testsupport::FakeGameServer::Reply{};
                         }));
  openMain();
  const std::string write = R"(802 {"chapterAfter":{},"chapterBefore":{},"stageAfter":{},"stageBefore":{}})";
  // Three pairs of read and write, then a last read that again finds nothing: four reads and three
  // writes. Saving stays allowed, since no stored flags are at risk.
  EXPECT_EQ(recordTraffic(), (std::vector<std::string>{"801", write, "801", write, "801", write, "801"}));
  EXPECT_TRUE(story().canSave());
}

TEST_F(Story, EachDialogueShowsOnceForItsTypeAndIdAndIsWrittenWhenItOpens) {
  // Only two of the four maps are present. The single 801 expected below shows that such a partial
  // record is accepted as it is, without being written anew.
  fake->setRecord(kAccount, "storyConfig", testsupport::json(R"({"chapterBefore": {"1": true}, "stageAfter": {}})"));
  openMain();
  ASSERT_EQ(recordTraffic(), std::vector<std::string>{"801"});
  struct Case {
    const char* name;
    int id;
    const char* type;
    int taps;            // -1: done before tryStory returned
    bool written;        // the record went out before the dialogue showed
  };
  // The rows share one world and run in order, so each depends on the flags left by those before
  // it. The second row for stage 7's after dialogue gives -1 only because the row above has just
  // shown it; moving or removing rows changes the results.
  const Case cases[] = {
      {"flagged in the stored record", 1, StoryType::TYPE_CHAPTER_BEFORE, -1, false},
      {"an id without a dialogue", 5, StoryType::TYPE_STAGE_BEFORE, -1, false},
      {"a type outside the four", 7, "TYPE_SOMETHING", -1, false},
      {"a stage's before dialogue", 7, StoryType::TYPE_STAGE_BEFORE, 1, true},
      {"the same id under its after type shows too", 7, StoryType::TYPE_STAGE_AFTER, 1, true},
      {"and each only once", 7, StoryType::TYPE_STAGE_AFTER, -1, false},
      {"no lines: the window opens and the first tap ends it", 8, StoryType::TYPE_STAGE_BEFORE, 1, true},
      {"four lines take four taps", 9, StoryType::TYPE_STAGE_AFTER, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The traffic is counted around each row because the log keeps growing over the whole run. The
    // difference shows whether this row alone sent a write.
    const size_t before = recordTraffic().size();
    EXPECT_EQ(playThrough(c.id, c.type), c.taps);
    // An id without a dialogue adds no request, although its flag is set in memory. Id 5 therefore
    // reaches the server only with the next write, the one for stage 7.
    EXPECT_EQ(recordTraffic().size() - before, c.written ? 1u : 0u);
  }
  // The last write holds every flag of the run, those of ids without a dialogue too, and none for the odd type.
  EXPECT_EQ(recordTraffic().back(),
            R"(802 {"chapterAfter":{},"chapterBefore":{"1":true},"stageAfter":{"7":true,"9":true},"stageBefore":{"5":true,"7":true,"8":true}})");
}

TEST_F(Story, LinesEnterAtTheBottomAndOlderOnesMoveUp) {
  // A record stored beforehand with no flags set lets stage 9 show and spares the start-up its
  // write.
  fake->setRecord(kAccount, "storyConfig", tarvek::StoryModel::newRecord());
  openMain();
  bool done = false;
  story().tryStory(9, rt::Handler([&] { done = true; }), StoryType::TYPE_STAGE_AFTER);
  ASSERT_TRUE(waitFor([&] { return story().isShowing() && settled(); }));
  driver.frame(3);
  auto* ui = story().view().window().ui();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->parent(), windows().getPopWindowContainer().get()) << "on the pop-up layer";
  // The names in the three rows from top to bottom, "" for an empty row.
  auto rowsShown = [&] {
    // The renderers are searched by their data and not by their position in the items, so the
    // result does not depend on the order in which the list keeps them.
    std::vector<std::string> names;
    const int p = story().view().pageIndex();
    for (int row = 0; row < 3; ++row) {
      const int line = p + row;
      std::string name;
      for (const auto& item : ui->list_contents->items()) {
        auto vo = item->data.as<tarvek::StoryItemVo>();
        auto* r = dynamic_cast<tarvek::module::story::StoryItemRendererUI*>(item.get());
        // The line is negative for the empty rows above the first line. It must be ruled out
        // before the cast to size_t below, which would turn -2 into a huge index.
        if (!vo || !r || line < 0) continue;
        if (item->data == ui->list_contents->array()[static_cast<size_t>(line)])
          name = vo->position == 1 ? r->label_name_left->text() : r->label_name_right->text();
      }
      names.push_back(name);
    }
    return names;
  };
  using Rows = std::vector<std::string>;
  EXPECT_TRUE(driver.reaches("box_all")) << "a tap anywhere is the dialogue's";
  EXPECT_EQ(rowsShown(), (Rows{"", "", "甲"}));
  screens::save(*stage, "story_first_line");
  // Page indexes -1, 0 and 1. At 1 the fourth line is at the bottom and the first has left the
  // window, so the next tap has nothing more to bring in and ends the dialogue.
  const Rows after[] = {{"", "甲", "乙"}, {"甲", "乙", "丙"}, {"乙", "丙", "丁"}};
  for (const Rows& want : after) {
    driver.tap("box_all");
    driver.advance(300);
    driver.frame(2);
    EXPECT_EQ(rowsShown(), want);
  }
  screens::save(*stage, "story_four_lines");
  // Three taps have only paged. The callback must wait for the fourth, which also takes the window
  // off the pop-up layer.
  EXPECT_FALSE(done);
  driver.tap("box_all");
  EXPECT_TRUE(done);
  EXPECT_FALSE(story().isShowing());
  EXPECT_EQ(windows().getPopWindowChildrenNum(), 0);
}

TEST_F(Story, LinesNameTheHeroAtItsMarkerAndFallBackToTheHeroHead) {
  fake->setRecord(kAccount, "storyConfig", tarvek::StoryModel::newRecord());
  openMain();
  // An empty handler is passed, since this test looks at the lines and never plays the dialogue to
  // its end.
  story().tryStory(2, rt::Handler(), StoryType::TYPE_CHAPTER_BEFORE);
  ASSERT_TRUE(waitFor([&] { return story().isShowing() && settled(); }));
  driver.advance(300);
  driver.frame(3);
  auto* ui = story().view().window().ui();
  ASSERT_NE(ui, nullptr);
  std::vector<tarvek::StoryItemVoPtr> shown;
  // The list's array holds all lines from the opening on; paging only moves the window over them.
  // They can thus be checked here before the first tap.
  for (size_t i = 0; i < ui->list_contents->array().length(); ++i)
    shown.push_back(ui->list_contents->array()[i].as<tarvek::StoryItemVo>());
  ASSERT_EQ(shown.size(), 3u) << "the null line skipped";
  struct Want {
    int position;
    const char* name;
    const char* asset;
    const char* content;
  };
  // A name containing the marker is replaced as a whole, so "大将#主人公#军" becomes just the hero's
  // name, while in the content only the marker itself is replaced. That line also ignores its
  // model 102 in favour of the hero's head, and the last one has no model at all.
  const Want want[] = {{1, "赵云", "assets/icons/s_101.png", "赵云与#主人公#"},  // the hero's own head; the first marker of a text
                       {3, "路人", "assets/icons/s_101.png", "无名"},            // a model without a row: the hero's head
                       {2, "曹操", "assets/icons/s_101.png", "孟德"}};
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i]->position, want[i].position);
    EXPECT_EQ(shown[i]->name, want[i].name);
    EXPECT_EQ(shown[i]->asset, want[i].asset);
    EXPECT_EQ(shown[i]->content, want[i].content);
  }
  // Position 3 is a blank row: neither side shows.
  driver.tap("box_all");
  driver.advance(300);
  driver.frame(2);
  for (const auto& item : ui->list_contents->items()) {
    auto vo = item->data.as<tarvek::StoryItemVo>();
    auto* r = dynamic_cast<tarvek::module::story::StoryItemRendererUI*>(item.get());
    // Items without a line are skipped, as the rows above the first line have nothing to compare.
    if (!vo || !r) continue;
    SCOPED_TRACE(vo->name);
    EXPECT_EQ(r->box_left->visible(), vo->position == 1);
    EXPECT_EQ(r->box_right->visible(), vo->position == 2);
    if (vo->position == 1) {
      EXPECT_EQ(r->label_content_left->text(), vo->content);
      // The head in a dialogue line is a plain portrait: the head shows and the lock does not.
      EXPECT_FALSE(r->item_head_left->box_lock->visible());
      EXPECT_TRUE(r->item_head_left->box_head->visible());
    }
  }
  screens::save(*stage, "story_marker_and_blank_row");
}

}  // namespace
