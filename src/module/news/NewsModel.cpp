/*
 * Turns loosely typed configuration and player records from the stores into row objects for the
 * window's tabs. The list builders look their store up on the call, join its configuration with
 * what the player already has, and return newly made rows, so a store change shows once the list
 * is built again. Sign-in days and level rewards both go through digestRewards, which boils a
 * reward object down to one displayable item. The activities list asks isInviteActive whether to
 * include the invitation row.
 */
#include "module/news/NewsModel.h"

#include <algorithm>

#include "data/HeroData.h"
#include "data/NewsData.h"
#include "data/TimeData.h"
#include "module/news/NewsConfig.h"
#include "runtime/core/Trace.h"
#include "util/DateUtils.h"
#include "util/ModelManager.h"
#include "data/StoreTables.h"

namespace tarvek {

namespace {

/// The first element of a reward list that carries both configId and min; undefined when none. A list that
/// is no list, and elements lacking either field, are skipped with a log line.
rt::Value firstReward(const rt::Value& rewards, const char* kind) {
  // A kind that is absent or null is normal and returns without a log line; a value of another
  // shape is logged below.
  const rt::Value list = rewards[kind];
  if (list.isUndefined() || list.isNull()) return rt::Value();
  if (!list.isArray()) {
    rt::trace(std::string("news: the reward list \"") + kind + "\" is not a list; skipped");
    return rt::Value();
  }
  for (size_t i = 0; i < list.length(); ++i) {
    const rt::Value e = list[i];
    // Both fields must be present, though their values are not checked. Elements after the first
    // match are not looked at, so a faulty one behind it goes unlogged.
    if (e.isObject() && e.has("configId") && e.has("min")) return e;
    rt::trace(std::string("news: a \"") + kind + "\" reward lacks configId or min; skipped");
  }
  return rt::Value();
}

}  // namespace

// Kinds overwrite field by field, not as a whole. With a card of min 1 and a currency of min 500,
// cardVo stays the card while value becomes 500 and both names come from the currency. A rune then
// replaces cardVo, value and the names but leaves rewardType as the currency set it.
RewardDigest NewsModel::digestRewards(const rt::Value& rewards) {
  RewardDigest d;
  if (const rt::Value card = firstReward(rewards, "card"); !card.isUndefined()) {
    d.cardVo = ModelManager::getCardModel(card["configId"].toInt32());
    d.value = card["min"].toInt32();
    d.rewardName = ModelManager::getCoinName(-1);
    d.name = d.cardVo->name();
  }
  if (const rt::Value coin = firstReward(rewards, "currency"); !coin.isUndefined()) {
    d.rewardType = coin["configId"].toInt32();
    d.value = coin["min"].toInt32();
    d.rewardName = ModelManager::getCoinName(d.rewardType);
    d.name = d.rewardName + std::to_string(d.value) + ModelManager::getCoinNameUnit(d.rewardType);
  }
  if (const rt::Value rune = firstReward(rewards, "rune"); !rune.isUndefined()) {
    d.cardVo = ModelManager::getRuneModel(rune["configId"].toInt32());
    d.value = rune["min"].toInt32();
    d.rewardName = ModelManager::getCoinName(-2);
    d.name = d.cardVo->name();
  }
  return d;
}

std::vector<NewsSignRewardsItemVoPtr> NewsModel::getSignList() const {
  std::vector<NewsSignRewardsItemVoPtr> out;
  auto* news = data_->getSubData<NewsData>();
  if (!news) return out;
  const rt::Value list = news->configInfo["rewardsList"];
  const int32_t days = news->getInfo["days"].toInt32();
  for (size_t i = 0; i < list.length(); ++i) {
    const rt::Value rewards = list[i]["rewards"];
    // Skipping leaves a gap instead of renumbering: if the third entry has no rewards, the rows
    // carry days 1, 2, 4.
    if (!rewards.isObject()) continue;
    const RewardDigest d = digestRewards(rewards);
    auto vo = std::make_shared<NewsSignRewardsItemVo>();
    vo->day = static_cast<int32_t>(i) + 1;
    vo->cardVo = d.cardVo;
    vo->rewardType = d.rewardType;
    vo->value = d.value;
    vo->rewardName = d.rewardName;
    // The index is zero-based, so days = 3 marks indexes 0 to 2, which are days 1 to 3, as signed.
    vo->isShowSigned = days > static_cast<int32_t>(i);
    out.push_back(vo);
  }
  return out;
}

std::string NewsModel::calendarAmount(int32_t value) {
  if (value < 10000) return "x" + std::to_string(value);
  // Dividing by a floating-point number keeps the fraction: 15000 gives 1.5, where integer
  // division would give 1.
  return "x" + rt::numberToString(value / 10000.0) + "w";
}

std::vector<NewsActivesItemVoPtr> NewsModel::getActiveList() const {
  std::vector<NewsActivesItemVoPtr> out;
  // Appends the row first and hands back the shared pointer, so a caller can still fill in the row
  // that is already in the list.
  auto row = [&out](int32_t type) {
    auto vo = std::make_shared<NewsActivesItemVo>();
    vo->type = type;
    out.push_back(vo);
    return vo;
  };
  row(NewsActivesItemVo::TYPE_CHARGE);
  row(NewsActivesItemVo::TYPE_VIP);
  if (isInviteActive()) {
    auto vo = row(NewsActivesItemVo::TYPE_INVITE);
    // No null check is needed, because isInviteActive returns true only when this store exists.
    auto* news = data_->getSubData<NewsData>();
    vo->content = store::textOf(news->friendInviteConfigInfo["lang"]);
    const rt::Value& mine = news->friendInviteGetInfo;
    // The row stays in the list without a code or friend count, since the event itself is still
    // running.
    if (!mine.isObject()) {
      rt::trace("news: the invitation runs but its record is missing; the row shows no code");
    } else {
      vo->key = store::textOf(mine["myInviteCode"]);
      vo->friendNum = mine["inviteSuccessRoleCount"].toInt32();
    }
  }
  row(NewsActivesItemVo::TYPE_GIFT_CODE);
  return out;
}

std::vector<NewsWelfareItemVoPtr> NewsModel::getHeroLevelWelfareList() const {
  std::vector<NewsWelfareItemVoPtr> out;
  auto* hero = data_->getSubData<HeroData>();
  if (!hero) return out;
  const rt::Value& rows = hero->rewardsConfig;
  for (size_t i = 0; i < rows.length(); ++i) {
    const rt::Value r = rows[i];
    const int32_t configId = r["configId"].toInt32();
    // The presence of the configId as a key marks the reward as taken; the stored value is not
    // consulted.
    if (hero->rewardsDic.count(configId)) continue;
    const RewardDigest d = digestRewards(r["rewards"]);
    auto vo = std::make_shared<NewsWelfareItemVo>();
    vo->configId = configId;
    vo->cardVo = d.cardVo;
    vo->name = d.name;
    vo->rewardType = d.rewardType;
    vo->needLevel = r["needLevel"].toInt32();
    vo->describe = NewsConfig::LEVEL_REACH + std::to_string(vo->needLevel) + NewsConfig::LEVEL_TAKE;
    // Reaching the level exactly is enough: needLevel 10 can be taken at hero level 10.
    vo->isAbleGet = vo->needLevel <= hero->level;
    out.push_back(vo);
  }
  // Rewards with the same needLevel keep their configuration order.
  std::stable_sort(out.begin(), out.end(), [](const NewsWelfareItemVoPtr& a, const NewsWelfareItemVoPtr& b) {
    return a->needLevel < b->needLevel;
  });
  return out;
}

bool NewsModel::isInviteActive() const {
  auto* news = data_->getSubData<NewsData>();
  auto* time = data_->getSubData<TimeData>();
  if (!news || !time) return false;
  const rt::Value& config = news->friendInviteConfigInfo;
  if (!config.isObject() || !config.has("validDuration")) {
    rt::trace("news: no invitation configuration; the invitation counts as ended");
    return false;
  }
  // The cast makes the sum 64-bit, so opening time plus duration does not overflow 32 bits. With
  // opening time 1000 and duration 500, the event still runs at 1500 and has ended at 1501.
  return static_cast<int64_t>(time->serverOpenTime()) + config["validDuration"].toInt32() >= time->time();
}

std::string NewsModel::clockText(int64_t seconds) {
  // The clock part is given milliseconds, and converting to double before multiplying avoids
  // integer overflow.
  return DateUtils::getFormatDate(seconds) + NewsConfig::CLOCK_GAP +
         ModelManager::getRealTimeFormatTime(static_cast<double>(seconds) * 1000);
}

std::vector<NewsChargeItemVoPtr> NewsModel::getChargeList() const {
  std::vector<NewsChargeItemVoPtr> out;
  auto* news = data_->getSubData<NewsData>();
  if (!news) return out;
  const rt::Value& cards = news->monthCardConfigInfo;
  for (size_t i = 0; i < cards.length(); ++i) {
    const rt::Value row = cards[i];
    auto vo = std::make_shared<NewsChargeItemVo>();
    vo->type = NewsChargeItemVo::TYPE_MONTH_CARD;
    vo->configId = row["configId"].toInt32();
    vo->count = row["amount"].toInt32();
    vo->icon = store::textOf(row["icon"]);
    const rt::Value lang = ModelManager::getLangDetail(row["lang"]);
    vo->name = store::textOf(lang["name"]);
    vo->describe = store::textOf(lang["description"]);
    vo->rmb = row["rmb"].toInt32();
    vo->rmbDescribe = std::to_string(vo->rmb) + NewsConfig::YUAN;
    // A card the player does not hold has no record and shows 0 days left.
    const rt::Value held = store::find(news->monthCardGetInfoDic, vo->configId);
    const int32_t days = held.isObject() ? held["validDay"].toInt32() : 0;
    vo->leftTextColor = 0xFFFFFF;
    vo->leftText = std::string(NewsConfig::DAYS_LEFT_1) + "<font color='#66CC00'>" + std::to_string(days) + "</font>" +
                   NewsConfig::DAYS_LEFT_2;
    out.push_back(vo);
  }
  const rt::Value& packs = news->chargeConfigInfo;
  for (size_t i = 0; i < packs.length(); ++i) {
    const rt::Value row = packs[i];
    auto vo = std::make_shared<NewsChargeItemVo>();
    vo->type = NewsChargeItemVo::TYPE_PACK;
    vo->configId = row["configId"].toInt32();
    vo->count = row["count"].toInt32();
    vo->name = std::to_string(vo->count) + ModelManager::getCoinName(2);
    const int32_t extra = row["extraCount"].toInt32();
    // Without a positive extraCount the description is left as the new row has it.
    if (extra > 0) vo->describe = NewsConfig::FIRST_CHARGE_EXTRA + std::to_string(extra) + ModelManager::getCoinName(2);
    vo->rmb = row["rmb"].toInt32();
    vo->rmbDescribe = std::to_string(vo->rmb) + NewsConfig::YUAN;
    vo->validDays = row["validDay"].toInt32();
    vo->coinFrame = 1;
    // Purchase state is the presence of the pack's configId in the record, which picks both the
    // label and its colour.
    const bool bought = news->rechargeGetInfoDic.count(vo->configId) != 0;
    vo->leftText = bought ? NewsConfig::BOUGHT : NewsConfig::NOT_BOUGHT;
    vo->leftTextColor = bought ? 0x999999 : 0x00CCFF;
    out.push_back(vo);
  }
  // Types sort in descending order, so month cards lead only while their type constant is the
  // larger one. Equal prices within a type keep their configuration order.
  std::stable_sort(out.begin(), out.end(), [](const NewsChargeItemVoPtr& a, const NewsChargeItemVoPtr& b) {
    if (a->type != b->type) return a->type > b->type;
    return a->rmb < b->rmb;
  });
  return out;
}

}  // namespace tarvek
