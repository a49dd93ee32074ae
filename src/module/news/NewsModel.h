#pragma once
// What the events window reads of the stores: the invitation event, the server clock and the charge offers.
#include <string>
#include <vector>

#include "module/news/NewsChargeItemVo.h"
#include "orvel/core/interfaces/IData.h"

namespace tarvek {

class NewsModel {
public:
  explicit NewsModel(orvel::IData* data) : data_(data) {}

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
