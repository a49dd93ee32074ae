#pragma once
// The shop against the fixture world, signed in on the home page: the page, its rows, the frame window and
// the bought-cards window as the player sees them.
#include <string>
#include <vector>

#include "data/ShopData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/StoreItemRendererUI.h"
#include "layouts/module/store/StoreBoughtCardsUI.h"
#include "layouts/module/store/StoreBuyFrameUI.h"
#include "layouts/module/store/StoreUI.h"
#include "module/main/MainWorld.h"
#include "module/store/StoreController.h"
#include "support/TestSupport.h"

namespace storetest {

using tarvek::module::publicComponents::CardItemRendererUI;
using tarvek::module::publicComponents::StoreItemRendererUI;
using tarvek::module::store::StoreBoughtCardsUI;
using tarvek::module::store::StoreBuyFrameUI;
using tarvek::module::store::StoreUI;

class ShopScreen : public maintest::MainWorld {
protected:
  ShopScreen() {
    // The start-up group's purchase animation (the sign-in here skips the start-up loading).
    loadPackage(std::string(build::binaryDir) + "/assets/frame_shop_buy.pkg");
    // The card table with a four-star kind of card that the reveal skips (cost 99).
    rt::Value cards = testsupport::loadJsonFixture("200.json");
    cards.push(testsupport::json(R"({"configId": 8, "name": "木人", "lang": "木人", "star": 4, "starLevelType": 8,
        "cardType": 1, "cost": 99, "actionPoint": 2, "modelId": 101, "attacks": [1], "hps": [1], "maxExps": [0]})"));
    server.answer(200, cards);
    // Crystals enough for ten packs.
    for (size_t i = 0; i < fake->currencies().length(); ++i)
      if (fake->currencies()[i]["term"].toInt32() == 2) fake->currencies()[i].set("amount", 5000);
  }

  tarvek::StoreController& store() { return *controllers().storeController; }
  tarvek::ShopData& shop() { return *world->data()->getSubData<tarvek::ShopData>(); }
  StoreUI* page() { return store().view().page().ui(); }
  StoreBuyFrameUI* frameWindow() { return store().view().frame().ui(); }
  StoreBoughtCardsUI* boughtWindow() { return store().view().bought().ui(); }
  bool idle() { return !loader().isShowing() && server.idle(); }
  bool pageShown() {
    return page() && mainWindow().shownRecord() && mainWindow().shownRecord()->window.get() == page() && idle();
  }
  /// Opens the shop from the home page's button.
  void open() {
    driver.tap(*controllers().menuController->window()->btn_shop);
    ASSERT_TRUE(waitFor([&] { return pageShown(); })) << traceTail();
    driver.frame(2);
  }
  std::string traceTail() {
    std::string out;
    for (size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
  }
  /// The row drawn for a pack, null when none shows it.
  StoreItemRendererUI* row(int32_t configId) {
    for (const auto& r : page()->list_items->items()) {
      auto vo = r->data.as<tarvek::StoreItemVo>();
      if (r->parent() && r->visible() && vo && vo->configId == configId) return dynamic_cast<StoreItemRendererUI*>(r.get());
    }
    return nullptr;
  }
  /// Whether the player's taps reach anything at all.
  bool inputOn() { return windows().mouseEnabled() && windows().mouseChildren(); }
  /// The frame window runs the purchase animation until the reveal shows its first card (or ends); the input
  /// stays off on every frame before it, the frame the overlay closes included.
  void playAnimation() {
    int frames = 0, inputOnAt = -1;
    ASSERT_TRUE(waitFor([&] {
      if (!frameWindow() || store().borderFrame() > 0) return true;
      if (inputOn() && inputOnAt < 0) inputOnAt = frames;
      driver.frame();
      ++frames;
      return false;
    }));
    EXPECT_GT(frames, 1) << "the animation plays over frames";
    EXPECT_EQ(inputOnAt, -1) << "input back " << inputOnAt << " frames into the animation";
  }
  /// Display frames until the shown card's border has played.
  void playBorder() {
    ASSERT_TRUE(waitFor([&] { return store().revealTapsOn(); }));
  }
  /// Names of the cards revealed one by one, tapping through each.
  std::vector<std::string> revealAll() {
    std::vector<std::string> out;
    while (frameWindow() && frameWindow()->box_get_card->parent()) {
      playBorder();
      out.push_back(frameWindow()->item_card->label_name->text());
      driver.tap(*frameWindow());
      frame();
    }
    return out;
  }
  /// The names the bought-cards window lists, in order.
  std::vector<std::string> boughtNames() {
    std::vector<std::string> out;
    const rt::Value& rows = boughtWindow()->list_cards->array();
    for (size_t i = 0; i < rows.length(); ++i) out.push_back(rows[i].as<tarvek::CardItemVo>()->name());
    return out;
  }
};

}  // namespace storetest
