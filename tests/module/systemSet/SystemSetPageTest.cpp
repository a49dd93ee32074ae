// The system settings page as a player uses it from the settings hub: the switches change what the sound
// layer does, closing writes the record without isAutoFight, and the head chooser lists the cards ever owned.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/HeroData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/setting/SettingItemRendererUI.h"
#include "layouts/module/setting/SettingUI.h"
#include "layouts/module/systemSet/SystemSetUI.h"
#include "module/main/MainWorld.h"
#include "module/setting/SettingController.h"
#include "module/sound/SoundController.h"
#include "module/systemSet/SystemSetController.h"
#include "runtime/core/Json.h"
#include "runtime/sound/RecordingSoundBackend.h"
#include "runtime/sound/SoundBackend.h"
#include "support/Screens.h"

namespace {

class SystemSetPage : public maintest::MainWorld {
protected:
  SystemSetPage() {
    auto b = std::make_unique<rt::RecordingSoundBackend>();
    audio = b.get();
    rt::SoundBackend::install(std::move(b));
  }
  ~SystemSetPage() override { rt::SoundBackend::install(nullptr); }
  tarvek::SystemSetController& settings() { return *controllers().systemSetController; }
  tarvek::module::systemSet::SystemSetUI* page() { return settings().view().page().ui(); }
  /// Opens the page from the hub's fifth button, as a player does.
  void openFromHub() {
    auto& hub = *controllers().settingController;
    hub.showWindow();
    ASSERT_TRUE(waitFor([&] { return hub.view().page().ui() && hub.view().page().window()->parent() && !loader().isShowing(); }));
    driver.frame(3);
    tarvek::module::setting::SettingItemRendererUI* five = nullptr;
    for (const auto& r : hub.view().page().ui()->list_buttons->items())
      if (r->parent() && r->data.isNumber() && r->data.toInt32() == 5)
        five = dynamic_cast<tarvek::module::setting::SettingItemRendererUI*>(r.get());
    ASSERT_NE(five, nullptr);
    ASSERT_TRUE(driver.tap(*five->btn_button));
    ASSERT_TRUE(waitFor([&] { return page() && page()->parent() && !loader().isShowing(); }));
    driver.frame(3);
  }
  std::vector<rt::Value> settingsWrites(size_t from) const {
    std::vector<rt::Value> out;
    const auto& r = server.requests();
    for (size_t i = from; i < r.size(); ++i)
      if (r[i].code == 802 && r[i].args["type"].toString() == "systemSet") out.push_back(r[i].args["content"]);
    return out;
  }
  bool logHas(const std::string& part) const {
    for (const auto& l : audio->log())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  rt::RecordingSoundBackend* audio = nullptr;
};

TEST_F(SystemSetPage, SwitchesChangeTheSoundAndClosingWritesTheRecordWithoutAutoFight) {
  openMain();
  openFromHub();
  auto* ui = page();
  // A new player: both on, so the open buttons are the disabled (green) ones.
  EXPECT_TRUE(ui->btn_sound_open->disabled());
  EXPECT_FALSE(ui->btn_sound_close->disabled());
  EXPECT_TRUE(ui->btn_effect_open->disabled());
  screens::save(*stage, "system_set_opened_both_on");

  auto& sound = *controllers().soundController;
  audio->clearLog();
  ASSERT_TRUE(driver.tap(*ui->btn_sound_close));
  driver.frame(3);
  EXPECT_TRUE(ui->btn_sound_close->disabled());
  EXPECT_FALSE(sound.isBackSoundEnable());
  EXPECT_FALSE(driver.tap(*ui->btn_sound_close)) << "the disabled button takes no taps";
  ASSERT_TRUE(driver.tap(*ui->btn_effect_close));
  driver.frame(3);
  EXPECT_FALSE(sound.isClickSound());
  screens::save(*stage, "system_set_music_and_effects_off");

  audio->clearLog();
  ASSERT_TRUE(driver.tap(*ui->btn_sound_open));
  driver.frame(3);
  EXPECT_TRUE(sound.isBackSoundEnable());
  EXPECT_TRUE(logHas("bNormal")) << "the home music plays again: " << ::testing::PrintToString(audio->log());

  size_t from = server.requests().size();
  mainWindow().goBack();
  ASSERT_TRUE(waitFor([&] { return !settingsWrites(from).empty() && !settings().view().page().isShown(); }));
  auto written = settingsWrites(from);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(rt::toJson(written[0]), R"({"isEffect":false,"isSound":true})");
  ASSERT_TRUE(waitFor([&] { return fake->record(kAccount, "systemSet")["isEffect"].isBool(); }));
  loop.runUntil([] { return false; }, 30);
  EXPECT_FALSE(settings().getIsEffect()) << "the closing read-back holds the saved values";
}

TEST_F(SystemSetPage, TheHeadChooserListsCardsEverOwnedAndATapSends920) {
  // Two cards of the fixture's table ever owned.
  server.answer(230, testsupport::json("[1, 2]"));
  openMain();
  openFromHub();
  ASSERT_TRUE(driver.tap(*page()->btn_change_head));
  driver.frame(3);
  ASSERT_TRUE(page()->box_choose_head->visible());
  screens::save(*stage, "system_set_head_chooser");
  // 关羽 (configuration 2), whose picture is not the hero's head yet.
  tarvek::module::publicComponents::HeadItemRendererUI* head = nullptr;
  size_t shown = 0;
  for (const auto& r : page()->list_heads->items())
    if (r->parent() && r->visible() && r->data.isNative()) {
      ++shown;
      if (r->data.as<tarvek::CardItemRendererVo>()->configId == 2)
        head = dynamic_cast<tarvek::module::publicComponents::HeadItemRendererUI*>(r.get());
    }
  EXPECT_EQ(shown, 2u) << "only the cards ever owned";
  ASSERT_NE(head, nullptr);
  size_t from = server.requests().size();
  ASSERT_TRUE(driver.tap(*head));
  ASSERT_TRUE(driver.tap(*head));
  ASSERT_TRUE(waitFor([&] { return server.requestsOf(920).size() >= 2; }));
  EXPECT_TRUE(page()->box_choose_head->visible()) << "the chooser stays open";
  auto codes = codesFrom(from);
  EXPECT_GE(std::count(codes.begin(), codes.end(), 920), 2);
  // The server takes the card's picture as the head, and the hero refresh brings it to the header.
  EXPECT_TRUE(waitFor([&] { return settled() && world->data()->getSubData<tarvek::HeroData>()->heroHeadModelId == 102; }));
  driver.frame(3);  // the overlay's end gives input back at a frame step
  // A tap on the chooser's background closes it.
  driver.tapAt(20, 900);
  driver.frame(3);
  EXPECT_FALSE(page()->box_choose_head->visible());
}

}  // namespace

namespace {

TEST_F(SystemSetPage, InARunWhoseStartUpReadFailedThePageWritesNothingOverTheRecord) {
  fake->setRecord(kAccount, "systemSet", testsupport::json(R"({"isEffect":false,"isSound":false})"));
  server.fail(801, 503, -1, "systemSet");
  openMain();
  EXPECT_FALSE(settings().canSave());
  // The failed reads' error texts, closed by the player.
  for (int i = 0; i < 10 && alerts().alertShowing(); ++i) {
    alerts().tap();
    driver.frame(3);
  }
  openFromHub();
  ASSERT_NE(page(), nullptr);
  EXPECT_TRUE(page()->btn_sound_open->disabled()) << "the defaults of this run fill the page";
  for (int i = 0; i < 10 && alerts().alertShowing(); ++i) {  // the page's own failed read
    alerts().tap();
    driver.frame(3);
  }
  ASSERT_TRUE(driver.tap(*page()->btn_sound_close));
  size_t from = server.requests().size();
  mainWindow().goBack();
  loop.runUntil([] { return false; }, 50);
  EXPECT_TRUE(settingsWrites(from).empty());
  EXPECT_FALSE(settings().view().page().isShown());
  EXPECT_EQ(rt::toJson(fake->record(kAccount, "systemSet")), R"({"isEffect":false,"isSound":false})");
}

}  // namespace
