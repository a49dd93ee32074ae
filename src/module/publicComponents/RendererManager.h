#pragma once
// Holder of the render functions of the shared item views and of the card-click action.
#include "orvel/game/Controller.h"
#include "runtime/core/Handler.h"

namespace tarvek {

class WindowContainer;
class ControllerContainer;
class CardItemRendererVo;
class MailItemRendererVo;
class StoreItemRendererVo;
class NameIconItemRendererVo;
class TitleDescribeItemRendererVo;
class MapItemRendererVo;
class MapStageItemRendererVo;
class StageInfoItemRendererVo;
class AchievementVo;

namespace module::publicComponents {
class CardItemRendererUI;
class HeadItemRendererUI;
class StarItemRendererUI;
class NumItemRendererUI;
class MailItemRendererUI;
class StoreItemRendererUI;
class NameIconItemRendererUI;
class TitleDescribeItemRendererUI;
class RankNumUI;
}  // namespace module::publicComponents
namespace module::map {
class MapItemRendererUI;
class MapStageItemRendererUI;
}  // namespace module::map
namespace module::achievement {
class AchievementItemRendererUI;
}

class RendererManager : public orvel::Controller {
public:
  using CardItemRendererUI = module::publicComponents::CardItemRendererUI;
  using HeadItemRendererUI = module::publicComponents::HeadItemRendererUI;
  using StarItemRendererUI = module::publicComponents::StarItemRendererUI;
  using NumItemRendererUI = module::publicComponents::NumItemRendererUI;
  using MailItemRendererUI = module::publicComponents::MailItemRendererUI;
  using StoreItemRendererUI = module::publicComponents::StoreItemRendererUI;
  using NameIconItemRendererUI = module::publicComponents::NameIconItemRendererUI;
  using TitleDescribeItemRendererUI = module::publicComponents::TitleDescribeItemRendererUI;
  using RankNumUI = module::publicComponents::RankNumUI;
  using MapItemRendererUI = module::map::MapItemRendererUI;
  using MapStageItemRendererUI = module::map::MapStageItemRendererUI;
  using AchievementItemRendererUI = module::achievement::AchievementItemRendererUI;

  /// Binds the card detail's show operation; the card detail controller must already be built.
  RendererManager(orvel::ICommand* command, WindowContainer* windowContainer, ControllerContainer* controllerContainer);

  /// The one instance the static render functions use.
  static void setInstance(RendererManager* instance) { instance_ = instance; }
  static RendererManager* getInstance() { return instance_; }

  /// What a tap on a shared card view runs with its view object.
  rt::Handler cardCheckInfoClickHandler;

  // Render functions: (item, view object). Lists take them wrapped in a Handler; a missing item or a
  // missing view object (where one is required) leaves the item as it is.
  static void cardItemRenderHandler(CardItemRendererUI* item, CardItemRendererVo* vo);
  static void cardItemNoLockRenderHandler(CardItemRendererUI* item, CardItemRendererVo* vo);
  static void cardItemWithLockRenderHandler(CardItemRendererUI* item, CardItemRendererVo* vo);
  static void cardItemSelectedRenderHandler(CardItemRendererUI* item, rt::Value vo);
  static void cardItemInitRenderHandler(CardItemRendererUI* item, rt::Value vo);
  static void headRenderHandler(HeadItemRendererUI* item, CardItemRendererVo* vo);
  static void headRenderNoLockHandler(HeadItemRendererUI* item, CardItemRendererVo* vo);
  static void headRenderNoNameHandler(HeadItemRendererUI* item, CardItemRendererVo* vo);
  static void headRenderHasLockHandler(HeadItemRendererUI* item, CardItemRendererVo* vo);
  static void headInitRenderHandler(HeadItemRendererUI* item, CardItemRendererVo* vo);
  static void starRenderHandler(StarItemRendererUI* item, StageInfoItemRendererVo* vo);
  static void starReleaseRenderHandler(StarItemRendererUI* item, rt::Value vo);
  static void numRenderer(NumItemRendererUI* item, int32_t n);

  static void mailRenderHandler(MailItemRendererUI* item, MailItemRendererVo* vo);
  static void storeItemRenderHandler(StoreItemRendererUI* item, StoreItemRendererVo* vo);
  static void storeItemTimerRenderHandler(StoreItemRendererUI* item, StoreItemRendererVo* vo);
  static void mapChapterRenderHandler(MapItemRendererUI* item, MapItemRendererVo* vo);
  static void mapStageRenderHandler(MapStageItemRendererUI* item, MapStageItemRendererVo* vo);
  static void achievementRenderHandler(AchievementItemRendererUI* item, AchievementVo* vo);
  static void skillRenderHandler(NameIconItemRendererUI* item, NameIconItemRendererVo* vo);
  static void skillDetailRenderHandler(TitleDescribeItemRendererUI* item, TitleDescribeItemRendererVo* vo);
  static void rankNumRenderer(RankNumUI* item, int32_t n);

private:
  static inline RendererManager* instance_ = nullptr;
  WindowContainer* windowContainer;
  ControllerContainer* controllerContainer;
};

}  // namespace tarvek
