// Card and rune view objects of the model facade.
#include <algorithm>
#include <cmath>

#include "data/CardData.h"
#include "data/CardEvolutionData.h"
#include "data/CardGroupData.h"
#include "data/HandbookData.h"
#include "data/ModelData.h"
#include "data/RuneData.h"
#include "runtime/core/Services.h"
#include "util/ModelManagerParts.h"

namespace tarvek {

using facade::intOf;

namespace {

// Like the two helpers below, looks the store up on every call, so a registry set later takes
// effect at once. Throws while none is set.
CardData* cards() { return ModelManager::store<CardData>(); }
RuneData* runes() { return ModelManager::store<RuneData>(); }
CardEvolutionData* evolutions() { return ModelManager::store<CardEvolutionData>(); }

bool isListedRuneType(int32_t type) { return type == 1 || type == 2 || type == 4 || type == 8; }

/// potentials[level] + bases[level] - current; 0 when an entry is missing.
int32_t potentialOf(const rt::Value& potentials, const rt::Value& bases, int32_t level, int32_t current) {
  // Worked out in double so that a missing entry, which reads as NaN, can still be told apart.
  // Potential 50 with base 100 and a current value of 120 leaves 30.
  double v = potentials[level].toNumber() + bases[level].toNumber() - current;
  return std::isnan(v) ? 0 : rt::toInt32(v);
}

/// Owned-record fields common to cards and runes (steps 1 and 2 of a merge).
void mergeOwned(CardItemVo& vo, const rt::Value& record) {
  vo.sId = intOf(record["id"]);
  rt::Value force = record["fightForce"];
  // Without this record the attack and hp that the configuration gave stay in place.
  if (!force.isNullish()) {
    vo.attack = intOf(force["at"]);
    vo.hp = intOf(force["hp"]);
  }
  vo.experience = intOf(record["experience"]);
  vo.price = intOf(record["price"]);
  vo.level = intOf(record["level"]);
}

// Builds the item anew from its configuration, then lays the owned record over it. When no record
// is found the merge does nothing, and the configuration values remain.
CardItemVoPtr rebuilt(const CardItemVoPtr& old) {
  if (!old) return nullptr;
  CardItemVoPtr vo;
  // An evolution may have changed the item's configuration: the owned record names the one it has now.
  auto configOf = [&old](const rt::Value& record) {
    // Falls back to the old configuration when there is no record or it names none.
    return record.isObject() && record.has("configId") ? intOf(record["configId"]) : old->configId;
  };
  if (old->isCard) {
    const rt::Value record = cards()->getCardInfo(old->sId);
    vo = ModelManager::getCardModel(configOf(record));
    facade::mergeCardRecord(*vo, record);
  } else {
    const rt::Value record = runes()->getRuneInfo(old->sId);
    vo = ModelManager::getRuneModel(configOf(record));
    facade::mergeRuneRecord(*vo, record);
  }
  // Handbook entries and empty cells keep their own non-positive ids.
  if (old->sId <= 0) vo->sId = old->sId;
  // These flags are not taken from the owned record, so they have to be carried over from the old
  // object.
  vo->selected = old->selected;
  vo->hasContent = old->hasContent;
  vo->isLocked = old->isLocked;
  vo->isShowCheckInfo = old->isShowCheckInfo;
  return vo;
}

// Anything but an array, null included, gives an empty list. Order and duplicates in ids are kept,
// since each id gets its own object.
template <class Build>
CardItemVoList itemsByIds(const rt::Value& ids, Build build) {
  CardItemVoArray built;
  const size_t n = ids.isArray() ? ids.length() : 0;
  for (size_t i = 0; i < n; ++i) built.push_back(build(intOf(ids[i])));
  auto list = PageListRef<CardItemVo>::make(built);
  for (auto& vo : *list) vo->setParentArray(list);
  return list;
}

}  // namespace

namespace facade {

CardItemVoPtr blankItem(bool isCard) {
  auto vo = std::make_shared<CardItemVo>();
  vo->isCard = isCard;
  return vo;
}

// Expects an item made by getCardModel, because its configId and value tables are read here. A
// nullish record leaves it unchanged.
void mergeCardRecord(CardItemVo& vo, const rt::Value& record) {
  if (record.isNullish()) return;
  // Must come first: the lines below read the level, attack and hp it sets.
  mergeOwned(vo, record);
  vo.maxExperience = cards()->getCardMaxExp(vo.configId, vo.level);
  if (!vo.attackPotentials.isNullish()) vo.attackPotential = potentialOf(vo.attackPotentials, vo.attacks, vo.level, vo.attack);
  if (!vo.hpPotentials.isNullish()) vo.hpPotential = potentialOf(vo.hpPotentials, vo.hps, vo.level, vo.hp);
  rt::Value exps = cards()->getCardConfigInfo(vo.configId)["maxExps"];
  if (!exps.isNullish()) {
    // The table is counted from level 0, so 11 entries mean a top level of 10.
    vo.maxLevel = static_cast<int32_t>(exps.length()) - 1;
    // Only a card with an evolution entry has this flag set, and it becomes true at the top level.
    if (!evolutions()->getEvolveConfigData(vo.configId).isNullish()) vo.isEnableEvolute = vo.level >= vo.maxLevel;
  }
}

// The counterpart of mergeCardRecord, without potentials or evolution.
void mergeRuneRecord(CardItemVo& vo, const rt::Value& record) {
  if (record.isNullish()) return;
  mergeOwned(vo, record);
  vo.maxExperience = runes()->getRuneMaxExp(vo.configId, vo.level);
  rt::Value exps = runes()->getRuneConfigInfo(vo.configId)["maxExps"];
  if (!exps.isNullish()) vo.maxLevel = static_cast<int32_t>(exps.length()) - 1;
}

// The record is used twice: its configId picks the base object, then its owned values replace the
// level 0 defaults.
CardItemVoPtr cardFromRecord(const rt::Value& record) {
  auto vo = ModelManager::getCardModel(intOf(record["configId"]));
  mergeCardRecord(*vo, record);
  return vo;
}

CardItemVoPtr runeFromRecord(const rt::Value& record) {
  auto vo = ModelManager::getRuneModel(intOf(record["configId"]));
  mergeRuneRecord(*vo, record);
  return vo;
}

}  // namespace facade

void ModelManager::setInstance(orvel::IData* data) {
  // A static initializer runs once, so the reset is registered once however often the registry is
  // replaced. The comma expression only serves to give the variable a value.
  static const bool resettable = (rt::addServiceReset([] { data_ = nullptr; }), true);
  (void)resettable;
  data_ = data;
}

rt::Value ModelManager::getModel(int32_t modelId) { return store<ModelData>()->getModel(modelId); }

// Describes the card at level 0. An unknown configId gives a blank card that carries only that id.
CardItemVoPtr ModelManager::getCardModel(int32_t configId) {
  auto vo = facade::blankItem(true);
  vo->configId = configId;
  rt::Value row = cards()->getCardConfigInfo(configId);
  if (row.isNullish()) return vo;
  vo->cost = intOf(row["cost"]);
  vo->stars = getRealStarNum(intOf(row["starLevelType"]));
  vo->modelId = intOf(row["modelId"]);
  vo->cardType = intOf(row["cardType"]);
  vo->attacks = row["attacks"];
  // The tables are indexed by level, and entry 0 is the starting value. mergeOwned replaces it
  // when the owned record has its own figures.
  vo->attack = intOf(vo->attacks[0]);
  vo->hps = row["hps"];
  vo->hp = intOf(vo->hps[0]);
  vo->fiveType = intOf(row["fiveType"]);
  vo->wait = intOf(row["actionPoint"]);
  // Needs the stars set above.
  vo->color = getRuneNameColor(vo->stars);
  vo->maxExperience = cards()->getCardMaxExp(configId, 0);
  vo->isEnableRefresh = !evolutions()->getRefreshConfigData(configId).isNullish();
  // Kept on the item because mergeCardRecord later computes the remaining potentials from them.
  vo->attackPotentials = row["atTrainToplimits"];
  vo->hpPotentials = row["hpTrainToplimits"];
  return vo;
}

// Same pattern as getCardModel, but the type comes from runeType and no attack or hp is set.
CardItemVoPtr ModelManager::getRuneModel(int32_t configId) {
  auto vo = facade::blankItem(false);
  vo->configId = configId;
  rt::Value row = runes()->getRuneConfigInfo(configId);
  if (row.isNullish()) return vo;
  vo->cost = intOf(row["cost"]);
  vo->stars = getRealStarNum(intOf(row["starLevelType"]));
  vo->cardType = intOf(row["runeType"]);
  vo->fiveType = intOf(row["fiveType"]);
  vo->wait = intOf(row["actionPoint"]);
  vo->addCost = intOf(row["addedTroopCost"]);
  vo->modelId = intOf(row["modelId"]);
  vo->maxExperience = runes()->getRuneMaxExp(configId, 0);
  vo->color = getRuneNameColor(vo->stars);
  return vo;
}

CardItemVoPtr ModelManager::getCardItemVo(int32_t sId) {
  rt::Value record = cards()->getCardInfo(sId);
  return record.isNullish() ? facade::blankItem(true) : facade::cardFromRecord(record);
}

CardItemVoPtr ModelManager::getRuneItemVo(int32_t sId) {
  rt::Value record = runes()->getRuneInfo(sId);
  return record.isNullish() ? facade::blankItem(false) : facade::runeFromRecord(record);
}

CardItemVoList ModelManager::getCardItemVoArray(const rt::Value& ids) { return itemsByIds(ids, getCardItemVo); }

CardItemVoList ModelManager::getRuneItemVoArray(const rt::Value& ids) { return itemsByIds(ids, getRuneItemVo); }

std::string ModelManager::getCardItemName(int32_t configId) {
  return store::textOf(cards()->getCardConfigInfo(configId)["lang"]);
}

std::string ModelManager::getRuneItemName(int32_t configId) {
  return store::textOf(runes()->getRuneConfigInfo(configId)["lang"]);
}

// Builds every owned card, while only those the filter accepts enter the returned list.
CardItemVoList ModelManager::getAllCards(const CardFilter& filter, bool markCurrent) {
  CardItemVoArray kept, built;
  rt::Value owned = cards()->cardGetInfo;
  for (size_t i = 0; i < owned.length(); ++i) {
    auto vo = getCardItemVo(intOf(owned[i]["id"]));
    // Set before the filter runs, so the filter can rely on both flags.
    vo->isLocked = false;
    vo->hasContent = true;
    if (!filter || filter(*vo)) kept.push_back(vo);
    built.push_back(vo);
  }
  auto list = PageListRef<CardItemVo>::make(kept);
  // Goes over built, not kept, so cards the filter turned away are given the same page list too.
  for (auto& vo : built) vo->setParentArray(list);
  // Works on the finished list, so the filter runs before the current deck has been marked.
  if (markCurrent) setCardsSelected(list);
  return list;
}

CardItemVoList ModelManager::getAllRunes(const CardFilter& filter, bool markCurrent) {
  CardItemVoArray kept, built;
  rt::Value owned = runes()->runeGetData;
  for (size_t i = 0; i < owned.length(); ++i) {
    auto vo = getRuneItemVo(intOf(owned[i]["id"]));
    // Fragments and grey runes are never listed, whatever the filter says.
    if (!isListedRuneType(vo->cardType)) continue;
    vo->isLocked = false;
    vo->hasContent = true;
    // The filter is never asked about a rune of an unlisted type, because the loop has already
    // moved on.
    if (!filter || filter(*vo)) kept.push_back(vo);
    built.push_back(vo);
  }
  auto list = PageListRef<CardItemVo>::make(kept);
  for (auto& vo : built) vo->setParentArray(list);
  if (markCurrent) setRunesSelected(list);
  return list;
}

// The old objects are left alone. The page list is rebuilt as a whole, so its other items are
// brought up to date as well.
CardItemVoPtr ModelManager::updateCardData(const CardItemVoPtr& vo) {
  if (!vo) return nullptr;
  CardItemVoList pages;
  // An item without a page list gets a fresh object without one.
  if (auto old = vo->parentArray()) {
    CardItemVoArray items;
    // Null entries stay null and keep their place, which is why the loop below tests each one.
    for (const auto& e : *old) items.push_back(rebuilt(e));
    pages = PageListRef<CardItemVo>::make(items);
    for (auto& e : *pages)
      if (e) e->setParentArray(pages);
  }
  // Built separately from the list, so the returned object is not the same one as its counterpart
  // in the pages.
  auto fresh = rebuilt(vo);
  fresh->setParentArray(pages);
  return fresh;
}

bool ModelManager::getIsCardInGroup(int32_t sId) { return store<CardGroupData>()->getIsCardInGroup(sId); }

bool ModelManager::getIsRuneInGroup(int32_t sId) { return store<CardGroupData>()->getIsRuneInGroup(sId); }

namespace {

/// The handbook's entries over configuration rows: the rows whose type (typeField) is among the accepted
/// ones, each made by `make` and ranked by its type's place in `tabs`; locked unless its configuration id is
/// in `owned`. The unlocked entries form the page list of every entry; both sorted by rank, stars, id.
CardItemVoList handbookEntries(const rt::Value& rows, const char* typeField, const std::vector<int32_t>& accepted,
                               const std::vector<int32_t>& tabs, const IntSet& owned,
                               const std::function<bool(int32_t configId)>& skip,
                               CardItemVoPtr (*make)(int32_t configId)) {
  CardItemVoArray collectedItems;
  auto all = std::make_shared<CardItemVoArray>();
  for (size_t i = 0; i < rows.length(); ++i) {
    rt::Value row = rows[i];
    int32_t type = intOf(row[typeField]);
    int32_t configId = intOf(row["configId"]);
    if (std::find(accepted.begin(), accepted.end(), type) == accepted.end()) continue;
    if (skip && skip(configId)) continue;
    auto vo = make(configId);
    vo->isLocked = owned.count(configId) == 0;
    vo->hasContent = !vo->isLocked;
    // A non-positive id taken from the row's position: the first row gets 0, the third -2. rebuilt
    // relies on the sign to keep such ids.
    vo->sId = -static_cast<int32_t>(i);
    auto tab = std::find(tabs.begin(), tabs.end(), type);
    // Here fiveType holds the tab rank and not the configured value. With tabs 4, 2, 1, 8, type 2
    // sits at index 1 and gets rank 2; a type without a tab gets 0 and sorts first.
    vo->fiveType = tab == tabs.end() ? 0 : static_cast<int32_t>(tab - tabs.begin()) + 1;
    all->push_back(vo);
    if (!vo->isLocked) collectedItems.push_back(vo);
  }
  // Paging covers only the collected items.
  auto collected = PageListRef<CardItemVo>::make(collectedItems);
  PageListRef<CardItemVo>::useElementsOf(collected, *all);
  // Locked entries get this list as well, although they are not in it themselves.
  for (auto& vo : *all) vo->setParentArray(collected);
  auto order = [](const CardItemVoPtr& a, const CardItemVoPtr& b) {
    if (a->fiveType != b->fiveType) return a->fiveType < b->fiveType;
    if (a->stars != b->stars) return a->stars < b->stars;
    return a->configId < b->configId;
  };
  // Both lists are sorted by the same rule, so paging follows the order shown.
  std::stable_sort(all->begin(), all->end(), order);
  std::stable_sort(collected->begin(), collected->end(), order);
  return all;
}

}  // namespace

CardItemVoList ModelManager::getHandbookCardList(const std::optional<std::vector<int32_t>>& countries) {
  // Only membership in this list counts; the display order comes from the tab list passed below.
  // An empty vector, unlike an absent one, accepts nothing.
  const std::vector<int32_t> accepted = countries ? *countries : std::vector<int32_t>{1, 4, 2, 8};
  const auto& evolves = evolutions()->evolveConfigDic;
  // Cards that are the key of an evolution entry are skipped; the rune list passes no such test.
  return handbookEntries(cards()->cardConfigInfo, "cardType", accepted, {1, 2, 4, 8}, store<HandbookData>()->cardDic,
                         [&evolves](int32_t configId) { return evolves.count(configId) != 0; }, &getCardModel);
}

CardItemVoList ModelManager::getHandbookRuneList(const std::vector<int32_t>& runeTypes) {
  return handbookEntries(runes()->runeConfigData, "runeType", runeTypes, {4, 2, 1, 8}, store<HandbookData>()->runeDic,
                         {}, &getRuneModel);
}

// Maps a single bit to its position: 8 is the fourth bit and gives 4. Zero and combined bits such
// as 3 give 0.
int32_t ModelManager::getRealStarNum(int32_t starBits) {
  switch (starBits) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 8: return 4;
    case 16: return 5;
    default: return 0;
  }
}

// Star counts outside 2 to 5, including the 0 that getRealStarNum gives for unknown bits, share
// the default colour.
uint32_t ModelManager::getRuneNameColor(int32_t stars) {
  switch (stars) {
    case 2: return 0x40FF26;
    case 3: return 0x1CB0EE;
    case 4: return 0xCA2DEC;
    case 5: return 0xFFEC26;
    default: return 0xC7A985;
  }
}

}  // namespace tarvek
