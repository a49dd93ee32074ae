// Exploring and robbers on the fixture world: 714 and 713 spend one of the stage's explores (713 a sweep
// ticket too) and may make a robber appear, 714 registering its battle with the result push -715; 500 reports
// the tickets held; 2302 to 2305 play the robbers: a fight lowers the robber's strength and starts the kill
// cool-down, a robber at 0 is caught, 2305 ends a running cool-down; 30 reports the world's clock, which runs
// on from the 30 fixture with the loop.
#include <algorithm>
#include <string>

#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "support/FakeBattleServer.h"
#include "support/FixtureReplies.h"
#include "support/FixtureWorld.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {
using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

// The robber errors of the error table.
constexpr int kCoolDownNotOver = 2300, kCaught = 2301, kEscaped = 2302, kCoolDownOver = 2303;

Reply failed(int errorNo) {
  Reply r;
  r.errorNo = errorNo;
  return r;
}

}  // namespace

rt::Value FixtureWorld::explorableStage(const std::string& account, const rt::Value& args) {
  const int32_t d = args["dungeonIndex"].toInt32(), b = args["battleIndex"].toInt32();
  const rt::Value row = d >= 0 ? chapterConfig_[static_cast<size_t>(d)] : rt::Value();
  if (!row.isObject() || b < 0 || static_cast<size_t>(b) >= row["mapBattleConfigIds"].length()) return rt::Value();
  const int32_t chapterId = row["configId"].toInt32();
  rt::Value& progress = campaign(account);
  rt::Value chapter = campaignChapter(progress, chapterId);
  rt::Value stage = campaignStage(progress, chapterId, row["mapBattleConfigIds"][static_cast<size_t>(b)].toInt32());
  if (!chapter["enable"].toBoolean() || !stage["enable"].toBoolean() || !stage["mapClashsPass"][0].toBoolean() ||
      stage["remainExploreCount"].toInt32() <= 0)
    return rt::Value();
  return stage;
}

int32_t FixtureWorld::robberNow() const {
  return robberClock_ + static_cast<int32_t>((rt::Loop::current().now() - robberClockAt_) / 1000);
}

void FixtureWorld::answerStage(const std::string& folder) {
  robbers_ = fixture(folder, "2303.json");
  robberState_ = fixture(folder, "2302.json");
  robberRecord_ = fixture(folder, "battles/campaign.json");
  robberClock_ = fixture(folder, "30.json").toInt32();
  robberClockAt_ = rt::Loop::current().now();
  if (!robbers_.isArray()) robbers_ = rt::Value::array();

  // The clock the robbers count on, so the client's and the world's seconds agree however long a test runs.
  server.answer(30, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    return replyOf(rt::Value(robberNow()));
  }));

  // Fight again: one explore spent, the battle registered under a fight id of its own.
  server.answer(714, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    rt::Value stage = explorableStage(account(req), req.args);
    if (!stage.isObject()) return failed(kCampaignRefused);
    stage.set("remainExploreCount", stage["remainExploreCount"].toInt32() - 1);
    const std::string fightId = "explore-" + std::to_string(exploreFights_.size() + 1);
    exploreFights_.push_back(fightId);
    server.battles().add(FakeBattleServer::campaign(fightId, -715));
    return replyOf(rt::Value::object({{"fightId", fightId}, {"robberAppear", robberOnExplore_}}));
  }));
  // Sweep: one explore and one ticket spent, the stage's rewards handed out at once.
  server.answer(713, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    rt::Value stage = explorableStage(account(req), req.args);
    if (!stage.isObject() || currency(kTicketTerm) <= 0) return failed(kCampaignRefused);
    stage.set("remainExploreCount", stage["remainExploreCount"].toInt32() - 1);
    addCurrency(kTicketTerm, -1);
    return replyOf(rt::Value::object(
        {{"robberAppear", robberOnExplore_},
         {"rewards", rt::Value::object({{"experience", 20},
                                        {"consumes", rt::Value::array({rt::Value::object({{"term", 1}, {"amount", 300}})})}})},
         {"passRewards", rt::Value::object()}}));
  }));

  server.answer(2302, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    return replyOf(copyOf(robberState_));
  }));
  server.answer(2303, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    return replyOf(copyOf(robbers_));
  }));
  server.answer(2304, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    rt::Value robber;
    for (size_t i = 0; i < robbers_.length(); ++i)
      if (robbers_[i]["id"].toInt32() == req.args["robberId"].toInt32() &&
          robbers_[i]["finderRoleName"].toString() == req.args["finderRoleName"].toString())
        robber = robbers_[i];
    if (!robber.isObject()) return failed(kEscaped);
    if (robber["state"].toInt32() == 2) return failed(kCaught);
    if (robber["state"].toInt32() == 3) return failed(kEscaped);
    const int32_t cdEnds = robberState_["markCdTime"].toInt32() + robberState_["robberCD"].toInt32();
    if (cdEnds > robberNow()) return failed(kCoolDownNotOver);
    const int32_t left = std::max(0, robber["leftHp"].toInt32() - robberDamage);
    robber.set("leftHp", left);
    robber.set("round", robber["round"].toInt32() + 1);
    robber.set("fatalAttackRoleName", left == 0 ? rt::Value("主公") : robber["fatalAttackRoleName"]);
    if (left == 0) robber.set("state", 2);
    robberState_.set("markCdTime", robberNow());
    const rt::Value reward = rt::Value::object(
        {{"experience", 10}, {"consumes", rt::Value::array({rt::Value::object({{"term", 1}, {"amount", 100}})})}});
    return replyOf(rt::Value::object(
        {{"fightRecordMap", copyOf(robberRecord_)},
         {"fightResultMap", rt::Value::object({{"robberDied", left == 0},
                                               {"fatalAttackRewards", left == 0 ? copyOf(reward) : rt::Value::object()},
                                               {"fightRewards", copyOf(reward)},
                                               {"firstAttackRewards", rt::Value::object()}})}}));
  }));
  server.answer(2305, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    const int32_t cdEnds = robberState_["markCdTime"].toInt32() + robberState_["robberCD"].toInt32();
    if (cdEnds <= robberNow()) return failed(kCoolDownOver);
    robberState_.set("markCdTime", robberNow() - robberState_["robberCD"].toInt32());
    return replyOf(rt::Value::null());
  }));
}

}  // namespace testsupport
