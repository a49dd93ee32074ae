// The "helpupdate" groups as the start-up batch leaves them in the store, read into help topics and
// change-log entries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TarvekGameWorld.h"
#include "data/ModelData.h"
#include "module/help/HelpItemVo.h"
#include "module/help/HelpModel.h"
#include "module/updateRecord/UpdateRecordItemVo.h"
#include "module/updateRecord/UpdateRecordModel.h"
#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "support/FakeGameServer.h"
#include "support/MemoryLink.h"

namespace {

// Feeds "helpupdate" pushes to a world over an in-memory link and checks how they are sorted into
// two lists. feed() wraps the groups in a reply frame, hands it to the link and advances the loop,
// after which help() and records() build fresh models over the world's data and flatten their rows
// to strings. The sink set in the constructor gathers traces as text, so a test can check that a
// refused push was also logged.
class HelpGroups : public ::testing::Test {
protected:
  HelpGroups() {
    rt::setTraceSink([this](const std::string& line) { traces += line + "\n"; });
    // The world takes ownership of the link, so the raw pointer has to be taken before the move
    // and is valid only while the world lives.
    auto owned = std::make_unique<testsupport::MemoryLink>();
    link = owned.get();
    world = std::make_unique<tarvek::TarvekGameWorld>(nullptr, std::move(owned));
  }
  ~HelpGroups() override {
    // The world goes first, while the sink can still take its last lines; the sink captures this
    // fixture and must not outlive it.
    world.reset();
    rt::setTraceSink(nullptr);
  }
  void feed(const rt::Value& groups) {
    link->arrive(testsupport::FakeGameServer::replyFrame(
        800, rt::Value::object({{"type", "helpupdate"}, {"content", groups}}), 0));
    loop.advance(40);
  }
  // The parse result is dereferenced unchecked, so the argument must itself be valid JSON. Broken
  // content is passed as a JSON string that holds the broken text.
  void feed(const char* json) { feed(*rt::parseJson(json)); }
  std::vector<std::string> help() {
    std::vector<std::string> out;
    rt::Value rows = tarvek::HelpModel(world->data()).getHelpItems();
    for (size_t i = 0; i < rows.length(); ++i) {
      auto vo = rows.at(i).as<tarvek::HelpItemVo>();
      out.push_back(vo->title + "@" + std::to_string(vo->frame));
    }
    return out;
  }
  std::vector<std::string> records() {
    std::vector<std::string> out;
    rt::Value rows = tarvek::UpdateRecordModel(world->data()).getRecords();
    for (size_t i = 0; i < rows.length(); ++i) out.push_back(rows.at(i).as<tarvek::UpdateRecordItemVo>()->title);
    return out;
  }

  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  testsupport::MemoryLink* link = nullptr;
  std::unique_ptr<tarvek::TarvekGameWorld> world;
  std::string traces;
};

// Kind 1 and kind "1" both land in the help list, 2 and "2" in the change log; kind 3 and the
// group without a kind land in neither. 美人 is at 0 again because positions restart with its group.
TEST_F(HelpGroups, KindsMatchAsNumberOrTextAndEachGroupCountsItsOwnPositions) {
  feed(R"([
    {"helpOrUpdate": 1, "items": [{"title": "卡牌", "context": "a"}, {"title": "符文", "context": "b"}]},
    {"helpOrUpdate": 2, "items": [{"title": "1.0.1", "context": "<b>新</b>"}]},
    {"helpOrUpdate": "1", "items": [{"title": "美人", "context": "c"}]},
    {"helpOrUpdate": "2", "items": [{"title": "1.0.0", "context": "d"}]},
    {"helpOrUpdate": 3, "items": [{"title": "别的", "context": "e"}]},
    {"items": [{"title": "无类", "context": "f"}]}
  ])");
  EXPECT_EQ(help(), (std::vector<std::string>{"卡牌@0", "符文@1", "美人@0"}));
  EXPECT_EQ(records(), (std::vector<std::string>{"1.0.1", "1.0.0"}));
  auto first = tarvek::UpdateRecordModel(world->data()).getRecords().at(0).as<tarvek::UpdateRecordItemVo>();
  EXPECT_EQ(first->content, "<b>新</b>");
}

TEST_F(HelpGroups, AKindWithoutGroupsGivesAnEmptyList) {
  feed(R"([{"helpOrUpdate": "2", "items": [{"title": "1.0.0", "context": "d"}]}])");
  EXPECT_TRUE(help().empty());
  EXPECT_EQ(records().size(), 1u);
}

TEST_F(HelpGroups, TwentyFiveTopicsCountTo24AndGroupsSentAsTextAreRead) {
  std::string items;
  for (int i = 0; i < 25; ++i) items += std::string(i ? "," : "") + R"({"title": "t)" + std::to_string(i) + R"(", "context": ""})";
  // The content is one string here, not an array, so the groups have to be parsed out of it.
  feed(rt::Value("[{\"helpOrUpdate\": 1, \"items\": [" + items + "]}]"));
  auto topics = help();
  ASSERT_EQ(topics.size(), 25u);
  EXPECT_EQ(topics[24], "t24@24") << "the title strip's own rule shows its first cell for it";
}

TEST_F(HelpGroups, AnythingButAListOfGroupsShowsNothingAndIsLogged) {
  for (const char* bad : {R"({"help": []})", R"("not json [")", "17"}) {
    // Cleared for each input, so that the trace found below belongs to this one.
    traces.clear();
    feed(bad);
    EXPECT_TRUE(help().empty()) << bad;
    EXPECT_TRUE(records().empty()) << bad;
    EXPECT_NE(traces.find("helpupdate"), std::string::npos) << bad;
  }
}

TEST_F(HelpGroups, TenThousandNestedArraysInTheTextAreRefusedAndLogged) {
  // The depth sits inside a string, so the frame around it stays shallow and the limit of 64 is
  // met when the text is parsed.
  const std::string deep = R"([{"helpOrUpdate": 1, "items": )" + std::string(10000, '[') + std::string(10000, ']') + "}]";
  feed(rt::Value(deep));
  EXPECT_TRUE(help().empty());
  EXPECT_TRUE(records().empty());
  EXPECT_NE(traces.find("helpupdate nested deeper than 64"), std::string::npos) << traces;
  // The client goes on: a good text afterwards is read.
  feed(rt::Value(R"([{"helpOrUpdate": 1, "items": [{"title": "卡牌", "context": "a"}]}])"));
  EXPECT_EQ(help(), std::vector<std::string>{"卡牌@0"});
}

}  // namespace
