#pragma once
// Pieces of the model facade shared by its query groups.
#include <cstdint>

#include "util/ModelManager.h"

namespace tarvek::facade {

/// A number of a record as an int: absent and non-numbers give 0.
inline int32_t intOf(const rt::Value& v) { return v.toInt32(); }
/// A cell entry that holds an item: neither absent, null nor 0.
inline bool isFilled(const rt::Value& entry) { return !entry.isNullish() && entry.toNumber() != 0; }

/// Merges an owned record into a configuration-only object; nothing happens for an absent record.
void mergeCardRecord(CardItemVo& vo, const rt::Value& record);
void mergeRuneRecord(CardItemVo& vo, const rt::Value& record);
/// The configuration-only object of the record's configId with the record merged in.
CardItemVoPtr cardFromRecord(const rt::Value& record);
CardItemVoPtr runeFromRecord(const rt::Value& record);
CardItemVoPtr blankItem(bool isCard);

/// The deck at the index (-1: the current deck); an empty record when the deck record lacks it.
rt::Value deckAt(int32_t group);
/// The deck configuration (400); an empty record before it arrives.
rt::Value troopConfig();

}  // namespace tarvek::facade
