#pragma once
// Every feature controller, built once in a fixed order and kept for the life of the app.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "orvel/core/interfaces/ICommand.h"
#include "orvel/core/interfaces/IData.h"
#include "orvel/game/Controller.h"

namespace tarvek {

class WindowContainer;
class ResourceContainer;

class PlayerController;
class LoaderController;
class MainController;
class MapController;
class CardGroupController;
class ConfigCardGroupController;
class StrengthenLaboratoryController;
class TempleController;
class MenuController;
class StrengthController;
class CardChooseController;
class FriendController;
class UpdateController;
class EvolutionController;
class StoreController;
class CardInfoController;
class RendererManager;
class SettingController;
class MailController;
class HandbookController;
class MagicTowerController;
class SellController;
class StageInfoController;
class SystemSetController;
class AlertController;
class BeautyController;
class FightController;
class StoryController;
class LearnFightController;
class CompetitionController;
class RankFightController;
class ArmyGroupController;
class NewsController;
class RobbersTurnUpController;
class DevilGodController;
class UpdateRecordController;
class AchievementController;
class FightRecordController;
class HelpController;
class MagicDebrisController;
class OrderForArrestController;
class RewardsController;
class FightPlayerController;
class ArmyBattleChooseController;
class NoticeController;
class LuckyTableController;
class InputController;
class VipController;
class ObserverController;
class GuideController;
class SoundController;
class UnlockController;
class ArmyBattleFightController;

class ControllerContainer {
public:
  /// Builds the 53 controllers; the asset roots must be set up before (the sound controller resolves its paths).
  ControllerContainer(orvel::ICommand* command, orvel::IData* data, WindowContainer* windowContainer,
                      ResourceContainer* resourceContainer);
  ~ControllerContainer();
  ControllerContainer(const ControllerContainer&) = delete;
  ControllerContainer& operator=(const ControllerContainer&) = delete;

  /// Diagnostics: called with the field's name right after each controller is built and assigned.
  static inline std::function<void(std::string_view field)> onBuilt;

  PlayerController* playerController;
  LoaderController* loaderController;
  MainController* mainController;
  MapController* mapController;
  CardGroupController* cardGroupController;
  ConfigCardGroupController* configCardGroupController;
  StrengthenLaboratoryController* strengthenLaboratoryController;
  TempleController* templeController;
  MenuController* menuController;
  StrengthController* strengthController;
  CardChooseController* cardChooseController;
  FriendController* friendController;
  UpdateController* updateController;
  EvolutionController* evolutionController;
  StoreController* storeController;
  CardInfoController* cardInfoController = nullptr;
  RendererManager* renderController;
  SettingController* settingController;
  MailController* mailController;
  HandbookController* handbookController;
  MagicTowerController* magicTowerController;
  SellController* sellController;
  StageInfoController* stageInfoController;
  SystemSetController* systemSetController;
  AlertController* alertController;
  BeautyController* beautyController;
  FightController* fightController;
  StoryController* storyController;
  LearnFightController* learnFightController;
  CompetitionController* competitionController;
  RankFightController* rankFightController;
  ArmyGroupController* armyGroupController;
  NewsController* newsController;
  RobbersTurnUpController* robbersTurnUpController;
  DevilGodController* devilWarTrophiesController;
  UpdateRecordController* updateRecordController;
  AchievementController* achievementController;
  FightRecordController* fightRecordController;
  HelpController* helpController;
  MagicDebrisController* magicDebrisController;
  OrderForArrestController* orderForArrestController;
  RewardsController* rewardsController;
  FightPlayerController* fightPlayerController;
  ObserverController* observerController;
  GuideController* guideContriller;
  SoundController* soundController = nullptr;
  NoticeController* noticeController;
  ArmyBattleChooseController* armyBattleChooseController;
  LuckyTableController* luckyTableController;
  UnlockController* unlockController;
  ArmyBattleFightController* armyBattleFightController;
  InputController* inputController;
  VipController* vipController;

private:
  template <class T, class... A>
  void build(T*& field, std::string_view name, A&&... args);

  std::vector<std::unique_ptr<orvel::Controller>> owned_;
};

}  // namespace tarvek
