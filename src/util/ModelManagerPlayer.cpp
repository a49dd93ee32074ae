// Currencies, VIP, time and player queries of the model facade.
#include <cmath>

#include "data/BaseValueData.h"
#include "data/ConfigData.h"
#include "data/HeroData.h"
#include "data/RobberData.h"
#include "data/TimeData.h"
#include "data/VipData.h"
#include "module/consts/Consts.h"
#include "util/DateUtils.h"
#include "util/ModelManagerParts.h"
#include "util/NumUtils.h"

namespace tarvek {

using facade::intOf;

namespace {

// Answers the facade's questions about currencies, clock texts, VIP state, the player and robbers
// by reading the data stores and filling small value objects. Currency queries share one table,
// scanned by term; a term without a row gives an empty text or frame 0, which is also the frame of
// several listed currencies. The VIP queries build on getVipLevelIfKnown, which keeps an unknown
// level apart from level 0. Remaining times are computed from getTime at the moment of the call,
// so a value object holds a snapshot and has to be fetched again to count down.
struct Currency {
  int32_t term;
  const char* name;
  const char* unit;
  int32_t bigFrame;
  int32_t smallFrame;
};

// Frames of "png.public.clip_大图标" and "png.public.clip_coins".
constexpr Currency kCurrencies[] = {
    {Consts::CURRENCY_RUNE, Consts::NAME_RUNE, Consts::NAME_RUNE_UNIT, 0, 0},
    {Consts::CURRENCY_CARD, Consts::NAME_CARD, Consts::NAME_CARD_UNIT, 0, 0},
    {Consts::CURRENCY_COIN, Consts::NAME_CURRENCY_COIN, Consts::NAME_CURRENCY_COIN_UNIT, 0, 0},
    {Consts::CURRENCY_DIAMOND, Consts::NAME_CURRENCY_DIAMOND, Consts::NAME_CURRENCY_DIAMOND_UNIT, 1, 1},
    {Consts::CURRENCY_MUSSLE, Consts::NAME_CURRENCY_MUSSLE, Consts::NAME_CURRENCY_MUSSLE_UNIT, 3, 3},
    {Consts::CURRENCY_MAGIC_TICKETS, Consts::NAME_CURRENCY_MAGIC_TICKETS, Consts::NAME_CURRENCY_MAGIC_TICKETS_UNIT, 2, 2},
    {Consts::CURRENCY_CULTIVATE_PILL, Consts::NAME_CURRENCY_CULTIVATE_PILL, Consts::NAME_CURRENCY_CULTIVATE_PILL_UNIT, 4, 6},
    {Consts::CURRENCY_FLOWER, Consts::NAME_CURRENCY_FLOWER, Consts::NAME_CURRENCY_FLOWER_UNIT, 5, 4},
    {Consts::CURRENCY_BATTLE_ACHIEVEMENT, Consts::NAME_CURRENCY_BATTLE_ACHIEVEMENT,
     Consts::NAME_CURRENCY_BATTLE_ACHIEVEMENT_UNIT, 0, 0},
    {Consts::CURRENCY_INTEGRAL, Consts::NAME_CURRENCY_INTEGRAL, Consts::NAME_CURRENCY_INTEGRAL_UNIT, 0, 0},
    {Consts::CURRENCY_CONTRIBUTION, Consts::NAME_CURRENCY_CONTRIBUTION, "", 0, 0},
    {Consts::CURRENCY_HONOR, Consts::NAME_CURRENCY_HONOR, "", 0, 0},
    {Consts::CURRENCY_WIPE_OUT, Consts::NAME_CURRENCY_WIPE_OUT, "", 6, 0},
};

const Currency* currency(int32_t term) {
  for (const auto& c : kCurrencies)
    if (c.term == term) return &c;
  return nullptr;
}


struct Clock {
  int64_t h, m, s;
};
// Takes whole hours first, then whole minutes of the rest: 3725 gives 1, 2 and 5. Hours do not
// wrap at a day, so 90000 gives 25 hours.
Clock splitSeconds(int64_t t) {
  int64_t h = t / 3600;
  int64_t m = (t - 3600 * h) / 60;
  return {h, m, t - 3600 * h - 60 * m};
}

VipData* vip() { return ModelManager::store<VipData>(); }

/// A missing time field leaves no time rather than NaN.
double orZero(double v) { return std::isnan(v) ? 0 : v; }

}  // namespace

std::string ModelManager::getCoinName(int32_t term) {
  const Currency* c = currency(term);
  return c ? c->name : "";
}

std::string ModelManager::getCoinNameUnit(int32_t term) {
  const Currency* c = currency(term);
  return c ? c->unit : "";
}

// Joins name, amount and unit without spaces. For a term missing from the table just the amount
// remains.
std::string ModelManager::getCoinCostText(const rt::Value& cost) {
  int32_t term = intOf(cost["term"]);
  return getCoinName(term) + store::textOf(cost["amount"]) + getCoinNameUnit(term);
}

int32_t ModelManager::getBigCoinClipIndex(int32_t term) {
  const Currency* c = currency(term);
  return c ? c->bigFrame : 0;
}

int32_t ModelManager::getSmallCoinClipIndex(int32_t term) {
  const Currency* c = currency(term);
  return c ? c->smallFrame : 0;
}

std::string ModelManager::getFormatTime(int32_t seconds) {
  Clock c = splitSeconds(seconds);
  return twoDigits(c.h) + ":" + twoDigits(c.m) + ":" + twoDigits(c.s);
}

std::string ModelManager::getFormatTimeText(int32_t seconds) {
  Clock c = splitSeconds(seconds);
  return twoDigits(c.h) + "小时" + twoDigits(c.m) + "分" + twoDigits(c.s) + "秒";
}

std::string ModelManager::getRealTimeFormatTime(double dateMs) {
  // Milliseconds are floored to whole seconds before the split, so 3725999 reads as second 3725,
  // that is hour 1, minute 2, second 5. The fields are UTC, independent of the device's time zone.
  auto f = DateUtils::utcFields(NumUtils::wholeNumber(std::floor(dateMs / 1000)));
  return twoDigits(f.hour) + ":" + twoDigits(f.minute) + ":" + twoDigits(f.second);
}

int32_t ModelManager::getTime() { return store<TimeData>()->time(); }

// The remainder by 86400 seconds drops the whole days: 90000 becomes 3600, one hour into the day.
int32_t ModelManager::getServerRunSecoundInToday() { return getTime() % 86400; }

// An absent level and one that is not a number both give no value. Callers that compare against a
// VIP bound need this, since treating unknown as 0 would satisfy a bound of 0.
std::optional<double> ModelManager::getVipLevelIfKnown() {
  rt::Value level = vip()->getInfo["level"];
  if (level.isUndefined()) return std::nullopt;
  double v = level.toNumber();
  if (std::isnan(v)) return std::nullopt;
  return v;
}

// Folds an unknown level into 0, for callers that need a plain number.
int32_t ModelManager::getVipLevel() {
  auto level = getVipLevelIfKnown();
  return level ? rt::toInt32(*level) : 0;
}

VipItemVoPtr ModelManager::getVipVo(const rt::Value& row, int32_t level) {
  auto vo = std::make_shared<VipItemVo>();
  vo->isLast = false;
  vo->describe = store::textOf(row["desc"]);
  // This is the row's own amount; getVipCurrentLevelVo sets it to 0 at the top level and uses it
  // to choose the title frame.
  vo->nextLevelNeedCharged = intOf(row["crystalAmount"]);
  vo->addPhysicalStrengthLimitCount = intOf(row["addPhysicalStrengthLimitCount"]);
  vo->maxBuyArenaCount = intOf(row["maxBuyArenaCount"]);
  vo->maxBuyLearnCount = intOf(row["maxBuyLearnCount"]);
  vo->maxBuyPhysicalStrengthCount = intOf(row["maxBuyPhysicalStrengthCount"]);
  vo->maxResetTowerCount = intOf(row["maxResetTowerCount"]);
  vo->maxTurnTableCount = intOf(row["maxTurnTableCount"]);
  // Frames count from 0 while levels count from 1, so level 1 shows frame 0 and level 0 gives -1.
  vo->titleFrame = level - 1;
  vo->level = level;
  rt::Value rewards = row["rewards"];
  if (!rewards.isNullish()) {
    // Just the first card and the first rune of the rewards are shown; the length check leaves the
    // field untouched when there is none.
    if (rewards["card"].length() > 0) vo->cardVo = getCardModel(intOf(rewards["card"][0]["configId"]));
    if (rewards["rune"].length() > 0) vo->runeVo = getRuneModel(intOf(rewards["rune"][0]["configId"]));
  }
  return vo;
}

VipItemVoPtr ModelManager::getVipCurrentLevelVo() {
  rt::Value rows = vip()->configInfo;
  const int32_t level = getVipLevel();
  const size_t n = rows.length();
  // The level is used directly as row index, so the rows must be ordered by level starting at 0.
  // No rows, or a level outside them, gives null, which callers have to expect.
  if (n == 0 || level < 0 || static_cast<size_t>(level) >= n) return nullptr;
  auto vo = getVipVo(rows[static_cast<size_t>(level)], level);
  vo->maxMusselTopLimit = vo->addPhysicalStrengthLimitCount;
  // True at the last row: with three rows, level 2 is the top. Nothing is left to charge there,
  // and maxCharged is not set.
  if (static_cast<size_t>(level) + 1 >= n) {
    vo->nextLevelNeedCharged = 0;
  } else {
    int32_t sum = 0;
    // The target is a running total from row 0 through the next level's row. With amounts 0, 100,
    // 200 and level 1 it is 300.
    for (size_t i = 0; i <= static_cast<size_t>(level) + 1; ++i) sum += intOf(rows[i]["crystalAmount"]);
    vo->maxCharged = sum;
  }
  rt::Value recharge = vip()->rechargeInfo;
  // Without recharge data the charged amount stays unset and the title frame keeps the value from
  // getVipVo.
  if (!recharge.isNullish()) {
    vo->charged = intOf(recharge["rechargeCount"]);
    if (vo->nextLevelNeedCharged <= 0) {
      // Below the top level the crystals charged show even when this level's own row needs none (VIP 0).
      if (static_cast<size_t>(level) + 1 >= n) vo->charged = 0;
      vo->titleFrame = -1;
    }
  }
  return vo;
}

rt::Value ModelManager::vipConfigRows() { return vip()->configInfo; }

std::string ModelManager::getHeroHeadUrl() {
  return store::textOf(getModel(store<HeroData>()->heroHeadModelId)["iconSmall"]);
}

int32_t ModelManager::getHeroLevel() { return store<HeroData>()->level; }

int32_t ModelManager::getHeroSex() { return store<HeroData>()->sex; }

// Describes just the first robber of the list. The object is never null: with an empty list it
// comes back with its default values, and the cooldown and cost are not filled in either.
RobbersTurnUpVoPtr ModelManager::getRobbersTurnUpVo() {
  auto vo = std::make_shared<RobbersTurnUpVo>();
  auto* robbers = store<RobberData>();
  rt::Value first = robbers->getList[0];
  if (first.isNullish()) return vo;
  vo->fightMaxValue = intOf(first["initHp"]);
  vo->fightValue = intOf(first["leftHp"]);
  vo->id = intOf(first["id"]);
  vo->finderName = store::textOf(first["finderRoleName"]);
  vo->state = intOf(first["state"]);
  vo->level = intOf(first["robberLevel"]);
  const double now = getTime();
  rt::Value kind = robbers->getConfigInfo(intOf(first["configId"]));
  if (!kind.isNullish()) {
    double elapsed = now - first["findSeconds"].toNumber();
    double lives = kind["existedSeconds"].toNumber();
    // Time left is lifetime minus age: found at 1000 with a lifetime of 3600, at time 1600 it is
    // 3000. It is 0 once the lifetime has passed or when state is not 1. A missing field makes the
    // comparison false, so the NaN reaches orZero.
    vo->escapeTime = elapsed > lives || vo->state != 1 ? 0 : orZero(lives - elapsed);
    vo->name = store::textOf(kind["lang"]);
  }
  rt::Value mine = robbers->getInfo;
  if (!mine.isNullish()) {
    // The same countdown for the player's own cooldown, running from markCdTime; it does not
    // depend on the robber's state.
    double elapsed = now - mine["markCdTime"].toNumber();
    double cd = mine["robberCD"].toNumber();
    vo->leftTime = elapsed > cd ? 0 : orZero(cd - elapsed);
  }
  rt::Value global = robbers->globelConfigInfo;
  if (!global.isNullish()) {
    // The cost is the amount of the first consumed item; with no items costValue keeps its
    // default.
    if (global["consumes"].length() > 0) vo->costValue = intOf(global["consumes"][0]["amount"]);
    vo->costTime = intOf(global["second"]);
  }
  return vo;
}

rt::Value ModelManager::getConfigContent(const std::string& type) { return store<ConfigData>()->getConfigData(type); }

rt::Value ModelManager::getMaxLenData() { return store<BaseValueData>()->maxLenConfig; }

}  // namespace tarvek
