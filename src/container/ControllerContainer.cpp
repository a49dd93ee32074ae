/*
 * Builds the game's controllers in one fixed order, owns them and publishes each through a plain
 * pointer field. Every controller receives the container itself, which is how it reaches the
 * others once construction is over. While the constructor runs, only the fields of controllers
 * already built are assigned, so the order of the build calls matters. Two static instances, the
 * renderer manager and the model facade, are set midway. The destructor withdraws them first and
 * then destroys the controllers in reverse order.
 */
#include "container/ControllerContainer.h"

#include "module/achievement/AchievementController.h"
#include "module/alert/AlertController.h"
#include "module/armyBattle/ArmyBattleChooseController.h"
#include "module/armyBattle/fight/ArmyBattleFightController.h"
#include "module/armyGroup/ArmyGroupController.h"
#include "module/beauty/BeautyController.h"
#include "module/cardChoose/CardChooseController.h"
#include "module/cardGroup/CardGroupController.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/competition/CompetitionController.h"
#include "module/configCardGroup/ConfigCardGroupController.h"
#include "module/devilGod/DevilGodController.h"
#include "module/evolution/EvolutionController.h"
#include "module/fight/FightController.h"
#include "module/fight/player/FightPlayerController.h"
#include "module/fightRecord/FightRecordController.h"
#include "module/friend/FriendController.h"
#include "module/guide/GuideController.h"
#include "module/handbook/HandbookController.h"
#include "module/help/HelpController.h"
#include "module/input/InputController.h"
#include "module/learnFight/LearnFightController.h"
#include "module/loader/LoaderController.h"
#include "module/luckyTable/LuckyTableController.h"
#include "module/magicDebris/MagicDebrisController.h"
#include "module/magicTower/MagicTowerController.h"
#include "module/mail/MailController.h"
#include "module/main/MainController.h"
#include "module/map/MapController.h"
#include "module/menu/MenuController.h"
#include "module/news/NewsController.h"
#include "module/notice/NoticeController.h"
#include "module/orderForArrest/OrderForArrestController.h"
#include "module/player/PlayerController.h"
#include "module/publicComponents/RendererManager.h"
#include "module/rankFight/RankFightController.h"
#include "module/rewards/RewardsController.h"
#include "module/robbersTurnUp/RobbersTurnUpController.h"
#include "module/sell/SellController.h"
#include "module/setting/SettingController.h"
#include "module/sound/SoundController.h"
#include "module/stageInfo/StageInfoController.h"
#include "module/store/StoreController.h"
#include "module/story/StoryController.h"
#include "module/strength/StrengthController.h"
#include "module/strengthenLaboratory/StrengthenLaboratoryController.h"
#include "module/systemSet/SystemSetController.h"
#include "module/temple/TempleController.h"
#include "module/unlock/UnlockController.h"
#include "module/updateRecord/UpdateRecordController.h"
#include "module/util/ObserverController.h"
#include "module/util/UpdateController.h"
#include "module/vip/VipController.h"
#include "util/ModelManager.h"

namespace tarvek {

// Creates one controller, publishes it in field and hands ownership to owned_. The controller's
// own constructor runs before field is assigned, so it cannot find itself through the container.
template <class T, class... A>
void ControllerContainer::build(T*& field, std::string_view name, A&&... args) {
  auto controller = std::make_unique<T>(std::forward<A>(args)...);
  // A borrowed pointer: it stays valid when the owner moves into owned_ or that list grows,
  // because the controller itself does not move.
  field = controller.get();
  owned_.push_back(std::move(controller));
  // Optional hook, called once the controller is both published and owned. The name it gets is
  // spelled like the field, so keep the two equal when renaming.
  if (onBuilt) onBuilt(name);
}

ControllerContainer::ControllerContainer(orvel::ICommand* c, orvel::IData* d, WindowContainer* w,
                                         ResourceContainer* r)
    : registry_(d) {
  // The container is passed on while still under construction. A controller's constructor may keep
  // k, but may use only fields assigned above its own build call; playerController, built first,
  // finds none.
  ControllerContainer* k = this;
  build(playerController, "playerController", c, d, w, r, k);
  build(loaderController, "loaderController", c, d, w, r, k);
  build(mainController, "mainController", c, d, w, r, k);
  build(mapController, "mapController", c, d, w, r, k);
  build(cardGroupController, "cardGroupController", c, d, w, r, k);
  build(configCardGroupController, "configCardGroupController", c, d, w, r, k);
  build(strengthenLaboratoryController, "strengthenLaboratoryController", c, d, w, r, k);
  build(templeController, "templeController", c, d, w, r, k);
  build(menuController, "menuController", c, d, w, r, k);
  build(strengthController, "strengthController", c, d, w, r, k);
  build(cardChooseController, "cardChooseController", c, d, w, r, k);
  build(friendController, "friendController", c, d, w, r, k);
  // Not every controller takes the usual five arguments. This one gets only the command and the
  // container; renderController and the last five built also take shorter lists.
  build(updateController, "updateController", c, k);
  build(evolutionController, "evolutionController", c, d, w, r, k);
  build(storeController, "storeController", c, d, w, r, k);
  build(cardInfoController, "cardInfoController", c, d, w, r, k);
  build(renderController, "renderController", c, w, k);
  // Set as soon as the object exists, so controllers built further down can already use the static
  // instance. The sixteen built before renderController cannot use it in their constructors.
  RendererManager::setInstance(renderController);
  // The registry is still empty here; the facade reaches the stores through it only later.
  ModelManager::setInstance(d);
  build(settingController, "settingController", c, d, w, r, k);
  build(mailController, "mailController", c, d, w, r, k);
  build(handbookController, "handbookController", c, d, w, r, k);
  build(magicTowerController, "magicTowerController", c, d, w, r, k);
  build(sellController, "sellController", c, d, w, r, k);
  build(stageInfoController, "stageInfoController", c, d, w, r, k);
  build(systemSetController, "systemSetController", c, d, w, r, k);
  // TarvekGameWorld copies this pointer after construction and calls it for every decoded reply,
  // so it must be assigned by the time this constructor returns.
  build(alertController, "alertController", c, d, w, r, k);
  build(beautyController, "beautyController", c, d, w, r, k);
  build(fightController, "fightController", c, d, w, r, k);
  build(storyController, "storyController", c, d, w, r, k);
  build(learnFightController, "learnFightController", c, d, w, r, k);
  build(competitionController, "competitionController", c, d, w, r, k);
  build(rankFightController, "rankFightController", c, d, w, r, k);
  build(armyGroupController, "armyGroupController", c, d, w, r, k);
  build(newsController, "newsController", c, d, w, r, k);
  build(robbersTurnUpController, "robbersTurnUpController", c, d, w, r, k);
  build(devilWarTrophiesController, "devilWarTrophiesController", c, d, w, r, k);
  build(updateRecordController, "updateRecordController", c, d, w, r, k);
  build(achievementController, "achievementController", c, d, w, r, k);
  build(fightRecordController, "fightRecordController", c, d, w, r, k);
  build(helpController, "helpController", c, d, w, r, k);
  build(magicDebrisController, "magicDebrisController", c, d, w, r, k);
  build(orderForArrestController, "orderForArrestController", c, d, w, r, k);
  build(rewardsController, "rewardsController", c, d, w, r, k);
  build(fightPlayerController, "fightPlayerController", c, d, w, r, k);
  build(armyBattleChooseController, "armyBattleChooseController", c, d, w, r, k);
  build(noticeController, "noticeController", c, d, w, r, k);
  build(luckyTableController, "luckyTableController", c, d, w, r, k);
  build(inputController, "inputController", c, d, w, r, k);
  build(vipController, "vipController", c, d, w, r, k);
  // Building it does not start the observing: registerObservers() is called at the very end of
  // start-up, when the stores have received their data.
  build(observerController, "observerController", c, k);
  build(guideContriller, "guideContriller", c, w, k);
  build(soundController, "soundController", c, k);
  build(unlockController, "unlockController", c, d, k);
  // Built last and therefore destroyed first. A controller added after it may use all the others
  // in its constructor and its destructor.
  build(armyBattleFightController, "armyBattleFightController", c, d, k);
  // Short of stamina: the error hook opens the purchase instead of a text.
  alertController->setBuyMuscleHandler(rt::Handler(mainController, &MainController::showBuyMuscle));
}

// The static instances are withdrawn while the controllers still exist, so nothing reaches a dead
// one through them during the teardown.
ControllerContainer::~ControllerContainer() {
  // The static instances must not outlive what they point at; one set by a newer container stays.
  if (RendererManager::getInstance() == renderController) RendererManager::setInstance(nullptr);
  // registry_ is the same pointer the constructor gave to the facade, so equality means that no
  // newer container has replaced it. The loop below then destroys from the back, an order that the
  // vector's own destructor does not promise: armyBattleFightController goes first,
  // playerController last. The plain fields are not reset meanwhile, so a controller's destructor
  // must not use one that was built after it.
  if (ModelManager::getInstance() == registry_) ModelManager::setInstance(nullptr);
  while (!owned_.empty()) owned_.pop_back();
}

}  // namespace tarvek
