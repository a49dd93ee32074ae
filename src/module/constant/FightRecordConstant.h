#pragma once
// Kinds of fight records and their images.

namespace tarvek {

/// Values of a fight record's contestType.
class FightRecordConstant {
public:
  static constexpr int FREE_FIGHT = 1;
  static constexpr int RANK_FIGHT = 2;

  static constexpr const char* IMAGE_URL_FREE = "png.fightRecord.自由切磋";
  static constexpr const char* IMAGE_URL_WIN = "png.fightRecord.WIN";
};

}  // namespace tarvek
