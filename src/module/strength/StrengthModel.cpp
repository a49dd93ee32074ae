/*
 * Works out what feeding materials to a main item would give. Each material is turned into
 * experience, the sum of card materials gets the card bonus, and getNewItemVo spends the total
 * level by level against the configuration row, then moves attack and HP to the level reached and
 * sets the price. Sums run in 64 bits and saturate; they are clamped to 32 bits only when stored
 * in the item. Configuration and owned items come from ModelManager, and nothing is kept between
 * calls.
 */
#include "module/strength/StrengthModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/CardData.h"
#include "data/RuneData.h"
#include "data/StrengthSellData.h"
#include "module/strength/StrengthType.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

/// Position pos of a configuration array, or nothing: a missing entry is absent, never read past the end.
std::optional<int64_t> entryAt(const rt::Value& list, int64_t pos) {
  if (!list.isArray() || pos < 0 || pos >= static_cast<int64_t>(list.length())) return std::nullopt;
  const rt::Value& v = list[static_cast<size_t>(pos)];
  if (!v.isNumber()) return std::nullopt;
  return StrengthModel::truncWide(v.toNumber());
}

int64_t lengthOf(const rt::Value& list) { return list.isArray() ? static_cast<int64_t>(list.length()) : 0; }

}  // namespace

int64_t StrengthModel::addWide(int64_t a, int64_t b) {
  int64_t out = 0;
  if (!__builtin_add_overflow(a, b, &out)) return out;
  // A sum overflows only when both parts have the same sign, so the sign of b tells which end to
  // stop at.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int32_t StrengthModel::clamp32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int64_t StrengthModel::truncWide(double v) {
  if (std::isnan(v)) return 0;
  // 2^62 keeps every later sum of a few such values inside 64 bits.
  constexpr double kLimit = 4611686018427387904.0;
  if (v >= kLimit) return static_cast<int64_t>(kLimit);
  if (v <= -kLimit) return -static_cast<int64_t>(kLimit);
  return static_cast<int64_t>(std::trunc(v));
}

rt::Value StrengthModel::configRow(int32_t kind, int32_t configId) {
  return kind == StrengthType::CARD ? ModelManager::store<CardData>()->getCardConfigInfo(configId)
                                    : ModelManager::store<RuneData>()->getRuneConfigInfo(configId);
}

// Entry 0 counts too: at level 2 with 30 experience and maxExps 0, 100, 200, 400 the sum is 30 + 0
// + 100 + 200 = 330. Levels past the end of the array add nothing.
int64_t StrengthModel::cumulativeExp(const CardItemVo& item, const rt::Value& row) {
  int64_t sum = item.experience;
  rt::Value exps = row["maxExps"];
  for (int64_t i = 0; i < lengthOf(exps) && i <= item.level; ++i) sum = addWide(sum, entryAt(exps, i).value_or(0));
  return sum;
}

int64_t StrengthModel::getCardAllExp(int32_t kind, const CardItemVo& material) {
  rt::Value row = configRow(kind, material.configId);
  // Without a row there is no base to add, and the ratio is left out as well.
  if (row.isNullish()) return material.experience;
  int64_t sum = cumulativeExp(material, row);
  double growth = ModelManager::store<StrengthSellData>()->getRatio(kind) / 100.0;
  // The ratio is a percentage of the accumulated part alone; the base is added whole. A sum of 330
  // at ratio 50 with a base of 20 gives 165 + 20 = 185.
  int64_t scaled = truncWide(static_cast<double>(sum) * growth);
  rt::Value base = row["baseExperience"];
  return addWide(scaled, base.isNumber() ? truncWide(base.toNumber()) : 0);
}

int64_t StrengthModel::getTotalExp(int32_t kind, const CardItemVoArray* materials) {
  int64_t total = 0;
  if (materials)
    for (const auto& m : *materials)
      if (m) total = addWide(total, getCardAllExp(kind, *m));
  if (kind != StrengthType::CARD) return total;
  std::optional<double> rate = ModelManager::store<CardData>()->rate;
  if (!rate) return 0;
  // The rate is in thousandths on top of the whole: 1000 experience at a rate of 500 becomes 1500.
  return truncWide(static_cast<double>(total) * (*rate / 1000 + 1));
}

CardItemVoPtr StrengthModel::getNewItemVo(int32_t kind, const CardItemVo& main,
                                          const CardItemVoArray* materials) const {
  int64_t total = getTotalExp(kind, materials);
  CardItemVoPtr n = kind == StrengthType::CARD ? getCardItemVo(main.sId) : getRuneItemVo(main.sId);
  rt::Value row = configRow(kind, main.configId);
  rt::Value exps = row.isNullish() ? rt::Value() : row["maxExps"];
  if (exps.isArray()) {
    int64_t e = addWide(main.experience, total);
    int64_t level = n->level;
    // Entry i is the cost of going from level i - 1 to i. At level 1 with 50 experience, 400 fed
    // and maxExps 0, 100, 200, 300, the 450 pay 200 for level 2, and the 250 left fall short of
    // the 300 for level 3.
    for (int64_t i = static_cast<int64_t>(main.level) + 1; i < lengthOf(exps); ++i) {
      int64_t need = entryAt(exps, i).value_or(0);
      if (e < need) break;
      e -= need;
      ++level;
    }
    n->level = clamp32(level);
    n->experience = clamp32(e);
    // Past the last level there is no entry, so this becomes 0, which barFraction draws as a full
    // bar.
    n->maxExperience = clamp32(entryAt(exps, static_cast<int64_t>(n->level) + 1).value_or(0));
    // The owned value less the level's base is the cultivation bonus; it carries over unchanged.
    auto carry = [&](const char* field, int32_t owned) -> std::optional<int32_t> {
      rt::Value bases = row[field];
      auto was = entryAt(bases, main.level), now = entryAt(bases, n->level);
      if (!was || !now) return std::nullopt;
      // With a base of 100 at the old level, 140 at the new one and 115 owned, the result is 155.
      return clamp32(addWide(addWide(owned, -*was), *now));
    };
    if (auto a = carry("attacks", main.attack)) n->attack = *a;
    if (auto h = carry("hps", main.hp)) n->hp = *h;
  }
  double factor = ModelManager::store<StrengthSellData>()->getStrengthBaseNum(kind, n->stars);
  // The price follows the experience fed, not the levels gained, so a preview without materials
  // costs 0.
  n->price = clamp32(truncWide(static_cast<double>(total) * factor));
  return n;
}

double StrengthModel::barFraction(int32_t experience, int32_t requirement) {
  if (requirement <= 0) return 1;
  return std::clamp(static_cast<double>(experience) / requirement, 0.0, 1.0);
}

CardItemVoPtr StrengthModel::getCardItemVo(int32_t sId) { return ModelManager::getCardItemVo(sId); }
CardItemVoPtr StrengthModel::getRuneItemVo(int32_t sId) { return ModelManager::getRuneItemVo(sId); }
bool StrengthModel::getIsCardInGroup(int32_t sId) { return ModelManager::getIsCardInGroup(sId); }
bool StrengthModel::getIsRuneInGroup(int32_t sId) { return ModelManager::getIsRuneInGroup(sId); }

}  // namespace tarvek
