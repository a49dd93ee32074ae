#include "module/evolution/EvolutionView.h"

#include <cstdlib>
#include <string>

#include "layouts/module/cardChoose/CardBaseInfoUI.h"
#include "layouts/module/evolution/CultivateUI.h"
#include "layouts/module/evolution/EvolutionUI.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "module/cardChoose/CardBaseInfo.h"
#include "module/publicComponents/RendererManager.h"
#include "module/strength/StrengthModel.h"
#include "module/util/RichText.h"

namespace tarvek {

using module::publicComponents::CardItemRendererUI;

namespace {

constexpr uint32_t kRise = 0x54eaab;
constexpr uint32_t kFall = 0xea6546;
constexpr uint32_t kSame = 0xffffff;
/// The plus button stands this far after the pill count.
constexpr double kAddGap = 5;

std::string lv(int32_t level) { return "Lv" + std::to_string(level); }

/// A material cell back to its empty look: no face, no lock, no mark; the add marker when asked.
void emptyCell(CardItemRendererUI& cell, bool addMarker) {
  cell.box_card->setVisible(false);
  cell.box_lock->setVisible(false);
  cell.box_black_add->setVisible(true);
  cell.image_add->setVisible(addMarker);
  if (cell.image_selected) cell.image_selected->setVisible(false);
}

}  // namespace

EvolutionView::EvolutionView() = default;
EvolutionView::~EvolutionView() = default;

std::string EvolutionView::deltaText(int32_t current, int32_t delta) {
  const uint32_t colour = delta > 0 ? kRise : delta < 0 ? kFall : kSame;
  const std::string sign = delta < 0 ? " - " : " + ";
  const int64_t size = delta < 0 ? -static_cast<int64_t>(delta) : delta;
  return RichText().colored(colour, RichText().text(std::to_string(current) + sign + std::to_string(size))).markup();
}

// ---- Cultivation

void EvolutionView::initCultivate() {
  cultivateVo = nullptr;
  CultivateUI* ui = cultivatePage_.ui();
  if (!ui) return;
  cardBaseInfo::showChoose(*ui->item_info);
  ui->box_properties->setVisible(false);
  for (auto* l : {ui->label_attack, ui->label_hp, ui->label_attack_potential, ui->label_hp_potential,
                  ui->label_level_progress})
    l->setText("");
  ui->progress_level->setValue(0);
  discardRoll();
}

void EvolutionView::setShowCultivateItemVo(const CardItemVoPtr& vo) {
  CultivateUI* ui = cultivatePage_.ui();
  if (!vo || !ui) return;
  cultivateVo = vo;
  ui->label_attack->setText(std::to_string(vo->attack));
  ui->label_hp->setText(std::to_string(vo->hp));
  ui->label_level_progress->setText(lv(vo->level));
  ui->box_properties->setVisible(true);
  ui->btn_change_card->setVisible(true);
  ui->label_attack_potential->setText(std::to_string(vo->attackPotential));
  ui->label_hp_potential->setText(std::to_string(vo->hpPotential));
  discardRoll();
  ui->progress_level->setValue(StrengthModel::barFraction(vo->experience, vo->maxExperience));
  cardBaseInfo::showCard(*ui->item_info, *vo);
}

void EvolutionView::setDeltas(int32_t attackDelta, int32_t hpDelta) {
  CultivateUI* ui = cultivatePage_.ui();
  if (!ui || !cultivateVo) return;
  ui->box_properties->setVisible(true);
  ui->btn_cultivate->setVisible(false);
  ui->btn_confirm->setVisible(true);
  ui->btn_cancel->setVisible(true);
  ui->label_attack_new->setText(deltaText(cultivateVo->attack, attackDelta));
  ui->label_hp_new->setText(deltaText(cultivateVo->hp, hpDelta));
}

void EvolutionView::discardRoll() {
  CultivateUI* ui = cultivatePage_.ui();
  if (!ui) return;
  ui->btn_cultivate->setVisible(true);
  ui->btn_confirm->setVisible(false);
  ui->btn_cancel->setVisible(false);
  ui->label_attack_new->setText("");
  ui->label_hp_new->setText("");
}

bool EvolutionView::hasRoll() const {
  CultivateUI* ui = cultivatePage_.ui();
  return ui && !ui->label_attack_new->text().empty();
}

void EvolutionView::setCultivateValues(int32_t attack, int32_t hp, int32_t attackPotential, int32_t hpPotential) {
  CultivateUI* ui = cultivatePage_.ui();
  if (!ui) return;
  ui->label_attack->setText(std::to_string(attack));
  ui->label_hp->setText(std::to_string(hp));
  ui->label_attack_potential->setText(std::to_string(attackPotential));
  ui->label_hp_potential->setText(std::to_string(hpPotential));
}

void EvolutionView::setCultivatePill(int32_t count) {
  CultivateUI* ui = cultivatePage_.ui();
  if (!ui) return;
  ui->label_spend->setText(std::to_string(count));
  ui->btn_add->setX(ui->label_spend->x() + ui->label_spend->textField().textWidth() + kAddGap);
}

// ---- Evolution and refresh

void EvolutionView::init() {
  mainVo = nullptr;
  materialVo = nullptr;
  UI* ui = window_.ui();
  if (!ui) return;
  cardBaseInfo::showChoose(*ui->item_info);
  for (ulvar::Component* c : std::initializer_list<ulvar::Component*>{ui->btn_change_card, ui->box_cards,
                                                                       ui->box_evolute, ui->box_refresh})
    c->setVisible(false);
  emptyCell(*ui->item_card1, true);
  emptyCell(*ui->item_card2, false);
  ui->label_spend->setText("0");
}

void EvolutionView::setShowEvolutionItemVo(const CardItemVoPtr& vo, bool refreshMode) {
  UI* ui = window_.ui();
  if (!vo || !ui) return;
  mainVo = vo;
  materialVo = nullptr;
  ui->box_cards->setVisible(false);
  cardBaseInfo::showCard(*ui->item_info, *vo);
  ui->btn_change_card->setVisible(true);
  ui->box_evolute->setVisible(!refreshMode);
  ui->box_refresh->setVisible(refreshMode);
}

void EvolutionView::setMaterialCard(const CardItemVoPtr& vo) {
  UI* ui = window_.ui();
  if (!vo || !ui) return;
  materialVo = vo;
  ui->box_cards->setVisible(true);
  emptyCell(*ui->item_card1, true);
  RendererManager::cardItemNoLockRenderHandler(ui->item_card2, vo.get());
  ui->item_card2->box_black_add->setVisible(false);
  if (ui->item_card2->image_selected) ui->item_card2->image_selected->setVisible(false);
}

}  // namespace tarvek
