/*
 * Pins server numbers at compile time, then checks how a command channel hands replies to its
 * readers. A changed code, or two names that stop sharing a number, breaks the build before any
 * test runs. The test registers one standing observer and two calls on an orvel::Command, feeds it
 * responses by code and reads the delivery order from a list of words.
 */
#include <gtest/gtest.h>

#include "core/GameCommand.h"
#include "core/GameError.h"
#include "orvel/core/implement/Command.h"
#include "orvel/core/implement/ResponseContent.h"

using tarvek::GameCommand;
using tarvek::GameError;

// Names keep the server's own spelling; other code relies on it.
static_assert(GameCommand::HERO_BUY_PHYSICALSTRENGH == 930);
static_assert(GameCommand::CROPS_UPGRADE_EMBLEM == 2950 && GameCommand::CORPS_SET_EMBLEM == 2951);
// NULL_ needs its underscore because NULL is a macro and would be replaced before the compiler saw
// the name.
static_assert(GameCommand::NULL_ == -3 && GameCommand::UPDATE_NOTIFY == -2600 && GameCommand::RELOAD_CONFIG == 20000);
static_assert(GameError::RUNE_EXHANGE_SUCCESS == -1000002 && GameError::ERROR_PLAYER_NAME_SHORT == -1000008);
static_assert(GameError::CORPS_NOT_CROPS_MENBER == 2902);
// Shared values: a test by value cannot tell these names apart.
static_assert(GameCommand::RECHARGE_REWARD_GET_INFO == GameCommand::RECHARGE_GET_INFO);
// Two names with one value cannot both be case labels of the same switch.
static_assert(GameError::GUIDE_ALL == GameError::TERRITORY_NOT_THE_竞价_STATE);
static_assert(GameError::STRENGTH_HERO_NO_QUEUE == 3000 && GameError::TERRITORY_REACH_MAX_JOIN_BATTLE_ROLE_COUNT == 3000);
static_assert(GameError::CLICK_BACK_BUTTON == GameError::TERRITORY_ATTEND_BID_AUTHORITY_NOT_ENOUGH);

namespace {
// Outgoing commands are dropped, so replies arrive only through handleData.
struct NoSender : orvel::ICommandHandler {
  void sendCommand(int, const rt::Value&) override {}
};
}  // namespace

TEST(GameCommand, OneReplyOf2011ReachesTheReadersOfBothNamesAndUnnamedCodesPassToo) {
  NoSender sender;
  orvel::Command command(&sender);
  std::vector<std::string> got;
  command.addObserver(GameCommand::RECHARGE_GET_INFO, rt::Handler([&](const rt::Value&, const rt::Value&) { got.push_back("charge"); }));
  command.call(GameCommand::RECHARGE_REWARD_GET_INFO,
               rt::Handler([&](const rt::Value&, const rt::Value&) { got.push_back("reward"); }));
  // No name has 1999 or -1000007; the channel does not care.
  command.call(1999, rt::Handler([&](const rt::Value&, const rt::Value&) { got.push_back("unnamed"); }));
  // 2011 reaches the observer and then the caller, 1999 its own caller, hence charge, reward,
  // unnamed.
  for (int code : {2011, 1999})
    command.handleData(code, rt::Value(std::make_shared<orvel::ResponseContent>(code, -1000007, rt::Value::null())));
  EXPECT_EQ(got, (std::vector<std::string>{"charge", "reward", "unnamed"}));
}
