#include "module/evolution/EvolutionModel.h"

#include <cmath>

#include "data/BaseValueData.h"
#include "data/CardData.h"
#include "data/CardEvolutionData.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

/// Entry pos of a configuration table, or nothing: never read past its end.
std::optional<double> entryAt(const rt::Value& table, int32_t pos) {
  if (!table.isArray() || pos < 0 || static_cast<size_t>(pos) >= table.length()) return std::nullopt;
  const rt::Value& v = table[static_cast<size_t>(pos)];
  if (!v.isNumber() || std::isnan(v.toNumber())) return std::nullopt;
  return v.toNumber();
}

std::vector<int32_t> configIdsOf(const rt::Value& rows) {
  std::vector<int32_t> out;
  if (rows.isArray())
    for (size_t i = 0; i < rows.length(); ++i) out.push_back(rows[i]["cardConfigId"].toInt32());
  return out;
}

}  // namespace

int32_t EvolutionModel::getCultivatePill() const {
  auto* values = ModelManager::store<BaseValueData>();
  return values ? values->cultivatePill : 0;
}

std::optional<int32_t> EvolutionModel::potentialOf(const rt::Value& caps, const rt::Value& bases, int32_t level,
                                                   int32_t current) {
  auto cap = entryAt(caps, level), base = entryAt(bases, level);
  if (!cap || !base) return std::nullopt;
  return rt::toInt32(*cap + *base - current);
}

bool EvolutionModel::getIsCardEnableCultivate(const CardItemVo* card) {
  if (!card) return false;
  rt::Value row = ModelManager::store<CardData>()->getCardConfigInfo(card->configId);
  if (row.isNullish()) return false;
  auto attack = potentialOf(row["atTrainToplimits"], row["attacks"], card->level, card->attack);
  auto hp = potentialOf(row["hpTrainToplimits"], row["hps"], card->level, card->hp);
  return attack && hp && *attack > 0 && *hp > 0;
}

const std::vector<int32_t>& EvolutionModel::getEvolutionFilterArr() {
  if (!evolution_) evolution_ = configIdsOf(ModelManager::store<CardEvolutionData>()->evolveConfigData);
  return *evolution_;
}

const std::vector<int32_t>& EvolutionModel::getRefreshFilterArr() {
  if (!refresh_) refresh_ = configIdsOf(ModelManager::store<CardEvolutionData>()->refreshConfigData);
  return *refresh_;
}

CardItemVoPtr EvolutionModel::getCardItemVo(int32_t sId) { return ModelManager::getCardItemVo(sId); }
bool EvolutionModel::getIsCardInGroup(int32_t sId) { return ModelManager::getIsCardInGroup(sId); }

}  // namespace tarvek
