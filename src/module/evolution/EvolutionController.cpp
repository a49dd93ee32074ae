/*
 * Drives two pages that change a card: one rolls new base values and keeps or drops them, the
 * other consumes a material card in one of two modes. Opening a page stores the chosen card in a
 * member, loads resources, then builds the page from that member, which is also how a re-show
 * restores it. One click listener per page sorts taps by target and starts a picker or a request
 * chain. Replies go back to the view, whose card objects are the input for the next request, so
 * the view must be filled before an action can do anything.
 */
#include "module/evolution/EvolutionController.h"

#include <algorithm>
#include <string>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "core/GameError.h"
#include "layouts/module/cardChoose/CardBaseInfoUI.h"
#include "layouts/module/evolution/CultivateUI.h"
#include "layouts/module/evolution/EvolutionUI.h"
#include "module/alert/AlertController.h"
#include "module/cardChoose/CardChooseController.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/cardInfo/CardInfoState.h"
#include "module/rankFight/RankFightController.h"
#include "module/util/Screen.h"
#include "runtime/core/Trace.h"

namespace tarvek {

using CultivateUI = EvolutionView::CultivateUI;
using UI = EvolutionView::UI;

EvolutionController::EvolutionController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                         ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  // The listener is added when the page is built, not here, because its widgets do not exist yet.
  // It is registered with the page's own lifetime, so a rebuilt page gets its listener again.
  view_.cultivatePage().onBuilt([this](CultivateUI& ui) {
    ui.addEventListener(rt::MouseEvent::CLICK, view_.cultivatePage().life(), this, &EvolutionController::onCultivateTap);
  });
  view_.window().onBuilt([this](UI& ui) {
    ui.addEventListener(rt::MouseEvent::CLICK, view_.window().life(), this, &EvolutionController::onEvolutionTap);
  });
}

// Anything but an array counts as an empty choice. What that means is up to the caller: the main
// pickers clear their page, the material picker leaves it as it is.
std::vector<int32_t> EvolutionController::idsOf(const rt::Value& ids) {
  std::vector<int32_t> out;
  if (ids.isArray())
    for (size_t i = 0; i < ids.length(); ++i) out.push_back(ids[i].toInt32());
  return out;
}

void EvolutionController::checkInfo(const CardItemVoPtr& vo) {
  if (vo) controllerContainer->cardInfoController->showWindow(vo, false, CardInfoState::NO_BUTTONS);
}

// ---- Cultivation: opening

void EvolutionController::showCultivateWindow(const CardItemVoPtr& vo) {
  // Only the instance id is taken from the caller's item. Keeping a roll later writes into the
  // page's card object, so the page should not work on the caller's.
  cultivateCard_ = vo ? EvolutionModel::getCardItemVo(vo->sId) : nullptr;
  // The page opens only once the currencies are in; a failed refresh closes the overlay with its alert.
  controllerContainer->loaderController->show();
  controllerContainer->mainController->updateBaseValues(rt::Handler(this, &EvolutionController::loadCultivate));
}

// Entered after the currency refresh and again on each re-show, so a re-show does not fetch the
// currencies a second time. The chain uses the controller's lifetime because the page may not be
// up yet.
void EvolutionController::loadCultivate() {
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load(kResourceType)
      .run([this] { buildCultivate(); });
}

void EvolutionController::buildCultivate() {
  controllerContainer->loaderController->hide();
  view_.cultivatePage().show();
  // The reset comes before the card is set, so nothing of a former card or roll stays on the page;
  // with no card remembered, the page remains in this empty state.
  view_.initCultivate();
  if (cultivateCard_) view_.setShowCultivateItemVo(cultivateCard_);
  showPills();
  // The re-show handler takes no card, which is why cultivateCard_ has to follow every choice made
  // on the page.
  view_.cultivatePage().push(controllerContainer->mainController, "PANEL",
                             rt::Handler(this, &EvolutionController::loadCultivate));
}

void EvolutionController::showPills() { view_.setCultivatePill(model_.getCultivatePill()); }

// ---- Cultivation: taps

void EvolutionController::onCultivateTap(rt::MouseEvent& e) {
  CultivateUI* ui = view_.cultivatePage().ui();
  if (!ui) return;
  const rt::EventDispatcher* t = e.target();
  auto* head = ui->item_info;
  // The first match wins and ends the handler. Visibility is tested along with the hit for the
  // buttons that come and go with the page's state, so a hidden one cannot start its action.
  if (head->btn_choose_card->visible() && isWithin(t, head->btn_choose_card)) return chooseCultivateCard();
  if (ui->box_properties->visible() && isWithin(t, ui->btn_change_card)) return chooseCultivateCard();
  if (ui->btn_confirm->visible() && isWithin(t, ui->btn_confirm)) return confirmRoll();
  if (ui->btn_cancel->visible() && isWithin(t, ui->btn_cancel)) return view_.discardRoll();
  if (ui->btn_cultivate->visible() && isWithin(t, ui->btn_cultivate)) return cultivate();
  if (isWithin(t, ui->btn_add)) return controllerContainer->rankFightController->showExchangeWindow();
  if (head->box_card->visible() && isWithin(t, head->image_check_info)) return checkInfo(view_.cultivateVo);
}

void EvolutionController::chooseCultivateCard() {
  // The filter passed last limits the picker to cards the model accepts for cultivation.
  controllerContainer->cardChooseController->showWindow(
      CardChooseType::CARD_SINGLE,
      view_.cultivatePage().own(rt::Handler([this](rt::Value ids) { cultivateCardChosen(ids); })),
      [](const CardItemVo& vo) { return EvolutionModel::getIsCardEnableCultivate(&vo); });
}

void EvolutionController::cultivateCardChosen(const rt::Value& ids) {
  std::vector<int32_t> chosen = idsOf(ids);
  // An empty choice also forgets the remembered card; otherwise the next re-show would bring back
  // the one just removed.
  if (chosen.empty()) {
    cultivateCard_ = nullptr;
    return view_.initCultivate();
  }
  cultivateCard_ = EvolutionModel::getCardItemVo(chosen.front());
  view_.setShowCultivateItemVo(cultivateCard_);
}

// ---- Cultivation: roll, keep, discard

void EvolutionController::cultivate() {
  CardItemVoPtr vo = view_.cultivateVo;
  if (!vo) return;
  // The roll is refused only when both potentials are used up. With attack 0 and hp 12 it still
  // goes out.
  if (vo->attackPotential == 0 && vo->hpPotential == 0)
    return controllerContainer->alertController->showWindow(GameError::ERROR_STOP_CULTIVATE);
  // The pills are counted again whatever the roll's errno.
  RequestChain(command, controllerContainer->loaderController, view_.cultivatePage().life())
      .then(GameCommand::CARD_TRAIN, rt::Value::object({{"id", vo->sId}}),
            [this](const rt::Value& content) { rolled(content); }, false)
      .run([this] { refreshPills(); });
}

// The deltas are handed to the view as a pending roll; the card itself is unchanged until the roll
// is confirmed. A reply that is not an object leaves the page as it was.
void EvolutionController::rolled(const rt::Value& content) {
  if (!content.isObject()) return rt::trace("cultivation: a roll without its deltas");
  view_.setDeltas(content["atDelta"].toInt32(), content["hpDelta"].toInt32());
}

void EvolutionController::refreshPills() {
  // The pills are counted in the callback, since the model would give the old number before the
  // base values have arrived.
  controllerContainer->mainController->updateBaseValues(
      view_.cultivatePage().own(rt::Handler(this, &EvolutionController::showPills)));
  // Only the roll's wait blocks input; the count follows when it comes.
  controllerContainer->loaderController->hide();
}

void EvolutionController::confirmRoll() {
  CardItemVoPtr vo = view_.cultivateVo;
  // Without a pending roll there is nothing to keep, so a tap that comes after a discard sends no
  // request.
  if (!vo || !view_.hasRoll()) return;
  rt::Value one = rt::Value::array();
  one.push(vo->sId);
  // The card alone comes back first; the whole table follows behind the same overlay, so the store never
  // stays holding one card.
  RequestChain(command, controllerContainer->loaderController, view_.cultivatePage().life())
      .then(GameCommand::CARD_TRAIN_ENABLE, rt::Value::object({{"id", vo->sId}}), [this](const rt::Value&) { kept(); })
      .then(GameCommand::CARD_GET_INFO, rt::Value::object({{"ids", one}}),
            [this](const rt::Value& content) { keptCardRead(content); })
      .then(GameCommand::CARD_GET_INFO, rt::Value::object({{"ids", rt::Value::null()}}))
      .run();
}

// The view's discard only ends the pending state here: the server has already accepted the roll,
// and the next reply brings the resulting values.
void EvolutionController::kept() { view_.discardRoll(); }

// Works out the card's new potentials from the values the server returns, not from the deltas
// shown earlier, so the page ends up with what was really stored.
void EvolutionController::keptCardRead(const rt::Value& content) {
  CardItemVoPtr vo = view_.cultivateVo;
  const rt::Value entry = content.isArray() && content.length() > 0 ? content[0] : rt::Value();
  if (!vo || !entry.isObject()) return rt::trace("cultivation: the kept card's reply has no entry; values kept");
  const rt::Value force = entry["fightForce"];
  const int32_t attack = force["at"].toInt32(), hp = force["hp"].toInt32(), level = entry["level"].toInt32();
  // The potential depends on the card's level as well as on its value, so the level is taken from
  // the same reply. No result means that the tables have nothing for that level.
  auto attackPotential = EvolutionModel::potentialOf(vo->attackPotentials, vo->attacks, level, attack);
  auto hpPotential = EvolutionModel::potentialOf(vo->hpPotentials, vo->hps, level, hp);
  if (!attackPotential || !hpPotential)
    rt::trace("cultivation: no cap or base for level " + std::to_string(level) + "; its potential reads 0");
  view_.setCultivateValues(attack, hp, attackPotential.value_or(0), hpPotential.value_or(0));
  // The object is updated only if the reply is about the same card. These fields must be current
  // because cultivate reads both potentials to decide whether another roll is allowed.
  if (entry["id"].toInt32() != vo->sId) return;
  vo->attack = attack;
  vo->hp = hp;
  vo->attackPotential = attackPotential.value_or(0);
  vo->hpPotential = hpPotential.value_or(0);
}

// ---- Evolution and refresh

void EvolutionController::showEvolutionWindow(const CardItemVoPtr& vo) { open(false, vo); }
void EvolutionController::showRefreshWindow(const CardItemVoPtr& vo) { open(true, vo); }

void EvolutionController::open(bool refreshMode, const CardItemVoPtr& vo) {
  // Card and mode are stored before the load starts, because buildEvolution takes no arguments and
  // reads both when the load ends and on each re-show.
  evolutionCard_ = vo ? EvolutionModel::getCardItemVo(vo->sId) : nullptr;
  refreshMode_ = refreshMode;
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load(kResourceType)
      .run([this] { buildEvolution(); });
}

void EvolutionController::buildEvolution() {
  controllerContainer->loaderController->hide();
  view_.window().show();
  view_.init();
  if (evolutionCard_) view_.setShowEvolutionItemVo(evolutionCard_, refreshMode_);
  // Re-show returns straight to this method, not to open, so the resources are not loaded again
  // and the mode stays as it was.
  view_.window().push(controllerContainer->mainController, "PANEL",
                      rt::Handler(this, &EvolutionController::buildEvolution));
}

// Returns a reference to the model's list. The pickers copy it, since their filters may run after
// this call has ended.
const std::vector<int32_t>& EvolutionController::modeList() {
  return refreshMode_ ? model_.getRefreshFilterArr() : model_.getEvolutionFilterArr();
}

void EvolutionController::onEvolutionTap(rt::MouseEvent& e) {
  UI* ui = view_.window().ui();
  if (!ui) return;
  const rt::EventDispatcher* t = e.target();
  auto* head = ui->item_info;
  if (head->btn_choose_card->visible() && isWithin(t, head->btn_choose_card)) return chooseMain();
  if (ui->btn_change_card->visible() && isWithin(t, ui->btn_change_card)) return chooseMain();
  // No visibility test is needed for this button: chooseMaterial returns at once while no main
  // card is set.
  if (isWithin(t, ui->btn_card_1)) return chooseMaterial();
  // The two buttons share one action. Which box is visible only decides which tap counts; the
  // request itself follows refreshMode_.
  if (ui->box_evolute->visible() && isWithin(t, ui->btn_evolute)) return act();
  if (ui->box_refresh->visible() && isWithin(t, ui->btn_refresh)) return act();
  if (head->box_card->visible() && isWithin(t, head->image_check_info)) return checkInfo(view_.mainVo);
}

void EvolutionController::chooseMain() {
  std::vector<int32_t> list = modeList();
  // The filter compares configuration ids, not instance ids, so every copy of a listed card is
  // offered.
  controllerContainer->cardChooseController->showWindow(
      CardChooseType::CARD_SINGLE, view_.window().own(rt::Handler([this](rt::Value ids) { mainChosen(ids); })),
      [list](const CardItemVo& vo) { return std::find(list.begin(), list.end(), vo.configId) != list.end(); });
}

void EvolutionController::mainChosen(const rt::Value& ids) {
  std::vector<int32_t> chosen = idsOf(ids);
  if (chosen.empty()) {
    // Forgetting the card keeps a re-show from restoring it, and the reset empties the page.
    evolutionCard_ = nullptr;
    return view_.init();
  }
  evolutionCard_ = EvolutionModel::getCardItemVo(chosen.front());
  view_.setShowEvolutionItemVo(evolutionCard_, refreshMode_);
}

void EvolutionController::chooseMaterial() {
  CardItemVoPtr main = view_.mainVo;
  if (!main) return;
  std::vector<int32_t> list = modeList();
  // The ids are copied out so that the filter holds plain numbers and does not depend on the
  // view's main card staying the same.
  const int32_t mainId = main->sId, configId = main->configId;
  auto filter = [list, mainId, configId](const CardItemVo& vo) {
    // With a main card of sId 7 and configId 30, card 8 of configuration 30 is offered unless it
    // is in a group. Card 7 itself is refused, so a card cannot be consumed into itself, and so is
    // any card of configuration 31.
    return vo.sId != mainId && vo.configId == configId &&
           std::find(list.begin(), list.end(), vo.configId) != list.end() && !EvolutionModel::getIsCardInGroup(vo.sId);
  };
  controllerContainer->cardChooseController->showWindow(
      CardChooseType::CARD_SINGLE, view_.window().own(rt::Handler([this](rt::Value ids) { materialChosen(ids); })),
      filter);
}

void EvolutionController::materialChosen(const rt::Value& ids) {
  std::vector<int32_t> chosen = idsOf(ids);
  // An empty choice keeps the material already set, unlike the main picker, which clears the page.
  if (chosen.empty()) return;
  view_.setMaterialCard(EvolutionModel::getCardItemVo(chosen.front()));
}

void EvolutionController::act() {
  CardItemVoPtr main = view_.mainVo, material = view_.materialVo;
  // Both cards must be on the page, as the request names the two of them.
  if (!main || !material) return;
  rt::Value args;
  // The two commands expect different arguments. For main card 7 and material 9, a refresh sends
  // aimId 7 with stuffIds as the array [9], an evolution sends aimId 7 with stuffId as the single
  // number 9.
  if (refreshMode_) {
    rt::Value stuff = rt::Value::array();
    stuff.push(material->sId);
    args = rt::Value::object({{"aimId", main->sId}, {"stuffIds", stuff}});
  } else {
    args = rt::Value::object({{"aimId", main->sId}, {"stuffId", material->sId}});
  }
  RequestChain(command, controllerContainer->loaderController, view_.window().life())
      .then(refreshMode_ ? GameCommand::CARD_REFRESH : GameCommand::CARD_EVOLVE, args)
      .run([this] { acted(); });
}

// The page is emptied because the material is used up and the main card object holds values from
// before the change. The remembered card is dropped with it, while the mode stays, so another card
// can be chosen right away.
void EvolutionController::acted() {
  evolutionCard_ = nullptr;
  view_.init();
}

}  // namespace tarvek
