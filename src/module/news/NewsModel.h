#pragma once
// What the events window reads of the stores: the sign-in days, the activities, the hero-level rewards, the
// invitation event, the server clock and the charge offers.
#include <string>
#include <vector>

#include "module/news/NewsActivesItemVo.h"
#include "module/news/NewsChargeItemVo.h"
#include "module/news/NewsSignRewardsItemVo.h"
#include "module/news/NewsWelfareItemVo.h"
#include "orvel/core/interfaces/IData.h"

namespace tarvek {

/// A configuration reward ({card, currency, rune}, each a list of {configId, min}) as one item: the first
/// element of each kind counts, and a later kind overrides what an earlier one set.
struct RewardDigest {
  CardItemVoPtr cardVo;
  int32_t rewardType = 0;
  int32_t value = 0;
  /// "卡牌", the currency's name or "锦囊".
  std::string rewardName;
  /// The card's or rune's name, or the currency's name, amount and unit.
  std::string name;
};

class NewsModel {
public:
  explicit NewsModel(orvel::IData* data) : data_(data) {}

  static RewardDigest digestRewards(const rt::Value& rewards);
  /// One row per sign-in day that has rewards; the day numbers keep their places.
  std::vector<NewsSignRewardsItemVoPtr> getSignList() const;
  /// A calendar cell's amount: "x9999", from 10000 on in units of 10000 ("x1.5w").
  static std::string calendarAmount(int32_t value);
  /// Charge, VIP, the invitation while it runs, the gift code.
  std::vector<NewsActivesItemVoPtr> getActiveList() const;
  /// The rewards not taken yet, lowest level first.
  std::vector<NewsWelfareItemVoPtr> getHeroLevelWelfareList() const;

  /// The invitation event runs while the server's opening time plus its duration has not passed (equality
  /// counts); with no invitation configuration it counts as ended.
  bool isInviteActive() const;
  /// The server time as the activities tab shows it: "2024-3-5       09:07:03" (UTC).
  static std::string clockText(int64_t seconds);
  /// Month cards first, then crystal packs, each kind from the cheapest.
  std::vector<NewsChargeItemVoPtr> getChargeList() const;

private:
  orvel::IData* data_;
};

}  // namespace tarvek
