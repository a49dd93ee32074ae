/*
 * Builds the whole set of controllers against real containers and checks the build order, the
 * moment the shared instances appear, and the finished fields. The fixture clears the global
 * instances, puts a probe record into its own registry, and installs a hook that takes a snapshot
 * after each controller is built. The tests then read those snapshots and the container itself.
 * The hook has to be set before the container is constructed, since all the building happens in
 * that constructor.
 */
#include <gtest/gtest.h>

#include <set>

#include "container/ControllerContainer.h"
#include "container/ResourceContainer.h"
#include "container/WindowContainer.h"
#include "data/ConfigData.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/fight/player/FightPlayerController.h"
#include "module/guide/GuideController.h"
#include "module/publicComponents/RendererManager.h"
#include "module/sound/SoundController.h"
#include "module/util/UrlManager.h"
#include "orvel/core/implement/Command.h"
#include "orvel/core/implement/Data.h"
#include "runtime/core/Loop.h"
#include "util/ModelManager.h"

using namespace tarvek;

namespace {

// Counts commands instead of sending them, so a test can show that construction alone sends
// nothing.
struct NoSend : orvel::ICommandHandler {
  int sent = 0;
  void sendCommand(int, const rt::Value&) override { ++sent; }
};

// The state at the moment one controller was reported as built; the flags cannot be recovered
// afterwards, when both instances are set.
struct Built {
  std::string field;
  bool rendererSet;
  bool facadeSet;
};

// The expected build order, compared name by name with what the hook reports. Position matters:
// renderController is at index 16, the last one built before the shared instances are available.
// The names must match the reported field names exactly, odd spellings included.
const std::vector<std::string> kOrder = {
    "playerController", "loaderController", "mainController", "mapController", "cardGroupController",
    "configCardGroupController", "strengthenLaboratoryController", "templeController", "menuController",
    "strengthController", "cardChooseController", "friendController", "updateController", "evolutionController",
    "storeController", "cardInfoController", "renderController", "settingController", "mailController",
    "handbookController", "magicTowerController", "sellController", "stageInfoController", "systemSetController",
    "alertController", "beautyController", "fightController", "storyController", "learnFightController",
    "competitionController", "rankFightController", "armyGroupController", "newsController",
    "robbersTurnUpController", "devilWarTrophiesController", "updateRecordController", "achievementController",
    "fightRecordController", "helpController", "magicDebrisController", "orderForArrestController",
    "rewardsController", "fightPlayerController", "armyBattleChooseController", "noticeController",
    "luckyTableController", "inputController", "vipController", "observerController", "guideContriller",
    "soundController", "unlockController", "armyBattleFightController"};

class Containers : public ::testing::Test {
protected:
  Containers() {
    // Both instances are global and may be left over from an earlier test; without clearing them
    // the first snapshots could already report them as set.
    RendererManager::setInstance(nullptr);
    ModelManager::setInstance(nullptr);
    // The paths are meant not to exist, so that lookups find no file and the sound list checked
    // below stays empty.
    UrlManager::init("/nonexistent-storage", "/nonexistent-installed");
    // A probe record in a registry of our own shows when the facade reaches it.
    data.addSubData(&configs);
    auto reply = std::make_shared<orvel::ResponseContent>(
        801, 0, rt::Value::object({{"type", "probe"}, {"content", "ours"}}));
    // Handed straight to the store with error number 0, so the record is in place before the first
    // controller is built.
    configs.handleData(801, rt::Value(reply));
    // Runs during the container's constructor, while the fixture's container pointer is still
    // null, so it must not use that pointer.
    ControllerContainer::onBuilt = [this](std::string_view field) {
      built.push_back({std::string(field), RendererManager::getInstance() != nullptr, facadeReachesOurRegistry()});
    };
    container = std::make_unique<ControllerContainer>(&command, &data, &windows, &resources);
    // The hook is static and captures this fixture; left in place, a container built later would
    // call into a destroyed object.
    ControllerContainer::onBuilt = nullptr;
  }

  bool facadeReachesOurRegistry() {
    // An IllegalStateException counts as not reached, which lets the hook ask before the facade
    // has been set. Comparing with the probe's value also tells our registry from another one.
    try {
      return ModelManager::getConfigContent("probe") == rt::Value("ours");
    } catch (const orvel::IllegalStateException&) {
      return false;
    }
  }

  // Members are built from top to bottom and destroyed in reverse. The loop comes first so that it
  // outlives everything else, the sender precedes the command that points to it, and the container
  // comes last so that it goes before the objects it was given.
  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  ConfigData configs;
  NoSend sender;
  orvel::Command command{&sender};
  orvel::Data data;
  WindowContainer windows;
  ResourceContainer resources;
  std::vector<Built> built;
  std::unique_ptr<ControllerContainer> container;
};

}  // namespace

TEST_F(Containers, ControllersAreBuiltInTheFixedOrderAndTheInstancesSetAfterThe17th) {
  std::vector<std::string> order;
  for (const auto& b : built) order.push_back(b.field);
  EXPECT_EQ(order, kOrder);
  for (size_t i = 0; i < built.size(); ++i) {
    SCOPED_TRACE(built[i].field);
    // Indices 0 to 16 must report false and index 17, settingController, is the first to report
    // true. Setting the instances one step earlier or later breaks exactly one of these checks.
    EXPECT_EQ(built[i].rendererSet, i >= 17);
    EXPECT_EQ(built[i].facadeSet, i >= 17);
  }
  EXPECT_EQ(RendererManager::getInstance(), container->renderController);
  // The card detail existed when the renderer manager bound its show operation.
  EXPECT_TRUE(container->renderController->cardCheckInfoClickHandler.sameAs(
      rt::Handler(container->cardInfoController, &CardInfoController::showItem)));
  EXPECT_EQ(sender.sent, 0);
}

TEST_F(Containers, EveryFieldHoldsItsOwnControllerAndTheResourceContainerStaysEmpty) {
  const ControllerContainer& k = *container;
  const std::vector<const void*> fields = {
      k.playerController, k.loaderController, k.mainController, k.mapController, k.cardGroupController,
      k.configCardGroupController, k.strengthenLaboratoryController, k.templeController, k.menuController,
      k.strengthController, k.cardChooseController, k.friendController, k.updateController, k.evolutionController,
      k.storeController, k.cardInfoController, k.renderController, k.settingController, k.mailController,
      k.handbookController, k.magicTowerController, k.sellController, k.stageInfoController, k.systemSetController,
      k.alertController, k.beautyController, k.fightController, k.storyController, k.learnFightController,
      k.competitionController, k.rankFightController, k.armyGroupController, k.newsController,
      k.robbersTurnUpController, k.devilWarTrophiesController, k.updateRecordController, k.achievementController,
      k.fightRecordController, k.helpController, k.magicDebrisController, k.orderForArrestController,
      k.rewardsController, k.fightPlayerController, k.armyBattleChooseController, k.noticeController,
      k.luckyTableController, k.inputController, k.vipController, k.observerController, k.guideContriller,
      k.soundController, k.unlockController, k.armyBattleFightController};
  ASSERT_EQ(fields.size(), 53u);
  EXPECT_EQ(std::count(fields.begin(), fields.end(), nullptr), 0);
  // A set drops duplicates, so 53 distinct pointers prove that no two fields share a controller.
  EXPECT_EQ(std::set<const void*>(fields.begin(), fields.end()).size(), 53u);

  EXPECT_EQ(k.guideContriller->layer(), windows.getAlertWindowLayer());
  // Five empty strings: the list keeps an entry for a path that was not found.
  EXPECT_EQ(k.fightPlayerController->state(), "close");
  // Paths that resolve to nothing stay empty; nothing was loaded.
  EXPECT_EQ(k.soundController->loadList(), std::vector<std::string>(5));
  EXPECT_TRUE(resources.packages && resources.packages->getMap().empty());
  EXPECT_FALSE(resources.images);
  EXPECT_FALSE(resources.sounds);
}
