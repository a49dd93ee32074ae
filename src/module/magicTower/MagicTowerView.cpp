/*
 * Paints what the model computed onto the tower windows: the cool-down labels of the two pages and
 * the cells of the stair. The countdown updates do nothing while their page has no UI, and they
 * read isLimitCd at the moment of the call, so it has to be set first. Cell drawing keeps no state
 * of its own and works from the cell's data alone.
 */
#include "module/magicTower/MagicTowerView.h"

#include <memory>

#include "layouts/module/magicTower/MagicTowerMainUI.h"
#include "layouts/module/magicTower/MagicTowerPageItemRendererUI.h"
#include "layouts/module/magicTower/MagicTowerTurnplateUI.h"
#include "layouts/module/magicTower/MagicTowerUI.h"
#include "module/magicTower/MagicTowerConfig.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/FrameClip.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/components/Label.h"
#include "util/NumUtils.h"

namespace tarvek {

using module::magicTower::MagicTowerMainUI;
using module::magicTower::MagicTowerPageItemRendererUI;
using module::magicTower::MagicTowerUI;

namespace {

enum class Side { Left, Right, None };

/// The stair image decides the side the step stands on.
Side sideOf(int32_t frame) {
  // These groups must stay in step with the image numbers the model hands out. 8 and 10 are the
  // roof, which has no step; any number not listed counts as right.
  switch (frame) {
    case 1: case 3: case 5: case 7: case 11: return Side::Left;
    case 8: case 10: return Side::None;
    default: return Side::Right;
  }
}

}  // namespace

MagicTowerView::MagicTowerView() = default;
MagicTowerView::~MagicTowerView() = default;

void MagicTowerView::fill(CountdownText& cd, ulvar::Label* title, ulvar::Label* time, int32_t seconds, bool limit,
                          const rt::Lifetime& life) {
  // The end handler may outlive the labels, so it holds them weakly and skips one that is gone.
  auto weakTitle = title->weak_from_this();
  auto weakTime = time->weak_from_this();
  auto paint = [weakTitle, weakTime](uint32_t colour) {
    for (const auto& w : {weakTitle, weakTime})
      if (auto l = std::static_pointer_cast<ulvar::Label>(w.lock())) l->setColor(rt::Value(static_cast<double>(colour)));
  };
  // Both labels turn white once 0 shows.
  cd.start(time, seconds, life, rt::Handler([paint] { paint(WHITE); }).ownedBy(life));
  // Sets the starting colour: red only for a running cool-down that is not exempted by limit.
  paint(limit || seconds <= 0 ? WHITE : RED);
}

void MagicTowerView::updateMainWindowCDTime(int32_t seconds) {
  MagicTowerMainUI* ui = listPage_.ui();
  if (!ui) return;
  fill(mainCd_, ui->label_cd_title, ui->label_left_time, seconds, isLimitCd, listPage_.life());
}

void MagicTowerView::updateLayerWindowCDTime(int32_t seconds) {
  MagicTowerUI* ui = layerPage_.ui();
  if (!ui) return;
  fill(layerCd_, ui->label_cd_title, ui->label_left_time, seconds, isLimitCd, layerPage_.life());
}

// Sets visibility in both directions on each call, so a cell drawn before with other data shows no
// leftovers.
void MagicTowerView::drawCell(MagicTowerPageItemRendererUI& cell, const MagicTowerStageItemVo& vo) {
  const Side side = sideOf(vo.frame);
  cell.clip_back->setFrame(vo.frame);
  cell.box_left->setVisible(side == Side::Left);
  cell.box_right->setVisible(side == Side::Right);

  const bool current = vo.state == MagicTowerStageItemVo::CURRENT;
  if (current && side != Side::None) {
    const bool left = side == Side::Left;
    // The glow's place depends on both side and kind, as a guard and a chest sit at different
    // spots on the step.
    cell.frame_glow->setX(left ? (vo.isBoss ? 91 : 62) : (vo.isBoss ? 307 : 343));
    cell.frame_glow->setY(vo.isBoss ? 62 : 101);
    cell.frame_glow->setVisible(true);
    cell.frame_glow->gotoAndPlay(0);
    // Behind the step, over the stair.
    cell.setChildIndex(cell.frame_glow, cell.getChildIndex(cell.clip_back) + 1);
  } else {
    cell.frame_glow->stop();
    cell.frame_glow->setVisible(false);
  }

  const bool done = vo.state == MagicTowerStageItemVo::DONE;
  const std::string layerText = vo.isBoss ? MagicTowerConfig::CURRENT_LAYER + NumUtils::getNumText(vo.pageIndex + 1) +
                                                MagicTowerConfig::CURRENT_LAYER_UNIT
                                          : std::string();
  struct Step {
    ulvar::Label* label;
    ulvar::Image *boss, *open, *closed;
  };
  // Both sides get the same content, whichever was chosen above. One of the three pictures shows:
  // a finished guard uses the open chest, an unfinished one its own picture, an unfinished chest
  // the closed box.
  for (const Step& s : {Step{cell.label_left, cell.image_left_boss, cell.image_left_open_box, cell.image_left_close_box},
                        Step{cell.label_right, cell.image_right_boss, cell.image_right_open_box,
                             cell.image_right_close_box}}) {
    s.label->setVisible(vo.isBoss);
    s.label->setText(layerText);
    s.boss->setVisible(vo.isBoss && !done);
    s.open->setVisible(done);
    s.closed->setVisible(!vo.isBoss && !done);
  }
}

}  // namespace tarvek
