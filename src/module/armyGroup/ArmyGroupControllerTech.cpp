// The tech tab of the corps page and its tribute window.
#include <charconv>
#include <climits>

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "core/GameError.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "module/alert/AlertController.h"
#include "module/armyGroup/ArmyGroupConfig.h"
#include "module/armyGroup/ArmyGroupController.h"
#include "module/armyGroup/ArmyGroupTaps.h"
#include "module/util/Screen.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "util/ModelManager.h"

namespace tarvek {

using armyGroup::onTap;

namespace {

/// The typed digits as a number; 0 for an empty or unreadable text.
int64_t typedAmount(const std::string& text) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be a number: "120" gives 120, while "12a" stops early and gives 0, as does
  // a number too large for 64 bits. A leading minus is read, so callers check the range
  // themselves.
  return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

}  // namespace

// Connects the tech list and its two buttons. Picking a row leads to techSelected, which shows
// that tech's detail; the tribute window later asks shownTech for the tech on display, so a
// tribute goes to the tech the player is looking at.
void ArmyGroupController::wireTech(ArmyGroupView::UI& ui) {
  const auto& life = view_.page.life();
  auto& tab = *ui.box_tech;
  tab.list_heads->renderHandler = rt::Handler(this, &ArmyGroupController::renderTechRow);
  tab.list_heads->selectHandler = rt::Handler(this, &ArmyGroupController::techSelected);
  onTap(tab.btn_donate, life, [this] { showDonate(); });
  onTap(tab.btn_shop, life, [this] { showShop(); });
}

void ArmyGroupController::showTech() {
  auto* ui = view_.page.ui();
  if (!ui) return;
  auto& tab = *ui->box_tech;
  ArmyGroupView::showTechHeader(tab, model_.getMyGroupVo());
  const auto techs = model_.getTechList();
  rt::Value rows = rt::Value::array();
  for (const auto& vo : techs) rows.push(rt::Value(std::make_shared<ArmyGroupTechItemVo>(vo)));
  // Read before setArray brings in the new rows, since the old index is the fallback below.
  const int before = tab.list_heads->selectedIndex();
  tab.list_heads->setArray(rows);
  tab.box_arrow->setVisible(techs.size() >= 6);
  tab.btn_shop->setVisible(model_.getIsEnableShop());
  tab.btn_donate->setVisible(true);
  // selectTech reads the row at its index, so an empty list must not get that far.
  if (techs.empty()) return;
  // The tech shown before stays shown; else the row at the same index, the first at the start.
  size_t index = before >= 0 && static_cast<size_t>(before) < techs.size() ? static_cast<size_t>(before) : 0;
  // If index 2 with type 7 was shown and type 7 now stands in row 4, row 4 is chosen. If type 7 is
  // gone, index 2 is kept while the list has more than two rows, else row 0 is taken.
  if (auto type = shownTech())
    for (size_t i = 0; i < techs.size(); ++i)
      if (techs[i].type == *type) index = i;
  selectTech(index);
}

// The index must lie within the list, which showTech and donateRefused see to before they call.
// The detail is drawn here directly, so it does not depend on the list calling techSelected for a
// selection made in code.
void ArmyGroupController::selectTech(size_t index) {
  auto* ui = view_.page.ui();
  if (!ui) return;
  auto& tab = *ui->box_tech;
  auto* list = tab.list_heads;
  const auto& records = list->simulateArray();
  // Writes every record, so the former selection is cleared in the same pass that sets the new
  // one.
  for (size_t i = 0; i < records.size(); ++i) records[i]->selected = i == index;
  list->update();
  list->setSelectedIndex(static_cast<int>(index));
  rt::Value rows = list->array();
  if (auto vo = rows[index].as<ArmyGroupTechItemVo>()) ArmyGroupView::showTechDetail(tab, *vo);
}

// The data of box_tech holds the type of the tech on display. Anything but a number means that
// none is shown yet, and the callers then get nullopt instead of a type that could be mistaken for
// a real one.
std::optional<int32_t> ArmyGroupController::shownTech() const {
  auto* ui = view_.page.ui();
  if (!ui || !ui->box_tech->data.isNumber()) return std::nullopt;
  return ui->box_tech->data.toInt32();
}

void ArmyGroupController::renderTechRow(ArmyGroupView::HeadCell* cell, const rt::Value& item) {
  if (cell) ArmyGroupView::renderTechHead(*cell, item);
}

void ArmyGroupController::techSelected(ArmyGroupView::HeadCell* cell, const rt::Value& item) {
  auto* ui = view_.page.ui();
  if (!cell || !ui) return;
  cell->image_selected->setVisible(cell->selected());
  auto vo = item.as<ArmyGroupTechItemVo>();
  if (cell->selected() && vo) ArmyGroupView::showTechDetail(*ui->box_tech, *vo);
}

// ---- The tribute window

void ArmyGroupController::showDonate() {
  if (!view_.page.ui()) return;
  bool built = false;
  auto window = view_.tributaryWindow(built);
  if (built) wireTributary(*window);
  // An option bound during an earlier opening must not carry over into this one.
  boundOption_.reset();
  const auto options = model_.getDonateList();
  // An empty result compares unequal to the fund tech, so with no tech on display the option list
  // opens.
  fundPath_ = shownTech() == ArmyGroupConfig::kFundTech;
  if (fundPath_) {
    window->box_back->setVisible(false);
    // The fund path shows no list to choose from, so the first option with a free amount is bound
    // here. Without one, the add, max and confirm buttons have no effect.
    for (const auto& option : options)
      if (!option.isFixed && !boundOption_) boundOption_ = option;
    if (!boundOption_) rt::trace("army group: no typed tribute option; the fund amount box takes no amount");
    openAmountBox();
  } else {
    window->box_back->setVisible(true);
    window->box_donate->setVisible(false);
    rt::Value rows = rt::Value::array();
    for (const auto& option : options) rows.push(rt::Value(std::make_shared<ArmyGroupTechDonateItemVo>(option)));
    window->list_items->setArray(rows);
  }
  if (!window->parent()) controllerContainer->mainController->popUp(window);
}

void ArmyGroupController::wireTributary(ArmyGroupView::TributaryUI& window) {
  const auto& life = view_.page.life();
  window.list_items->renderHandler = rt::Handler(this, &ArmyGroupController::renderDonateRow);
  window.list_items->clickHandler = rt::Handler(this, &ArmyGroupController::donateRowTapped);
  onTap(window.btn_close, life, [this] { closeDonate(); });
  auto& box = *window.box_donate;
  onTap(box.btn_add, life, [this] { addAmount(); });
  onTap(box.btn_max, life, [this] { maxAmount(); });
  onTap(box.btn_confirm, life, [this] { confirmAmount(); });
  onTap(box.btn_cancel, life, [this] { cancelAmount(); });
}

void ArmyGroupController::renderDonateRow(ArmyGroupView::DonateRow* row, const rt::Value& item) {
  if (row) ArmyGroupView::renderDonate(*row, item);
}

void ArmyGroupController::donateRowTapped(ulvar::ListClickEvent* click) {
  auto [row, vo] = armyGroup::clickedRow<ArmyGroupView::DonateRow, ArmyGroupTechDonateItemVo>(click);
  if (row && isWithin(click->target.get(), row->btn_choose)) chooseOption(*vo);
}

void ArmyGroupController::chooseOption(const ArmyGroupTechDonateItemVo& option) {
  boundOption_ = option;
  // An option with a free amount goes on to the amount box; a fixed one needs only a yes to its
  // price.
  if (!option.isFixed) return openAmountBox();
  const RichText text = RichText()
                            .text(option.btnLabel)
                            .mark(ArmyGroupConfig::NEED_COST)
                            .text(std::to_string(option.currencyAmount) + ModelManager::getCoinName(option.currencyTerm));
  // Only the id is kept, because the handler runs later, when the option behind the reference may
  // no longer exist.
  const int32_t id = option.id;
  controllerContainer->alertController->showAlert(text, view_.page.own(rt::Handler([this, id] {
                                                    auto type = shownTech();
                                                    // The tech is read when the player agrees, not when
                                                    // the question is put. With none on display, or with
                                                    // an id of 0, nothing is sent.
                                                    if (!type || id == 0) return;
                                                    donate(GameCommand::CROPS_TRIBUTE_DONATE_FIXED,
                                                           rt::Value::object({{"addnType", *type}, {"tributeId", id}}));
                                                  })),
                                                  rt::Handler([] {}));
}

void ArmyGroupController::openAmountBox() {
  auto window = view_.tributaryWindowIfBuilt();
  if (!window) return;
  auto& box = *window->box_donate;
  box.setVisible(true);
  // typedAmount reads the empty text as 0, so confirming sends nothing until an amount is entered.
  box.input_num->setText("");
  box.input_num->textField().setNeedsSoftKeyboard(true);
  if (rt::Stage* stage = rt::Stage::current()) stage->setFocus(&box.input_num->textField());
}

void ArmyGroupController::addAmount() {
  auto window = view_.tributaryWindowIfBuilt();
  if (!window || !boundOption_ || boundOption_->isFixed) return;
  auto& input = *window->box_donate->input_num;
  // Summed wide and kept to what a 32-bit amount holds before the caps apply.
  const int64_t sum = std::clamp<int64_t>(typedAmount(input.text()) + boundOption_->currencyAmount, 0, INT32_MAX);
  // The smallest of the three wins: 950 typed plus a step of 100 makes 1050, and a limit of 1000
  // with 800 in money brings it down to 800. Negative money counts as 0.
  const int64_t shown = std::min<int64_t>({sum, boundOption_->maxDonate, std::max(model_.getMoney(), 0)});
  input.setText(std::to_string(shown));
}

void ArmyGroupController::maxAmount() {
  auto window = view_.tributaryWindowIfBuilt();
  if (!window || !boundOption_ || boundOption_->isFixed) return;
  // Replaces what was typed: a limit of 1000 with 300 in money gives 300.
  const int32_t shown = std::min(boundOption_->maxDonate, std::max(model_.getMoney(), 0));
  window->box_donate->input_num->setText(std::to_string(shown));
}

void ArmyGroupController::confirmAmount() {
  auto window = view_.tributaryWindowIfBuilt();
  if (!window) return;
  auto type = shownTech();
  if (!type) return leaveAmountBox();
  if (!boundOption_ || boundOption_->isFixed) return;
  const int64_t amount = typedAmount(window->box_donate->input_num->text());
  // The box stays open for another try. The upper bound also keeps the casts to int32_t below from
  // changing the amount.
  if (amount <= 0 || amount > INT32_MAX) return;
  // The fund takes a bare amount; a tribute to another tech also names the tech, the option and
  // its currency.
  if (*type == ArmyGroupConfig::kFundTech) {
    donate(GameCommand::CROPS_FUND_DONATE, rt::Value::object({{"amount", static_cast<int32_t>(amount)}}));
  } else {
    donate(GameCommand::CROPS_TRIBUTE_DONATE_CUSTOM,
           rt::Value::object({{"addnType", *type},
                              {"tributeId", boundOption_->id},
                              {"currencyTerm", boundOption_->currencyTerm},
                              {"amount", static_cast<int32_t>(amount)}}));
    // Cleared only after the arguments have been built from it. The player is back at the list and
    // has to choose an option again.
    boundOption_.reset();
  }
  leaveAmountBox();
}

void ArmyGroupController::cancelAmount() { leaveAmountBox(); }

void ArmyGroupController::leaveAmountBox() {
  auto window = view_.tributaryWindowIfBuilt();
  if (!window) return;
  // On the fund path box_back is hidden, so there is no list to return to and the whole window
  // closes. Otherwise only the amount box goes.
  if (fundPath_) return closeDonate();
  window->box_donate->setVisible(false);
}

void ArmyGroupController::closeDonate() {
  // Must come before forgetTributary, as the window is found through the view.
  if (auto window = view_.tributaryWindowIfBuilt()) controllerContainer->mainController->removePopUp(window);
  view_.forgetTributary();
  boundOption_.reset();
}

void ArmyGroupController::donate(int code, const rt::Value& args) {
  RequestChain(command, controllerContainer->loaderController, view_.page.life())
      .then(code, args)
      .onFailed([this](int errorNo, const std::string&) { donateRefused(errorNo); })
      .run([this] {
        // The reloads run in a chain of their own, so donateRefused hears only of a failed
        // donation and not of a failed reload. showTech then redraws the tab and keeps the same
        // tech on display.
        RequestChain(command, controllerContainer->loaderController, view_.page.life())
            .then(GameCommand::CROPS_GET_DETAIL, [this] { return groupIdArgument(); }, {}, false)
            .then(GameCommand::CROPS_GET_INFO, rt::Value::null(), {}, false)
            .run([this] { showTech(); });
      });
}

void ArmyGroupController::donateRefused(int errorNo) {
  auto* ui = view_.page.ui();
  // Other errors change nothing here, and the tribute window is left as it is.
  if (errorNo != GameError::CORPS_CURRENT_ADDN_EXCEED_LEVEL_ADDN || !ui) return;
  // Above the corps level: the member is shown the corps-level tech instead.
  rt::Value rows = ui->box_tech->list_heads->array();
  for (size_t i = 0; i < rows.length(); ++i) {
    auto vo = rows[i].as<ArmyGroupTechItemVo>();
    // Only the first level tech row counts. If the list has none, the loop ends with the selection
    // and the window unchanged.
    if (!vo || vo->type != ArmyGroupConfig::kLevelTech) continue;
    selectTech(i);
    closeDonate();
    return;
  }
}

}  // namespace tarvek
