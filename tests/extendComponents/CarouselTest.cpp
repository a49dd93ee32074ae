// The carousel motion and the carousel lists: scales and placement at rest and pulled, taps, slot windows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "extendComponents/UScaleScrollList.h"
#include "funComponents/item/LAbstractSprite.h"
#include "funComponents/touchMove/LScaleMove.h"
#include "runtime/display/Shape.h"
#include "layouts/ulvar/tests/CardItemUI.h"
#include "layouts/ulvar/tests/DeckUI.h"
#include "support/ScreenDriver.h"
#include "ulvar/KitFixture.h"

namespace {

using ulvar::LScaleMove;
using ulvar::tests::CardItemUI;

// Numbers start at 0, so a card's n equals its slot in the list. Tests below rely on this when
// they compare a label or a bound card with a slot index.
rt::Value cards(int n) {
  rt::Value a = rt::Value::array();
  for (int i = 0; i < n; ++i) a.push(rt::Value::object({{"n", i}}));
  return a;
}

/// Eight plain 214 × 295 boxes in a carousel with the deck editor's numbers: pitch 107 + 50 = 157.
class LScaleMoveTest : public kittest::KitFixture {
public:
  LScaleMoveTest() {
    // A transparent fill under the row, so taps between items reach the content too.
    content->graphics().beginFill(0x000000, 0);
    content->graphics().drawRect(-2000, 0, 4000, 295);
    content->graphics().endFill();
    main->addChild(content);
    // Half the size of the boxes below: 107 / 214 is exactly 0.5, and 147 / 295 is about 0.498,
    // which the carousel rounds to 0.5.
    move.setItemSize(107, 147, "horizontal", 0, 50);
    std::vector<ulvar::LItemVoPtr> recs;
    for (int i = 0; i < 8; ++i) {
      auto b = ulvar::make<ulvar::Box>();
      b->setSize(214, 295);
      b->setBackGroud(true);
      auto rec = std::make_shared<ulvar::LItemVo>();
      rec->active = true;
      rec->item = b;
      recs.push_back(rec);
    }
    move.addItems(recs);
    frame();
  }
  rt::DisplayObject& item(int i) { return *move.items()[i]->item; }

  std::shared_ptr<ulvar::LAbstractSprite> content = std::make_shared<ulvar::LAbstractSprite>();
  // Declared after content because members are built in that order and this one takes content in
  // its initializer.
  LScaleMove move{content};
};

TEST_F(LScaleMoveTest, AtRestOnPageThreeTheFrontItemIsTwiceAsLarge) {
  EXPECT_EQ(move.itemData()[0].baseScaleX, 0.5);
  EXPECT_EQ(move.itemData()[0].baseScaleY, 0.5);  // 147 / 295 to one decimal
  // Eight items have seven steps between them: 7 · 157 = 1099.
  EXPECT_EQ(move.engine().maxLen(), 7 * 157);
  move.engine().setPageIndex(3);
  struct Case {
    int item;
    double x, scale;
  };
  // Items up to the front sit at index · 157, so item 3 is at 471. At full size it takes 214 and a
  // gap of 50, which puts item 4 at 735; from there the small pitch of 157 applies again, giving
  // 892 and 1049.
  const Case cases[] = {{0, 0, 0.5}, {1, 157, 0.5}, {2, 314, 0.5}, {3, 471, 1},
                        {4, 471 + 214 + 50, 0.5}, {5, 735 + 107 + 50, 0.5}, {6, 892 + 157, 0.5}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(item(c.item).x(), c.x) << c.item;
    EXPECT_DOUBLE_EQ(item(c.item).scaleX(), c.scale) << c.item;
    // Centred on a band as high as an unscaled item.
    EXPECT_EQ(item(c.item).y(), rt::toInt32(295 * (1 - c.scale) * 0.5)) << c.item;  // whole pixels
  }
}

TEST_F(LScaleMoveTest, PulledPastTheStartTheFirstItemShrinksAndTheRowShifts) {
  // A drag of 60 pixels past the start shows the content 30 pixels in.
  stage->pointerDown(300, 200);
  stage->pointerMove(360, 200);
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(content->x(), 30);
  // At rest the front factor is 2, giving 2 · 0.5 = 1. Pulled 30 of a 157 pitch, it loses that
  // share: (2 - 0.191) · 0.5, about 0.904.
  EXPECT_NEAR(item(0).scaleX(), (2 - 30.0 / 157) * 0.5, 1e-9);
  // This shift is within the content and comes on top of the content's own 30.
  EXPECT_DOUBLE_EQ(item(0).x(), 30);
  stage->pointerUp(360, 200);
}

// Taps are judged by where they fall in the row as laid out at rest, with the front item taking
// more room than the others. A tap on the front item or its gap stays on the page.
TEST_F(LScaleMoveTest, TapsBringTheTappedItemToTheFront) {
  move.engine().setPageIndex(2);
  struct Case {
    const char* name;
    double x;  // from the list's left edge, content at rest on page 2
    int page;
  };
  // P = 107 · 2 + 50 = 264: the front item and its gap; later items every 157 with 107 of item each.
  const Case cases[] = {
      {"the front item", 100, 2},
      {"the gap after the front", 250, 2},
      {"the next item", 264 + 50, 3},
      {"the one after", 264 + 157 + 20, 4},
      {"the gap between two later items", 264 + 120, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from page 2 again, because the one before may have moved the list.
    move.engine().setPageIndex(2);
    stage->pointerDown(c.x, 100);
    stage->pointerUp(c.x, 100);
    // Long enough for the move to finish before the page is read.
    loop.advance(300);
    EXPECT_EQ(move.engine().pageIndex(), c.page);
  }
  move.engine().setPageIndex(2);
  // Left of the front item's edge at 0, the item before it covers -157 to -50, so -97 is on page
  // 1.
  EXPECT_EQ(move.getIndex(-157 + 60, 0), 1);  // on the item before the front
}

// With a scale of 1 the front item takes no extra room, so the positions are plain multiples of
// the item width whichever page is in front: 0, 214 and 428.
TEST(LScaleMovePager, ScaleOneKeepsEverySizeAsAPlainPager) {
  rt::Loop loop;
  auto content = std::make_shared<ulvar::LAbstractSprite>();
  LScaleMove pager(content);
  pager.scaleNum = 1;
  // The same size as the sprites drawn below, which is why the base scale comes to 214 / 214 = 1.
  pager.setItemSize(214, 295, "horizontal", 214, 0);
  std::vector<ulvar::LItemVoPtr> recs;
  for (int i = 0; i < 3; ++i) {
    auto s = std::make_shared<rt::Sprite>();
    s->graphics().beginFill(0xFFFFFF);
    s->graphics().drawRect(0, 0, 214, 295);
    s->graphics().endFill();
    auto rec = std::make_shared<ulvar::LItemVo>();
    rec->active = true;
    rec->item = s;
    recs.push_back(rec);
  }
  pager.addItems(recs);
  pager.engine().setPageIndex(1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pager.itemData()[i].baseScaleX, 1);
    EXPECT_EQ(recs[i]->item->scaleX(), 1);
    EXPECT_EQ(recs[i]->item->x(), 214 * i);
  }
}

// Fills the deck's handlers with counters and logs: draws counts renders, inits lists the cards
// bound, pages the page changes reported and ends the moves finished. Tests clear the ones they
// compare, so that events from setting up do not count.
class CarouselListTest : public kittest::KitFixture {
public:
  CarouselListTest() {
    stage->setColor(0x1B2430);
    deck()->renderHandler = ulvar::Handler([this](CardItemUI* r, rt::Value d) {
      // Item views are reused for other cards, so the plate is looked up by name and added just
      // once per view; otherwise every render would stack another one.
      if (!r->getChildByName("plate")) {
        auto plate = std::make_shared<rt::Shape>();
        plate->setName("plate");
        plate->graphics().lineStyle(4, 0xC9A45C);
        plate->graphics().beginFill(0x3B5270);
        plate->graphics().drawRoundRect(2, 2, 210, 291, 16, 16);
        plate->graphics().endFill();
        // Index 0 puts the plate behind the label and the view's other children.
        r->addChildAt(plate, 0);
      }
      r->label_name->setText("卡 " + std::to_string(d["n"].toInt32()));
      ++draws;
    });
    deck()->initHandler = ulvar::Handler([this](CardItemUI*, rt::Value d) { inits.push_back(d["n"].toInt32()); });
    deck()->pageChangeHandler = ulvar::Handler([this](int p) { pages.push_back(p); });
    deck()->setMoveEndHandler(ulvar::Handler([this] { ++ends; }));
    main->addChild(view);
    frame();
  }
  ulvar::URepeatScaleScrollList* deck() { return view->list_deck; }
  // The slots now marked active, in rising order. Slots are indexes into the data, not into the
  // smaller set of views.
  std::vector<int> active() {
    std::vector<int> out;
    for (size_t k = 0; k < deck()->simulateArray().size(); ++k)
      if (deck()->simulateArray()[k]->active) out.push_back(static_cast<int>(k));
    return out;
  }

  std::shared_ptr<ulvar::tests::DeckUI> view = ulvar::make<ulvar::tests::DeckUI>();
  screens::ScreenDriver driver{*stage, loop};
  int draws = 0, ends = 0;
  std::vector<int> inits, pages;
};

TEST_F(CarouselListTest, TenCardsInTheDeckEditorUseSixItemViews) {
  deck()->setArray(cards(10));
  EXPECT_EQ(deck()->items().size(), 6u);
  // The front card at 214 and two small ones with their gaps: 214 + 2 · (50 + 107) = 528. That is
  // also why slots 0 to 2 are active on page 0.
  EXPECT_EQ(deck()->width(), 528);
  EXPECT_EQ(deck()->height(), 295);
  EXPECT_EQ(deck()->carousel().pitch(), 157);
  EXPECT_EQ(active(), (std::vector<int>{0, 1, 2}));
  driver.screenshot("lists_carousel_deck_of_ten_on_card_0");

  deck()->setPageIndex(5);
  // Away from the start, two slots on either side of the front are active: 5 - 2 to 5 + 2.
  EXPECT_EQ(active(), (std::vector<int>{3, 4, 5, 6, 7}));
  frame();
  frame();
  driver.screenshot("lists_carousel_deck_of_ten_on_card_5");

  // Tapping card 6, the one after the front, brings it there in 0.2 s.
  rt::Point p = deck()->simulateArray()[6]->item->localToGlobal({100, 140});
  stage->pointerDown(p.x, p.y);
  stage->pointerUp(p.x, p.y);
  EXPECT_TRUE(deck()->isMoving());
  loop.advance(250);
  EXPECT_EQ(deck()->pageIndex(), 6);
  // The container moves one pitch per page, here to -942.
  EXPECT_EQ(deck()->itemContainer()->x(), -6 * 157);
}

TEST_F(CarouselListTest, EmptyDataAndAFewPageChangesDrawOnce) {
  pages.clear();
  deck()->setArray(rt::Value::array());
  EXPECT_TRUE(deck()->items().empty());
  EXPECT_TRUE(deck()->simulateArray().empty());
  EXPECT_EQ(pages, (std::vector<int>{0}));  // owners hear of page 0 all the same
  // Not cleared beforehand, so this also shows that setting up the fixture ended no move.
  EXPECT_EQ(ends, 1);

  deck()->setArray(cards(10));
  // Lets the draws of the new data happen first, so the count below holds just those caused by the
  // page changes.
  loop.advance(200);
  draws = 0;
  // Three changes in 30 ms draw nothing yet. The render waits, and then covers the slots of the
  // last page alone, 1 to 5, rather than those of pages 1 and 2 as well.
  for (int p : {1, 2, 3}) {
    deck()->setPageIndex(p);
    loop.advance(10);
  }
  EXPECT_EQ(draws, 0);
  loop.advance(100);
  EXPECT_EQ(draws, 5);  // the five active slots of page 3, once
  // A view that stays on its slot is not bound again; one that comes back to an earlier slot is.
  inits.clear();
  deck()->setPageIndex(4);
  EXPECT_EQ(inits, (std::vector<int>{6}));  // slot 6 takes view 0 from slot 0
  inits.clear();
  deck()->setPageIndex(2);
  // Page 2 needs slots 0 to 4. Views 1 to 4 never left theirs, but view 0 had gone to slot 6 and
  // must be bound to card 0 again.
  EXPECT_EQ(inits, (std::vector<int>{0}));
}

TEST_F(CarouselListTest, ThePagePastTheLastCardRunsNoStep) {
  deck()->setArray(cards(3));
  pages.clear();
  // Three cards make pages 0 to 2. Setting the engine directly reaches 3 without going through the
  // list's own setPageIndex.
  deck()->engine().setPageIndex(3);  // as a drag far past the end can reach
  EXPECT_TRUE(std::find(pages.begin(), pages.end(), 3) == pages.end());
  // Coming back to a real page must be reported again, so the skipped page has not silenced the
  // handler.
  deck()->engine().setPageIndex(2);
  EXPECT_EQ(pages.back(), 2);
}

// Unlike the deck, this list makes a view for each card, and its pitch is the full width of 214.
// The last of three cards is therefore at 2 · 214 = 428, and it stays at scale 1.
TEST_F(CarouselListTest, OneViewPerItemListScrollsOverItsItems) {
  ulvar::UScaleScrollList* l = view->list_pages;
  l->setArray(cards(3));
  EXPECT_EQ(l->carousel().items().size(), 3u);
  EXPECT_EQ(l->engine().maxLen(), 2 * 214);
  EXPECT_EQ(l->pageIndex(), 0);
  l->setPageIndex(2);
  EXPECT_EQ(l->items()[2]->x(), 2 * 214);
  EXPECT_EQ(l->items()[2]->scaleX(), 1);
}

// The handler replaces the data while the list is still going through the old cards, from either
// callback and with both longer and shorter new data. The old pass must stop there, or it would go
// on with slots that no longer match.
TEST_F(CarouselListTest, ACallbackThatSetsTheDataAgainEndsTheOldPass) {
  struct Case {
    const char* name;
    bool fromInit;
    int first, second;
  };
  const Case cases[] = {
      {"render, load more", false, 3, 10},
      {"render, fewer", false, 10, 1},
      {"init, load more", true, 3, 10},
      {"init, fewer", true, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    deck()->setArray(rt::Value::array());
    // Limits the reload to one per case; the new cards run the same handlers, which would
    // otherwise set the data again without end.
    bool again = true;
    auto reload = [&] {
      if (!again) return;
      again = false;
      deck()->setArray(cards(c.second));
    };
    // Both handlers refer to locals of this loop pass, so they are replaced before any cards are
    // set.
    deck()->renderHandler = ulvar::Handler([&](CardItemUI* r, rt::Value d) {
      r->label_name->setText(std::to_string(d["n"].toInt32()));
      if (!c.fromInit) reload();
    });
    deck()->initHandler = ulvar::Handler([&](CardItemUI*, rt::Value) {
      if (c.fromInit) reload();
    });
    deck()->setArray(cards(c.first));
    loop.advance(100);
    // The second data must win: 10 slots after starting with 3, or 1 after starting with 10.
    ASSERT_EQ(deck()->simulateArray().size(), static_cast<size_t>(c.second));
    EXPECT_EQ(deck()->pageIndex(), 0);
    for (int k : active()) {
      auto r = std::static_pointer_cast<CardItemUI>(deck()->simulateArray()[k]->item);
      ASSERT_NE(r, nullptr);
      // Card n sits in slot n, so a label left by the old pass or drawn into the wrong view shows
      // up as a different number.
      EXPECT_EQ(r->label_name->text(), std::to_string(k)) << k;
    }
  }
}

}  // namespace
