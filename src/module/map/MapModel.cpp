/*
 * Answers map queries by joining two parts of the campaign store: configuration rows, which give
 * names, ids and reward tiers, and progress entries, which give open flags, passed conditions and
 * invasions. Chapter rows start from the configuration and stage rows from the progress; each
 * looks up its counterpart by configId. The recording made by shot() is compared with later
 * progress by the two getHasNew queries, so it has to be taken before new progress is stored.
 * Positions in the configuration lists become the wire address, and -1 marks a row that cannot be
 * addressed.
 */
#include "module/map/MapModel.h"

#include <string>

#include "data/MapData.h"
#include "runtime/core/Trace.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

// A reply part that is not a list reads as absent.
bool isList(const rt::Value& v) { return v.isArray(); }

// Expects a list: callers test with isList first, since there is no check here.
int32_t trueCount(const rt::Value& flags) {
  int32_t n = 0;
  for (size_t i = 0; i < flags.length(); ++i)
    if (flags[i].toBoolean()) ++n;
  return n;
}

// The isNumber test comes before the conversion, so an entry of another type that would convert to
// the same number does not match.
bool holds(const rt::Value& list, int32_t value) {
  if (!isList(list)) return false;
  for (size_t i = 0; i < list.length(); ++i)
    if (list[i].isNumber() && list[i].toInt32() == value) return true;
  return false;
}

int32_t idOf(const rt::Value& row) { return row["configId"].toInt32(); }

}  // namespace

MapData* MapModel::store() const { return data ? data->getSubData<MapData>() : nullptr; }

// Needs the store to be present, as map is used unchecked; both callers obtain a row only through
// an existing store. The configuration part is filled first, so a chapter without a progress entry
// still gets its name, stage ids and star maximum, with stars 0 and isActivate false.
MapItemRendererVoPtr MapModel::buildChapter(const rt::Value& row, int32_t chapterIndex) const {
  MapData* map = store();
  auto vo = std::make_shared<MapItemRendererVo>();
  vo->configId = idOf(row);
  vo->name = store::textOf(row["lang"]);
  vo->chapterIndex = chapterIndex;
  const rt::Value ids = row["mapBattleConfigIds"];
  for (size_t i = 0; isList(ids) && i < ids.length(); ++i) {
    const int32_t stageId = ids[i].toInt32();
    vo->stageIdList.push_back(stageId);
    const rt::Value clashs = map->getBattleConfigInfo(stageId)["mapClashs"];
    // The maximum comes from the configuration and the passed stars from the progress, so stages
    // the progress does not mention still count here.
    if (isList(clashs)) vo->maxStars += static_cast<int32_t>(clashs.length());
  }

  const rt::Value tiers = row["allStarPassRewards"];
  const rt::Value tier = isList(tiers) ? tiers[0] : rt::Value();
  vo->allPassStarLevel = tier["starLevel"].toInt32();
  const rt::Value cards = tier["rewards"]["card"];
  if (isList(cards) && cards[0]["configId"].toInt32() != 0)
    vo->allPassCardVo = ModelManager::getCardModel(cards[0]["configId"].toInt32());

  const rt::Value consumes = row["consumes"];
  int32_t perStar = isList(consumes) ? consumes[0]["amount"].toInt32() : 0;

  const rt::Value entry = map->getGetInfo(vo->configId);
  if (entry.isObject()) {
    // The claimed set holds star levels, not positions, so the first tier's level is what is
    // looked up.
    vo->allPassHasGet = holds(entry["obtainedAllStarRewardSet"], vo->allPassStarLevel);
    vo->isActivate = entry["enable"].toBoolean();
    const rt::Value invaded = entry["counterattacks"];
    vo->isInvade = isList(invaded) && trueCount(invaded) > 0;
    const rt::Value stages = entry["mapBattles"];
    if (isList(stages)) {
      // Eligible stages have at least as many flags as the tier's star level; done stages have
      // that many passed. With level 3 and stages of 3, 3 and 1 flags, eligible is 2: all flags
      // lit gives done 2 and allPass true, while one dark flag in the second stage gives done 1
      // and false.
      int32_t eligible = 0, done = 0;
      for (size_t i = 0; i < stages.length(); ++i) {
        const rt::Value passed = stages[i]["mapClashsPass"];
        if (!isList(passed)) continue;
        const int32_t lit = trueCount(passed);
        vo->stars += lit;
        if (static_cast<int32_t>(passed.length()) >= vo->allPassStarLevel) ++eligible;
        if (lit >= vo->allPassStarLevel) ++done;
      }
      // Stages with fewer conditions than the tier asks for never hold the reward back.
      vo->allPass = done >= eligible;
    }
  }
  // At 20 per star and 9 stars this gives 180; one invaded stage turns the whole chapter's figure
  // to 0.
  vo->earnings = vo->isInvade ? 0 : perStar * vo->stars;
  return vo;
}

// The index passed on counts rows that are skipped or hidden, so chapterIndex stays the position
// in the configuration list even though the result is filtered and reversed.
std::vector<MapItemRendererVoPtr> MapModel::getChapterList() const {
  std::vector<MapItemRendererVoPtr> listed;
  MapData* map = store();
  if (!map) return listed;
  const rt::Value rows = map->chapterConfig;
  for (size_t i = 0; i < rows.length(); ++i) {
    const rt::Value row = rows[i];
    if (!row.isObject()) continue;
    auto vo = buildChapter(row, static_cast<int32_t>(i));
    if (vo->isActivate || row["visibleUnderDisable"].toBoolean()) listed.push_back(vo);
  }
  return std::vector<MapItemRendererVoPtr>(listed.rbegin(), listed.rend());
}

MapItemRendererVoPtr MapModel::getChapterVo(int32_t chapterId) const {
  MapData* map = store();
  const rt::Value row = map ? map->getChapterConfigInfo(chapterId) : rt::Value();
  if (!row.isObject()) {
    rt::trace("map: chapter " + std::to_string(chapterId) + " has no configuration row");
    return nullptr;
  }
  // A missing position becomes -1, which chapterAddress later refuses to turn into an address.
  return buildChapter(row, dungeonIndex(chapterId).value_or(-1));
}

// Walks the progress entry, not the configuration, so a configured stage the server did not send
// is not listed. A sent stage without a configuration row is dropped, as it would have no name or
// picture.
std::vector<MapStageItemRendererVoPtr> MapModel::getStageList(int32_t chapterId) const {
  std::vector<MapStageItemRendererVoPtr> out;
  MapData* map = store();
  if (!map) return out;
  const rt::Value entry = map->getGetInfo(chapterId);
  const rt::Value stages = entry["mapBattles"];
  const rt::Value invaded = entry["counterattacks"];
  const int32_t chapterIndex = dungeonIndex(chapterId).value_or(-1);
  for (size_t p = 0; isList(stages) && p < stages.length(); ++p) {
    const rt::Value stage = stages[p];
    if (!stage.isObject()) continue;
    const rt::Value row = map->getBattleConfigInfo(idOf(stage));
    if (!row.isObject()) continue;
    const bool open = stage["enable"].toBoolean();
    if (!open && !row["visibleUnderDisable"].toBoolean()) continue;
    auto vo = std::make_shared<MapStageItemRendererVo>();
    const rt::Value lang = ModelManager::getLangDetail(row["lang"]);
    vo->name = store::textOf(lang["name"]);
    vo->isHideStage = store::textOf(lang["isHidden"]) == "true";
    vo->configId = idOf(row);
    vo->asset = store::textOf(row["iconBattle"]);
    vo->wipeOutCount = stage["remainExploreCount"].toInt32();
    vo->enable = open;
    vo->chapterIndex = chapterIndex;
    // Taken from the configuration's id list rather than from p, because the progress may hold the
    // stages in another order or leave some out.
    vo->stageIndex = battleIndex(chapterId, vo->configId).value_or(-1);
    // The position counts skipped entries: counterattacks follows mapBattles as the server sent it.
    vo->isInvade = isList(invaded) && invaded.length() > p && invaded[p].toBoolean();
    const rt::Value passed = stage["mapClashsPass"];
    for (size_t i = 0; isList(passed) && i < passed.length(); ++i) {
      auto star = std::make_shared<StageInfoItemRendererVo>();
      star->isDone = passed[i].toBoolean();
      if (star->isDone) ++vo->stars;
      vo->starList.push_back(star);
    }
    out.push_back(vo);
  }
  return out;
}

// Overwrites the recorded flags id by id and does not clear the maps, so an id absent from the
// present progress keeps its last recorded state.
void MapModel::shot() {
  MapData* map = store();
  if (!map) return;
  const rt::Value chapters = map->getInfo;
  for (size_t i = 0; i < chapters.length(); ++i) {
    const rt::Value chapter = chapters[i];
    if (!chapter.isObject()) continue;
    const int32_t chapterId = idOf(chapter);
    chapterOpen_[chapterId] = chapter["enable"].toBoolean();
    const rt::Value stages = chapter["mapBattles"];
    for (size_t k = 0; isList(stages) && k < stages.length(); ++k)
      if (stages[k].isObject()) stageOpen_[{chapterId, idOf(stages[k])}] = stages[k]["enable"].toBoolean();
  }
}

// An id missing from the recording counts as having been closed. Without an earlier shot(), the
// first enabled chapter is therefore reported as new.
int32_t MapModel::getHasNewChapterOpenId() const {
  MapData* map = store();
  const rt::Value chapters = map ? map->getInfo : rt::Value();
  for (size_t i = 0; i < chapters.length(); ++i) {
    const rt::Value chapter = chapters[i];
    if (!chapter.isObject() || !chapter["enable"].toBoolean()) continue;
    auto was = chapterOpen_.find(idOf(chapter));
    if (was == chapterOpen_.end() || !was->second) return idOf(chapter);
  }
  return -1;
}

// Looks up by chapter and stage id together, the same key shot() writes, so a stage id occurring
// in two chapters keeps separate states.
int32_t MapModel::getHasNewStageOpenId() const {
  MapData* map = store();
  const rt::Value chapters = map ? map->getInfo : rt::Value();
  for (size_t i = 0; i < chapters.length(); ++i) {
    const rt::Value chapter = chapters[i];
    if (!chapter.isObject()) continue;
    const rt::Value stages = chapter["mapBattles"];
    for (size_t k = 0; isList(stages) && k < stages.length(); ++k) {
      const rt::Value stage = stages[k];
      if (!stage.isObject() || !stage["enable"].toBoolean()) continue;
      auto was = stageOpen_.find({idOf(chapter), idOf(stage)});
      if (was == stageOpen_.end() || !was->second) return idOf(stage);
    }
  }
  return -1;
}

// Looks at the first flag alone: stages with [true, false], [true] and [false, true] give 2.
int32_t MapModel::getCurrentStage() const {
  MapData* map = store();
  const rt::Value stages = map ? map->getGetInfo(1)["mapBattles"] : rt::Value();
  int32_t passed = 0;
  for (size_t i = 0; isList(stages) && i < stages.length(); ++i) {
    const rt::Value flags = stages[i]["mapClashsPass"];
    if (isList(flags) && flags[0].toBoolean()) ++passed;
  }
  return passed;
}

// The position counts entries that are not objects too, and the first match wins when an id occurs
// twice.
std::optional<int32_t> MapModel::dungeonIndex(int32_t chapterId) const {
  MapData* map = store();
  const rt::Value rows = map ? map->chapterConfig : rt::Value();
  for (size_t i = 0; i < rows.length(); ++i)
    if (rows[i].isObject() && idOf(rows[i]) == chapterId) return static_cast<int32_t>(i);
  return std::nullopt;
}

// An unknown chapter yields no id list, so the loop does not run and the result is empty.
std::optional<int32_t> MapModel::battleIndex(int32_t chapterId, int32_t stageId) const {
  MapData* map = store();
  const rt::Value ids = map ? map->getChapterConfigInfo(chapterId)["mapBattleConfigIds"] : rt::Value();
  for (size_t i = 0; isList(ids) && i < ids.length(); ++i)
    if (ids[i].isNumber() && ids[i].toInt32() == stageId) return static_cast<int32_t>(i);
  return std::nullopt;
}

// Both positions must be known: 2 and 4 give {dungeonIndex: 2, battleIndex: 4}, while a -1 in
// either gives no address. The code is used for the log line alone.
std::optional<rt::Value> MapModel::stageAddress(const MapStageItemRendererVo& stage, int code) {
  if (stage.chapterIndex < 0 || stage.stageIndex < 0) {
    rt::trace("map: stage " + std::to_string(stage.configId) + " has no position in the configuration; " +
              std::to_string(code) + " is not sent");
    return std::nullopt;
  }
  return rt::Value::object({{"dungeonIndex", stage.chapterIndex}, {"battleIndex", stage.stageIndex}});
}

std::optional<rt::Value> MapModel::chapterAddress(const MapItemRendererVo& chapter, int code) {
  if (chapter.chapterIndex < 0) {
    rt::trace("map: chapter " + std::to_string(chapter.configId) + " has no position in the configuration; " +
              std::to_string(code) + " is not sent");
    return std::nullopt;
  }
  return rt::Value::object({{"dungeonIndex", chapter.chapterIndex}});
}

}  // namespace tarvek
