#pragma once
// The strengthen preview: experience fed, level reached, attack and HP after, and the gold it costs.
#include <cstdint>
#include <optional>

#include "module/publicComponents/CardItemVo.h"
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class StrengthModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// A fresh view object of the main item carrying the preview (level, experience, maxExperience, attack, hp,
  /// price); neither the main item nor the materials are touched. Null materials count as none.
  CardItemVoPtr getNewItemVo(int32_t kind, const CardItemVo& main, const CardItemVoArray* materials) const;
  CardItemVoPtr getNewItemVo(int32_t kind, const CardItemVo& main, const CardItemVoList& materials) const {
    return getNewItemVo(kind, main, materials.get());
  }

  static CardItemVoPtr getCardItemVo(int32_t sId);
  static CardItemVoPtr getRuneItemVo(int32_t sId);
  static bool getIsCardInGroup(int32_t sId);
  static bool getIsRuneInGroup(int32_t sId);

  /// The card (kind 1) or rune configuration row; undefined when none.
  static rt::Value configRow(int32_t kind, int32_t configId);
  /// The item's experience plus the requirements of levels 0 to its level in the row's maxExps.
  static int64_t cumulativeExp(const CardItemVo& item, const rt::Value& row);
  /// The experience one material gives, wide (sums of configuration never overflow here).
  static int64_t getCardAllExp(int32_t kind, const CardItemVo& material);
  /// The total of the materials after the card bonus; 0 for a card while no bonus is known.
  static int64_t getTotalExp(int32_t kind, const CardItemVoArray* materials);

  /// A bar's fill, 0 to 1; over a requirement of 0 (the highest level) the bar is full.
  static double barFraction(int32_t experience, int32_t requirement);

  /// A sum that saturates instead of wrapping.
  static int64_t addWide(int64_t a, int64_t b);
  /// A wide value as a 32-bit field stores it: clamped, never wrapped.
  static int32_t clamp32(int64_t v);
  /// A product truncated toward zero into the wide range; NaN gives 0.
  static int64_t truncWide(double v);

};

}  // namespace tarvek
