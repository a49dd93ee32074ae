/*
 * Runs the beauty page: opening it, buying a beauty, exchanging for flowers, rolling favor, and
 * seating her in a deck group. Actions send their commands through a RequestChain; the replies are
 * read back from the store and the pager is refilled, and the view's filled callback leads to
 * panelFilled(), which settles the buttons and the favor box. group_ must be set before open(), as
 * the model lookups and the deck save use it. A favor passes through favor(), favorReplied() and
 * showRoll(), and rest() with rested() ends it.
 */
#include "module/beauty/BeautyController.h"

#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "core/GameCommand.h"
#include "data/BeautyData.h"
#include "extendComponents/UList.h"
#include "extendComponents/UScaleScrollList.h"
#include "extendComponents/UTouchScrollList.h"
#include "layouts/module/beauty/BeautyBuyAlertUI.h"
#include "layouts/module/beauty/BeautySkillInfoUI.h"
#include "layouts/module/beauty/BeautyUI.h"
#include "module/alert/AlertController.h"
#include "module/guide/GuideController.h"
#include "module/unlock/UnlockController.h"
#include "module/unlock/UnlockType.h"
#include "module/util/Screen.h"
#include "module/vip/VipController.h"
#include "runtime/display/MouseEvent.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/UMenuButton.h"
#include "util/ModelManager.h"

namespace tarvek {

using UI = BeautyView::UI;

namespace {

// Shared by the beauty and troop queries. Null ids differ from a list: rest() sends a list holding
// one id.
const rt::Value kAllIds = rt::Value::object({{"ids", rt::Value::null()}});
constexpr int kRingOn = 2;
// The term of a price entry that buy() compares with the flowers held.
constexpr int32_t kFlower = 6;
// The alert shown when a beauty is to be put on a group without cards.
constexpr int kNoCards = -1000004;

rt::Value idArgs(int32_t id) { return rt::Value::object({{"id", id}}); }

// An empty vector gives an empty array, not null.
rt::Value listOf(const std::vector<int32_t>& ids) {
  rt::Value out = rt::Value::array();
  for (int32_t id : ids) out.push(rt::Value(id));
  return out;
}

// A shown ring restarts from frame 0 at each call; a hidden one is stopped so that it does not go
// on playing unseen.
void ring(ulvar::FrameClip* clip, bool plays) {
  clip->setVisible(plays);
  if (plays) clip->gotoAndPlay(0);
  else clip->stop();
}

}  // namespace

BeautyController::BeautyController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                   ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  // One listener on the window serves all its buttons, and onTap() finds out which was hit.
  // Binding it to the page's life ends it with that window.
  view_.built = [this](UI& ui) { ui.addEventListener(rt::MouseEvent::CLICK, view_.page().life(), this, &BeautyController::onTap); };
  view_.filled = [this](const BeautyItemVoPtr& vo) { panelFilled(vo); };
  view_.page().setStackHide(rt::Handler(this, &BeautyController::stackHidden));
  view_.buyAlert().onBuilt([this](BeautyView::BuyUI& ui) {
    const rt::Lifetime& life = view_.buyAlert().life();
    ui.btn_1->addEventListener(rt::MouseEvent::CLICK, life, [this](rt::Event&) { buyOffer(0); });
    ui.btn_2->addEventListener(rt::MouseEvent::CLICK, life, [this](rt::Event&) { buyOffer(1); });
    ui.btn_close->addEventListener(rt::MouseEvent::CLICK, life, [this](rt::Event&) { closeOffers(); });
  });
  view_.skillBuilt = [this](BeautyView::SkillUI& ui) {
    ui.addEventListener(rt::MouseEvent::CLICK, view_.skillInfo().life(), [this](rt::Event&) {
      // The end of a drag through the rows is no tap.
      BeautyView::SkillUI* shown = view_.skillInfo().ui();
      if (shown && shown->list_skills->moved()) return;
      closeSkills();
    });
  };
}

// The guide controller may be absent; the event is then dropped.
void BeautyController::guide(const char* event) {
  if (auto* g = controllerContainer->guideContriller) g->dispatchGuideEvent(event);
}

void BeautyController::endGuide() {
  if (auto* g = controllerContainer->guideContriller) g->endGuide();
}

// ---- Opening

void BeautyController::showWindow() {
  group_ = ModelManager::getCurrentGroupId();
  // Clears the beauty that buy() remembers after a VIP refusal, so that a fresh opening does not
  // hand her id to the model.
  _lastId = -1;
  open();
}

void BeautyController::showConfigWindow(int index) {
  group_ = index;
  _lastId = -1;
  open();
}

void BeautyController::open() {
  // The page opens with what the store holds, whatever the errno.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load(kResourceType)
      .then(GameCommand::BEAUTY_GET_INFO, kAllIds, {}, false)
      .run([this] { showPage(); });
}

void BeautyController::showPage() {
  // Read before the pager is filled: panelFilled() uses it to decide whether the ring around the
  // set button plays.
  groupHasBeauty_ = ModelManager::isCurrentBeautyConfiged(group_);
  guide("clickConfimInBeauty");
  UI& ui = view_.page().show();
  view_.fillPager(model_.getConfigBeauty(group_, _lastId));
  showValues();
  MainController* main = controllerContainer->mainController;
  // This method is itself the handler given to push(), so it can run again for the same opening.
  // It therefore rereads group_ and _lastId, and returns to the beauty a VIP refusal left there.
  view_.page().push(main, kStyle, rt::Handler(this, &BeautyController::showPage), false);
  main->setBackVisible(false);
  auto* unlock = controllerContainer->unlockController;
  // Without an unlock controller the feature counts as not new: the pager moves freely and the
  // centre ring stays off.
  const bool first = unlock && unlock->getClickState(UnlockType::BTN_BEAUTY) == kRingOn;
  // While the feature is new the page stays on the beauty it opened on.
  ui.list_beauties->setEnableMove(!first);
  ring(ui.frame_center_glow, first);
}

void BeautyController::stackHidden(double showing) {
  // The number tells which showing of the page this hide belongs to. If a newer showing has begun,
  // the pager and the back button are left alone, and only hide() receives the old number.
  if (static_cast<PageLife::Showing>(showing) == view_.page().showing()) {
    view_.forget();
    controllerContainer->mainController->setBackVisible(true);
  }
  view_.page().hide(static_cast<PageLife::Showing>(showing));
}

void BeautyController::refreshValues() {
  // The refresh ends later, so its callback is owned by the page and does not outlive it.
  controllerContainer->mainController->updateBaseValues(view_.page().own(rt::Handler([this] { showValues(); })));
}

void BeautyController::showValues() { view_.setValues(model_.flowers(), model_.crystals()); }

void BeautyController::panelFilled(const BeautyItemVoPtr& vo) {
  UI* ui = view_.page().ui();
  if (!ui) return;
  // A null or unowned beauty gets neither deck button. An owned one gets exactly one: release when
  // she is seated in this group, set otherwise. The set ring plays only while the group has no
  // beauty at all, so it does not urge a swap.
  const bool owned = vo && vo->isEnable;
  const bool seated = owned && vo->configId == ModelManager::getCurrentBeautyId(group_);
  ui->btn_release->setVisible(seated);
  ui->btn_set->setVisible(owned && !seated);
  ring(ui->frame_set_glow, owned && !seated && !groupHasBeauty_);
  // A roll left open on the server opens the box at once.
  const rt::Value open = owned ? vo->rewardsOb : rt::Value::null();
  if (!open.isNullish() && !open["positions"].isNullish()) {
    ui->box_favor->setVisible(true);
    controllerContainer->mainController->setBackVisible(false);
    // Without the plus sign, since this is a roll made earlier and not a gain just won.
    showRoll(open, false);
  } else {
    // A box open over the page before (the pager moved on under it) goes with the back button it hid.
    if (ui->box_favor->visible()) {
      view_.stopRoll();
      controllerContainer->mainController->setBackVisible(true);
    }
    ui->box_favor->setVisible(false);
  }
}

void BeautyController::onTap(rt::MouseEvent& e) {
  UI* ui = view_.page().ui();
  if (!ui) return;
  const rt::EventDispatcher* t = e.target();
  // The arrows are tested before moving(), so paging taps count while the pager is still turning;
  // taps on the other buttons are dropped until it rests.
  if (isWithin(t, ui->clip_left)) return view_.previousPage();
  if (isWithin(t, ui->clip_right)) return view_.nextPage();
  if (view_.moving()) return;
  if (isWithin(t, ui->btn_back)) {
    controllerContainer->mainController->goBack();
  } else if (isWithin(t, ui->btn_add)) {
    showOffers();
  } else if (isWithin(t, ui->btn_get_her)) {
    buy();
  } else if (isWithin(t, ui->btn_favor)) {
    favor(false);
  } else if (isWithin(t, ui->btn_favor_again)) {
    favor(true);
  } else if (isWithin(t, ui->btn_confirm)) {
    rest();
  } else if (isWithin(t, ui->btn_set)) {
    save(true);
  } else if (isWithin(t, ui->btn_release)) {
    save(false);
  } else if (isWithin(t, ui->box_check_skill)) {
    showSkills();
  }
}

// ---- Buying

void BeautyController::buy() {
  const BeautyItemVoPtr vo = view_.shown();
  if (!vo || vo->isEnable) return;
  // Type 3 asks for a VIP level and type 1 for a price; other types go straight to the server.
  if (vo->buyConditionType == 3) {
    auto* vip = controllerContainer->vipController;
    if (vip && !vip->checkVipLevelEnough(vo->buyConditionValue.toInt32())) {
      // Remembered for showPage(), so that coming back to the page returns to her.
      _lastId = vo->configId;
      return;
    }
  } else if (vo->buyConditionType == 1) {
    const rt::Value price = vo->buyConditionValue;
    // Too few flowers open the offers instead of sending the request: with a first entry of term 6
    // and amount 50, and 30 flowers held, 50 > 30 and nothing is bought. A first entry with
    // another term is left to the server.
    if (price.length() > 0 && price[0]["term"].toInt32() == kFlower && price[0]["amount"].toInt32() > model_.flowers())
      return showOffers();
  }
  // The id is copied because the replies come later, when shown() may be another beauty.
  const int32_t id = vo->configId;
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::BEAUTY_BUY, idArgs(id),
            [this](const rt::Value&) {
              if (auto* unlock = controllerContainer->unlockController) unlock->setClickStateClicked(UnlockType::BTN_BEAUTY);
              if (UI* ui = view_.page().ui()) {
                ui->frame_center_glow->removeFromContainer();
                ui->frame_center_glow->stop();
              }
            })
      .then(GameCommand::BEAUTY_GET_INFO, kAllIds)
      .run([this, id] {
        // She is shown owned on her own reply: a failed header refresh must not leave her on sale.
        if (view_.shown()) view_.fillPager(model_.getConfigBeauty(group_, id));
        refreshValues();
      });
  guide("clickGetBeautyEnd");
}

void BeautyController::showOffers() {
  BeautyView::BuyUI& ui = view_.buyAlert().show();
  view_.fillOffers(model_.buyItems());
  // With a parent the pop-up is already on screen: its offers have just been refilled, and it must
  // not be put up a second time.
  if (ui.parent()) return;
  // An exchange never answered (the limit dropped it with the pop-up's chains) does not block a new opening.
  exchanging_.reset();
  controllerContainer->mainController->popUp(view_.buyAlert().window());
}

void BeautyController::buyOffer(int index) {
  const BeautyBuyItemVoPtr offer = view_.offer(index);
  // Once per tap while unanswered, even after the overlay's limit has handed input back.
  if (!offer || exchanging_.busy()) return;
  // Failure and success both give back this same token. If either path left it out, the offers
  // would refuse taps until showOffers() resets the guard.
  const SpendGuard::Spend spend = exchanging_.take();
  RequestChain(command, controllerContainer->loaderController, view_.buyAlert().life())
      .then(GameCommand::CURRENCY_EXCHANGE, idArgs(offer->configId))
      .onFailed([this, spend](int, const std::string&) { exchanging_.giveBack(spend); })
      .run([this, spend] {
        exchanging_.giveBack(spend);
        refreshValues();
      });
}

void BeautyController::closeOffers() { view_.buyAlert().hide(); }

// ---- Favor

void BeautyController::favor(bool again) {
  UI* ui = view_.page().ui();
  const BeautyItemVoPtr vo = view_.shown();
  // A running roll blocks a new one, so a day's favor is not spent twice by quick taps.
  if (!ui || !vo || !vo->isEnable || view_.rolling()) return;
  // Another roll needs the box to be open and at least one heart still unfilled in the last roll,
  // which showRoll() keeps in roll_.
  if (again && (!ui->box_favor->visible() || BeautyView::fullHearts(roll_["positions"]) >= BeautyView::kHearts)) return;
  // Kept for favorReplied(), which shows a repeated roll at once but plays the rolling animation
  // for a first one.
  again_ = again;
  // A first roll clears the numbers left from an earlier one, so they do not show while the new
  // roll runs.
  if (!again) {
    ui->label_rewards->setText("");
    ui->box_items->setVisible(false);
    endGuide();
  }
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::BEAUTY_TRAIN, idArgs(vo->configId))
      .run([this, vo] {
        // The day's favor is spent: the box opens on the roll's own replies, whatever the header refresh does.
        refreshValues();
        // Her favors left come from the store whatever this reply's errno.
        RequestChain(command, controllerContainer->loaderController, view_.page().life())
            .then(GameCommand::BEAUTY_GET_INFO, kAllIds, {}, false)
            .run([this, vo] { favorReplied(vo); });
      });
}

void BeautyController::favorReplied(const BeautyItemVoPtr& favoured) {
  UI* ui = view_.page().ui();
  // vo is the beauty on screen now and favoured the one the request was for. Her count and roll
  // are stored even when the two differ; only the drawing below depends on their being the same.
  const BeautyItemVoPtr vo = view_.shown();
  if (!ui || !vo) return;
  showValues();
  if (const BeautyItemVoPtr fresh = ModelManager::getBeautyVo(favoured->configId))
    favoured->leftFavorCount = fresh->leftFavorCount;
  auto* beauties = data->getSubData<BeautyData>();
  const rt::Value roll = beauties ? beauties->trainData : rt::Value::null();
  // The server holds the roll open until she rests: paging back to her opens it again.
  favoured->rewardsOb = roll;
  // The pager moved on while it was asked for: another beauty's page takes no box (her buttons would refuse it).
  if (vo->configId != favoured->configId) return;
  ui->label_left_times->setText(std::to_string(vo->leftFavorCount) + "/" + std::to_string(vo->maxFavorCount));
  ui->box_favor->setVisible(true);
  controllerContainer->mainController->setBackVisible(false);
  view_.clearHearts();
  if (again_) return showRoll(roll, true);
  view_.roll([this, roll] { showRoll(roll, true); });
}

void BeautyController::showRoll(const rt::Value& roll, bool plus) {
  UI* ui = view_.page().ui();
  if (!ui) return;
  // Kept so that favor() can count the full hearts before allowing another roll.
  roll_ = roll;
  const rt::Value positions = roll["positions"];
  view_.setHearts(positions);
  ui->btn_favor_again->setDisabled(BeautyView::fullHearts(positions) >= BeautyView::kHearts);
  const std::string experience = roll["experience"].isNullish() ? "" : std::to_string(roll["experience"].toInt32());
  // An experience of 30 reads "+30" after a new roll and "30" when panelFilled() reopens an old
  // one.
  ui->label_rewards->setText(plus ? "+" + experience : experience);
  ui->box_items->setVisible(true);
}

void BeautyController::rest() {
  const BeautyItemVoPtr vo = view_.shown();
  if (!vo || !vo->isEnable || view_.rolling()) return;
  const int32_t id = vo->configId;
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::BEAUTY_TRAIN_ENABLE, idArgs(id),
            [this](const rt::Value&) {
              // The box closes on the reply to this command, without waiting for the query after
              // it. The page may be gone by then, hence the check.
              if (UI* ui = view_.page().ui()) ui->box_favor->setVisible(false);
              controllerContainer->mainController->setBackVisible(true);
            })
      .then(GameCommand::BEAUTY_GET_INFO, rt::Value::object({{"ids", listOf({id})}}), {}, false)
      .run([this] { rested(); });
}

void BeautyController::rested() {
  const BeautyItemVoPtr vo = view_.shown();
  if (!vo) return;
  // Taken before the store's numbers overwrite it: going from 3 to 4 plays the upgrade, while
  // staying at 3 does not. If the store has no such beauty, the old numbers stay and nothing
  // plays.
  const int32_t before = vo->level;
  if (const BeautyItemVoPtr fresh = ModelManager::getBeautyVo(vo->configId)) {
    vo->level = fresh->level;
    vo->experience = fresh->experience;
    vo->maxExperience = fresh->maxExperience;
  }
  // Cleared before fillPager(), because panelFilled() opens the favor box again for an owned
  // beauty who still holds a roll.
  vo->rewardsOb = rt::Value::null();
  vo->rewardsText = "";
  roll_ = rt::Value::null();
  view_.fillPager(vo);
  if (vo->level > before) view_.playUpgrade();
}

// ---- The deck slot

void BeautyController::save(bool putOn) {
  const BeautyItemVoPtr vo = view_.shown();
  if (!vo || !vo->isEnable) return;
  // Only putting on needs cards in the group; taking a beauty off is allowed when it is empty.
  if (putOn && ModelManager::isGroupEmpty(group_)) {
    controllerContainer->alertController->showWindow(kNoCards);
    return;
  }
  savedId_ = vo->configId;
  // The command carries the whole group, so the present cards and runes are sent along unchanged.
  // A null beautyId takes the beauty off.
  const rt::Value args = rt::Value::object({{"index", group_},
                                            {"cards", listOf(model_.groupIds(group_, "cards"))},
                                            {"runes", listOf(model_.groupIds(group_, "runes"))},
                                            {"beautyId", putOn ? rt::Value(vo->configId) : rt::Value::null()}});
  RequestChain(command, controllerContainer->loaderController, view_.page().life())
      .then(GameCommand::TROOP_GROUP_SET, args)
      .then(GameCommand::TROOP_GET_INFO, kAllIds,
            [this](const rt::Value&) { groupHasBeauty_ = ModelManager::isCurrentBeautyConfiged(group_); }, false)
      .then(GameCommand::BEAUTY_GET_INFO, kAllIds)
      .run([this] { view_.fillPager(model_.getConfigBeauty(group_, savedId_)); });
  if (putOn) guide("afterBeautyOn");
}

void BeautyController::showSkills() {
  const BeautyItemVoPtr vo = view_.shown();
  if (!vo) return;
  endGuide();
  // Set before the chain starts. closeSkills() clears it, and a load that finishes after that
  // shows nothing.
  skillBeauty_ = vo;
  // Its packages are loaded already: the load may complete inside the call.
  RequestChain(command, controllerContainer->loaderController, view_.page().life()).load(kResourceType).run([this] {
    if (!skillBeauty_) return;
    guide("explainBeautySkill");
    BeautyView::SkillUI& ui = view_.skillInfo().show();
    view_.fillSkills(*skillBeauty_);
    // A window that already has a parent is only refilled.
    if (!ui.parent()) controllerContainer->mainController->popUp(view_.skillInfo().window());
  });
}

void BeautyController::closeSkills() {
  endGuide();
  guide("getBeauty");
  // Held across hide(), so that removePopUp() still receives the window that was on screen.
  const ulvar::ComponentPtr window = view_.skillInfo().window();
  skillBeauty_.reset();
  view_.skillInfo().hide();
  controllerContainer->mainController->removePopUp(window);
}

}  // namespace tarvek
