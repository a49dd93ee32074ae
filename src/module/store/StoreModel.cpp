/*
 * Turns the shop's catalogue rows, purchase counters and free-purchase marks into the pack rows
 * the page draws, and a purchase's rewards into card lists. Each pack is built from one reading of
 * the time: its free wait, then its counter, then the texts and the price that depend on that
 * counter. The reward side runs in two steps, a sorted list of everything bought and a filtered
 * one for the reveal. Nothing is cached here, so a new list has to be asked for once the shop data
 * changes.
 */
#include "module/store/StoreModel.h"

#include <algorithm>
#include <cmath>

#include "data/ShopData.h"
#include "module/store/StoreConfig.h"
#include "runtime/core/Trace.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

constexpr int kSkippedCost = 99;
constexpr int kRevealStars = 4;

std::string langText(const rt::Value& lang, const char* key) {
  // A text the language entry lacks becomes an empty string, so callers can compare or append it
  // unchecked.
  rt::Value v = lang.get(key);
  return v.isNullish() ? std::string() : v.toString();
}

/// The limit text of a period: the pack's name, the head, the limit and the tail; empty for period 0.
std::string limitText(int period, const std::string& name, int32_t limit) {
  const char* head = nullptr;
  const char* tail = nullptr;
  switch (period) {
    case 1: head = StoreConfig::LIMIT_DAY, tail = StoreConfig::LIMIT_DAY_END; break;
    case 2: head = StoreConfig::LIMIT_WEEK, tail = StoreConfig::LIMIT_WEEK_END; break;
    case 3: head = StoreConfig::LIMIT_MONTH, tail = StoreConfig::LIMIT_MONTH_END; break;
    default: return "";
  }
  return name + head + std::to_string(limit) + tail;
}

std::string counterText(int period, int32_t count) {
  const char* head = nullptr;
  switch (period) {
    case 1: head = StoreConfig::COUNT_DAY; break;
    case 2: head = StoreConfig::COUNT_WEEK; break;
    case 3: head = StoreConfig::COUNT_MONTH; break;
    default: return "";
  }
  return head + std::to_string(count) + StoreConfig::COUNT_END;
}

/// The first consume of the step for the next purchase, else of the last step; undefined without steps.
rt::Value priceOf(const rt::Value& steps, int32_t bought) {
  // With 2 bought, the step whose count is 3 sets the price. A matching step without consumes is
  // passed over, and once the count runs past the steps the last one's price stays in force.
  for (size_t i = 0; i < steps.length(); ++i) {
    rt::Value step = steps[i];
    if (step["count"].toInt32() == bought + 1 && step["consumes"].length() > 0) return step["consumes"][0];
  }
  if (steps.length() == 0) return {};
  return steps[steps.length() - 1]["consumes"][0];
}

}  // namespace

ShopData* StoreModel::shop() const { return data_ ? data_->getSubData<ShopData>() : nullptr; }

int32_t StoreModel::freeLeftTime(const rt::Value& row, const ShopData& shop, double now) {
  const int32_t cd = row["freeBuyCD"].toInt32();
  // A negative cooldown goes back unchanged and marks a pack without a free countdown; 0 means
  // free now, and above 0 is the seconds left.
  if (cd < 0) return cd;
  rt::Value mark = store::find(shop.getDic, row["configId"].toInt32());
  // No mark for this pack means no cooldown is running, so it is free at once.
  if (!mark.isObject()) return 0;
  const double left = mark["markCdTime"].toNumber() + cd - now;
  // Rounded up, so a wait with a fraction of a second left never reads as free: mark 1000,
  // cooldown 300 and now 1100.5 leave 199.5, given as 200. The cap keeps the cast within int32.
  return left > 0 ? static_cast<int32_t>(std::min(std::ceil(left), 2147483647.0)) : 0;
}

StoreItemVoPtr StoreModel::makeItem(const rt::Value& row, const ShopData& shop, double now) {
  auto vo = std::make_shared<StoreItemVo>();
  const rt::Value lang = ModelManager::getLangDetail(row["lang"]);
  vo->configId = row["configId"].toInt32();
  vo->name = langText(lang, "name");
  vo->describe = langText(lang, "description");
  vo->detail = langText(lang, "detail");
  vo->icon = store::textOf(row["shopIcon"]);
  vo->maxBuyCount = row["maxSellCount"].toInt32();
  vo->isMaxTen = vo->maxBuyCount <= StoreConfig::TEN;

  vo->leftTime = freeLeftTime(row, shop, now);
  // Taken from the rounded wait, so it can lie up to a second after the exact end, and the page's
  // countdown starts at the same number as leftTime.
  if (vo->leftTime > 0) vo->freeAt = now + vo->leftTime;

  const int tempPeriod = row["temporaryRecordResetPeriodType"].toInt32();
  const int ordinaryPeriod = row["accumulateRecordResetPeriodType"].toInt32();
  const bool temporary = langText(lang, "showType") == StoreConfig::TEMPORARY;
  vo->realBuyCount = shop.getBoughtTimes(vo->configId);
  // The showType text picks the counter, which then drives both the text added to the description
  // and the price step.
  vo->buyCount = temporary ? shop.getTempBoughtTimes(vo->configId) : vo->realBuyCount;
  const int counterPeriod = temporary ? tempPeriod : ordinaryPeriod;

  // The temporary period wins here whatever the showType. With both periods 0 the alert stays
  // empty, and the controller then traces a refused purchase instead of showing it.
  vo->alert = limitText(tempPeriod != 0 ? tempPeriod : ordinaryPeriod, vo->name, vo->maxBuyCount);
  vo->describe += counterText(counterPeriod, vo->buyCount);

  rt::Value price = priceOf(store::listOf(row["goodsConsumes"]), vo->buyCount);
  vo->valueType = price["term"].toInt32();
  vo->value = price["amount"].toInt32();
  return vo;
}

StoreItemVoList StoreModel::getList() const {
  StoreItemVoList out;
  ShopData* s = shop();
  if (!s) return out;
  // Read once, so all rows count down from the same moment.
  const double now = ModelManager::getTime();
  const rt::Value& ids = s->inStoreList;
  for (size_t i = 0; i < ids.length(); ++i) {
    const int32_t id = ids[i].toInt32();
    rt::Value row = s->getStoreItemOb(id);
    if (!row.isObject()) {
      rt::trace("store: pack " + std::to_string(id) + " is on sale but the catalogue has no row for it; not shown");
      continue;
    }
    out.push_back(makeItem(row, *s, now));
  }
  return out;
}

bool StoreModel::hasFreeBuyItems() const {
  ShopData* s = shop();
  if (!s) return false;
  const double now = ModelManager::getTime();
  const rt::Value& ids = s->inStoreList;
  for (size_t i = 0; i < ids.length(); ++i) {
    rt::Value row = s->getStoreItemOb(ids[i].toInt32());
    // Exactly 0: a negative value means no free countdown and must not count as a free pack.
    if (row.isObject() && freeLeftTime(row, *s, now) == 0) return true;
  }
  return false;
}

CardItemVoArray StoreModel::getBoughtList(const rt::Value& rewardsList) {
  CardItemVoArray out;
  for (size_t i = 0; i < rewardsList.length(); ++i) {
    rt::Value entry = rewardsList[i];
    rt::Value cards = entry["cardConfigId"];
    for (size_t k = 0; k < cards.length(); ++k) out.push_back(ModelManager::getCardModel(cards[k].toInt32()));
    rt::Value runes = entry["runeConfigId"];
    for (size_t k = 0; k < runes.length(); ++k) out.push_back(ModelManager::getRuneModel(runes[k].toInt32()));
  }
  // Highest stars first; the stable sort leaves equal stars in reward order, where an entry's
  // cards come before its runes.
  std::stable_sort(out.begin(), out.end(), [](const CardItemVoPtr& a, const CardItemVoPtr& b) { return a->stars > b->stars; });
  return out;
}

CardItemVoArray StoreModel::getRevealList(const CardItemVoArray& bought) {
  CardItemVoArray out;
  // Keeps the order of the bought list. The result may be empty, in which case the controller ends
  // the reveal at once and goes on to the bought cards.
  for (const auto& vo : bought)
    if (vo->stars >= kRevealStars && vo->cost != kSkippedCost) out.push_back(vo);
  return out;
}

}  // namespace tarvek
