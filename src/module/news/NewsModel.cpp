#include "module/news/NewsModel.h"

#include <algorithm>

#include "data/NewsData.h"
#include "data/TimeData.h"
#include "module/news/NewsConfig.h"
#include "runtime/core/Trace.h"
#include "util/DateUtils.h"
#include "util/ModelManager.h"
#include "data/StoreTables.h"

namespace tarvek {

bool NewsModel::isInviteActive() const {
  auto* news = data_->getSubData<NewsData>();
  auto* time = data_->getSubData<TimeData>();
  if (!news || !time) return false;
  const rt::Value& config = news->friendInviteConfigInfo;
  if (!config.isObject() || !config.has("validDuration")) {
    rt::trace("news: no invitation configuration; the invitation counts as ended");
    return false;
  }
  return static_cast<int64_t>(time->serverOpenTime()) + config["validDuration"].toInt32() >= time->time();
}

std::string NewsModel::clockText(int64_t seconds) {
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
    if (extra > 0) vo->describe = NewsConfig::FIRST_CHARGE_EXTRA + std::to_string(extra) + ModelManager::getCoinName(2);
    vo->rmb = row["rmb"].toInt32();
    vo->rmbDescribe = std::to_string(vo->rmb) + NewsConfig::YUAN;
    vo->validDays = row["validDay"].toInt32();
    vo->coinFrame = 1;
    const bool bought = news->rechargeGetInfoDic.count(vo->configId) != 0;
    vo->leftText = bought ? NewsConfig::BOUGHT : NewsConfig::NOT_BOUGHT;
    vo->leftTextColor = bought ? 0x999999 : 0x00CCFF;
    out.push_back(vo);
  }
  std::stable_sort(out.begin(), out.end(), [](const NewsChargeItemVoPtr& a, const NewsChargeItemVoPtr& b) {
    if (a->type != b->type) return a->type > b->type;
    return a->rmb < b->rmb;
  });
  return out;
}

}  // namespace tarvek
