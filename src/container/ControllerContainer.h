/*
 * Gives the feature controllers one meeting point: each has a public pointer field here, and a
 * controller built with the full ModuleController argument list receives this container and
 * reaches its siblings through those fields. The fields start null and are filled while the
 * constructor runs, so build order matters to any controller that looks up a sibling during its
 * own construction. The fields own nothing; lifetime is held separately by a private list of
 * unique pointers to the common base class. Because controllers keep the container's address, it
 * must stay in one place for as long as they live.
 */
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

// Names alone are enough for pointer fields, which keeps the controllers' headers out of every
// file that includes this one. A source file that calls through one of the fields has to include
// that controller's own header.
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
  /// Sets the renderer manager's and the model facade's static instances, and clears them again when destroyed.
  ControllerContainer(orvel::ICommand* command, orvel::IData* data, WindowContainer* windowContainer,
                      ResourceContainer* resourceContainer);
  ~ControllerContainer();
  // A copy would leave two containers pointing at the same controllers, while the controllers
  // would still know only the first. Declaring the copy operations as deleted also stops the
  // compiler from generating moves, so the address stays fixed.
  ControllerContainer(const ControllerContainer&) = delete;
  ControllerContainer& operator=(const ControllerContainer&) = delete;

  /// Diagnostics: called with the field's name right after each controller is built and assigned.
  static inline std::function<void(std::string_view field)> onBuilt;

  // Null until this controller has been built. A constructor that runs earlier may store the
  // container's pointer, but must not follow a field that is filled later.
  PlayerController* playerController = nullptr;
  LoaderController* loaderController = nullptr;
  MainController* mainController = nullptr;
  MapController* mapController = nullptr;
  CardGroupController* cardGroupController = nullptr;
  ConfigCardGroupController* configCardGroupController = nullptr;
  StrengthenLaboratoryController* strengthenLaboratoryController = nullptr;
  TempleController* templeController = nullptr;
  MenuController* menuController = nullptr;
  StrengthController* strengthController = nullptr;
  CardChooseController* cardChooseController = nullptr;
  FriendController* friendController = nullptr;
  UpdateController* updateController = nullptr;
  EvolutionController* evolutionController = nullptr;
  StoreController* storeController = nullptr;
  CardInfoController* cardInfoController = nullptr;
  RendererManager* renderController = nullptr;
  SettingController* settingController = nullptr;
  MailController* mailController = nullptr;
  HandbookController* handbookController = nullptr;
  MagicTowerController* magicTowerController = nullptr;
  SellController* sellController = nullptr;
  StageInfoController* stageInfoController = nullptr;
  SystemSetController* systemSetController = nullptr;
  AlertController* alertController = nullptr;
  BeautyController* beautyController = nullptr;
  FightController* fightController = nullptr;
  StoryController* storyController = nullptr;
  LearnFightController* learnFightController = nullptr;
  CompetitionController* competitionController = nullptr;
  RankFightController* rankFightController = nullptr;
  ArmyGroupController* armyGroupController = nullptr;
  NewsController* newsController = nullptr;
  RobbersTurnUpController* robbersTurnUpController = nullptr;
  // The field is not named after its type, so a search for devilWarTrophiesController is needed to
  // find the users of DevilGodController.
  DevilGodController* devilWarTrophiesController = nullptr;
  UpdateRecordController* updateRecordController = nullptr;
  AchievementController* achievementController = nullptr;
  FightRecordController* fightRecordController = nullptr;
  HelpController* helpController = nullptr;
  MagicDebrisController* magicDebrisController = nullptr;
  OrderForArrestController* orderForArrestController = nullptr;
  RewardsController* rewardsController = nullptr;
  FightPlayerController* fightPlayerController = nullptr;
  ObserverController* observerController = nullptr;
  GuideController* guideContriller = nullptr;
  SoundController* soundController = nullptr;
  NoticeController* noticeController = nullptr;
  ArmyBattleChooseController* armyBattleChooseController = nullptr;
  LuckyTableController* luckyTableController = nullptr;
  UnlockController* unlockController = nullptr;
  ArmyBattleFightController* armyBattleFightController = nullptr;
  InputController* inputController = nullptr;
  VipController* vipController = nullptr;

private:
  // The pointer is taken by reference so that the public field itself can be assigned, and T is
  // deduced from that field, which ties the type built to the type declared.
  template <class T, class... A>
  void build(T*& field, std::string_view name, A&&... args);

  // Unlike the controller fields it has no default value, so the constructor has to set it. It is
  // a plain pointer, and destroying the container does not free what it points to.
  orvel::IData* registry_;
  // Being the last member, it is destroyed first, while the pointer fields still hold their old
  // addresses. Never delete through a field, and do not reach for siblings from a controller's
  // destructor.
  std::vector<std::unique_ptr<orvel::Controller>> owned_;
};

}  // namespace tarvek
