// The battle screen's layout, built headless from the placeholder packages as a battle starts with it.
#include <gtest/gtest.h>

#include <string>

#include "BuildSettings.h"
#include "layouts/module/fight/FightUI.h"
#include "runtime/assets/ClassDomain.h"
#include "support/Screens.h"
#include "ulvar/KitFixture.h"
#include "ulvar/MConfig.h"

using tarvek::module::fight::FightUI;

namespace {

class FightScreen : public kittest::KitFixture {
protected:
  FightScreen() {
    // Both packages must be loaded before a screen is built, since its layout and art come from
    // them.
    for (const char* name : {"public", "fight"}) loadPackage(std::string(build::binaryDir) + "/assets/" + name + ".pkg");
    ulvar::MConfig::resPath = std::string(build::binaryDir) + "/";
    stage->setColor(0x1B2430);
  }
  // Ten frames pass before the screen is handed back, so layout has settled when a test reads
  // positions. The screen is also a child of main, so it is drawn with the stage.
  std::shared_ptr<FightUI> build() {
    auto ui = ulvar::make<FightUI>();
    main->addChild(ui);
    for (int i = 0; i < 10; ++i) frame();
    return ui;
  }
};

}  // namespace

TEST_F(FightScreen, BuildsEveryControlInItsPlaceWithTheListsEmpty) {
  auto ui = build();
  struct Place {
    const char* name;
    rt::DisplayObject* control;
    double x, y;
  };
  // Positions are read straight from each control, with no conversion to stage coordinates.
  // Several buttons share one spot on purpose of the layout: three at (12, 820) and three at (491,
  // 820).
  const Place places[] = {
      {"backGroundImage", ui->backGroundImage, 0, 0},   {"box_self_head", ui->box_self_head, 15, 3},
      {"image_self_head", ui->image_self_head, 24, 3},  {"box_enemy_head", ui->box_enemy_head, 528, 2},
      {"image_enemy_head", ui->image_enemy_head, 4, 4}, {"btn_auto_fight", ui->btn_auto_fight, 12, 820},
      {"btn_mode_1", ui->btn_mode_1, 12, 820},          {"btn_mode_2", ui->btn_mode_2, 12, 820},
      {"btn_skip", ui->btn_skip, 491, 820},             {"btn_start_fight", ui->btn_start_fight, 491, 820},
      {"btn_round_over", ui->btn_round_over, 491, 820}, {"label_skip_vip", ui->label_skip_vip, 519, 862},
  };
  for (const Place& p : places) {
    // A missing control ends the test here, before its position is read through a null pointer.
    ASSERT_NE(p.control, nullptr) << p.name;
    EXPECT_DOUBLE_EQ(p.control->x(), p.x) << p.name;
    EXPECT_DOUBLE_EQ(p.control->y(), p.y) << p.name;
  }
  EXPECT_EQ(ui->clip_self_beauty_angry->frame(), 6);
  // A cell fails only when it is both visible and holds an object; hidden cells and visible ones
  // without data count as empty.
  for (auto* list : {ui->list_self_runes, ui->list_enemy_runes, ui->list_left, ui->list_right, ui->list_head})
    for (auto& item : list->items()) EXPECT_FALSE(item->visible() && item->dataSource().isObject());
  screens::save(*stage, "fight_screen_as_built_placeholder_art");
}

TEST_F(FightScreen, HeroBarsFillFromTheirOwnSides) {
  auto ui = build();
  // Both bars get the same value, so a difference in their windows comes from the side each fills
  // from. At half, a bar 200 wide would show from 0 on the own side and from 100 on the enemy
  // side.
  ui->progress_seft_hp->setValue(0.5);
  ui->progress_enemy_hp->setValue(0.5);
  // The windows are read after a few frames, once the new values have been applied.
  for (int i = 0; i < 3; ++i) frame();
  const double w = ui->progress_enemy_hp->width();
  EXPECT_DOUBLE_EQ(ui->progress_seft_hp->window().x, 0);
  EXPECT_DOUBLE_EQ(ui->progress_enemy_hp->window().x, w / 2);
  screens::save(*stage, "fight_screen_both_heroes_at_half_hp");
}
