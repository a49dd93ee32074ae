#pragma once
// The chapter map's model: the chapter list, a chapter's row and stage list, the open-state snapshot that
// tells what a won battle opened, the tutorial's progress count, and where a stage stands on the wire.
// Every read goes to the campaign store afresh; the snapshot is the only state kept.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "module/map/MapItemRendererVo.h"
#include "module/map/MapStageItemRendererVo.h"
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class MapData;

class MapModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// The chapters listed (open, or visible while locked), the last of the configuration list first.
  std::vector<MapItemRendererVoPtr> getChapterList() const;
  /// One chapter's row with its wire position; none for an id without a configuration row.
  MapItemRendererVoPtr getChapterVo(int32_t chapterId) const;
  /// The chapter's listed stages in progress order; empty without a progress entry.
  std::vector<MapStageItemRendererVoPtr> getStageList(int32_t chapterId) const;

  /// Records the open state of every chapter and stage of the progress.
  void shot();
  /// The first chapter open now that was not open at the snapshot, or -1.
  int32_t getHasNewChapterOpenId() const;
  /// The first stage open now that was not open at the snapshot, or -1.
  int32_t getHasNewStageOpenId() const;
  /// Stages of chapter 1 whose first condition is passed.
  int32_t getCurrentStage() const;

  // ---- Wire positions: a stage is sent as (dungeonIndex, battleIndex), never by its id.

  /// The chapter's position in the chapter configuration list.
  std::optional<int32_t> dungeonIndex(int32_t chapterId) const;
  /// The stage's position in its chapter's mapBattleConfigIds.
  std::optional<int32_t> battleIndex(int32_t chapterId, int32_t stageId) const;
  /// {dungeonIndex, battleIndex} of a stage row; none, logged with the code, for a stage without a position.
  static std::optional<rt::Value> stageAddress(const MapStageItemRendererVo& stage, int code);
  /// {dungeonIndex} of a chapter row; none, logged, without a position.
  static std::optional<rt::Value> chapterAddress(const MapItemRendererVo& chapter, int code);

private:
  MapData* store() const;
  MapItemRendererVoPtr buildChapter(const rt::Value& row, int32_t chapterIndex) const;

  std::map<int32_t, bool> chapterOpen_;
  std::map<std::pair<int32_t, int32_t>, bool> stageOpen_;
};

}  // namespace tarvek
