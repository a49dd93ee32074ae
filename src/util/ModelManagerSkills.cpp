// Skill texts and beauty view objects of the model facade.
#include <algorithm>
#include <map>

#include "data/BeautyData.h"
#include "data/CardData.h"
#include "data/CardGroupData.h"
#include "data/RuneData.h"
#include "data/SkillData.h"
#include "ulvar/core/utils/StringUtils.h"
#include "util/ModelManagerParts.h"

namespace tarvek {

using facade::intOf;

namespace {

// Builds the skill texts for cards and runes and the view objects for beauties by joining
// configuration rows with the player's records. Display texts come packed in one string, which
// getLangDetail splits into named fields for the other methods. A beauty object starts from its
// configuration in configuredBeauty, and getBeautyVoWithData then lays the owned record over it;
// the list, deck and selection queries all go through that path. Skill queries walk a row's
// skillOpens in configured order, so that order decides what is shown and, for runes, which skill
// counts as the highest.
constexpr size_t kSkillCells = 4;

BeautyData* beauties() { return ModelManager::store<BeautyData>(); }
rt::Value skillRow(const rt::Value& configId) { return ModelManager::store<SkillData>()->getSkillConfigInfo(intOf(configId)); }
std::string text(const rt::Value& v) { return store::textOf(v); }

/// Blank cells in front until there are four.
void padFront(std::vector<NameIconItemRendererVoPtr>& cells) {
  while (cells.size() < kSkillCells) cells.insert(cells.begin(), std::make_shared<NameIconItemRendererVo>());
}

/// The configuration object of a beauty (the base of every beauty object).
BeautyItemVoPtr configuredBeauty(int32_t configId) {
  // A missing row returns the object with its defaults rather than null, so callers cannot tell an
  // unknown id from the result being null.
  auto vo = std::make_shared<BeautyItemVo>();
  rt::Value row = beauties()->getConfigData(configId);
  if (row.isNullish()) return vo;
  vo->configId = intOf(row["configId"]);
  vo->modelId = intOf(row["modelId"]);
  // Stands as the id for beauties the player does not own; an owned record later replaces it with
  // the record's own id.
  vo->sId = vo->configId;
  vo->beautyType = intOf(row["beautyType"]);
  rt::Value lang = ModelManager::getLangDetail(row["lang"]);
  vo->name = text(lang["name"]);
  vo->isHide = text(lang["isHidden"]) == "true";
  vo->describe = text(row["lang"]);
  vo->buyConditionType = intOf(row["buyNeedConditionType"]);
  // Type 1 takes the consumed items as its condition value, any other type the separate value
  // field. The value's shape therefore depends on buyConditionType, which must be checked before
  // reading it.
  vo->buyConditionValue = vo->buyConditionType == 1 ? row["consumes"] : row["buyNeedConditionValue"];
  // Has to be set here, because getBeautyVoWithData subtracts the used favors from it.
  vo->maxFavorCount = intOf(beauties()->trainGetData["maxFavorCount"]);
  rt::Value consumes = row["consumes"];
  if (consumes.length() > 0)
    vo->costText = ModelManager::getCoinName(intOf(consumes[0]["term"])) + ":" + text(consumes[0]["amount"]);
  vo->stars = ModelManager::getRealStarNum(intOf(row["starLevelType"]));
  return vo;
}

}  // namespace

// Splits a text such as "name=A#isHidden=true" into an object with the fields name and isHidden.
// An absent or empty text gives an empty object, so callers can look up a field without a check.
rt::Value ModelManager::getLangDetail(const rt::Value& packed) {
  rt::Value out = rt::Value::object();
  if (packed.isNullish()) return out;
  const std::string s = packed.toString();
  if (s.empty()) return out;
  for (const auto& piece : ulvar::StringUtils::split(s, '#')) {
    auto parts = ulvar::StringUtils::split(piece, '=');
    // A value holding a second "=" keeps only the text before it; a piece without "=" is skipped.
    if (parts.size() >= 2) out.set(parts[0], parts[1]);
  }
  return out;
}

// Lists the skills open at the given level in configured order, leaving out those without a row.
// Missing places are filled from the front: two skills give two blanks followed by the skills.
// More than four are not cut off.
std::vector<NameIconItemRendererVoPtr> ModelManager::getSkillList(int32_t configId, int32_t level) {
  std::vector<NameIconItemRendererVoPtr> cells;
  rt::Value opens = store<CardData>()->getCardConfigInfo(configId)["skillOpens"];
  for (size_t i = 0; i < opens.length(); ++i) {
    rt::Value entry = opens[i];
    // Written as a negated comparison so that an entry without a numeric level is skipped; testing
    // for greater than level would let NaN through.
    if (!(entry["level"].toNumber() <= level)) continue;
    rt::Value skill = skillRow(entry["configId"]);
    if (skill.isNullish()) continue;
    auto cell = std::make_shared<NameIconItemRendererVo>();
    cell->name = text(getLangDetail(skill["lang"])["name"]);
    cell->icon = text(skill["icon"]);
    cell->visible = true;
    cells.push_back(cell);
  }
  padFront(cells);
  return cells;
}

std::vector<NameIconItemRendererVoPtr> ModelManager::getRuneSkillList(int32_t configId, int32_t level) {
  std::vector<NameIconItemRendererVoPtr> cells;
  rt::Value opens = store<RuneData>()->getRuneConfigInfo(configId)["skillOpens"];
  for (size_t i = 0; i < opens.length(); ++i) {
    rt::Value entry = opens[i];
    if (!(entry["level"].toNumber() <= level)) continue;
    // An opened skill shows even without its row, then nameless; rune cells carry no icon.
    auto cell = std::make_shared<NameIconItemRendererVo>();
    cell->name = text(getLangDetail(skillRow(entry["configId"])["lang"])["name"]);
    cell->visible = true;
    cells.push_back(cell);
  }
  padFront(cells);
  return cells;
}

// Unlike getSkillList this also lists skills that are not open yet, adds no blank rows, and
// returns an empty list for a null card.
std::vector<TitleDescribeItemRendererVoPtr> ModelManager::getSkillDescribeList(const CardItemVo* card) {
  std::vector<TitleDescribeItemRendererVoPtr> rows;
  if (!card) return rows;
  rt::Value opens = store<CardData>()->getCardConfigInfo(card->configId)["skillOpens"];
  for (size_t i = 0; i < opens.length(); ++i) {
    rt::Value entry = opens[i];
    rt::Value skill = skillRow(entry["configId"]);
    if (skill.isNullish()) continue;
    rt::Value lang = getLangDetail(skill["lang"]);
    auto row = std::make_shared<TitleDescribeItemRendererVo>();
    row->title = text(lang["name"]);
    // A skill at level 5 on a level 3 card gets a suffix naming level 5 as the unlock level; at
    // level 5 the suffix is gone.
    if (entry["level"].toNumber() > card->level) row->title += "（强化到" + text(entry["level"]) + "级时解锁）";
    row->describe = text(lang["description"]);
    rows.push_back(row);
  }
  return rows;
}

// Searches from the last entry back, which finds the highest open skill provided the entries rise
// by level: with levels 1, 5, 10 and a level 7 rune, 10 fails and 5 is taken. The result is either
// empty or exactly two rows, the trigger first and the named skill second.
std::vector<TitleDescribeItemRendererVoPtr> ModelManager::getRuneSkillDescribeList(const CardItemVo* rune) {
  std::vector<TitleDescribeItemRendererVoPtr> rows;
  if (!rune) return rows;
  rt::Value opens = store<RuneData>()->getRuneConfigInfo(rune->configId)["skillOpens"];
  // The highest skill open at the rune's level.
  for (size_t i = opens.length(); i-- > 0;) {
    rt::Value entry = opens[i];
    if (!(entry["level"].toNumber() <= rune->level)) continue;
    rt::Value skill = skillRow(entry["configId"]);
    // Ends with no rows instead of falling back to a lower skill.
    if (skill.isNullish()) return rows;
    rt::Value lang = getLangDetail(skill["lang"]);
    auto trigger = std::make_shared<TitleDescribeItemRendererVo>();
    trigger->icon = text(skill["icon"]);
    trigger->title = text(lang["triggerConditionTitle"]);
    trigger->describe = text(lang["triggerCondition"]) + text(lang["maxTimes"]);
    auto named = std::make_shared<TitleDescribeItemRendererVo>();
    named->icon = trigger->icon;
    named->title = text(lang["name"]);
    named->describe = text(lang["description"]);
    rows.push_back(trigger);
    rows.push_back(named);
    return rows;
  }
  return rows;
}

// An owned record takes precedence; without one, a positive id still gives a configuration-only
// object marked as not enabled. Other ids give null.
BeautyItemVoPtr ModelManager::getBeautyVo(int32_t configId) {
  rt::Value record = beauties()->getGetInfo(configId);
  if (!record.isNullish()) return getBeautyVoWithData(record);
  if (configId > 0) return getBeautyVoWithData(rt::Value::null(), configId);
  return nullptr;
}

BeautyItemVoPtr ModelManager::getBeautyVoWithData(const rt::Value& record, int32_t configId) {
  const bool owned = !record.isNullish();
  // With an owned record the configId argument is ignored and the record's own value is used.
  const int32_t id = owned ? intOf(record["configId"]) : configId;
  auto vo = configuredBeauty(id);
  if (!owned) {
    vo->maxExperience = beauties()->getMaxExp(id, 0);
    vo->isEnable = false;
    return vo;
  }
  vo->level = intOf(record["level"]);
  // The maximum depends on the level, so the level is read first. The branch for beauties not
  // owned asks for level 0.
  vo->maxExperience = beauties()->getMaxExp(id, vo->level);
  vo->experience = intOf(record["experience"]);
  vo->rewardsOb = record["beautyTrainInfo"];
  vo->sId = intOf(record["id"]);
  vo->isEnable = true;
  // A record without training info has used no favors.
  vo->leftFavorCount = vo->maxFavorCount - intOf(vo->rewardsOb["favorCount"]);
  return vo;
}

BeautyItemVoList ModelManager::getAllBeautyList() {
  std::vector<BeautyItemVoPtr> shown;
  rt::Value rows = beauties()->getAllList();
  for (size_t i = 0; i < rows.length(); ++i) {
    auto vo = getBeautyVo(intOf(rows[i]["configId"]));
    if (!vo) continue;
    if (!vo->rewardsOb.isNullish()) vo->rewardsText = text(vo->rewardsOb["experience"]);
    // Hidden beauties are dropped before the list is made, so the parent list set below holds just
    // the visible ones.
    if (!vo->isHide) shown.push_back(vo);
  }
  auto list = PageListRef<BeautyItemVo>::make(shown);
  for (auto& vo : *list) vo->setParentArr(list);
  return list;
}

BeautyItemVoPtr ModelManager::getCurrentBeautyVo(int32_t group) {
  rt::Value record = store<CardGroupData>()->troopGetInfo;
  // Resolves the deck here instead of through facade::deckAt, because the empty record returned
  // there would hide the difference between a missing deck, which falls back to beauty 1, and an
  // existing deck without a beauty.
  const int32_t index = group == -1 ? intOf(record["currentGroup"]) : group;
  if (index >= 0 && static_cast<size_t>(index) < record["groups"].length())
    return getBeautyVo(intOf(record["groups"][static_cast<size_t>(index)]["beautyId"]));
  return getBeautyVo(1);
}

// Returns the list's own object for the deck's beauty, found by configId, so the selection mark is
// on an element of the list and getParentArr-style navigation starts from there. Without a current
// beauty the first of the list comes back unselected.
BeautyItemVoPtr ModelManager::getSetBeautyVo() {
  auto current = getCurrentBeautyVo();
  auto all = getAllBeautyList();
  if (all->empty()) return nullptr;
  if (!current) return all->front();
  for (auto& vo : *all) {
    if (vo->configId == current->configId) {
      vo->selected = true;
      return vo;
    }
  }
  // The deck's beauty is a hidden one.
  return nullptr;
}

// Returns one skill per priorLevel: the one whose level equals the given level, marked as actived,
// or else the group's first, unmarked. With levels 1, 2, 3 in a group, level 2 picks the second,
// while level 5 picks the first.
std::vector<BeautySkillVoPtr> ModelManager::getBeautySkillList(int32_t configId, int32_t level) {
  rt::Value opens = beauties()->getConfigData(configId)["skillOpens"];
  // Groups by priorLevel, in the order they first appear.
  std::vector<int32_t> groupOrder;
  std::map<int32_t, std::vector<BeautySkillVoPtr>> groups;
  for (size_t i = 0; i < opens.length(); ++i) {
    rt::Value entry = opens[i];
    rt::Value skill = skillRow(entry["configId"]);
    rt::Value lang = getLangDetail(skill["lang"]);
    auto vo = std::make_shared<BeautySkillVo>();
    vo->describe = text(lang["description"]);
    vo->name = text(lang["name"]);
    vo->activeDescribe = text(lang["triggerCondition"]);
    vo->activeDescribeTitle = text(lang["triggerConditionTitle"]);
    vo->index = static_cast<int32_t>(i);
    vo->priorLevel = intOf(entry["priorLevel"]);
    vo->activeLevel = vo->level = intOf(entry["level"]);
    vo->cardActiveNum = intOf(entry["activeMin"]);
    vo->asset = text(skill["icon"]);
    vo->configId = intOf(entry["configId"]);
    // The map sorts by key, so the order of first appearance has to be kept separately.
    if (!groups.count(vo->priorLevel)) groupOrder.push_back(vo->priorLevel);
    groups[vo->priorLevel].push_back(vo);
  }
  std::vector<BeautySkillVoPtr> out;
  for (int32_t prior : groupOrder) {
    const auto& group = groups[prior];
    auto match = std::find_if(group.begin(), group.end(), [&](const BeautySkillVoPtr& s) {
      // Compares the raw configured number found again through index. The converted level would
      // turn a missing one into 0 and wrongly match level 0.
      return opens[static_cast<size_t>(s->index)]["level"].toNumber() == level;
    });
    if (match != group.end()) {
      (*match)->actived = true;
      out.push_back(*match);
    } else {
      out.push_back(group.front());
    }
  }
  return out;
}

// Counts the deck's cards whose cardType equals the beauty's type, keeps the skills that need no
// more than that, and returns the actived one with the highest priorLevel, or null. With four
// matching cards, skills needing 2 and 4 are kept and one needing 6 is dropped.
BeautySkillVoPtr ModelManager::getSkillActive(const BeautyItemVo& beauty) {
  // The current deck counts, whichever deck the beauty is shown with.
  rt::Value cells = facade::deckAt(-1)["cards"];
  int32_t sameCountry = 0;
  for (size_t i = 0; i < 10; ++i) {
    rt::Value record = store<CardData>()->getCardInfo(facade::isFilled(cells[i]) ? intOf(cells[i]) : 0);
    // A cell without a card record counts as type 0, so it matches just a beauty of type 0.
    int32_t country = record.isNullish() ? 0 : intOf(store<CardData>()->getCardConfigInfo(intOf(record["configId"]))["cardType"]);
    sameCountry += country == beauty.beautyType;
  }
  std::vector<BeautySkillVoPtr> kept;
  for (auto& s : beauty.skillArr())
    if (s->cardActiveNum <= sameCountry) kept.push_back(s);
  // Sorted ascending and then searched from the back. Being stable, the sort keeps skills of equal
  // priorLevel in order, so the later one wins.
  std::stable_sort(kept.begin(), kept.end(), [](const BeautySkillVoPtr& a, const BeautySkillVoPtr& b) {
    return a->priorLevel < b->priorLevel;
  });
  for (auto it = kept.rbegin(); it != kept.rend(); ++it)
    if ((*it)->actived) return *it;
  return nullptr;
}

}  // namespace tarvek
