#pragma once
// What the wheel reads of its store: the counters, the free spins and the cells of a spin.
#include <cstdint>

#include "module/luckyTable/LuckTableItemVo.h"
#include "orvel/core/interfaces/IData.h"

namespace tarvek {

class LuckyTableData;

class LuckyTableModel {
public:
  explicit LuckyTableModel(orvel::IData* data) : data_(data) {}

  /// The monthly count that brings the accumulation reward.
  int32_t getMaxNum() const;
  /// Spins this month and today; 0 while no counters were received.
  int32_t getCurrentNum() const;
  int32_t getTodayCurrentNum() const;
  /// Price entries of 0 or below, over every spin entry.
  int32_t getFreeCount() const;
  /// The rewards of the cells of the count's spin entries (of the largest count for a larger one), cell after
  /// cell, each in the order beauty, cards, runes, experience, currencies.
  LuckTableItemVoList getList(int32_t count) const;

private:
  LuckyTableData* store() const;
  orvel::IData* data_;
};

}  // namespace tarvek
