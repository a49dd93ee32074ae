// The campaign on the fixture world: 701 answers the progress as battles changed it, 711 starts the recorded
// campaign battle of an open stage, and a won battle passes the stage's next condition (or lifts its invasion)
// and opens the next stage, or after the last stage the next chapter; 722 hands out an all-star reward once.
#include <string>

#include "runtime/core/Json.h"
#include "support/FakeBattleServer.h"
#include "support/FixtureReplies.h"
#include "support/FixtureWorld.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {
using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

Reply refused() {
  Reply r;
  r.errorNo = FixtureWorld::kCampaignRefused;
  return r;
}

}  // namespace

// The first use by an account copies the starting progress, so the wins of one account never show
// in another's.
rt::Value& FixtureWorld::campaign(const std::string& account) {
  auto it = campaigns_.find(account);
  if (it == campaigns_.end()) it = campaigns_.emplace(account, copyOf(campaignStart_)).first;
  return it->second;
}

// Finds the stage's record or appends a closed one with a false flag for each configured
// condition. The result shares the record held in the progress, so a caller's set("enable", true)
// changes the progress itself.
rt::Value FixtureWorld::campaignStage(rt::Value& progress, int32_t chapterId, int32_t stageId) {
  rt::Value chapter = campaignChapter(progress, chapterId);
  rt::Value stage = byConfigId(chapter["mapBattles"], stageId);
  if (stage.isObject()) return stage;
  rt::Value flags = rt::Value::array();
  const size_t conditions = byConfigId(stageConfig_, stageId)["mapClashs"].length();
  for (size_t i = 0; i < conditions; ++i) flags.push(false);
  stage = rt::Value::object({{"configId", stageId},
                             {"enable", false},
                             {"remainExploreCount", exploreCount_},
                             {"mapClashsPass", flags}});
  chapter["mapBattles"].push(stage);
  // Invasions are matched to stages by position, so both lists must grow together; a new stage
  // starts without one.
  chapter["counterattacks"].push(false);
  return stage;
}

// A chapter without a record is appended closed and empty. Opening it is left to the caller,
// because a lookup alone must not unlock it.
rt::Value FixtureWorld::campaignChapter(rt::Value& progress, int32_t chapterId) {
  rt::Value chapter = byConfigId(progress, chapterId);
  if (chapter.isObject()) return chapter;
  chapter = rt::Value::object({{"configId", chapterId},
                               {"enable", false},
                               {"counterattacks", rt::Value::array()},
                               {"obtainedAllStarRewardSet", rt::Value::array()},
                               {"mapBattles", rt::Value::array()}});
  progress.push(chapter);
  return chapter;
}

// Takes positions in the chapter configuration and translates them to config ids, since the
// progress lists may hold their records in another order. A position outside the configuration
// changes nothing.
void FixtureWorld::winCampaignStage(const std::string& account, size_t dungeonIndex, size_t battleIndex) {
  rt::Value& progress = campaign(account);
  const rt::Value row = chapterConfig_[dungeonIndex];
  const rt::Value ids = row["mapBattleConfigIds"];
  if (!row.isObject() || battleIndex >= ids.length()) return;
  const int32_t chapterId = row["configId"].toInt32();
  rt::Value chapter = campaignChapter(progress, chapterId);
  rt::Value stage = campaignStage(progress, chapterId, ids[battleIndex].toInt32());
  rt::Value stages = chapter["mapBattles"];
  // Looks for the stage's position in the progress, which is also the index of its invasion flag.
  for (size_t p = 0; p < stages.length(); ++p) {
    if (stages[p]["configId"] != stage["configId"]) continue;
    // A won invaded stage is freed; nothing else changes.
    if (chapter["counterattacks"][p].toBoolean()) {
      chapter["counterattacks"].setAt(p, false);
      return;
    }
  }
  rt::Value flags = stage["mapClashsPass"];
  for (size_t i = 0; i < flags.length(); ++i)
    if (!flags[i].toBoolean()) {
      // One win passes one condition: true, false, false becomes true, true, false. With all of
      // them passed the flags stay as they are.
      flags.setAt(i, true);
      break;
    }
  if (battleIndex + 1 < ids.length()) {
    // Repeated wins set the same flag again, which has no further effect.
    campaignStage(progress, chapterId, ids[battleIndex + 1].toInt32()).set("enable", true);
    return;
  }
  const rt::Value next = chapterConfig_[dungeonIndex + 1];
  if (!next.isObject()) return;
  // Both the chapter and its first stage must be enabled, because 711 refuses a battle when either
  // is closed. After the last configured chapter there is nothing to open.
  campaignChapter(progress, next["configId"].toInt32()).set("enable", true);
  if (next["mapBattleConfigIds"].length() > 0)
    campaignStage(progress, next["configId"].toInt32(), next["mapBattleConfigIds"][0].toInt32()).set("enable", true);
}

// Applies finished battles on demand: a fight whose battle has pushed a result counts as a win and
// leaves the list, so it is applied once. The others wait for the next call. Each handler below
// calls this before it reads the progress.
void FixtureWorld::settleCampaignFights() {
  std::vector<CampaignFight> open;
  for (const auto& f : campaignFights_) {
    const auto* state = server.battles().state(f.fightId);
    if (state && state->resultPushes > 0) winCampaignStage(f.account, f.dungeonIndex, f.battleIndex);
    else open.push_back(f);
  }
  campaignFights_ = std::move(open);
}

void FixtureWorld::answerMap(const std::string& folder) {
  chapterConfig_ = fixture(folder, "700.json");
  stageConfig_ = fixture(folder, "710.json");
  campaignStart_ = fixture(folder, "701.json");
  exploreCount_ = fixture(folder, "716.json")["maxExploreCount"].toInt32();
  const rt::Value allStarReward = fixture(folder, "722.json");
  // Without both lists no campaign handler is registered.
  if (!chapterConfig_.isArray() || !campaignStart_.isArray()) return;
  server.answer(701, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    settleCampaignFights();
    Reply r;
    r.content = copyOf(campaign(account(req)));
    return r;
  }));
  // The battle of an open stage (an invaded one too), by position.
  server.answer(711, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    // Settling first lets a stage opened by the battle just finished be started at once.
    settleCampaignFights();
    const int32_t d = req.args["dungeonIndex"].toInt32(), b = req.args["battleIndex"].toInt32();
    // A negative index must be caught before the cast, which would turn -1 into a huge position.
    const rt::Value row = d >= 0 ? chapterConfig_[static_cast<size_t>(d)] : rt::Value();
    if (!row.isObject() || b < 0 || static_cast<size_t>(b) >= row["mapBattleConfigIds"].length()) return refused();
    // These lookups do not create records, so a stage the progress does not hold yet is refused
    // and stays absent.
    const rt::Value chapter = byConfigId(campaign(account(req)), row["configId"].toInt32());
    const rt::Value stage = byConfigId(chapter["mapBattles"], row["mapBattleConfigIds"][static_cast<size_t>(b)].toInt32());
    if (!chapter["enable"].toBoolean() || !stage["enable"].toBoolean()) return refused();
    // The counter is shared by all accounts, which keeps the ids distinct: campaign-1, then
    // campaign-2.
    const std::string fightId = "campaign-" + std::to_string(++campaignFightCount_);
    // The battle is registered before the reply names it, and the fight is remembered with its
    // positions so that a later settle can credit the right stage.
    server.battles().add(stageBattle(account(req), static_cast<size_t>(d), static_cast<size_t>(b), fightId));
    campaignFights_.push_back({account(req), fightId, static_cast<size_t>(d), static_cast<size_t>(b)});
    Reply r;
    r.content = rt::Value::object({{"fightId", fightId}});
    return r;
  }));
  // Once per chapter and star level, when every stage with that many conditions has them all passed.
  server.answer(722, FakeGameServer::Responder([this, allStarReward](const Request& req) -> std::optional<Reply> {
    settleCampaignFights();
    const int32_t d = req.args["dungeonIndex"].toInt32(), level = req.args["starLevel"].toInt32();
    const rt::Value row = d >= 0 ? chapterConfig_[static_cast<size_t>(d)] : rt::Value();
    const rt::Value chapter = byConfigId(campaign(account(req)), row["configId"].toInt32());
    if (!row.isObject() || !chapter.isObject()) return refused();
    rt::Value taken = chapter["obtainedAllStarRewardSet"];
    for (size_t i = 0; i < taken.length(); ++i)
      if (taken[i].toInt32() == level) return refused();
    const rt::Value stages = chapter["mapBattles"];
    for (size_t i = 0; i < stages.length(); ++i) {
      const rt::Value flags = stages[i]["mapClashsPass"];
      int32_t lit = 0;
      for (size_t k = 0; k < flags.length(); ++k) lit += flags[k].toBoolean() ? 1 : 0;
      // For level 3, a stage with two conditions does not count, while one with three conditions
      // and two passed blocks the reward.
      if (static_cast<int32_t>(flags.length()) >= level && lit < level) return refused();
    }
    // Recorded only after every check has passed, so a refused request can be repeated later.
    taken.push(level);
    Reply r;
    r.content = copyOf(allStarReward);
    return r;
  }));
}

}  // namespace testsupport
