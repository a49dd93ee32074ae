// The events window's stateful answers: signing in today, taking level rewards and exchanging gift codes.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/GameCommand.h"
#include "runtime/core/Json.h"
#include "support/FixtureReplies.h"
#include "support/FixtureWorld.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {
using Reply = FakeGameServer::Reply;
using Request = FakeGameServer::Request;

/// The gift kind of a gift code's reward.
constexpr int32_t kCodeGift = 13;

/// The content a fixture of the folder starts the state with; null when it has none.
rt::Value startState(const std::string& folder, const std::string& name) {
  // An empty folder falls back to the shared fixture path. A file that can't be opened leaves the
  // stream empty, so missing, empty and unparsable fixtures all end as null, and each caller
  // checks the type it needs.
  std::ifstream in(folder.empty() ? fixturePath(name) : (std::filesystem::path(folder) / name).string());
  std::stringstream text;
  text << in.rdbuf();
  auto v = text.str().empty() ? std::nullopt : rt::parseJson(text.str(), name);
  return v ? *v : rt::Value::null();
}

}  // namespace

void FixtureWorld::answerNews(const std::string& folder) {
  signState_ = startState(folder, "2101.json");
  // Without a sign-in fixture the player starts at day 0 and not yet signed, so 2102 has an object
  // to update.
  if (!signState_.isObject()) signState_ = rt::Value::object({{"days", 0}, {"todaySignFlag", false}});
  levelRewardsTaken_ = startState(folder, "911.json");
  if (!levelRewardsTaken_.isArray()) levelRewardsTaken_ = rt::Value::array();

  server.answer(2101, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    return replyOf(rt::Value::object(
        {{"days", signState_["days"].toInt32()}, {"todaySignFlag", signState_["todaySignFlag"].toBoolean()}}));
  }));
  // Signing twice a day changes nothing; signing day n pays the calendar's rewards of day n.
  const rt::Value calendar = startState(folder, "2100.json")["rewardsList"];
  // The calendar is captured by value, so the responder doesn't depend on this function's locals.
  // The day count is used as an index before it is raised: with days at 4, the entry at index 4,
  // the fifth, is paid and days becomes 5.
  server.answer(2102, FakeGameServer::Responder([this, calendar](const Request&) -> std::optional<Reply> {
    if (!signState_["todaySignFlag"].toBoolean()) {
      credit(calendar[static_cast<size_t>(signState_["days"].toInt32())]["rewards"]);
      signState_.set("days", signState_["days"].toInt32() + 1);
      signState_.set("todaySignFlag", true);
    }
    return replyOf(rt::Value::null());
  }));

  server.answer(911, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    // The reply gets an array of its own, so an id that 912 pushes later can't appear in an answer
    // already given.
    rt::Value copy = rt::Value::array();
    for (size_t i = 0; i < levelRewardsTaken_.length(); ++i) copy.push(levelRewardsTaken_.at(i));
    return replyOf(copy);
  }));
  server.answer(912, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    const int32_t id = req.args["configId"].toInt32();
    bool taken = false;
    // An id is recorded once however often it is claimed, and a repeated claim still gets the
    // plain success reply. No reward is credited here.
    for (size_t i = 0; i < levelRewardsTaken_.length(); ++i) taken = taken || levelRewardsTaken_.at(i).toInt32() == id;
    if (!taken) levelRewardsTaken_.push(id);
    return replyOf(rt::Value::null());
  }));

  gifts_ = startState(folder, "2800.json");
  if (!gifts_.isArray()) gifts_ = rt::Value::array();
  server.answer(2800, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    return replyOf(copyOf(gifts_));
  }));
  server.answer(2801, FakeGameServer::Responder([this](const Request&) -> std::optional<Reply> {
    // Every waiting gift is credited before the box is emptied, so a second 2801 finds nothing
    // left to pay.
    for (size_t i = 0; i < gifts_.length(); ++i) credit(gifts_[i]["rewards"]);
    gifts_ = rt::Value::array();
    return replyOf(rt::Value::null());
  }));
  server.answer(4101, FakeGameServer::Responder([this](const Request& req) -> std::optional<Reply> {
    const std::string code = req.args["code"].toString();
    if (code == kGiftCode) {
      // The valid code works once per world; a second try ends here, before another gift could be
      // added.
      if (giftCodeTaken_) return replyOf(rt::Value::null(), 4103);
      // Redeeming credits nothing itself. The gift is only put in the list that 2800 shows, and
      // 2801 pays it out.
      giftCodeTaken_ = true;
      // The code's gift waits in the gift box, which the home page now shows.
      gifts_.push(rt::Value::object({{"time", static_cast<int32_t>(serverNow())},
                                     {"giftType", kCodeGift},
                                     {"rewards", json(R"({"consumes": [{"term": 2, "amount": 50}]})")}}));
      server.push(tarvek::GameCommand::GIFT_NOTIFY, rt::Value::object({{"showFlag", true}}));
      return replyOf(rt::Value::null());
    }
    // This 4101 is an error number in the reply, not the request of the same number.
    if (code == kUsedGiftCode) return replyOf(rt::Value::null(), 4101);
    if (code == kExpiredGiftCode) return replyOf(rt::Value::null(), 4102);
    // Any code that matches none of the known ones ends here.
    return replyOf(rt::Value::null(), 4100);
  }));
}

}  // namespace testsupport
