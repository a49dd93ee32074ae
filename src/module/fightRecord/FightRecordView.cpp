/*
 * Fills the row layout in two ways: for the player's own row and for a record in the list. The own
 * row is drawn in two steps, totals first and the hero when its data is known, so neither step
 * touches the other's labels. A record row is drawn whole from its data and ends with its
 * selection bars.
 */
#include "module/fightRecord/FightRecordView.h"

#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/fightRecord/FightRecordVo.h"
#include "module/util/UrlManager.h"

namespace tarvek {

void FightRecordView::showHead(Row& row, const std::string& path) {
  // An empty path clears the picture instead of being resolved to a url.
  row.item_head->image_head->setUrl(path.empty() ? std::string() : UrlManager::getUrl(path));
}

void FightRecordView::showOwnTotals(Row& row, const std::string& rate, const std::string& count) {
  row.box_other->setVisible(false);
  row.btn_replay->setVisible(false);
  row.label_time->setVisible(false);
  row.label_win_rate->setText(rate);
  row.label_fight_times->setText(count);
}

void FightRecordView::showOwnHero(Row& row, const std::string& headPath, const std::string& name,
                                  const std::string& level) {
  showHead(row, headPath);
  row.label_name->setText(name);
  row.label_level->setText(level);
}

void FightRecordView::render(Row& row, const rt::Value& data) {
  // Kept in the row because the controller reads the battle's id from it when the replay button is
  // tapped.
  row.data = data;
  row.image_myself->setVisible(false);
  row.label_name->setText(data["enemyRoleName"].toString());
  row.label_level->setText(data["enemyLevel"].toString());
  const int64_t total = data["enemyTotalFightCount"].toInt32();
  row.label_win_rate->setText(FightRecordVo::rateText(data["enemyWinFightCount"].toInt32(), total));
  row.label_fight_times->setText(std::to_string(total));
  row.label_time->setText(data["time"].toString());
  const bool won = data["result"].toBoolean();
  row.image_fightWin->setVisible(won);
  row.image_fightLost->setVisible(!won);
  const int32_t contest = data["contestType"].toInt32();
  // A contest type other than 1 or 2 shows neither mark.
  row.image_fightFree->setVisible(contest == 1);
  row.image_fightRank->setVisible(contest == 2);
  showHead(row, data["headUrl"].toString());
  renderSelection(row);
}

void FightRecordView::renderSelection(Row& row) {
  // Both bars are set each time, so exactly one of them is visible whatever the row showed before.
  row.image_selected->setVisible(row.selected());
  row.image_unselected->setVisible(!row.selected());
}

}  // namespace tarvek
