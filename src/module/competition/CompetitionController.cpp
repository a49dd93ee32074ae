/*
 * Runs the hub page in front of three battle modes. The kind kept in _type picks the description
 * picture and the exchange button from a small table, and later decides where the enter button
 * leads. Control goes from showWindow through a resource load to pushPage, which fills the window
 * and puts it on the page stack. The stack is handed showAgain, which passes no kind, so the
 * stored one is shown again.
 */
#include "module/competition/CompetitionController.h"

#include "container/ControllerContainer.h"
#include "module/armyBattle/ArmyBattleChooseController.h"
#include "module/competition/CompetitionType.h"
#include "module/learnFight/LearnFightController.h"
#include "module/rankFight/RankFightController.h"
#include "module/unlock/UnlockController.h"
#include "module/unlock/UnlockType.h"
#include "module/util/Screen.h"
#include "runtime/display/MouseEvent.h"

namespace tarvek {

namespace {

struct Mode {
  const char* type;
  int describeFrame;
  bool cultive, general;
};

// The hub's table: description picture and which exchange button shows, by kind.
constexpr Mode kModes[] = {
    {CompetitionType::TYPE_ARMY_BATTLE, 0, false, false},
    {CompetitionType::TYPE_LEARN_FIGHT, 1, false, true},
    {CompetitionType::TYPE_RANK_FIGHT, 2, true, false},
};

// Compares by text, not by pointer. A kind outside the table, such as the initial empty string,
// gives null, which pushPage shows as frame 0 with both exchange buttons hidden.
const Mode* modeOf(const std::string& type) {
  for (const auto& m : kModes)
    if (type == m.type) return &m;
  return nullptr;
}

}  // namespace

CompetitionController::CompetitionController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                             ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  // Wiring hangs on the build callback because the window is dropped when the page hides, so each
  // new window needs its own listeners.
  view_.page.onBuilt([this](CompetitionView::UI& ui) { wire(ui); });
}

void CompetitionController::showWindow(const std::string& type) {
  if (!type.empty()) _type = type;
  RequestChain(command, controllerContainer->loaderController, alive_).load(kResourceType).run([this] { pushPage(); });
}

void CompetitionController::showAgain() { showWindow(); }

void CompetitionController::wire(CompetitionView::UI& ui) {
  const auto& life = view_.page.life();
  ui.btn_enter->addEventListener(rt::MouseEvent::CLICK, life, [this](rt::Event&) { enter(); });
  ui.btn_exchange_cultive->addEventListener(rt::MouseEvent::CLICK, life, [this](rt::Event&) { exchangeCultive(); });
  ui.btn_exchange_general->addEventListener(rt::MouseEvent::CLICK, life, [this](rt::Event&) { exchangeGeneral(); });
}

void CompetitionController::pushPage() {
  auto& ui = view_.page.show();
  const Mode* mode = modeOf(_type);
  ui.clip_describe->setFrame(mode ? mode->describeFrame : 0);
  ui.btn_exchange_cultive->setVisible(mode && mode->cultive);
  ui.btn_exchange_general->setVisible(mode && mode->general);
  view_.page.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &CompetitionController::showAgain));
}

// With no unlock controller set, every feature counts as open.
bool CompetitionController::unlocked(int feature) {
  auto* unlock = controllerContainer->unlockController;
  return !unlock || unlock->clickCheckUnlock(feature);
}

// Two of the kinds pass the unlock check first, while TYPE_LEARN_FIGHT opens directly; an unknown
// kind does nothing.
void CompetitionController::enter() {
  if (_type == CompetitionType::TYPE_ARMY_BATTLE) {
    if (unlocked(UnlockType::ARMY_BATTLE)) controllerContainer->armyBattleChooseController->showWindow();
  } else if (_type == CompetitionType::TYPE_LEARN_FIGHT) {
    controllerContainer->learnFightController->showWindow();
  } else if (_type == CompetitionType::TYPE_RANK_FIGHT) {
    if (unlocked(UnlockType::RANK_FIGHT)) controllerContainer->rankFightController->showWindow();
  }
}

void CompetitionController::exchangeCultive() {
  if (unlocked(UnlockType::RANK_FIGHT)) controllerContainer->rankFightController->showExchangeWindow();
}

void CompetitionController::exchangeGeneral() { controllerContainer->learnFightController->showExchange(); }

}  // namespace tarvek
