#pragma once
#include "layouts/module/fightRecord/FightRecordItemRendererUI.h"
#include "layouts/module/fightRecord/FightRecordUI.h"
#include "module/util/PageLife.h"
#include "runtime/core/Value.h"

namespace tarvek {

/// The records window, built on each opening and dropped when its page is left, and the drawing of its rows.
class FightRecordView {
public:
  using Row = module::fightRecord::FightRecordItemRendererUI;

  PageWindow<module::fightRecord::FightRecordUI> page;

  /// The own row: no marks, no replay, no time; the totals and, once known, the hero.
  static void showOwnTotals(Row& row, const std::string& rate, const std::string& count);
  static void showOwnHero(Row& row, const std::string& headPath, const std::string& name, const std::string& level);
  /// A record row from its list data (a FightRecordVo's fields).
  static void render(Row& row, const rt::Value& data);
  /// The bar that tells a selected row from the others.
  static void renderSelection(Row& row);

private:
  static void showHead(Row& row, const std::string& path);
};

}  // namespace tarvek
