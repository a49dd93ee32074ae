// Recycled rows and their pictures: a row whose item has no picture shows the layout's, never the last item's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extendComponents/UList.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/ulvar/tests/HeadListUI.h"
#include "layouts/ulvar/tests/HeadRowUI.h"
#include "ulvar/KitFixture.h"
#include "ulvar/core/components/SkinFixture.h"

namespace {

using ulvar::tests::HeadRowUI;

// Scrolls or refills lists whose items only sometimes carry a picture, and checks that each
// visible row shows its own item's picture or else the layout's. The constructor defines the
// skins, builds the view and gives one render callback to both lists, a recycling one and a paged
// one. That callback leaves the picture alone when an item has no `head`, so the layout's picture
// has to be restored outside it. `players` makes the data and `expected` reads the wanted url from
// the same item.
constexpr const char* kDefault = "png.test.head_default";

class ListRowPictures : public kittest::KitFixture {
public:
  ListRowPictures() {
    kittest::defineSkins("rowpictures.pkg", {{kDefault, kittest::stacked(32, 32, {0xFF808080})},
                                             {"png.test.head_a", kittest::stacked(32, 32, {0xFFCC0000})},
                                             {"png.test.head_b", kittest::stacked(32, 32, {0xFF00CC00})}});
    view = ulvar::make<ulvar::tests::HeadListUI>();
    main->addChild(view);
    // As the friend list's renderer: a player without a head sets no picture.
    const auto render = ulvar::Handler([](HeadRowUI* r, rt::Value d) {
      r->label_name->setText(d["name"].toString());
      if (d.has("head")) r->image_head->setUrl(d["head"].toString());
    });
    view->list_heads->renderHandler = render;
    view->list_page->renderHandler = render;
    frame();
  }
  /// Players named by number: those in `withHead` have a picture, a or b by parity.
  static rt::Value players(int n, const std::vector<int>& withHead) {
    rt::Value a = rt::Value::array();
    for (int i = 0; i < n; ++i) {
      rt::Value p = rt::Value::object({{"name", std::to_string(i)}});
      // An entry of `withHead` that is not below n matches no player. With n = 3 and {1}, only
      // player 1 gets a picture, and as 1 is odd it is b.
      for (int h : withHead)
        if (h == i) p.set("head", i % 2 ? "png.test.head_b" : "png.test.head_a");
      a.push(p);
    }
    return a;
  }
  static std::string expected(const rt::Value& item) {
    return item.has("head") ? item["head"].toString() : kDefault;
  }

  std::shared_ptr<ulvar::tests::HeadListUI> view;
};

}  // namespace

TEST_F(ListRowPictures, AScrolledRingShowsEachRowsOwnPictureOrTheLayouts) {
  auto* list = view->list_heads;
  const rt::Value data = players(12, {0, 1, 2, 3, 9});
  list->setArray(data);
  loop.advance(200);
  for (int line : {3, 6, 9, 4, 0}) {
    SCOPED_TRACE("line " + std::to_string(line));
    list->setPageIndex(line);
    // The recycling list fills its rows after a delay, so time must pass before their texts and
    // urls are read.
    loop.advance(200);
    int checked = 0;
    for (const auto& rec : list->simulateArray()) {
      // An inactive record can still point at a renderer that now shows another record, so only
      // active ones are compared.
      if (!rec->active || !rec->item) continue;
      auto* row = dynamic_cast<HeadRowUI*>(rec->item.get());
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->label_name->text(), rec->data["name"].toString());
      EXPECT_EQ(row->image_head->url(), expected(rec->data)) << rec->data["name"].toString();
      ++checked;
    }
    EXPECT_GT(checked, 0);
  }
}

TEST_F(ListRowPictures, APagedListGivenNewItemsShowsTheLayoutsPictureWhereTheyHaveNone) {
  auto* list = view->list_page;
  list->setArray(players(3, {0, 1, 2}));
  frame();
  const rt::Value next = players(3, {1});
  list->setArray(next);
  frame();
  stage->draw();
  const auto& rows = list->items();
  ASSERT_GE(rows.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    auto* row = dynamic_cast<HeadRowUI*>(rows[i].get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->image_head->url(), expected(next.at(i))) << i;
  }
  // The layout's picture is drawn, not the last player's.
  const rt::Point p = rows[0]->localToGlobal({20, 20});
  // Alpha is forced to full on the drawn pixel, so only the colour is compared; a leftover picture
  // a would give 0xFFCC0000.
  EXPECT_EQ(stage->pixelAt(int(p.x), int(p.y)) | 0xFF000000, 0xFF808080u);
}
