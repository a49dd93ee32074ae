/*
 * Maintains the currency balances from two sources: a list of term and amount pairs, and a push
 * that names balances by text keys. Both write the same fields, so the later reply wins.
 */
#include "data/BaseValueData.h"

#include "core/GameCommand.h"

namespace tarvek {

// Returns a pointer to member, so one switch serves both the const read in getValue and the write
// in the handler. A currency without a case here reads as 0 and its list entries are dropped.
int32_t BaseValueData::*BaseValueData::field(int32_t term) {
  switch (term) {
    case 1: return &BaseValueData::money;
    case 2: return &BaseValueData::diamond;
    case 3: return &BaseValueData::muscle;
    case 4: return &BaseValueData::magicTickets;
    case 5: return &BaseValueData::cultivatePill;
    case 6: return &BaseValueData::flower;
    case 7: return &BaseValueData::battleAchievement;
    case 8: return &BaseValueData::integral;
    case 9: return &BaseValueData::contribution;
    case 10: return &BaseValueData::honor;
    case 11: return &BaseValueData::wipeOutTicket;
    default: return nullptr;
  }
}

int32_t BaseValueData::getValue(int32_t term) const {
  auto f = field(term);
  return f ? this->*f : 0;
}

void BaseValueData::_handleData(orvel::ResponseContent& rc) {
  const rt::Value& c = rc.content;
  switch (rc.code) {
    case GameCommand::CURRENCY_GET_INFO: {
      const size_t n = c.length();
      for (size_t i = 0; i < n; ++i) {
        rt::Value pair = c.at(i);
        // Entries that are not objects are passed over; a pair with term 2 and amount 50 sets
        // diamond to 50.
        if (!pair.isObject()) continue;
        if (auto f = field(pair.get("term").toInt32())) this->*f = pair.get("amount").toInt32();
      }
      break;
    }
    case GameCommand::UPDATE_NOTIFY: {
      // Only these five balances can change through a push; physicalStrength goes to muscle, the
      // field of term 3.
      const std::pair<const char*, int32_t*> pushed[] = {{"physicalStrength", &muscle},
                                                         {"goldCoin", &money},
                                                         {"crystal", &diamond},
                                                         {"magicTicket", &magicTickets},
                                                         {"flower", &flower}};
      // When unlessNegative yields no value, the earlier balance stays.
      for (const auto& [key, f] : pushed)
        if (auto v = store::unlessNegative(c.get(key))) *f = *v;
      break;
    }
    case GameCommand::CHARLENGTH_CONFIG_INFO: maxLenConfig = store::recordOf(c); break;
    default: break;
  }
}

}  // namespace tarvek
