/*
 * Joins the name lists of the friends store with role rows, icons and caps into the rows and
 * counts the friend pages show. Names come first: the controller asks the model for them, requests
 * their role rows, and then has the rows built from what has arrived. The model stores no results,
 * so a change in a store appears at the next call. Where a store is absent, lists are empty,
 * counts are 0 and the flag is false, while the two gift checks answer true.
 */
#include "module/friend/FriendModel.h"

#include <algorithm>

#include "data/FriendData.h"
#include "data/HeroData.h"
#include "data/ModelData.h"
#include "data/RoleData.h"
#include "data/StoreTables.h"
#include "runtime/core/Trace.h"
#include "util/DateUtils.h"

namespace tarvek {

namespace {

bool holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Null entries are skipped, so the result, and the counts taken from it, can be smaller than the
// list.
std::vector<std::string> textsOf(const rt::Value& list) {
  std::vector<std::string> out;
  for (size_t i = 0; i < list.length(); ++i)
    if (!list.at(i).isNullish()) out.push_back(list.at(i).toString());
  return out;
}

int32_t intOf(const rt::Value& v) { return static_cast<int32_t>(store::realOf(v)); }

}  // namespace

std::vector<std::string> FriendModel::namesOf(const char* field) const {
  auto* friends = data ? data->getSubData<FriendData>() : nullptr;
  return friends ? textsOf(friends->friendsInfo[field]) : std::vector<std::string>{};
}

// Starts from a row with only the name and fills in the rest when a role row is held. The button
// flags keep their default of true here; getFriendList sets them afterwards.
std::shared_ptr<FriendItemVo> FriendModel::getFrindVo(const std::string& name) const {
  auto vo = std::make_shared<FriendItemVo>();
  vo->name = name;
  auto* roles = data ? data->getSubData<RoleData>() : nullptr;
  const rt::Value role = roles ? roles->getRoleData(name) : rt::Value();
  if (!role.isObject()) return vo;
  vo->level = intOf(role["level"]);
  if (auto* models = data->getSubData<ModelData>())
    vo->icon = store::textOf(models->getModel(intOf(role["modelId"]))["iconSmall"]);
  vo->rank = intOf(role["arenaRank"]);
  // Ranked and sparring counts are summed in 64 bits, so neither the sums nor the multiplication
  // by 100 overflow 32 bits.
  const int64_t wins = static_cast<int64_t>(store::realOf(role["winFightCount"])) +
                       static_cast<int64_t>(store::realOf(role["learnWinFightCount"]));
  const int64_t fights = static_cast<int64_t>(store::realOf(role["totalFightCount"])) +
                         static_cast<int64_t>(store::realOf(role["learnTotalFightCount"]));
  // The rate is taken over the sums, not averaged: 3 of 4 and 1 of 6 give 100 * 4 / 10 = 40.
  // Without fights it is 0 and nothing is divided.
  vo->win = fights > 0 ? static_cast<int32_t>(100 * wins / fights) : 0;
  vo->coin = intOf(role["goldCoin"]);
  vo->troopName = store::textOf(role["corpsName"]);
  vo->lastLogDate = DateUtils::getFormatDate(static_cast<int64_t>(store::realOf(role["loginSecond"])));
  auto* hero = data->getSubData<HeroData>();
  auto* friends = data->getSubData<FriendData>();
  // The hero's own row uses the level in HeroData, as getMaxFiendsNum does, so both show the same
  // cap. Other players are judged by their role row.
  const int32_t capLevel = hero && hero->name == name ? hero->level : vo->level;
  // Friends held over the cap: 12 friends with a cap of 30 read "12/30".
  vo->friendNumText =
      std::to_string(intOf(role["friendCount"])) + "/" + std::to_string(friends ? friends->getMaxCount(capLevel) : 0);
  return vo;
}

int FriendModel::getFiendsNum() const { return static_cast<int>(namesOf("friends").size()); }

int FriendModel::getMaxFiendsNum() const {
  auto* friends = data ? data->getSubData<FriendData>() : nullptr;
  auto* hero = data ? data->getSubData<HeroData>() : nullptr;
  return friends && hero ? friends->getMaxCount(hero->level) : 0;
}

// Keeps the order of the names and gives each one a row, even when no role row is held for it.
rt::Value FriendModel::rowsOf(const std::vector<std::string>& names) const {
  rt::Value rows = rt::Value::array();
  for (const auto& n : names) rows.push(rt::Value(getFrindVo(n)));
  return rows;
}

rt::Value FriendModel::getFriendList() const {
  // The three sets are read once before the loop, not again for each friend.
  const auto benefactors = namesOf("benefactorSet");
  const auto received = namesOf("hadReceivedSet");
  const auto given = namesOf("donateToOtherSet");
  rt::Value rows = rt::Value::array();
  for (const auto& n : namesOf("friends")) {
    auto vo = getFrindVo(n);
    // Collecting needs a gift that is still waiting: a friend in both benefactorSet and
    // hadReceivedSet has the button disabled.
    vo->isAbleGetButton = holds(benefactors, n) && !holds(received, n);
    // Giving depends only on what was already given, not on whether the friend sent anything.
    vo->isAbleGiveButton = !holds(given, n);
    rows.push(rt::Value(vo));
  }
  return rows;
}

std::vector<std::string> FriendModel::getFriendsNameList() const {
  auto* friends = data ? data->getSubData<FriendData>() : nullptr;
  // While no friend list has been received the answer is empty, even if requests are held, and the
  // controller then skips the role request.
  if (!friends || friends->friendsInfo["friends"].isNullish()) return {};
  auto names = namesOf("friends");
  // Moving the strings out is allowed because namesOf returns a fresh vector, not the store's own.
  for (auto& n : namesOf("requests")) names.push_back(std::move(n));
  return names;
}

// The fallback of 0 does not reach the alert, because getIsAbleDonate lets the gift through when
// no cap is held.
int FriendModel::getMaxDonateCount() const {
  auto* friends = data ? data->getSubData<FriendData>() : nullptr;
  return friends ? intOf(friends->configInfo["maxDonateStrengthFriendCount"]) : 0;
}

int FriendModel::getMaxReceivedCount() const {
  auto* friends = data ? data->getSubData<FriendData>() : nullptr;
  return friends ? intOf(friends->configInfo["maxGetStrengthFriendCount"]) : 0;
}

namespace {
// Below a cap of the configuration; a cap never received holds nothing back, the server decides.
bool belowCap(orvel::IData* data, const char* capField, size_t used) {
  auto* friends = data ? data->getSubData<FriendData>() : nullptr;
  const rt::Value cap = friends ? friends->configInfo[capField] : rt::Value();
  if (!cap.isNumber()) {
    rt::trace(std::string("friend: no configuration holds ") + capField + "; the server decides");
    return true;
  }
  // With a cap of 5, 4 used passes and 5 does not. A negative cap is raised to 0 first, since the
  // unsigned cast would turn it into a huge one.
  return used < static_cast<size_t>(std::max(0, cap.toInt32()));
}
}  // namespace

bool FriendModel::getIsAbleDonate() const {
  return belowCap(data, "maxDonateStrengthFriendCount", namesOf("donateToOtherSet").size());
}

bool FriendModel::getIsAbleReceive() const {
  return belowCap(data, "maxGetStrengthFriendCount", namesOf("hadReceivedSet").size());
}

std::vector<std::string> FriendModel::getSearchNameList() const {
  auto* friends = data ? data->getSubData<FriendData>() : nullptr;
  return friends ? textsOf(friends->searchData) : std::vector<std::string>{};
}

// The role rows of the found names have to be fetched first, or the rows show little more than
// names.
rt::Value FriendModel::getSearchList() const { return rowsOf(getSearchNameList()); }

rt::Value FriendModel::getFriendRequestList() const { return rowsOf(namesOf("requests")); }

bool FriendModel::hasNewApply() const {
  auto* friends = data ? data->getSubData<FriendData>() : nullptr;
  return friends && friends->hasNewApply;
}

void FriendModel::setHasNewApply(bool v) {
  // Without a friends store the new value is dropped.
  if (auto* friends = data ? data->getSubData<FriendData>() : nullptr) friends->hasNewApply = v;
}

}  // namespace tarvek
