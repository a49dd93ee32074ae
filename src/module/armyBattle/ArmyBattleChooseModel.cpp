/*
 * Joins the configured territories, their live state and the player's corps data into records the
 * map can draw and the bidding can check. `fieldOf` does the joining for one territory, and both
 * list methods build on it. Nothing is cached: each call reads the stores again, so a record is a
 * snapshot that does not follow later updates. When a store is absent, the methods answer with
 * defaults, empty lists or no value.
 */
#include "module/armyBattle/ArmyBattleChooseModel.h"

#include <algorithm>
#include <climits>

#include "data/ArmyBattleData.h"
#include "data/ArmyGroupData.h"
#include "data/StoreTables.h"
#include "module/armyBattle/ArmyBattleState.h"
#include "module/armyBattle/ArmyBattleUtil.h"
#include "module/util/UrlManager.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

// A scale outside 0 to 2 gives no mark; `fieldOf` relies on this by passing -1 for a missing one.
const char* scaleMark(int32_t scale) {
  switch (scale) {
    case 0: return "(大)";
    case 1: return "(中)";
    case 2: return "(小)";
    default: return "";
  }
}

/// The resolved small icon of an emblem's model; none when the model is missing.
std::optional<std::string> emblemIcon(const rt::Value& modelId) {
  rt::Value model = ModelManager::getModel(modelId.toInt32());
  if (!model.isObject() || !model.has("iconSmall")) return std::nullopt;
  return UrlManager::getUrl(model["iconSmall"].toString());
}

/// A copy of a bid row with its emblem's icon beside its fields; the store's row stays as received.
rt::Value bidRow(const rt::Value& row) {
  rt::Value out = rt::Value::object({});
  if (auto obj = row.asObject())
    for (const auto& [key, value] : obj->members.items()) out.set(key.view(), value);
  // Without an icon the key is left out, which is what the list row tests before it sets a
  // picture.
  if (auto icon = emblemIcon(row["corpsEmblemModelId"])) out.set("iconUrl", *icon);
  return out;
}

}  // namespace

// Null when there is no data; callers check this before they read.
const ArmyBattleData* ArmyBattleChooseModel::battles() const {
  return data ? data->getSubData<ArmyBattleData>() : nullptr;
}

const ArmyGroupData* ArmyBattleChooseModel::corps() const { return data ? data->getSubData<ArmyGroupData>() : nullptr; }

// Minute 545 gives "9:5" and minute 1500 gives "25:0".
std::string ArmyBattleChooseModel::minuteText(int64_t minute) {
  return std::to_string(minute / 60) + ":" + std::to_string(minute % 60);
}

// The configuration row is required and the live row is optional. The id is set only after the
// configuration was found, so an unknown id returns a wholly default record.
ArmyBattleFieldVo ArmyBattleChooseModel::fieldOf(int32_t configId) const {
  ArmyBattleFieldVo vo;
  const ArmyBattleData* s = battles();
  if (!s) return vo;
  const rt::Value config = store::find(s->territoryConfigInfoDic, configId);
  if (!config.isObject()) return vo;
  const rt::Value row = store::find(s->territoryGetInfoDic, configId);
  vo.configId = configId;
  vo.state = row.isObject() ? row["state"].toInt32() : 0;
  // A territory without a live row is disabled, whatever its state value says.
  vo.enable = row.isObject() && vo.state != ArmyBattleState::OFF;
  // A missing scale becomes -1 so that it is not taken for 0, which has a mark of its own.
  vo.name = store::textOf(config["lang"]) + scaleMark(config["territoryScale"].isNullish() ? -1 : config["territoryScale"].toInt32());
  vo.matchCode = config["matchCode"].toInt32();
  vo.minBid = config["bidConsumes"][0]["amount"].toInt32();
  vo.minBidInterval = config["minBidInterval"].toInt32();
  vo.time = store::intAt(s->territoryOpenTimeDic, configId);
  vo.openTime = minuteText(vo.time);
  // The open time is in minutes and the duration in seconds, hence the division by 60. Opening at
  // 1200 with a duration of 1800 gives "20:0" to "20:30".
  vo.endTime = minuteText(int64_t{vo.time} + s->territoryGlobalConfigInfo["prepareFightDuration"].toInt32() / 60);
  const rt::Value bids = row["territoryBidUnitList"];
  if (bids.isArray()) {
    vo.groupList = rt::Value::array();
    for (size_t i = 0; i < bids.length(); ++i) vo.groupList.push(bidRow(bids[i]));
  }
  vo.winGroupName = store::textOf(row["winCorpsName"]);
  vo.winIconUrl = emblemIcon(row["winCorpsEmblemModelId"]).value_or("");
  vo.occupyTime = row["beginCaptureTime"].toInt32();
  // The sum is made in 64 bits and then clamped, so a late start plus a long duration cannot wrap
  // to a negative time.
  vo.occupyEndTime =
      armyBattle::clampToInt32(int64_t{vo.occupyTime} + s->territoryGlobalConfigInfo["captureTerritoryDuration"].toInt32());
  return vo;
}

// Territories without a live row are included too, as disabled records.
std::vector<ArmyBattleFieldVo> ArmyBattleChooseModel::getList() const {
  std::vector<ArmyBattleFieldVo> out;
  const ArmyBattleData* s = battles();
  if (!s) return out;
  const rt::Value& rows = s->territoryConfigInfo;
  for (size_t i = 0; i < rows.length(); ++i) out.push_back(fieldOf(rows[i]["configId"].toInt32()));
  return out;
}

std::vector<ArmyBattleFieldVo> ArmyBattleChooseModel::getRencentBattleList() const {
  std::vector<ArmyBattleFieldVo> out;
  const ArmyBattleData* s = battles();
  if (!s) return out;
  const rt::Value schedule = s->territoryGetInfo["allocateTerritorySet"];
  for (size_t i = 0; i < schedule.length(); ++i) {
    const rt::Value ids = schedule[i]["territory"];
    // Ids are not merged: a territory named by two schedule rows appears twice.
    for (size_t k = 0; k < ids.length(); ++k) out.push_back(fieldOf(ids[k].toInt32()));
  }
  // Sorting uses the numeric minute, since as text "10:0" would come before "9:5". Territories 7
  // and 3 at 1200 and 9 at 1140 come out as 9, 3, 7.
  std::stable_sort(out.begin(), out.end(), [](const ArmyBattleFieldVo& a, const ArmyBattleFieldVo& b) {
    return a.time != b.time ? a.time < b.time : a.configId < b.configId;
  });
  return out;
}

// 0 stands for no corps, which is what `hasGroup` tests.
int32_t ArmyBattleChooseModel::groupId() const {
  const ArmyGroupData* c = corps();
  return c ? c->getInfo["corpsId"].toInt32() : 0;
}

bool ArmyBattleChooseModel::isEnableApply() const {
  const ArmyGroupData* c = corps();
  return c && c->getIsEnableAttendBidMilitary(c->getInfo["militaryRankType"].toInt32());
}

// Negative once the time has passed: 5000 asked at 5600 gives -600.
int32_t ArmyBattleChooseModel::getLeftTime(int32_t time) const {
  return armyBattle::clampToInt32(int64_t{time} - ModelManager::getTime());
}

std::string ArmyBattleChooseModel::getLeftTimeText(int32_t time) const {
  return ModelManager::getFormatTimeText(getLeftTime(time));
}

int32_t ArmyBattleChooseModel::getBattleDuration() const {
  const ArmyBattleData* s = battles();
  return s ? s->territoryGlobalConfigInfo["prepareFightDuration"].toInt32() : 0;
}

std::string ArmyBattleChooseModel::getConstruction() const {
  const ArmyBattleData* s = battles();
  return s ? store::textOf(s->territoryGlobalConfigInfo["lang"]) : std::string();
}

// The corps check comes first so that id 0 is not looked up. An entry with an empty name still
// counts as a bid, because the optional has a value.
std::optional<std::string> ArmyBattleChooseModel::hasMyGroupApplied() const {
  const ArmyBattleData* s = battles();
  if (!s || !hasGroup()) return std::nullopt;
  auto it = s->appliedGroupDic.find(groupId());
  if (it == s->appliedGroupDic.end()) return std::nullopt;
  return store::textOf(it->second);
}

// The bidding takes the corps fund from this record when it checks a typed price.
ArmyGroupItemVo ArmyBattleChooseModel::getMyGroupVo() const {
  const ArmyGroupData* c = corps();
  return ArmyGroupItemVo::fromRow(c ? c->getDetail : rt::Value());
}

}  // namespace tarvek
