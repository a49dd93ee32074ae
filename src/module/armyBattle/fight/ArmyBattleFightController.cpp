/*
 * Opens the battlefield window from the reply to a join or watch request, keeps the two camps in
 * it current, and counts down to the battle. The reply fills warInfo_, which the member pushes
 * then edit and drawCamps draws. The countdown shows digits until three seconds are left, then
 * plays a clip whose end clears isCountDown_. That flag, rc_ and playFightingCartoon_ are shared
 * with the replay methods: a record that arrives during the countdown waits in rc_, and the
 * countdown's end starts it.
 */
#include "module/armyBattle/fight/ArmyBattleFightController.h"

#include <algorithm>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "module/armyBattle/ArmyBattleChooseController.h"
#include "module/armyBattle/ArmyBattleConfig.h"
#include "module/util/Screen.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/App.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/managers/TimerManager.h"
#include "util/ModelManager.h"
#include "util/NumUtils.h"

namespace tarvek {

namespace {

// Seconds in a day, the modulus by which startCountDown wraps its difference.
constexpr int32_t kDay = 86400;

// The rows' data as plain objects; the two keys must stay the ones renderMember reads.
rt::Value membersValue(const ArmyBattleFightController::Camp& camp) {
  rt::Value list = rt::Value::array();
  for (const auto& m : camp.members)
    list.push(rt::Value::object({{"name", m.name}, {"militaryRankType", m.militaryRankType}}));
  return list;
}

}  // namespace

ArmyBattleFightController::ArmyBattleFightController(orvel::ICommand* cmd, orvel::IData* gameData,
                                                     ControllerContainer* controllers)
    : orvel::Controller(cmd), data(gameData), controllerContainer(controllers), model_(gameData) {}

ArmyBattleFightController::~ArmyBattleFightController() = default;

// Switched off when the window opens and on again by leave and replayOver. Without a container or
// a map controller it does nothing.
void ArmyBattleFightController::setMapMouse(bool on) {
  if (auto* map = controllerContainer ? controllerContainer->armyBattleChooseController : nullptr)
    map->setViewMouseEnable(on);
}

// ---- Opening

void ArmyBattleFightController::showWindow(int32_t configId, bool joinFight) {
  configId_ = configId;
  joinFight_ = joinFight;
  const int code = joinFight ? GameCommand::TERRITORY_JOIN_BATTLE : GameCommand::TERRITORY_WATCH_BATTLE;
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load(kResourceType)
      .then(code, rt::Value::object({{"id", configId}}), [this](const rt::Value& c) { campsReplied(c); })
      .run();
}

// A reply without camps returns before anything is changed, so the camps held from an earlier
// battle and the window stay as they were. Otherwise the camps are rebuilt from nothing.
void ArmyBattleFightController::campsReplied(const rt::Value& content) {
  const rt::Value corps = content["corps"];
  if (corps.length() == 0) {
    rt::trace("army battle: the battlefield reply of territory " + std::to_string(configId_) +
              " holds no camp; nothing opens");
    return;
  }
  warInfo_.clear();
  for (size_t i = 0; i < corps.length(); ++i) {
    Camp camp;
    // A missing name becomes an empty string, as it does in onCampFighterChange, so that the two
    // still compare equal.
    camp.corpsName = corps[i]["corpsName"].isNullish() ? std::string() : corps[i]["corpsName"].toString();
    const rt::Value members = corps[i]["joinBattleRoleSet"];
    for (size_t k = 0; k < members.length(); ++k)
      camp.members.push_back({members[k]["name"].toString(), members[k]["militaryRankType"].toInt32()});
    warInfo_.push_back(std::move(camp));
  }
  hasWarInfo_ = true;
  auto& ui = view_.window();
  // Wired on the first reply only: a second click listener would send the quit request twice for
  // one tap.
  if (!wired_) {
    wired_ = true;
    ui.list_role_up->renderHandler = rt::Handler(this, &ArmyBattleFightController::renderMember);
    ui.list_role_down->renderHandler = rt::Handler(this, &ArmyBattleFightController::renderMember);
    ui.btn_exit->addEventListener(rt::MouseEvent::CLICK, alive_, [this](rt::Event&) { leave(); });
  }
  // Must come after window() above, since drawCamps returns without drawing while no window is
  // built.
  drawCamps();
  controllerContainer->mainController->popUp(view_.windowPtr());
  setMapMouse(false);
  // From here fightDataHandler keeps a record in rc_ without playing it, until countDownPlayed
  // clears the flag.
  isCountDown_ = true;
  startCountDown();
}

void ArmyBattleFightController::drawCamps() {
  auto* ui = view_.windowIfBuilt();
  if (!ui || warInfo_.empty()) return;
  auto label = [](const Camp& c) {
    return c.corpsName + " " + std::to_string(c.members.size()) + ArmyBattleConfig::UNIT;
  };
  ui->label_up->setText(label(warInfo_[0]));
  ui->list_role_up->setArray(membersValue(warInfo_[0]));
  if (warInfo_.size() > 1) {
    ui->label_down->setText(label(warInfo_[1]));
    ui->list_role_down->setArray(membersValue(warInfo_[1]));
  } else {
    // With a single camp the lower half is blanked, or it would still show the camp of an earlier
    // battle.
    ui->label_down->setText("");
    ui->list_role_down->setArray(rt::Value::array());
  }
}

void ArmyBattleFightController::renderMember(module::armyBattle::fight::ArmyBattleFightWatchItemRendererUI* row,
                                             const rt::Value& item) {
  if (!row || !item.isObject()) return;
  row->label_name->setText(item["name"].toString());
  row->clip_role->setFrame(item["militaryRankType"].toInt32());
}

// ---- Member pushes

void ArmyBattleFightController::onCampFighterChange(const rt::Value& message, const rt::Value&) {
  // Pushes that come during a replay are dropped, not kept for later; before the first reply there
  // is no camp to change.
  if (playFightingCartoon_ || !hasWarInfo_) return;
  const rt::Value c = reply::contentOf(message);
  const std::string corpsName = c["corpsName"].isNullish() ? std::string() : c["corpsName"].toString();
  const std::string type = c["type"].isNullish() ? std::string() : c["type"].toString();
  if (type != "add" && type != "leave") {
    rt::trace("army battle: a camp push of type \"" + type + "\" is ignored");
    return;
  }
  Camp* camp = nullptr;
  for (auto& held : warInfo_)
    if (held.corpsName == corpsName) {
      camp = &held;
      break;
    }
  if (!camp) {
    rt::trace("army battle: a camp push names the corps \"" + corpsName + "\", neither camp held; ignored");
    return;
  }
  const std::string name = c["name"].isNullish() ? std::string() : c["name"].toString();
  // Members are told apart by name alone. An "add" for a name already held changes nothing, not
  // even the rank, and a "leave" for an unknown name is passed over.
  auto found = camp->members.end();
  for (auto it = camp->members.begin(); it != camp->members.end(); ++it)
    if (it->name == name) found = it;
  if (type == "add") {
    if (found == camp->members.end()) camp->members.push_back({name, c["militaryRankType"].toInt32()});
  } else if (found != camp->members.end()) {
    camp->members.erase(found);
  }
  drawCamps();
}

// ---- The countdown

void ArmyBattleFightController::startCountDown() {
  auto& ui = view_.window();
  // Seconds from midnight: an open minute of 720 and a preparation of 300 give 43500. The minute
  // is widened first so that the product is taken in 64 bits.
  const int64_t startsAt = int64_t{model_.openMinute(configId_)} * 60 + model_.prepareFightDuration();
  // The battle's own day is the one that puts it within half a day of now, so a battle just past midnight
  // counts down from today and one that began before it is already over.
  int64_t left = startsAt - ModelManager::getServerRunSecoundInToday();
  // A start at 300 seen from 86100 gives -85800, which wraps to 600, ten minutes ahead. The inner
  // + kDay is needed because % keeps the sign of a negative number. The result lies between -43200
  // and 43199.
  left = ((left + kDay / 2) % kDay + kDay) % kDay - kDay / 2;
  lastTime_ = static_cast<int32_t>(left);
  // Raised before the tick below, which hands this number to the timer straight away when three
  // seconds or fewer are left.
  ++countDownGeneration_;
  ui.box_boom->setVisible(false);
  ulvar::App::timer().doLoop(1000, rt::Handler(this, &ArmyBattleFightController::countDownTick), std::nullopt, true,
                             alive_);
  // Draws the first digits now, without waiting for the loop's first second.
  countDownTick();
}

void ArmyBattleFightController::countDownTick() {
  auto& ui = view_.window();
  // A battle that has already begun has a negative time left and so goes straight to the clip.
  if (lastTime_ > 3) {
    ui.frame_count_down->setVisible(false);
    ui.box_count_down->setVisible(true);
    // 125 seconds make "0205", and the four clips go to frames 0, 2, 0 and 5.
    const std::string text = twoDigits(lastTime_ / 60) + twoDigits(lastTime_ % 60);
    ulvar::Clip* digits[] = {ui.clip_count_down_time1, ui.clip_count_down_time2, ui.clip_count_down_time3,
                             ui.clip_count_down_time4};
    for (size_t i = 0; i < 4 && i < text.size(); ++i) digits[i]->setFrame(text[i] - '0');
    --lastTime_;
    return;
  }
  ui.box_count_down->setVisible(false);
  // Without this the loop would come back a second later and start the clip again.
  ulvar::App::timer().clearTimer(rt::Handler(this, &ArmyBattleFightController::countDownTick));
  ui.frame_count_down->setVisible(true);
  ui.frame_count_down->playFromTo();
  // The end comes on the clock, for as long as the clip plays: a window taken off the stage stops its clip.
  ulvar::App::timer().doOnce(
      playSeconds(*ui.frame_count_down) * 1000,
      rt::Handler(this, &ArmyBattleFightController::countDownPlayed, {rt::Value(countDownGeneration_)}), std::nullopt,
      true, alive_);
}

// From the first frame to the last there is one step fewer than there are frames: 31 frames at 30
// a second take 1 second. A clip of one frame or none, or a rate that is not positive, gives 0.
double ArmyBattleFightController::playSeconds(const ulvar::FrameClip& clip) {
  const double fps = rt::Loop::hasCurrent() ? rt::Loop::current().frameRate() : 30;
  return fps > 0 ? std::max(0, clip.totalFrame() - 1) / fps : 0;
}

void ArmyBattleFightController::countDownPlayed(double generation) {
  // A countdown started again while the last seconds played runs on; this end is the old one's.
  if (generation != countDownGeneration_) return;
  auto& ui = view_.window();
  ui.frame_count_down->setVisible(false);
  ui.box_count_down->setVisible(false);
  ui.box_boom->setVisible(true);
  isCountDown_ = false;
  // Plays the record that came in during the countdown. While a replay runs, rc_ is the record
  // being played and must not be started again.
  if (!rc_.isUndefined() && !playFightingCartoon_) startReplay();
}

// ---- Leaving

void ArmyBattleFightController::leave() {
  // The window closes in the reply's handler, not on the tap. The countdown is not stopped here,
  // so it still clears isCountDown_ with the window closed.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::TERRITORY_QUIT_BATTLEFIELD, rt::Value::object({{"id", configId_}}), [this](const rt::Value&) {
        controllerContainer->mainController->removePopUp(view_.windowPtr());
        setMapMouse(true);
      })
      .run();
}

}  // namespace tarvek
