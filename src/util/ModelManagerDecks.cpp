// Deck queries of the model facade.
#include "data/CardGroupData.h"
#include "data/HeroData.h"
#include "util/ModelManagerParts.h"

namespace tarvek {

using facade::intOf;
using facade::isFilled;

namespace {

// Turns the raw deck record and the deck configuration into lists of card and rune cells, and
// answers questions about a deck from the same two records. A query picks its deck through
// facade::deckAt, reads the opening levels through facade::troopConfig and passes both to a helper
// of this namespace. The two cell builders also serve another player's lineup, which arrives as
// whole records together with that player's level. A list is rebuilt on each call, and the deck
// record is read but not changed. Until the records arrive, empty ones take their place, so the
// queries need no check for missing data.
constexpr size_t kCardCells = 10;
constexpr size_t kRuneCells = 4;

CardGroupData* decks() { return ModelManager::store<CardGroupData>(); }
int32_t heroLevel() { return ModelManager::store<HeroData>()->level; }

/// a < x ≤ b, false when x is not a number.
bool opensBetween(const rt::Value& x, int32_t a, int32_t b) {
  double v = x.toNumber();
  // The lower bound is excluded so that successive level-ups report a cell once: opening level 10
  // counts for the step 9 to 10, but not for 10 to 11. NaN fails both comparisons.
  return a < v && v <= b;
}

/// The VIP level reaches the bound; false while no VIP level is known or the bound is missing.
bool vipReaches(const std::optional<double>& vip, const rt::Value& bound) { return vip && *vip >= bound.toNumber(); }

/// The ten card cells of a deck or lineup; entries are instance ids, or whole records when records is true.
CardItemVoList cardCells(int32_t level, const rt::Value& entries, bool records) {
  rt::Value opens = facade::troopConfig()["cardCellOpenLevels"];
  const size_t n = opens.length();
  const int32_t priority = decks()->getPriorityCardCount(level);
  // Collects the filled cells that have an opening level; they become the shared list handed to
  // the cells below.
  CardItemVoArray filledCells;
  auto cells = std::make_shared<CardItemVoArray>();
  for (size_t i = 0; i < kCardCells; ++i) {
    rt::Value entry = entries[i];
    CardItemVoPtr vo;
    if (records) vo = isFilled(entry) ? facade::cardFromRecord(entry) : facade::blankItem(true);
    else vo = ModelManager::getCardItemVo(isFilled(entry) ? intOf(entry) : 0);
    // Cells past the configured opening levels keep the lock state and content flag their object
    // came with, and stay out of the filled list. The result still has ten cells.
    if (i < n) {
      vo->isLocked = level < opens[i].toNumber();
      vo->unlockLevel = intOf(opens[i]);
      vo->hasContent = isFilled(entry);
      if (vo->hasContent) filledCells.push_back(vo);
    }
    // The cast keeps the comparison signed, so a negative count marks no cell. A count of 3 marks
    // cells 0, 1 and 2.
    if (static_cast<int64_t>(i) < priority) vo->backFrame = 1;
    cells->push_back(vo);
  }
  auto filled = PageListRef<CardItemVo>::make(filledCells);
  PageListRef<CardItemVo>::useElementsOf(filled, *cells);
  // The parent list is set once it is complete, and just for cells with an opening level. The
  // second bound matters when the configuration lists more than ten levels.
  for (size_t i = 0; i < n && i < kCardCells; ++i) (*cells)[i]->setParentArray(filled);
  return cells;
}

/// The rune cells of a deck or lineup; own marks the player's own deck (only it shows the VIP offer).
CardItemVoList runeCells(int32_t level, const rt::Value& entries, bool records, bool own) {
  rt::Value config = facade::troopConfig();
  rt::Value opens = config["runeCellOpenLevels"];
  rt::Value vipOpens = config["runeCellOpenVipLevels"];
  // Unlike the card list, the rune list shrinks with the configuration: two opening levels give
  // two cells, and more than four still give four.
  const size_t n = std::min(opens.length(), kRuneCells);
  // The viewing player's VIP level, also for another player's lineup.
  const auto vip = ModelManager::getVipLevelIfKnown();
  CardItemVoArray filledCells;
  auto cells = std::make_shared<CardItemVoArray>();
  for (size_t i = 0; i < n; ++i) {
    rt::Value entry = entries[i];
    CardItemVoPtr vo;
    if (records) vo = isFilled(entry) ? facade::runeFromRecord(entry) : facade::blankItem(false);
    else vo = ModelManager::getRuneItemVo(isFilled(entry) ? intOf(entry) : 0);
    vo->selected = true;
    vo->unlockLevel = intOf(opens[i]);
    // The VIP level alone can open a cell, whatever the player level. Such a cell gets no
    // vipOpenLevel, while in the own deck a cell below its VIP bound gets one even if the player
    // level has opened it.
    if (vipReaches(vip, vipOpens[i])) {
      vo->isLocked = false;
    } else {
      vo->isLocked = level < opens[i].toNumber();
      if (own) vo->vipOpenLevel = intOf(vipOpens[i]);
    }
    // Content does not depend on the lock: a rune left in a locked cell still counts as filled
    // here, so code that adds up effects has to check isLocked itself.
    vo->hasContent = isFilled(entry);
    if (vo->hasContent) filledCells.push_back(vo);
    cells->push_back(vo);
  }
  auto filled = PageListRef<CardItemVo>::make(filledCells);
  PageListRef<CardItemVo>::useElementsOf(filled, *cells);
  for (auto& vo : *cells) vo->setParentArray(filled);
  return cells;
}

// Counts filled entries among the first cells positions, wherever they stand; gaps are allowed and
// later entries are ignored.
size_t filledCount(const rt::Value& entries, size_t cells) {
  size_t count = 0;
  for (size_t i = 0; i < cells; ++i) count += isFilled(entries[i]);
  return count;
}

// Keeps cell order and drops blanks by their sId of 0 or less. Locked cells are included, and the
// list must not be null.
std::vector<int32_t> idsOf(const CardItemVoList& cells) {
  std::vector<int32_t> ids;
  for (const auto& vo : *cells)
    if (vo->sId > 0) ids.push_back(vo->sId);
  return ids;
}

// Gathers the ids placed in any deck, not just the current one, by reading the given field of each
// group. The set merges an id used in several decks.
ValueSet<int32_t> placedIds(const char* field) {
  ValueSet<int32_t> out;
  rt::Value groups = decks()->troopGetInfo["groups"];
  for (size_t g = 0; g < groups.length(); ++g) {
    rt::Value ids = groups[g][field];
    for (size_t i = 0; i < ids.length(); ++i)
      if (isFilled(ids[i])) out.insert(intOf(ids[i]));
  }
  return out;
}

// Adds selection marks without clearing earlier ones, so a reused list keeps its old marks. For
// each id the first matching object is marked and the search stops; ids without a match are
// ignored.
void markSelected(const CardItemVoList& list, const rt::Value& ids) {
  if (!list) return;
  for (size_t i = 0; i < ids.length(); ++i) {
    if (!isFilled(ids[i])) continue;
    const int32_t id = intOf(ids[i]);
    for (auto& vo : *list) {
      if (vo && vo->sId == id) {
        vo->selected = true;
        break;
      }
    }
  }
}

// Returns zero-based cell indices, not levels. With levels 1, 5, 10 and a step from 4 to 10 the
// result is 1 and 2. When vipLevels is given, a cell must also have a VIP bound above the known
// VIP level: bound 3 counts at VIP 2, but not at VIP 3.
std::vector<int32_t> opened(const rt::Value& levels, int32_t a, int32_t b, const rt::Value* vipLevels = nullptr) {
  std::vector<int32_t> out;
  const auto vip = ModelManager::getVipLevelIfKnown();
  for (size_t i = 0; i < levels.length(); ++i) {
    if (!opensBetween(levels[i], a, b)) continue;
    // A rune cell the VIP level already opened is no news; with no VIP level known no cell counts.
    if (vipLevels && !(vip && *vip < (*vipLevels)[i].toNumber())) continue;
    out.push_back(static_cast<int32_t>(i));
  }
  return out;
}

}  // namespace

namespace facade {

rt::Value troopConfig() { return store::recordOf(decks()->troopConfigInfo); }

rt::Value deckAt(int32_t group) {
  rt::Value record = decks()->troopGetInfo;
  // Just -1 means the current deck; other negative values fall through to the empty record below.
  const int32_t index = group == -1 ? intOf(record["currentGroup"]) : group;
  rt::Value groups = record["groups"];
  // A deck record without that deck (or none yet) reads as an empty deck.
  if (index < 0 || static_cast<size_t>(index) >= groups.length()) return rt::Value::object();
  return store::recordOf(groups[static_cast<size_t>(index)]);
}

}  // namespace facade

int32_t ModelManager::getCurrentGroupId() { return decks()->getCurrentGroupIndex(); }

CardItemVoList ModelManager::getCurrentCardList(int32_t group) {
  return cardCells(heroLevel(), facade::deckAt(group)["cards"], false);
}

CardItemVoList ModelManager::getCurrentRuneList(int32_t group) {
  return runeCells(heroLevel(), facade::deckAt(group)["runes"], false, true);
}

CardItemVoList ModelManager::getCardListWithDataArray(int32_t level, const rt::Value& records) {
  return cardCells(level, records, true);
}

CardItemVoList ModelManager::getRuneListWithDataArray(int32_t level, const rt::Value& records) {
  return runeCells(level, records, true, false);
}

// Goes through the cell objects, so the ids come from the first ten cells, and entries whose
// object has no positive sId drop out.
std::vector<int32_t> ModelManager::getCurrentCardIdList(int32_t group) { return idsOf(getCurrentCardList(group)); }

std::vector<int32_t> ModelManager::getCurrentRuneIdList(int32_t group) { return idsOf(getCurrentRuneList(group)); }

ValueSet<int32_t> ModelManager::getConfigedCardDic() { return placedIds("cards"); }

ValueSet<int32_t> ModelManager::getConfigedRuneDic() { return placedIds("runes"); }

void ModelManager::setCardsSelected(const CardItemVoList& list, int32_t group) {
  markSelected(list, facade::deckAt(group)["cards"]);
}

void ModelManager::setRunesSelected(const CardItemVoList& list, int32_t group) {
  markSelected(list, facade::deckAt(group)["runes"]);
}

int32_t ModelManager::getCurrentBeautyId(int32_t group) { return intOf(facade::deckAt(group)["beautyId"]); }

// Adds up addCost over the cells of getCurrentRuneList, so a cell opened by VIP counts just like
// one opened by level.
int32_t ModelManager::getCurrencGroupRuneTotalCost(int32_t group) {
  int32_t total = 0;
  auto cells = getCurrentRuneList(group);
  // A rune left in a cell that is locked now gives no allowance.
  for (const auto& vo : *cells)
    if (!vo->isLocked) total += vo->addCost;
  return total;
}

// Looks at the raw entries without regard to locks or the ten-cell limit. A deck that does not
// exist has no entries and so counts as empty.
bool ModelManager::isGroupEmpty(int32_t group) {
  rt::Value cells = facade::deckAt(group)["cards"];
  for (size_t i = 0; i < cells.length(); ++i)
    if (cells[i].toNumber() > 0) return false;
  return true;
}

// Compares two counts, not positions: with six cells open, six filled entries anywhere in the ten
// make the deck full. With no opening levels the open count is 0 and the answer is true.
bool ModelManager::isGroupFull(int32_t group) {
  rt::Value opens = facade::troopConfig()["cardCellOpenLevels"];
  const int32_t level = heroLevel();
  size_t open = 0;
  for (size_t i = 0; i < kCardCells && i < opens.length(); ++i) open += level >= opens[i].toNumber();
  return open <= filledCount(facade::deckAt(group)["cards"], kCardCells);
}

// Uses the opening rule of runeCells, level or VIP, so this answer agrees with the locks shown on
// the cells. It must change together with that rule.
bool ModelManager::isCurrentRunesAllConfiged(int32_t group) {
  rt::Value config = facade::troopConfig();
  rt::Value opens = config["runeCellOpenLevels"];
  rt::Value vipOpens = config["runeCellOpenVipLevels"];
  const int32_t level = heroLevel();
  const auto vip = getVipLevelIfKnown();
  size_t open = 0;
  for (size_t i = 0; i < kRuneCells && i < opens.length(); ++i)
    open += level >= opens[i].toNumber() || vipReaches(vip, vipOpens[i]);
  return open <= filledCount(facade::deckAt(group)["runes"], kRuneCells);
}

bool ModelManager::isCurrentBeautyConfiged(int32_t group) { return getCurrentBeautyId(group) > 0; }

std::vector<int32_t> ModelManager::getUnlockCardSet(int32_t oldLevel, int32_t newLevel) {
  return opened(facade::troopConfig()["cardCellOpenLevels"], oldLevel, newLevel);
}

std::vector<int32_t> ModelManager::getUnlockCardGroupSet(int32_t oldLevel, int32_t newLevel) {
  return opened(facade::troopConfig()["groupOpenLevels"], oldLevel, newLevel);
}

// The VIP bounds are passed along so that a cell VIP had already opened is not announced again at
// the level-up.
std::vector<int32_t> ModelManager::getUnlockRuneSet(int32_t oldLevel, int32_t newLevel) {
  rt::Value config = facade::troopConfig();
  rt::Value vipOpens = config["runeCellOpenVipLevels"];
  return opened(config["runeCellOpenLevels"], oldLevel, newLevel, &vipOpens);
}

}  // namespace tarvek
