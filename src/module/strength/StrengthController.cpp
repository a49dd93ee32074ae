/*
 * Runs two twin pages, one for cards and one for runes, on which a main item is raised by using up
 * others. The runes flag passed from method to method picks the page, the lookups, the server
 * commands and the view calls. A visit goes from opening to the choice of main item and materials,
 * with a preview after a choice, then to the request, the animation, a refetch and a redraw.
 * Choices, replies and the animation's end arrive later, so their handlers are tied to the page's
 * life and read the selection again when they run.
 */
#include "module/strength/StrengthController.h"

#include <string>
#include <vector>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/cardChoose/CardBaseInfoUI.h"
#include "layouts/module/strength/StrengthRuneUI.h"
#include "layouts/module/strength/StrengthUI.h"
#include "module/alert/AlertController.h"
#include "module/cardChoose/CardChooseController.h"
#include "module/cardInfo/CardInfoController.h"
#include "module/cardInfo/CardInfoState.h"
#include "module/guide/GuideController.h"
#include "module/strength/StrengthType.h"
#include "module/util/Screen.h"

namespace tarvek {

using UI = StrengthView::UI;
using RuneUI = StrengthView::RuneUI;

namespace {

/// Alerts of a main item that reached its highest level.
constexpr int kCardAtTopAlert = 800;
constexpr int kRuneAtTopAlert = 801;

// A value that is not an array gives an empty list, which mainChosen and materialsChosen treat as
// nothing chosen.
std::vector<int32_t> idsOf(const rt::Value& ids) {
  std::vector<int32_t> out;
  if (ids.isArray())
    for (size_t i = 0; i < ids.length(); ++i) out.push_back(ids[i].toInt32());
  return out;
}

}  // namespace

StrengthController::StrengthController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                       ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  // One listener on the whole page takes the clicks, and the tap method finds the button from the
  // event's target. It is added for each window built and tied to that window's life.
  view_.built = [this](UI& ui) {
    ui.addEventListener(rt::MouseEvent::CLICK, view_.window().life(), this, &StrengthController::onCardTap);
  };
  view_.runeBuilt = [this](RuneUI& ui) {
    ui.addEventListener(rt::MouseEvent::CLICK, view_.runeWindow().life(), this, &StrengthController::onRuneTap);
  };
  view_.itemChangeHandler = rt::Handler([this] { preview(false); });
  view_.runeItemChangeHandler = rt::Handler([this] { preview(true); });
}

PageLife& StrengthController::page(bool runes) {
  // The two windows are of different types, so both are cast to their common base for the
  // conditional to compile.
  return runes ? static_cast<PageLife&>(view_.runeWindow()) : static_cast<PageLife&>(view_.window());
}

// Looks the item up again by id, because an item object made before a strengthening or refetch may
// hold old values.
CardItemVoPtr StrengthController::fresh(bool runes, int32_t sId) const {
  return runes ? StrengthModel::getRuneItemVo(sId) : StrengthModel::getCardItemVo(sId);
}

void StrengthController::guide(const char* event) {
  if (auto* g = controllerContainer->guideContriller) g->dispatchGuideEvent(event);
}

// ---- Opening

void StrengthController::showWindow(const CardItemVoPtr& vo) {
  // The passed item gives just its id; the page works on an object of its own. Null opens the page
  // without a main item.
  entry_ = vo ? StrengthModel::getCardItemVo(vo->sId) : nullptr;
  openCard();
}

void StrengthController::showRuneWindow(const CardItemVoPtr& vo) {
  entry_ = vo ? StrengthModel::getRuneItemVo(vo->sId) : nullptr;
  openRune();
}

void StrengthController::openCard() {
  // The page opens whatever 205 answers: a failure keeps the former bonus.
  RequestChain(command, controllerContainer->loaderController, alive_)
      .load(kResourceType)
      .then(GameCommand::CARD_GET_STRENGTHEN_ADDN_EXPERIENCE, rt::Value::null(), {}, false)
      .run([this] { cardLoaded(); });
}

void StrengthController::openRune() {
  // The bonus request belongs to the card page; runes need the resources alone.
  RequestChain(command, controllerContainer->loaderController, alive_).load(kResourceType).run([this] { runeLoaded(); });
}

void StrengthController::prepare(bool runes) {
  if (runes) {
    // The window is shown before its init. refetched also comes through here to reset a page that
    // is already open.
    view_.runeWindow().show();
    view_.initRune();
  } else {
    view_.window().show();
    view_.init();
  }
  view_.playAdd(runes, false);
}

void StrengthController::cardLoaded() {
  controllerContainer->loaderController->hide();
  prepare(false);
  // The running guide is ended before the event goes out; the other way round, endGuide could stop
  // what the event had just started.
  if (auto* g = controllerContainer->guideContriller) g->endGuide();
  guide("clickSelectButton");
  // Set after prepare, whose init resets the page. The handler pushed below takes no argument, so
  // openCard relies on entry_ here as well.
  if (entry_) view_.setShowItemVo(entry_);
  view_.window().push(controllerContainer->mainController, "PANEL", rt::Handler(this, &StrengthController::openCard));
}

void StrengthController::runeLoaded() {
  controllerContainer->loaderController->hide();
  prepare(true);
  if (entry_) view_.setShowRuneItemVo(entry_);
  view_.runeWindow().push(controllerContainer->mainController, "PANEL", rt::Handler(this, &StrengthController::openRune));
}

// ---- Taps

void StrengthController::onCardTap(rt::MouseEvent& e) {
  UI* ui = view_.window().ui();
  if (!ui) return;
  // The branches return, so a tap starts one action at most and a tap elsewhere does nothing.
  // Controls in parts that may be hidden are tested for visibility as well.
  const rt::EventDispatcher* t = e.target();
  auto* head = ui->item_info;
  if (head->btn_choose_card->visible() && isWithin(t, head->btn_choose_card)) return chooseMain(false);
  if (ui->box_properties->visible() && isWithin(t, ui->btn_change_card)) return chooseMain(false);
  if (isWithin(t, ui->box_add)) return chooseMaterials(false);
  if (isWithin(t, ui->btn_strength)) return strengthen(false);
  if (head->box_card->visible() && isWithin(t, head->image_check_info)) return checkInfo(false);
}

void StrengthController::onRuneTap(rt::MouseEvent& e) {
  RuneUI* ui = view_.runeWindow().ui();
  if (!ui) return;
  const rt::EventDispatcher* t = e.target();
  if (ui->box_choose->visible() && isWithin(t, ui->btn_choose_rune)) return chooseMain(true);
  if (ui->box_properties->visible() && isWithin(t, ui->btn_change_rune)) return chooseMain(true);
  if (isWithin(t, ui->btn_add)) return chooseMaterials(true);
  if (isWithin(t, ui->btn_strength)) return strengthen(true);
  if (ui->box_properties->visible() && isWithin(t, ui->image_check_info)) return checkInfo(true);
}

// ---- Choosing

void StrengthController::chooseMain(bool runes) {
  std::vector<int32_t> preselected;
  if (selected(runes)) preselected.push_back(selected(runes)->sId);
  // An item at level 9 of 10 is offered, one at 10 of 10 is not, since it has nothing to gain.
  auto filter = [](const CardItemVo& vo) { return vo.level != vo.maxLevel; };
  controllerContainer->cardChooseController->showWindow(
      runes ? CardChooseType::RUNE_SINGLE : CardChooseType::CARD_SINGLE,
      page(runes).own(rt::Handler([this, runes](rt::Value ids) { mainChosen(runes, ids); })), filter, preselected);
}

void StrengthController::mainChosen(bool runes, const rt::Value& ids) {
  std::vector<int32_t> chosen = idsOf(ids);
  // Nothing chosen puts the page back to its start through init and skips the preview.
  if (chosen.empty()) {
    if (runes) view_.initRune(false);
    else view_.init(false);
    return;
  }
  CardItemVoPtr main = fresh(runes, chosen.front());
  if (runes) view_.setShowRuneItemVo(main);
  else view_.setShowItemVo(main);
  // The new main item cannot feed itself: its first listing leaves the row.
  CardItemVoArray& row = materials(runes);
  // Compared by id, because main is a new object and its pointer would match none in the row.
  // Materials 4, 7 and 9 with main item 7 become 4 and 9. The break is needed: erase has made the
  // iterator invalid.
  for (auto it = row.begin(); it != row.end(); ++it)
    if (*it && (*it)->sId == main->sId) {
      row.erase(it);
      break;
    }
  // The rest are rebuilt in place through the reference; empty places stay empty.
  for (auto& vo : row)
    if (vo) vo = fresh(runes, vo->sId);
  view_.showMaterials(runes);
  preview(runes);
  view_.playAdd(runes, true);
}

void StrengthController::chooseMaterials(bool runes) {
  CardItemVoPtr main = selected(runes);
  if (!main) return;
  std::vector<int32_t> preselected;
  for (const auto& vo : materials(runes))
    if (vo) preselected.push_back(vo->sId);
  // Copied by value, because the filter is handed to the choice window and may run after this
  // method has returned.
  const int32_t mainId = main->sId;
  auto filter = [mainId, runes](const CardItemVo& vo) {
    // Materials are used up, so the main item and members of a group are not offered.
    return vo.sId != mainId && !(runes ? StrengthModel::getIsRuneInGroup(vo.sId) : StrengthModel::getIsCardInGroup(vo.sId));
  };
  controllerContainer->cardChooseController->showWindow(
      runes ? CardChooseType::RUNE_MULTY : CardChooseType::CARD_MULTY,
      page(runes).own(rt::Handler([this, runes](rt::Value ids) { materialsChosen(runes, ids); })), filter,
      preselected);
}

void StrengthController::materialsChosen(bool runes, const rt::Value& ids) {
  CardItemVoArray& row = materials(runes);
  // The answer is the whole new choice, not an addition: a row of 4 and 7 answered with 7 and 9
  // becomes 7 and 9. An empty answer empties the row, and the preview then runs without materials.
  row.clear();
  for (int32_t id : idsOf(ids)) row.push_back(fresh(runes, id));
  view_.showMaterials(runes);
  preview(runes);
}

// Works out locally what the main item would become with the present materials, and sends nothing.
// The real values come with the refetch after a strengthening.
void StrengthController::preview(bool runes) {
  CardItemVoPtr main = selected(runes);
  if (!main) return;
  CardItemVoPtr after =
      model_.getNewItemVo(runes ? StrengthType::RUNE : StrengthType::CARD, *main, &materials(runes));
  if (runes) view_.setNewRuneVo(after);
  else view_.setNewVo(after);
}

void StrengthController::checkInfo(bool runes) {
  if (CardItemVoPtr main = selected(runes))
    controllerContainer->cardInfoController->showWindow(main, false, CardInfoState::NO_BUTTONS);
}

// ---- Strengthening

void StrengthController::strengthen(bool runes) {
  CardItemVoPtr main = selected(runes);
  rt::Value ids = rt::Value::array();
  for (const auto& vo : materials(runes))
    if (vo) ids.push(vo->sId);
  // Without a main item or any material no request is sent; empty places in the row do not count
  // as materials.
  if (main && ids.length() > 0) {
    rt::Value args = rt::Value::object({{"aimId", main->sId}, {"ids", ids}});
    RequestChain(command, controllerContainer->loaderController, page(runes).life())
        .then(runes ? GameCommand::RUNE_STRENGTHEN : GameCommand::CARD_STRENGTHEN, args)
        .run([this, runes] { strengthened(runes); });
  }
  // Sent for each tap on the card page's button, even when no request went out, and without
  // waiting for the reply.
  if (!runes) guide("clickStrengthEnd");
}

void StrengthController::strengthened(bool runes) {
  controllerContainer->mainController->updateBaseValues();
  controllerContainer->loaderController->show();
  ulvar::FrameClip* clip = nullptr;
  ulvar::Component* window = page(runes).window().get();
  if (runes && view_.runeWindow().ui()) clip = view_.runeWindow().ui()->frame_strength;
  if (!runes && view_.window().ui()) clip = view_.window().ui()->frame_strength;
  // Without the animation's frames there is nothing to wait for.
  if (!clip || !window || clip->totalFrame() <= 0) return refetch(runes);
  clip->setVisible(true);
  // Taps on the window's children are off while the animation plays, so the main item and
  // materials cannot be changed there before the refetch. refetch turns them on again.
  window->setMouseChildren(false);
  clip->playFromTo({}, {}, page(runes).own(rt::Handler([this, runes] { refetch(runes); })));
}

void StrengthController::refetch(bool runes) {
  // Reached after the animation or directly when there is none, so it undoes the lock and hides
  // the clip without asking whether either was set.
  if (ulvar::Component* window = page(runes).window().get()) window->setMouseChildren(true);
  if (runes && view_.runeWindow().ui()) view_.runeWindow().ui()->frame_strength->setVisible(false);
  if (!runes && view_.window().ui()) view_.window().ui()->frame_strength->setVisible(false);
  RequestChain(command, controllerContainer->loaderController, page(runes).life())
      .then(runes ? GameCommand::RUNE_GET_INFO : GameCommand::CARD_GET_INFO,
            rt::Value::object({{"ids", rt::Value::null()}}))
      // The server has consumed the materials already: listing them again would send spent ids.
      .onFailed([this, runes](int, const std::string&) { view_.clearAfter(runes); })
      .run([this, runes] { refetched(runes); });
}

void StrengthController::refetched(bool runes) {
  CardItemVoPtr main = selected(runes);
  if (main) {
    // The selected object still has the values from before the strengthening, so just its id is
    // used and the refetched values are looked up.
    CardItemVoPtr now = fresh(runes, main->sId);
    // At 10 of 10 the player gets the alert and the page is reset, as chooseMain would not offer
    // that item again; at 9 of 10 it stays as the main item with its new values.
    if (now->level >= now->maxLevel) {
      controllerContainer->alertController->showWindow(runes ? kRuneAtTopAlert : kCardAtTopAlert);
      prepare(runes);
    } else if (runes) {
      view_.setShowRuneItemVo(now);
    } else {
      view_.setShowItemVo(now);
    }
  }
  // Comes last on each path, as after a failed refetch, because the listed materials are spent
  // whatever became of the main item.
  view_.clearAfter(runes);
}

}  // namespace tarvek
