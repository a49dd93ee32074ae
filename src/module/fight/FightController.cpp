#include "module/fight/FightController.h"

#include "container/ControllerContainer.h"
#include "module/cardInfo/CardInfoController.h"
#include "core/GameCommand.h"
#include "module/alert/AlertController.h"
#include "module/fight/FightConfig.h"
#include "module/fight/FightType.h"
#include "module/fight/player/BattlePlayer.h"
#include "module/fight/player/BattleUI.h"
#include "module/fight/player/FightPlayerController.h"
#include "module/fight/player/battle/Camp.h"
#include "module/fight/player/battle/CardContainer.h"
#include "module/fight/player/battle/FightHeadItemRendererUI_1.h"
#include "module/fight/player/battle/FightRuneItemRendererUI_1.h"
#include "module/fight/player/battle/component/List.h"
#include "module/fight/player/battle/component/ScrollableList.h"
#include "module/fight/player/battle/soldier/Rune.h"
#include "module/fight/player/battle/util/AnimationType.h"
#include "module/fight/player/battle/util/ScaleUtil.h"
#include "module/guide/GuideController.h"
#include "module/loader/LoadType.h"
#include "module/loader/LoaderController.h"
#include "module/sound/SoundController.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/tween/Tween.h"
#include "ulvar/core/components/Box.h"
#include "ulvar/core/components/Label.h"
#include "ulvar/core/components/TextArea.h"
#include "ulvar/core/components/UMenuButton.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

constexpr int kFieldRows = 4;  // visible rows of a field row
constexpr const char* kBattleTrack = "sound/bFight.mp3";

struct Start {
  const char* kind;
  bool interactive;
  bool skippable;
};

// How each kind starts; the replays are all skippable (the arena's skip is gated by VIP level on tap).
constexpr Start kStarts[] = {
    {FightType::NORMAL, true, false},      {FightType::NORMAL_AGAIN, true, false}, {FightType::INVADE, true, true},
    {FightType::FRIEND_FIGHT, true, true}, {FightType::MAGIC_TOWER, true, false},  {FightType::LEARN_FIGHT, true, false},
    {FightType::RANK_FIGHT, false, true},  {FightType::ROBBERS, false, true},      {FightType::DEVIL_GOD, false, true},
    {FightType::RECORDS, false, true},     {FightType::FIGHT_RECORDS, false, true},
};

const Start* startOf(const std::string& kind) {
  for (const auto& s : kStarts)
    if (kind == s.kind) return &s;
  return nullptr;
}

void show(rt::DisplayObject* d, bool visible) {
  if (d) d->setVisible(visible);
}

void enable(ulvar::Component* c, bool enabled) {
  if (c) c->setDisabled(!enabled);
}

bool holds(rt::DisplayObject* d, rt::DisplayObject* space, rt::Point p) {
  return d && d->visible() && d->getBounds(space).contains(p.x, p.y);
}

// By shape; a picture not loaded yet still covers its laid-out place.
bool covers(ulvar::Component& c, double x, double y) {
  if (c.hitTestPoint(x, y, true)) return true;
  const rt::Point l = c.globalToLocal({x, y});
  return l.x >= 0 && l.y >= 0 && l.x < c.width() && l.y < c.height();
}

}  // namespace

FightController::FightController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                 ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers),
      model_(gameData),
      result_(gameData, controllers, &view_),
      eve_(cmd, controllers),
      strategy_(cmd, gameData, controllers, &view_),
      turnAsk_(controllers ? controllers->loaderController : nullptr),
      autoAsk_(controllers ? controllers->loaderController : nullptr) {
  result_.closeBattle = [this] { close(); };
  result_.resultEnded = [this] { dropTips(); };
  eve_.battle.prepare = [this](Callback ready, bool autoShow) { prepare(std::move(ready), autoShow); };
  eve_.battle.fight = [this](const std::string& id, Callback finish, bool automatic, bool skippable, Callback wait) {
    fight(id, std::move(finish), automatic, skippable, std::move(wait));
  };
  eve_.battle.close = [this] { close(); };
  eve_.battle.resumePoll = [this] {
    if (directFight) directFight->directing = false;
  };
  eve_.battle.playerTurn = [this] { playerTurn(); };
}

FightController::~FightController() {
  battleLife_.end();
  if (_tipTimer) rt::Loop::current().clearTimer(_tipTimer);
}

// ---- Entry and set-up

void FightController::showView(const std::string& fightType, const std::string& fightId,
                               const rt::Handler& fightEndHandler, const rt::Handler& rewardsEndHandler) {
  battleTrack();
  if (SoundController* sound = controllerContainer ? controllerContainer->soundController : nullptr)
    sound->play("sound/cFight.mp3", 1, false);
  _fightEndHandler = fightEndHandler;
  _rewardsEndHandler = rewardsEndHandler;
  _fightType = fightType;
  _fightId = fightId;
  model_.setFightType(fightType);
  if (!startOf(fightType)) {
    rt::trace("battle control: unknown battle kind \"" + fightType + "\"; no battle starts");
    return;
  }
  auto paths = LoadType::getResURlByType("TYPE_FIGHT");
  LoaderController* loader = controllerContainer ? controllerContainer->loaderController : nullptr;
  if (!loader) return prepare([this] { startByKind(); });
  loader->loadUrlList(paths, rt::Handler([this](const rt::Args&) { prepare([this] { startByKind(); }); }));
}

void FightController::battleTrack() {
  // No change when it plays already; the prologue, which never passes showView, gets it here too.
  if (SoundController* sound = controllerContainer ? controllerContainer->soundController : nullptr)
    sound->switchBackgroundSound(kBattleTrack);
}

void FightController::startByKind() {
  const Start* s = startOf(_fightType);
  if (!s) return;
  Callback result = [this] { showResult(); };
  if (s->interactive) return fight(_fightId, result, false, s->skippable);
  play(model_.getFightData(), result);
}

void FightController::prepare(Callback callback, bool autoShow) {
  FightPlayerController* playback = controllerContainer->fightPlayerController;
  playback->prepare(
      [this, callback, playback](BattleUI* ui) {
        playback->setAccelerateRatio(FightConfig::NORMAL_RATIO);
        battleUI = ui;
        showTip();
        ui->addEventListener(rt::MouseEvent::CLICK, battleLife_, this, &FightController::onScreenTap);
        if (ui->handList) {
          ui->handList->setMouseEnabled(false);
          ui->handList->setMouseChildren(false);
        }
        if (callback) callback();
        GuideController* guide = controllerContainer->guideContriller;
        if (!guide) return;
        if (guide->guideMovieEnd && guide->guideFightReady) guide->endGuide();
        guide->readyFightDispath = true;
        guide->dispatchGuideEvent("readyFight");
        guide->dispatchGuideEvent("readyFight2");
      },
      autoShow);
}

void FightController::close() {
  if (!battleUI) return;
  if (directFight) directFight->stop();
  // Every reply, timer and listener of this battle is dropped from here on.
  battleLife_.end();
  FightPlayerController* playback = controllerContainer->fightPlayerController;
  if (playback->state() != "close") playback->close();
  if (GuideController* guide = controllerContainer->guideContriller) guide->battleClosed();
  finishCallback = nullptr;
  battleUI = nullptr;
  // The poll may be the caller (a reply that ended the battle): it goes once that call has returned.
  if (directFight) {
    std::shared_ptr<DirectFight> retired(directFight.release());
    rt::Loop::current().post([retired] {});
  }
  enterFieldIds.clear();
  tipBox_.reset();
  turnAsk_.drop();
  autoAsk_.drop();
  rt::Tween::killAll();
  result_.battleClosed();
}

void FightController::setIds(int32_t chapterId, int32_t stageId, int32_t clashIndex) {
  _chapterId = chapterId;
  _stageId = stageId;
  _clashIndex = clashIndex;
}

void FightController::setAutoFightBtnState(bool disable) {
  if (battleUI) enable(battleUI->btn_auto_fight, !disable);
}

void FightController::showResult() {
  // The callbacks go with the battle: each runs at most once.
  FightResult::Battle battle{_fightType, _condition, std::move(_fightEndHandler), std::move(_rewardsEndHandler)};
  _fightEndHandler = {};
  _rewardsEndHandler = {};
  result_.showResult(std::move(battle));
}

// ---- Tips

void FightController::showTip() {
  if (!battleUI) return;
  tipBox_ = battleUI->box_tip->shared_from_this();
  battleUI->box_tip->addEventListener(rt::MouseEvent::CLICK, battleLife_, this, &FightController::tipTapped);
  battleUI->box_action->addEventListener(rt::MouseEvent::MOUSE_DOWN, battleLife_, this,
                                         &FightController::actionPressed);
  hideTip();
  if (_stageId <= 0) return;
  FightTipVo vo = model_.getTipVo(_chapterId, _stageId, _clashIndex + 1);
  if (vo.content.empty()) return;
  showTipText(vo.content);
  if (_tipTimer) rt::Loop::current().clearTimer(_tipTimer);
  rt::LifetimeRef alive = battleLife_;
  _tipTimer = rt::Loop::current().setTimeout(vo.duration * 1000.0, [this, alive] {
    _tipTimer = 0;
    if (!alive.expired()) hideTip();
  });
}

void FightController::showTipText(const std::string& text) {
  battleUI->label_tip->setText("   " + text);
  if (!battleUI->box_tip->parent()) battleUI->addChild(battleUI->box_tip->shared_from_this());
}

void FightController::hideTip() {
  if (battleUI && battleUI->box_tip->parent()) battleUI->box_tip->parent()->removeChild(battleUI->box_tip);
}

void FightController::tipTapped() {
  if (_tipTimer) rt::Loop::current().clearTimer(_tipTimer);
  _tipTimer = 0;
  hideTip();
}

void FightController::actionPressed() {
  if (!battleUI) return;
  if (battleUI->box_tip->parent()) return hideTip();
  if (!_clickTipVo) _clickTipVo = std::make_unique<FightTipVo>(model_.getLevelTipVo());
  FightTipVo& vo = *_clickTipVo;
  if (vo.contentList.empty()) return;
  vo.contentIndex = vo.contentIndex + 1 >= static_cast<int32_t>(vo.contentList.size()) ? 0 : vo.contentIndex + 1;
  vo.content = vo.contentList[static_cast<size_t>(vo.contentIndex)];
  if (!vo.content.empty()) showTipText(vo.content);
}

void FightController::dropTips() {
  if (_tipTimer) rt::Loop::current().clearTimer(_tipTimer);
  _tipTimer = 0;
  _clickTipVo.reset();
  _stageId = -1;
}

// ---- Starting the battle

void FightController::fight(const std::string& fightId, Callback callback, bool automatic, bool skippable,
                            Callback waitCallback) {
  if (!battleUI) return;
  show(battleUI->label_skip_vip, false);
  battleTrack();
  currentFightId = fightId;
  finishCallback = std::move(callback);
  skippable_ = skippable;
  show(battleUI->btn_auto_fight, true);
  enable(battleUI->btn_auto_fight, !automatic);
  show(battleUI->btn_start_fight, false);
  enable(battleUI->btn_start_fight, true);
  show(battleUI->btn_round_over, !automatic);
  enable(battleUI->btn_round_over, false);
  show(battleUI->btn_skip, automatic);
  enable(battleUI->btn_skip, skippable);
  show(battleUI->btn_mode_1, false);
  show(battleUI->btn_mode_2, false);
  if (!waitCallback) waitCallback = [this] { playerTurn(); };
  directFight = std::make_unique<DirectFight>(command, controllerContainer, fightId, std::move(waitCallback),
                                              [this] {
                                                if (auto f = finishCallback) f();
                                              });
  directFight->failCallback = [this] { pollFailed(); };
  directFight->launch();
}

void FightController::pollFailed() {
  if (auto f = finishCallback) f();
  close();
}

void FightController::play(const rt::Value& record, Callback callback) {
  if (!battleUI) return;
  const bool rank = _fightType == FightType::RANK_FIGHT;
  show(battleUI->label_skip_vip, rank);
  if (rank) {
    const int32_t need = model_.skipVipLevel();
    battleUI->label_skip_vip->setText(model_.vipLevel() < need ? "VIP " + std::to_string(need) : "");
  }
  battleTrack();
  finishCallback = std::move(callback);
  show(battleUI->btn_auto_fight, false);
  show(battleUI->btn_start_fight, false);
  show(battleUI->btn_round_over, false);
  show(battleUI->btn_skip, true);
  enable(battleUI->btn_skip, true);
  show(battleUI->btn_mode_1, false);
  show(battleUI->btn_mode_2, true);
  FightPlayerController* playback = controllerContainer->fightPlayerController;
  if (!record.isObject()) {
    // A replay without its record: nothing to show, the battle ends at once.
    rt::trace("battle control: a \"" + _fightType + "\" replay without a battle record");
    if (auto f = finishCallback) f();
    return;
  }
  playback->init(record["init"]);
  rt::LifetimeRef alive = battleLife_;
  playback->play(record["actionList"], [this, alive] {
    if (alive.expired()) return;
    if (auto f = finishCallback) f();
  });
}

// ---- The player's turn

std::vector<std::shared_ptr<FightHeadItemRendererUI_1>> FightController::handItems() const {
  std::vector<std::shared_ptr<FightHeadItemRendererUI_1>> out;
  if (!battleUI || !battleUI->handList) return out;
  // A card sent to the field stays in the hand list hidden until the list is laid out again: it is no longer
  // in the hand, and a tap where it was belongs to the card shown there.
  for (int i = 0; i < battleUI->handList->numChildren(); ++i)
    if (auto item = std::dynamic_pointer_cast<FightHeadItemRendererUI_1>(battleUI->handList->getChildAt(i));
        item && item->visible())
      out.push_back(item);
  return out;
}

void FightController::playerTurn() {
  if (!battleUI || battleUI->btn_auto_fight->disabled()) return;
  ap = turnAp_ = rt::Value(battleUI->label_action->text()).toInt32();
  enable(battleUI->btn_round_over, true);
  enterFieldIds.clear();
  updateCanEnterField();
}

void FightController::updateCanEnterField() {
  std::vector<rt::DisplayObjectPtr> made;
  for (auto& item : handItems()) {
    if (item->enterField) continue;
    if (!item->d) {
      auto d = std::make_shared<kadu::Displayer>();
      ScaleUtil::scale(*d, rt::Point{50, 50});
      item->d = d;
      item->addChild(d);
      made.push_back(d);
    }
    item->canEnterField = ap >= item->tag()["ap"].toInt32();
    item->d->setVisible(item->canEnterField);
  }
  battleUI->label_action->setText(std::to_string(ap));
  if (made.empty()) return;
  rt::LifetimeRef alive = battleLife_;
  battleUI->getAnimation(
      AnimationType::手牌可选(),
      [made, alive](BattleUI::AnimationPtr a) {
        if (alive.expired() || !a) return;
        for (auto& d : made) a->imageOutput().addDisplayer(std::static_pointer_cast<kadu::Displayer>(d));
        a->play();
      },
      true);
}

void FightController::directEnterField(FightHeadItemRendererUI_1& item) {
  const rt::Value card = item.tag();
  const std::string id = card["id"].toString();
  if (item.enterField) {
    item.enterField = false;
    if (item.r && item.r->parent()) item.r->parent()->removeChild(item.r.get());
    item.r.reset();
    std::erase(enterFieldIds, id);
    ap += card["ap"].toInt32();
    item.setDisabled(false);
  } else if (item.canEnterField) {
    item.enterField = true;
    enterFieldIds.push_back(id);
    ap -= card["ap"].toInt32();
    CardContainer& own = *controllerContainer->fightPlayerController->battlePlayer->battlefield->camp1->cardContainer;
    item.r = own.getFightItemUI();
    own.render(*item.r, card);
    if (battleUI->fightList1) battleUI->fightList1->addChild(item.r);
    item.setDisabled(true);
  }
  scrollFieldRows();
  updateCanEnterField();
  updateAttackButtons();
}

void FightController::scrollFieldRows() {
  ScrollableList* own = battleUI->fightList1;
  ScrollableList* enemy = battleUI->fightList2;
  if (!own || !enemy) return;
  const int n = own->numChildren();
  const int row = n < kFieldRows ? 0 : n - kFieldRows;
  own->moveToIndex(row, nullptr, 1);
  enemy->moveToIndex(row, nullptr, 1);
}

void FightController::updateAttackButtons() {
  bool chosen = false;
  for (auto& item : handItems()) chosen = chosen || item->enterField;
  show(battleUI->btn_start_fight, chosen);
  show(battleUI->btn_round_over, !chosen);
}

void FightController::clearHand() {
  for (auto& item : handItems()) {
    if (item->d) item->d->setVisible(false);
    item->enterField = false;
    item->canEnterField = false;
  }
}

// ---- Taps

void FightController::onScreenTap(rt::MouseEvent& e) {
  if (!battleUI) return;
  const rt::Point p = battleUI->globalToLocal({e.stageX, e.stageY});
  BattleUI* ui = battleUI;
  auto button = [&](ulvar::Component* b) { return holds(b, ui, p) && !b->disabled(); };
  if (button(ui->btn_auto_fight)) return autoFight();
  if (button(ui->btn_mode_1)) return speed(false);
  if (button(ui->btn_mode_2)) return speed(true);
  if (button(ui->btn_start_fight)) return startFight();
  if (button(ui->btn_round_over)) return roundOver();
  if (button(ui->btn_skip)) return skip();
  if (holds(ui->handList, ui, p)) return onHandTap(e.stageX, e.stageY);
  onFieldTap(e.stageX, e.stageY);
}

void FightController::onHandTap(double x, double y) {
  const auto items = handItems();
  const bool turn = directFight && directFight->directing && !directFight->finishd;
  for (size_t i = 0; i < items.size(); ++i) {
    auto& item = *items[i];
    if (turn) {
      if (!covers(*item.image_head, x, y)) continue;
      const bool toggles = item.enterField || item.canEnterField;
      directEnterField(item);
      if (!toggles) showSoldier(item.tag(), false);
      static const char* const kSlotEvents[] = {"secondHeroUp", "fightArea", "thirdHeroUp"};
      if (i < 3 && controllerContainer->guideContriller)
        controllerContainer->guideContriller->dispatchGuideEvent(kSlotEvents[i]);
      return;
    }
    if (covers(item, x, y)) return showSoldier(item.tag(), false);
  }
}

bool FightController::onFieldTap(double x, double y) {
  for (ScrollableList* row : {battleUI->fightList1, battleUI->fightList2}) {
    if (!row) continue;
    for (int i = 0; i < row->numChildren(); ++i)
      if (auto item = row->getChildAt(i); item->hitTestPoint(x, y, true)) {
        if (auto* c = dynamic_cast<ulvar::Component*>(item.get())) showSoldier(c->tag(), false);
        return true;
      }
  }
  for (List* row : {battleUI->runeList1, battleUI->runeList2}) {
    if (!row) continue;
    for (int i = 0; i < row->numChildren(); ++i)
      if (auto item = row->getChildAt(i); item->hitTestPoint(x, y, true)) {
        auto* slot = dynamic_cast<FightRuneItemRendererUI_1*>(item.get());
        if (slot && slot->rune) showSoldier(slot->rune->data, true);
        return true;
      }
  }
  return false;
}

void FightController::showSoldier(const rt::Value& soldier, bool rune) {
  const int32_t configId = soldier["configId"].toInt32();
  CardItemVoPtr vo = rune ? ModelManager::getRuneModel(configId) : ModelManager::getCardModel(configId);
  vo->level = soldier["level"].toInt32();
  if (!rune) {
    // The values the unit entered the battle with.
    vo->attack = soldier["configInfo"]["at"].toInt32();
    vo->hp = soldier["configInfo"]["hp"].toInt32();
  }
  FightPlayerController* player = controllerContainer->fightPlayerController;
  if (player) player->pause();
  rt::Handler resume = player ? rt::Handler(player, &FightPlayerController::resume) : rt::Handler();
  controllerContainer->cardInfoController->showWindow(vo, false, CardInfoState::NO_BUTTONS, resume);
}

void FightController::sendTurn(const rt::Value& ids) {
  // Unanswered by the overlay's limit, the poll goes on all the same: the server says whose turn it is.
  turnAsk_.send(command, GameCommand::FIGHT_ENTER_FIELD,
                rt::Value::object({{"fightId", currentFightId}, {"handCardIds", ids}}),
                [this](const rt::Value&) { turnSent(); });
}

void FightController::turnSent() {
  if (directFight) directFight->directing = false;
}

void FightController::startFight() {
  clearHand();
  show(battleUI->btn_start_fight, false);
  show(battleUI->btn_round_over, true);
  enable(battleUI->btn_round_over, false);
  if (GuideController* guide = controllerContainer->guideContriller) {
    guide->endGuide();
    for (const char* e : {"heroDead", "firstRoundEnd", "fightRoundEnd"}) guide->dispatchGuideEvent(e);
  }
  rt::Value ids = rt::Value::array();
  for (const auto& id : enterFieldIds) ids.push(id);
  sendTurn(ids);
}

void FightController::roundOver() {
  clearHand();
  enable(battleUI->btn_round_over, false);
  sendTurn(rt::Value::array());
}

void FightController::autoFight() {
  const int32_t level = model_.unlockLevel(FightConfig::AUTO_FIGHT_FEATURE);
  if (model_.heroLevel() < level) {
    controllerContainer->alertController->showAlert(std::to_string(level) + FightConfig::UNLOCK_LEVEL, {}, {}, {},
                                                    "center", true);
    return;
  }
  clearHand();
  show(battleUI->btn_auto_fight, false);
  show(battleUI->btn_mode_2, true);
  if (GuideController* guide = controllerContainer->guideContriller) {
    guide->endGuide();
    guide->dispatchGuideEvent("clickAutoFight2");
  }
  if (!directFight || directFight->finishd) {
    show(battleUI->btn_start_fight, false);
    show(battleUI->btn_round_over, false);
    show(battleUI->btn_skip, true);
    return;
  }
  // Unanswered by the overlay's limit, it reads as refused: the turn comes back as it was.
  autoAsk_.send(command, GameCommand::FIGHT_AUTOMATE_ENTER_FIELD_SET, rt::Value::object({{"fightId", currentFightId}}),
                [this](const rt::Value& reply) { autoSent(reply); });
}

void FightController::autoSent(const rt::Value& reply) {
  if (!battleUI || !directFight) return;
  auto* rc = orvel::ResponseContent::from(reply);
  if (!rc || rc->errno_ != 0) {
    // Refused: the server still waits for the player, so the turn comes back as it was.
    rt::trace("battle control: 1901 refused; auto fight stays off");
    show(battleUI->btn_auto_fight, true);
    show(battleUI->btn_mode_2, false);
    for (auto& item : handItems()) {
      if (item->r && item->r->parent()) item->r->parent()->removeChild(item->r.get());
      item->r.reset();
      item->setDisabled(false);
    }
    ap = turnAp_;
    if (directFight->directing) {
      enable(battleUI->btn_round_over, true);
      enterFieldIds.clear();
      updateCanEnterField();
      updateAttackButtons();
    }
    return;
  }
  show(battleUI->btn_start_fight, false);
  show(battleUI->btn_round_over, false);
  show(battleUI->btn_skip, true);
  directFight->autoFight = true;
  directFight->directing = false;
}

void FightController::skip() {
  const bool rank = _fightType == FightType::RANK_FIGHT;
  show(battleUI->label_skip_vip, rank);
  if (rank) {
    const int32_t need = model_.skipVipLevel();
    if (model_.vipLevel() < need) {
      controllerContainer->alertController->showAlert(FightConfig::TIP_VIP_SKIP1 + std::to_string(need) +
                                                      FightConfig::TIP_VIP_SKIP2);
      return;
    }
  }
  enable(battleUI->btn_skip, false);
  FightPlayerController* playback = controllerContainer->fightPlayerController;
  rt::LifetimeRef alive = battleLife_;
  auto end = [this, playback, alive] {
    if (alive.expired()) return;
    playback->pause();
    if (auto f = finishCallback) f();
  };
  if (directFight) return directFight->finish(end);
  end();
}

void FightController::speed(bool fast) {
  if (fast && model_.vipLevel() < FightConfig::SPEED_VIP_LEVEL) {
    controllerContainer->alertController->showAlert(
        FightConfig::VIP_SPEED_1 + std::to_string(FightConfig::SPEED_VIP_LEVEL) + FightConfig::VIP_SPEED_2, {}, {},
        {}, "center", true);
    return;
  }
  show(battleUI->btn_mode_1, fast);
  show(battleUI->btn_mode_2, !fast);
  controllerContainer->fightPlayerController->setAccelerateRatio(fast ? FightConfig::DOUBLE_RATIO
                                                                      : FightConfig::NORMAL_RATIO);
}

}  // namespace tarvek
