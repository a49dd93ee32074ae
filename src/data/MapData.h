#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// The campaign: chapters, stages and the player's progress.
class MapData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::MapData")

  /// 700, in server order: a chapter's position is its dungeonIndex on the wire.
  rt::Value chapterConfig;
  rt::Value getInfo;       // 701: chapter progress rows
  rt::Value globalConfig;  // 716: maxExploreCount

  rt::Value getChapterConfigInfo(int32_t configId) const { return store::find(chapters_, configId); }
  rt::Value getBattleConfigInfo(int32_t configId) const { return store::find(battles_, configId); }
  rt::Value getGetInfo(int32_t configId) const { return store::find(progress_, configId); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  IntTable chapters_, battles_, progress_;
};

}  // namespace tarvek
