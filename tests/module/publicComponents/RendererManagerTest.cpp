// The shared item views filled by the render functions: what each control shows per case, a recycling list
// of card faces whose cells never keep the previous card's look, and a gallery screenshot of every view.
#include <gtest/gtest.h>
#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "data/Stores.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/achievement/AchievementItemRendererUI.h"
#include "layouts/module/map/MapItemRendererUI.h"
#include "layouts/module/map/MapStageItemRendererUI.h"
#include "layouts/module/publicComponents/CardItemRendererUI.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/publicComponents/MailItemRendererUI.h"
#include "layouts/module/publicComponents/NameIconItemRendererUI.h"
#include "layouts/module/publicComponents/NumItemRendererUI.h"
#include "layouts/module/publicComponents/RankNumUI.h"
#include "layouts/module/publicComponents/StarItemRendererUI.h"
#include "layouts/module/publicComponents/StoreItemRendererUI.h"
#include "layouts/module/publicComponents/StoreValueItemUI.h"
#include "layouts/module/publicComponents/TitleDescribeItemRendererUI.h"
#include "module/achievement/AchievementVo.h"
#include "module/map/MapItemRendererVo.h"
#include "module/map/MapStageItemRendererVo.h"
#include "module/publicComponents/CardItemVo.h"
#include "module/publicComponents/MailItemRendererVo.h"
#include "module/publicComponents/NameIconItemRendererVo.h"
#include "module/publicComponents/RendererManager.h"
#include "module/publicComponents/StoreItemRendererVo.h"
#include "module/publicComponents/TitleDescribeItemRendererVo.h"
#include "module/util/UrlManager.h"
#include "orvel/core/implement/Data.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/assets/ClassDomain.h"
#include "support/ScreenDriver.h"
#include "ulvar/KitFixture.h"
#include "ulvar/MConfig.h"
#include "util/CardUtils.h"
#include "util/ModelManager.h"
#include "util/RuneUtils.h"

namespace {

using tarvek::RendererManager;
using namespace tarvek::module::publicComponents;
using tarvek::module::achievement::AchievementItemRendererUI;
using tarvek::module::map::MapItemRendererUI;
using tarvek::module::map::MapStageItemRendererUI;
namespace fs = std::filesystem;

// Draws the shared item views with the render functions and reads back which controls are visible,
// which frame a clip stands on and which picture is set. The fixture writes small pictures to a
// temporary folder and registers model records that point at them, so a view object with a model
// id from 1 to 40 finds art and a higher id finds none. Many tests pass one view through several
// cases in a row, so a look left over from the case before shows up as a failure. A scrolling list
// and a gallery of screenshots finish the set.
constexpr int kModels = 40;

// A square picture of a colour of its own with its number, written as a PNG file the card art paths name.
void writeArt(const fs::path& file, int n, int w, int h) {
  // The two sums give tints that repeat after ten numbers, so the number painted on top is what
  // tells pictures apart. For n = 3, 111 % 10 = 1 gives red 0.26 and 159 % 10 = 9 gives green
  // 0.74.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.2 + 0.6 * ((n * 37) % 10) / 10.0, 0.2 + 0.6 * ((n * 53) % 10) / 10.0, 0.5);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_font_size(cr, h / 3.0);
  cairo_move_to(cr, w / 4.0, h * 0.6);
  cairo_show_text(cr, std::to_string(n).c_str());
  // The drawing context is released first; the surface stays valid until its own destroy call,
  // after the file is written.
  cairo_destroy(cr);
  cairo_surface_write_to_png(s, file.c_str());
  cairo_surface_destroy(s);
}

// Sets up what the render functions look up outside their arguments: the asset packages, the URL
// bases and the model store behind ModelManager. The last two are reached through static members,
// so the destructor has to undo them for the tests that follow.
class RendererManagerTest : public kittest::KitFixture {
protected:
  RendererManagerTest() {
    stage->setColor(0x1B2430);
    // Packages are loaded before a test makes its first view, because the layouts take their
    // default pictures from them, such as "png.store.群卡包".
    for (const char* pkg : {"public", "mail", "store", "map"}) load(std::string(build::binaryDir) + "/assets/" + pkg + ".pkg");
    // Card art and heads as files under a folder of the test's own.
    dir = fs::temp_directory_path() / ("renderers_test_" + std::to_string(::getpid()));
    // The process id in the folder name keeps test processes that run side by side from deleting
    // each other's pictures.
    fs::create_directories(dir / "art");
    // Joining with an empty path leaves a trailing separator, so a relative path such as
    // "art/head3.png" can be appended directly.
    tarvek::UrlManager::init((dir / "").string(), (dir / "").string());
    rt::Value models = rt::Value::array();
    for (int i = 1; i <= kModels; ++i) {
      writeArt(dir / "art" / ("big" + std::to_string(i) + ".png"), i, 194, 200);
      writeArt(dir / "art" / ("head" + std::to_string(i) + ".png"), i, 96, 96);
      // The icon paths are relative and pass through UrlManager like real ones. They have to match
      // the file names written just above, or the cards would have a record but no picture.
      models.push(rt::Value::object({{"ID", i},
                                     {"iconSmall", "art/head" + std::to_string(i) + ".png"},
                                     {"iconBig", "art/big" + std::to_string(i) + ".png"}}));
    }
    // The stores are registered before the reply is handed in, so that the model records have a
    // store to land in. The records travel in the same kind of envelope as a server reply, with
    // code 800 and error number 0.
    stores.registerInto(data);
    tarvek::ModelManager::setInstance(&data);
    data.handleData(800, rt::Value(std::make_shared<orvel::ResponseContent>(
                             800, 0, rt::Value::object({{"type", "model"}, {"content", models}}))));
  }
  ~RendererManagerTest() override {
    // ModelManager holds the address of this fixture's data member, which is destroyed right after
    // this body, so the pointer is cleared first.
    tarvek::ModelManager::setInstance(nullptr);
    tarvek::UrlManager::urlBases.clear();
    std::error_code ec;
    // The overload with an error code does not report a failed removal by throwing, which inside a
    // destructor would end the whole test program.
    fs::remove_all(dir, ec);
  }

  // ASSERT_TRUE returns from the function it stands in, which a constructor does not allow, so the
  // check sits in a void helper of its own.
  void load(const std::string& pkg) { ASSERT_TRUE(loadPackage(pkg)); }
  // Runs a fixed number of frames so that list cells and pictures that arrive later than the
  // render call are in place before they are checked. Checks of visibility, text or a picture's
  // url often go without it, because those are set during the call itself.
  void settle(int frames = 10) {
    for (int i = 0; i < frames; ++i) frame();
  }
  template <class T>
  std::shared_ptr<T> place(double x, double y) {
    // The view is put on the main container, which keeps it for the rest of the test even when the
    // caller drops the returned pointer.
    auto v = ulvar::make<T>();
    v->setX(x);
    v->setY(y);
    main->addChild(v);
    return v;
  }

  // Builds an unlocked, filled card or rune that a test then changes where its case differs.
  // Attack and hit points are derived from the model id, so a wrong card can be recognised by its
  // numbers: model 7 has attack 107 and 307 hit points.
  static std::shared_ptr<tarvek::CardItemVo> card(int model, int stars, int level, bool isCard = true) {
    auto vo = std::make_shared<tarvek::CardItemVo>();
    vo->modelId = model;
    vo->stars = stars;
    vo->level = level;
    vo->isCard = isCard;
    vo->cardType = isCard ? 2 : 8;
    vo->cost = 12;
    vo->wait = 3;
    vo->attack = 100 + model;
    vo->hp = 300 + model;
    vo->isLocked = false;
    vo->hasContent = true;
    vo->unlockLevel = 20;
    vo->setName((isCard ? "武将" : "符文") + std::to_string(model));
    return vo;
  }
  // The address a card face should show for a model, built with the same UrlManager call so that
  // it can be compared with the image's url.
  static std::string artOf(int model) { return tarvek::UrlManager::getUrl("art/big" + std::to_string(model) + ".png"); }

  fs::path dir;
  orvel::Data data;
  tarvek::Stores stores;
  screens::ScreenDriver driver{*stage, loop};
};

// Which controls a player sees (the control and every group above it visible): "+" shown, "-" hidden.
std::string shown(std::initializer_list<const rt::DisplayObject*> controls) {
  std::string s;
  for (const rt::DisplayObject* c : controls) {
    bool on = true;
    // The climb stops at the first hidden ancestor, so a visible label inside a hidden box counts
    // as "-". Only the visibility flags are read: whether the top of the chain is on the stage is
    // not asked, and a test that cares about being attached checks parent() as well.
    for (const rt::DisplayObject* p = c; p && on; p = p->parent()) on = p->visible();
    s += on ? '+' : '-';
  }
  return s;
}

// The star items a star row holds on screen (the list keeps a spare off it).
size_t starsOf(const ulvar::UList& list) {
  size_t n = 0;
  // A comparison counts as 1 or 0 when added, so this is the number of items that have a parent.
  // Using items().size() instead would include the spare.
  for (const auto& r : list.items()) n += r->parent() != nullptr;
  return n;
}

// One card face goes through locked, open and filled in turn, so each case also proves that the
// controls of the one before were put away. An open empty cell keeps only the lock box, a filled
// card shows its labels and country, and a filled rune shows its type badge without those labels.
TEST_F(RendererManagerTest, DeckCellsOfTheCardFaceShowTheirLook) {
  struct Case {
    const char* name;
    bool locked, hasContent, isCard;
    int backFrame;
    // box_lock, image_lock, label_unlock_level, box_card, box_card_labels, clip_countryname, clip_runetype
    const char* look;
    int lockFrame;
  };
  const Case cases[] = {
      {"locked", true, false, true, 0, "+++----", 0},
      {"open, empty", false, false, true, 0, "+------", 0},
      {"open, empty priority", false, false, true, 1, "+------", 1},
      {"filled card", false, true, true, 0, "---+++-", 0},
      {"filled rune", false, true, false, 0, "---+--+", 0},
  };
  auto item = place<CardItemRendererUI>(0, 0);
  for (const auto& c : cases) {
    auto vo = card(5, 4, 12, c.isCard);
    vo->isLocked = c.locked;
    vo->hasContent = c.hasContent;
    vo->backFrame = c.backFrame;
    RendererManager::cardItemWithLockRenderHandler(item.get(), vo.get());
    settle(2);
    EXPECT_EQ(shown({item->box_lock, item->image_lock, item->label_unlock_level, item->box_card,
                     item->box_card_labels, item->clip_countryname, item->clip_runetype}),
              c.look)
        << c.name;
    // The back of an empty cell follows the view object's backFrame, so the priority case with 1
    // stands on frame 1.
    EXPECT_EQ(item->clip_lock_back->frame(), c.lockFrame) << c.name;
    if (c.locked) {
      EXPECT_EQ(item->label_unlock_level->text(), "Lv.20") << c.name;
    }
  }
}

// The star count picks the frame of the back and the number of star items, while the type picks
// one frame shared by border and badge. A country card of type 1 with five stars therefore has
// back frame 5 and frame 3 on the other two. A type outside the known ones, such as 64, falls back
// to frame 0.
TEST_F(RendererManagerTest, CardFaceFramesFollowStarsCountryAndRuneType) {
  auto item = place<CardItemRendererUI>(0, 0);
  struct Case {
    const char* name;
    bool isCard;
    int type, stars, frame;
  };
  const Case cases[] = {{"country 1", true, 1, 5, 3}, {"country 4", true, 4, 1, 0}, {"country 8", true, 8, 2, 1},
                        {"rune 4", false, 4, 3, 0},  {"rune 2", false, 2, 4, 2}, {"unknown type", true, 64, 0, 0}};
  for (const auto& c : cases) {
    auto vo = card(7, c.stars, 9, c.isCard);
    vo->cardType = c.type;
    RendererManager::cardItemNoLockRenderHandler(item.get(), vo.get());
    settle(2);
    EXPECT_EQ(item->clip_back->frame(), c.stars) << c.name;
    // Cards and runes have separate border and badge clips, so the case decides which pair is
    // read.
    EXPECT_EQ((c.isCard ? item->clip_border_card : item->clip_border_runes)->frame(), c.frame) << c.name;
    EXPECT_EQ((c.isCard ? item->clip_countryname : item->clip_runetype)->frame(), c.frame) << c.name;
    EXPECT_EQ(starsOf(*item->list_stars), static_cast<size_t>(c.stars)) << c.name;
    EXPECT_EQ(item->label_attack->text(), "107") << c.name;
  }
  // The view-details strip sits at 191 when asked for.
  auto vo = card(7, 3, 9);
  vo->isShowCheckInfo = true;
  RendererManager::cardItemRenderHandler(item.get(), vo.get());
  EXPECT_TRUE(item->image_check_info->visible());
  EXPECT_EQ(item->image_check_info->y(), 191);
}

// The badge sheets the build draws name, frame by frame, the country or rune type they show: the frame the face
// picks for a type must show that type.
TEST(CardFaceBadges, TheFramePickedForATypeShowsThatType) {
  // Reads the words between the first and the last quote on the line for one sheet and splits them
  // at spaces, one word per frame. A missing file, sheet or quoted part gives an empty or short
  // list, which the count check after the call reports.
  auto framesOf = [](const std::string& pkg, const std::string& name) {
    std::ifstream in(std::string(build::binaryDir) + "/assets/" + pkg + ".pkg.list");
    std::vector<std::string> frames;
    for (std::string line; std::getline(in, line);) {
      // The tab after the name makes the match exact; without it a sheet whose name merely begins
      // the same way would be read too.
      if (line.rfind(name + "\t", 0) != 0) continue;
      const size_t open = line.find('"'), close = line.rfind('"');
      if (open == std::string::npos || close <= open) break;
      std::istringstream words(line.substr(open + 1, close - open - 1));
      for (std::string w; words >> w;) frames.push_back(w);
    }
    return frames;
  };
  // The first character of a country's name ("魏国" → "魏").
  auto countryMark = [](int type) { return tarvek::CardUtils::getCountryNameByType(type).substr(0, 3); };
  struct Sheet {
    const char* pkg;
    const char* name;
    bool countries;
  };
  for (const Sheet& sheet : {Sheet{"public", "png.public.clip_contryname", true},
                             Sheet{"cardInfo", "png.cardInfo.clip_国家底", true},
                             Sheet{"public", "png.public.clip_runesmalltype", false}}) {
    const auto frames = framesOf(sheet.pkg, sheet.name);
    // The count is settled first because the frame numbers below index straight into this list.
    ASSERT_EQ(frames.size(), 4u) << sheet.name;
    for (int type : {1, 2, 4, 8}) {
      const int frame = sheet.countries ? tarvek::CardUtils::getCountryPicUrlByType(type)
                                        : tarvek::RuneUtils::getRuneImgByType(type);
      const std::string mark = sheet.countries ? countryMark(type) : tarvek::RuneUtils::getRuneTypeName(type);
      // Both bounds are fatal checks: going on with a frame outside 0 to 3 would read past the
      // list.
      ASSERT_GE(frame, 0);
      ASSERT_LT(frame, 4);
      EXPECT_EQ(frames[frame], mark) << sheet.name << " type " << type;
    }
  }
}

// Two views with different layouts are drawn from the same numbers and must agree. From 0 to 9 the
// single centred clip is used, 12 splits into 1 and 2 in the two-digit box, and 100 hides both
// forms. A negative number takes the two-digit form, so -3 gives the frames 0 and 3.
TEST_F(RendererManagerTest, DigitItemsShowOneCentredDigitTwoDigitsOrNothing) {
  struct Case {
    int n;
    const char* look;  // box, clip_1_1
    // A -1 marks a digit that is not on show in that case, and its frame is then not checked.
    int one, first, second;
  };
  const Case cases[] = {{7, "-+", 7, -1, -1}, {12, "+-", -1, 1, 2}, {100, "--", -1, -1, -1}, {-3, "+-", -1, 0, 3},
                        {0, "-+", 0, -1, -1}};
  auto item = place<NumItemRendererUI>(0, 0);
  auto rank = place<RankNumUI>(0, 40);
  settle(1);
  for (const auto& c : cases) {
    RendererManager::numRenderer(item.get(), c.n);
    RendererManager::rankNumRenderer(rank.get(), c.n);
    EXPECT_EQ(shown({item->box, item->clip_1_1}), c.look) << c.n;
    EXPECT_EQ(shown({rank->box_2, rank->clip_1_1}), c.look) << c.n;
    if (c.one >= 0) {
      EXPECT_EQ(item->clip_1_1->frame(), c.one) << c.n;
    }
    if (c.first >= 0) {
      EXPECT_EQ(item->clip_2_1->frame(), c.first) << c.n;
      EXPECT_EQ(item->clip_2_2->frame(), c.second) << c.n;
      EXPECT_EQ(rank->clip_2_2->frame(), c.second) << c.n;
    }
  }
  EXPECT_EQ(item->clip_2_2->x(), 11);
}

// Runs one head cell through its looks. The frame of the back is 0 for a locked cell and the star
// count otherwise, so the three cases with four stars expect 4. The priority picture appears for
// the filled card whose backFrame is 1, and a filled rune shows none of the listed controls.
TEST_F(RendererManagerTest, HeadCellsShowTheirLookAndALockedCellLosesItsModel) {
  struct Case {
    const char* name;
    bool locked, hasContent, isCard;
    const char* look;  // box_lock, image_lock, label_unlock_level, list_stars, label_name, image_good
    int backFrame, clipFrame;
  };
  const Case cases[] = {
      {"locked", true, false, true, "+++---", 0, 0},
      {"open, empty", false, false, true, "+--+--", 0, 4},
      {"filled card, priority", false, true, true, "---+-+", 1, 4},
      {"filled rune", false, true, false, "------", 0, 4},
  };
  auto item = place<HeadItemRendererUI>(0, 0);
  for (const auto& c : cases) {
    // A new view object is needed for each case because the handler writes into it when the cell
    // is locked.
    auto vo = card(3, 4, 1, c.isCard);
    vo->isLocked = c.locked;
    vo->hasContent = c.hasContent;
    vo->backFrame = c.backFrame;
    RendererManager::headRenderHasLockHandler(item.get(), vo.get());
    settle(2);
    EXPECT_EQ(shown({item->box_lock, item->image_lock, item->label_unlock_level, item->list_stars, item->label_name,
                     item->image_good}),
              c.look)
        << c.name;
    EXPECT_EQ(item->clip_back->frame(), c.clipFrame) << c.name;
    if (c.locked) {
      // The locked look empties the caller's object as well as the cell: model, stars and icon are
      // gone afterwards. Code that still needs those values has to read them before the render
      // call.
      EXPECT_EQ(vo->modelId, 0);
      EXPECT_EQ(vo->stars, 0);
      EXPECT_EQ(vo->icon(), "");
      EXPECT_EQ(item->image_head->bitmapData(), nullptr) << "a locked cell shows no head";
    }
  }
  // No view object: only the name goes.
  RendererManager::headRenderNoLockHandler(item.get(), card(4, 2, 1).get());
  settle(3);
  const auto picture = item->image_head->bitmapData();
  ASSERT_NE(picture, nullptr);
  RendererManager::headRenderNoNameHandler(item.get(), nullptr);
  EXPECT_FALSE(item->label_name->visible());
  // Comparing the bitmap pointer itself shows that the picture was left alone, not cleared and
  // loaded again.
  EXPECT_EQ(item->image_head->bitmapData(), picture);
}

// Star items are shared between views through a pool, so what one view changes on a star can turn
// up in another. The test first gives stars a done or not done look in a stage cell, then releases
// them and has a card face draw three.
TEST_F(RendererManagerTest, StarItemsDrawConditionsAndGoBackToALitStarWhenReleased) {
  auto stageCell = place<MapStageItemRendererUI>(0, 0);
  auto vo = std::make_shared<tarvek::MapStageItemRendererVo>();
  vo->enable = true;
  for (bool done : {true, false, true}) {
    auto s = std::make_shared<tarvek::StageInfoItemRendererVo>();
    s->isDone = done;
    vo->starList.push_back(s);
  }
  RendererManager::mapStageRenderHandler(stageCell.get(), vo.get());
  settle(2);
  std::string lit;
  for (auto& r : stageCell->list_stars->items()) {
    // The spare item has no parent and is skipped, or it would add two more marks to the string.
    if (!r->parent()) continue;
    auto* star = static_cast<StarItemRendererUI*>(r.get());
    lit += shown({star->image_black_star, star->image_star});
  }
  // Two marks per star: the dark star stays behind all three, and the lit one is hidden for the
  // condition that is not done, so true, false, true reads "++", "+-", "++".
  EXPECT_EQ(lit, "+++-++");
  // Given back to the shared pool, the same star items show the layout default in a card face.
  vo->starList.clear();
  RendererManager::mapStageRenderHandler(stageCell.get(), vo.get());
  auto face = place<CardItemRendererUI>(220, 0);
  RendererManager::cardItemNoLockRenderHandler(face.get(), card(1, 3, 1).get());
  settle(2);
  ASSERT_EQ(starsOf(*face->list_stars), 3u);
  for (auto& r : face->list_stars->items()) {
    if (!r->parent()) continue;
    auto* star = static_cast<StarItemRendererUI*>(r.get());
    // In a card face the dark star is hidden and the lit one shown, so a star still carrying the
    // stage cell's look would read "++" or "+-" here.
    EXPECT_EQ(shown({star->image_black_star, star->image_star}), "-+");
  }
}

// The hidden look swaps picture, name label and star background for a second set, and invasion
// only adds the skull to the ordinary look. A closed stage keeps nothing but the lock.
TEST_F(RendererManagerTest, StageCellsShowOrdinaryHiddenAndClosedLooks) {
  struct Case {
    const char* name;
    bool enable, hidden, invade;
    // box_content, image_lock, image_nomal, image_hidden, label_name, label_hide_name, back1, back2, skull
    const char* look;
  };
  const Case cases[] = {
      {"ordinary", true, false, false, "+-+-+-+--"},
      {"hidden", true, true, false, "+--+-+-+-"},
      {"invaded", true, false, true, "+-+-+-+-+"},
      {"closed", false, false, false, "-+-------"},
  };
  auto item = place<MapStageItemRendererUI>(0, 0);
  for (const auto& c : cases) {
    auto vo = std::make_shared<tarvek::MapStageItemRendererVo>();
    vo->enable = c.enable;
    vo->isHideStage = c.hidden;
    vo->isInvade = c.invade;
    vo->name = c.name;
    RendererManager::mapStageRenderHandler(item.get(), vo.get());
    EXPECT_EQ(shown({item->box_content, item->image_lock, item->image_nomal, item->image_hidden, item->label_name,
                     item->label_hide_name, item->image_stars_back_style1, item->image_stars_back_style2,
                     item->image_skull}),
              c.look)
        << c.name;
    // The name is written whether or not it can be seen: the closed case expects its text in the
    // ordinary label although that label is hidden.
    EXPECT_EQ((c.hidden ? item->label_hide_name : item->label_name)->text(), c.name);
  }
}

// The remaining time has three meanings: -1 for no free purchase, 0 for one that is ready, and a
// positive number for seconds still to wait. With isMaxTen set, the single buy-once button stands
// in for the pair of box_two and btn_buy1, and it too gives way while the free button is shown.
TEST_F(RendererManagerTest, ShopPackButtonsFollowTheCountdown) {
  struct Case {
    const char* name;
    int leftTime;
    bool isMaxTen;
    // box_left_time, btn_free_buy, frame_buy, box_two, btn_buy1, btn_buy_once
    const char* look;
    const char* time;
  };
  const Case cases[] = {
      {"no free purchase", -1, false, "---++-", ""},
      {"no free purchase, at most ten", -1, true, "-----+", ""},
      {"free purchase ready", 0, false, "++++--", "00:00:00"},
      {"free purchase ready, at most ten", 0, true, "+++---", "00:00:00"},
      {"counting", 3661, false, "+--++-", "01:01:01"},
      {"counting, at most ten", 3661, true, "+----+", "01:01:01"},
  };
  auto item = place<StoreItemRendererUI>(0, 0);
  for (const auto& c : cases) {
    auto vo = std::make_shared<tarvek::StoreItemRendererVo>();
    vo->leftTime = c.leftTime;
    vo->isMaxTen = c.isMaxTen;
    vo->value = 280;
    // Cleared before each render so that an empty text afterwards means the handler wrote nothing,
    // not that an older time was left standing.
    item->label_left_time->setText("");
    RendererManager::storeItemRenderHandler(item.get(), vo.get());
    EXPECT_EQ(shown({item->box_left_time, item->btn_free_buy, item->frame_buy, item->box_two, item->btn_buy1,
                     item->btn_buy_once}),
              c.look)
        << c.name;
    EXPECT_EQ(item->label_left_time->text(), c.time) << c.name;
    // The glow has to stop and leave the view as well as be hidden, which the visibility string
    // alone cannot show.
    EXPECT_EQ(item->frame_buy->isPlaying(), c.leftTime == 0) << c.name;
    EXPECT_EQ(item->frame_buy->parent() == item.get(), c.leftTime == 0) << c.name;  // taken off otherwise
    // These packs have no detail text, and without one the instruction button is hidden.
    EXPECT_FALSE(item->btn_instruction->visible()) << c.name;
    EXPECT_EQ(item->item_value->label_value->text(), "280");
  }
  // The one-second refresh reaching 0 swaps the buttons; the glow waits for the next full render.
  auto vo = std::make_shared<tarvek::StoreItemRendererVo>();
  // Starts at 1 so that the timer step below crosses from waiting to ready on a view that was
  // already fully rendered.
  vo->leftTime = 1;
  vo->detail = "说明文字";
  RendererManager::storeItemRenderHandler(item.get(), vo.get());
  EXPECT_TRUE(item->btn_instruction->visible());
  EXPECT_EQ(item->btn_buy1->label(), "购买1次");
  vo->leftTime = 0;
  // The timer handler takes the same view object with its time already lowered; it does not count
  // down by itself.
  RendererManager::storeItemTimerRenderHandler(item.get(), vo.get());
  EXPECT_EQ(shown({item->btn_free_buy, item->btn_buy1, item->frame_buy}), "+--");
}

// Checks one row of several kinds, mostly with fields left at their defaults, to pin down what an
// unset flag means.
TEST_F(RendererManagerTest, RowsShowTheirTexts) {
  auto chapter = place<MapItemRendererUI>(0, 0);
  auto chapterVo = std::make_shared<tarvek::MapItemRendererVo>();
  chapterVo->name = "黄巾之乱";
  chapterVo->stars = 7;
  chapterVo->maxStars = 30;
  chapterVo->earnings = 1500;
  RendererManager::mapChapterRenderHandler(chapter.get(), chapterVo.get());
  EXPECT_EQ(chapter->label_challenge->text(), "7/30");
  EXPECT_EQ(chapter->label_earn->text(), "1500");
  // A chapter that is not activated is still drawn with its texts but is disabled. Rendering it
  // again with the flag set has to enable it, since the same row is reused when the chapter opens
  // up.
  EXPECT_TRUE(chapter->disabled());
  chapterVo->isActivate = true;
  chapterVo->isInvade = true;
  RendererManager::mapChapterRenderHandler(chapter.get(), chapterVo.get());
  EXPECT_FALSE(chapter->disabled());
  EXPECT_TRUE(chapter->box_invade->visible());

  auto achievement = place<AchievementItemRendererUI>(0, 120);
  auto a = std::make_shared<tarvek::AchievementVo>();
  a->numText = "3/10";
  a->enable = true;
  RendererManager::achievementRenderHandler(achievement.get(), a.get());
  // The count is filled in even while progress is not to be shown, so only the label's visibility
  // follows that flag.
  EXPECT_FALSE(achievement->label_count->visible());
  EXPECT_EQ(achievement->label_count->text(), "3/10");
  EXPECT_EQ(achievement->clip_back->frame(), 1);

  auto skill = place<NameIconItemRendererUI>(0, 240);
  auto filler = std::make_shared<tarvek::NameIconItemRendererVo>();
  // A default skill object stands for an empty place in the list, and its whole row is hidden.
  RendererManager::skillRenderHandler(skill.get(), filler.get());
  EXPECT_FALSE(skill->visible());

  auto mail = place<MailItemRendererUI>(0, 320);
  auto m = std::make_shared<tarvek::MailItemRendererVo>();
  m->title = "系统邮件";
  m->time_data = "2014-3-31";
  RendererManager::mailRenderHandler(mail.get(), m.get());
  EXPECT_FALSE(mail->image_new->visible());
  EXPECT_EQ(mail->label_title->text(), "系统邮件");
}

// An empty path has two meanings. A view standing alone keeps whatever picture it has, while a
// cell inside a list returns to the one from its layout, because there the old picture belongs to
// another entry.
TEST_F(RendererManagerTest, AnEmptyPictureKeepsASingleItemsPictureAndGivesAListCellItsLayoutsOwn) {
  // Each renderer drawn once with a picture, then with an empty path: the picture it shows then.
  struct Case {
    // Wraps making, rendering and reading the picture as functions, so that four unrelated views
    // with their own data types can run through the same three situations.
    const char* name;
    std::function<std::shared_ptr<ulvar::Component>()> make;
    std::function<void(ulvar::Component*, const std::string&)> render;
    std::function<ulvar::Image*(ulvar::Component*)> picture;
    const char* layoutPicture;
  };
  const Case cases[] = {
      {"shop pack", [] { return ulvar::make<StoreItemRendererUI>(); },
       [](ulvar::Component* c, const std::string& path) {
         tarvek::StoreItemRendererVo vo;
         vo.icon = path;
         // Selects the look without a free purchase, so no countdown or glow is involved in a test
         // about pictures.
         vo.leftTime = -1;
         RendererManager::storeItemRenderHandler(static_cast<StoreItemRendererUI*>(c), &vo);
       },
       [](ulvar::Component* c) { return static_cast<StoreItemRendererUI*>(c)->image_back; }, "png.store.群卡包"},
      {"stage cell", [] { return ulvar::make<MapStageItemRendererUI>(); },
       [](ulvar::Component* c, const std::string& path) {
         tarvek::MapStageItemRendererVo vo;
         vo.asset = path;
         vo.enable = true;
         RendererManager::mapStageRenderHandler(static_cast<MapStageItemRendererUI*>(c), &vo);
       },
       [](ulvar::Component* c) { return static_cast<MapStageItemRendererUI*>(c)->image_icon; }, "png.map.关卡图标"},
      {"achievement row", [] { return ulvar::make<AchievementItemRendererUI>(); },
       [](ulvar::Component* c, const std::string& path) {
         tarvek::AchievementVo vo;
         vo.icon = path;
         RendererManager::achievementRenderHandler(static_cast<AchievementItemRendererUI*>(c), &vo);
       },
       [](ulvar::Component* c) { return static_cast<AchievementItemRendererUI*>(c)->item_head->image_head; },
       "png.public.头像低副本"},
      {"skill row", [] { return ulvar::make<NameIconItemRendererUI>(); },
       [](ulvar::Component* c, const std::string& path) {
         tarvek::NameIconItemRendererVo vo;
         vo.icon = path;
         // The default would hide the row as a filler.
         vo.visible = true;
         RendererManager::skillRenderHandler(static_cast<NameIconItemRendererUI*>(c), &vo);
       },
       [](ulvar::Component* c) { return static_cast<NameIconItemRendererUI*>(c)->image_icon; },
       "png.public.不动图标"},
  };
  const std::string art = "art/head3.png";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto single = c.make();
    main->addChild(single);
    c.render(single.get(), art);
    c.render(single.get(), "");
    // The url is checked directly after the call, without frames in between, because it is the
    // choice of picture that matters and not its loading.
    EXPECT_EQ(c.picture(single.get())->url(), tarvek::UrlManager::getUrl(art)) << "a single item keeps its picture";
    auto fresh = c.make();
    main->addChild(fresh);
    c.render(fresh.get(), "");
    EXPECT_EQ(c.picture(fresh.get())->url(), c.layoutPicture) << "nor loses the layout's";
    // The same item as a list's cell, reused for an item without a picture.
    auto list = ulvar::make<ulvar::URepeatTouchScrollList>();
    auto cell = c.make();
    // The cell is added by hand, without data or render function, so the list as its parent is the
    // one difference from the single item above.
    list->addChild(cell);
    main->addChild(list);
    c.render(cell.get(), art);
    c.render(cell.get(), "");
    EXPECT_EQ(c.picture(cell.get())->url(), c.layoutPicture) << "a list cell shows the layout's picture";
    // The views are taken off again so that they do not stay on the main container through the
    // following cases.
    single->removeFromContainer();
    fresh->removeFromContainer();
    list->removeFromContainer();
  }
}

// Here an empty picture must clear the old one even outside a list, unlike the shop, stage,
// achievement and skill views: a face left over from another card would name the wrong character.
TEST_F(RendererManagerTest, ACardWithoutArtShowsNoPictureRatherThanThePreviousOne) {
  auto face = place<CardItemRendererUI>(0, 0);
  auto head = place<HeadItemRendererUI>(220, 0);
  RendererManager::cardItemNoLockRenderHandler(face.get(), card(6, 3, 5).get());
  RendererManager::headRenderNoLockHandler(head.get(), card(6, 3, 5).get());
  settle(3);
  // Without proof that a picture was there first, the null checks further down would pass on a
  // view that had never loaded one.
  ASSERT_NE(face->image_card->bitmapData(), nullptr);
  ASSERT_NE(head->image_head->bitmapData(), nullptr);
  // Model 139 is beyond the 40 records, so the lookup finds nothing.
  auto bare = card(kModels + 99, 2, 1);  // no model record: no art, no head
  RendererManager::cardItemNoLockRenderHandler(face.get(), bare.get());
  RendererManager::headRenderNoLockHandler(head.get(), bare.get());
  settle(3);
  EXPECT_EQ(face->image_card->bitmapData(), nullptr);
  EXPECT_EQ(head->image_head->bitmapData(), nullptr);
  // Rebound before the art arrived: the late picture of the card before does not appear either.
  RendererManager::cardItemNoLockRenderHandler(face.get(), card(8, 3, 5).get());
  RendererManager::headRenderNoLockHandler(head.get(), card(8, 3, 5).get());
  // No frame runs between the two renders, so card 8 may still be loading when the bare card
  // replaces it. The five frames afterwards give a late picture time to turn up.
  RendererManager::cardItemNoLockRenderHandler(face.get(), bare.get());
  RendererManager::headRenderNoLockHandler(head.get(), bare.get());
  settle(5);
  EXPECT_EQ(face->image_card->bitmapData(), nullptr);
  EXPECT_EQ(head->image_head->bitmapData(), nullptr);
}

// Calls the handlers by hand in the order a list uses a recycled cell: first the init function
// covers it, later the render function fills it. Between the two the cell must show that it is
// waiting, and the render has to undo all of that.
TEST_F(RendererManagerTest, InitAndSelectFunctionsCoverARecycledCellUntilItsRender) {
  auto face = place<CardItemRendererUI>(0, 0);
  RendererManager::cardItemNoLockRenderHandler(face.get(), card(2, 4, 3).get());
  RendererManager::cardItemInitRenderHandler(face.get(), {});
  // The loading picture covers the card box, which itself stays visible.
  EXPECT_EQ(shown({face->image_loading, face->box_card}), "++");
  face->setSelected(true);
  RendererManager::cardItemSelectedRenderHandler(face.get(), {});
  EXPECT_TRUE(face->image_selected->visible());
  // The selection set above is not cleared by the test, so it is the render that takes the mark
  // away together with the loading picture.
  RendererManager::cardItemNoLockRenderHandler(face.get(), card(3, 4, 3).get());
  EXPECT_EQ(shown({face->image_loading, face->image_selected}), "--");

  auto head = place<HeadItemRendererUI>(220, 0);
  RendererManager::headRenderNoLockHandler(head.get(), card(2, 4, 3).get());
  auto locked = card(3, 4, 3);
  locked->isLocked = true;
  RendererManager::headInitRenderHandler(head.get(), locked.get());
  // For a locked entry the init step already puts the lock box up and hides the old head and
  // stars, and the render for an unlocked card then has to bring them back.
  EXPECT_EQ(shown({head->box_lock, head->list_stars, head->image_head}), "+--");
  EXPECT_EQ(head->clip_back->frame(), 0);
  RendererManager::headRenderNoLockHandler(head.get(), card(4, 2, 3).get());
  EXPECT_EQ(shown({head->box_lock, head->list_stars, head->image_head, head->label_name}), "-+++");
}

// Scrolls a list of 40 cards from top to bottom and compares the visible cells with their own data
// after each step. Neighbouring cards differ in art, stars and level, so something kept from the
// cell's earlier card would stand out.
TEST_F(RendererManagerTest, ARecycledCardCellNeverShowsTheCardItShowedBefore) {
  auto list = ulvar::make<ulvar::URepeatTouchScrollList>();
  // The list creates its cells from the class map, so the view has to be registered before its
  // entry is looked up on the next line.
  ulvar::View::registerView<CardItemRendererUI>(CardItemRendererUI::kClassPath);
  list->setItemRender(ulvar::View::viewClassMap()[CardItemRendererUI::kClassPath]);
  list->setRepeatX(2);
  list->setRepeatY(2);
  // One extra line before and after the visible ones is kept ready for scrolling, so the list owns
  // more cells than the four on show.
  list->setBeforeExtraNum(1);
  list->setAfterExtraNum(1);
  list->setAutoClickMove(false);
  list->setX(100);
  list->setY(80);
  list->initHandler = rt::Handler(&RendererManager::cardItemInitRenderHandler);
  list->renderHandler = rt::Handler(&RendererManager::cardItemNoLockRenderHandler);
  main->addChild(list);
  rt::Value cards = rt::Value::array();
  std::vector<std::shared_ptr<tarvek::CardItemVo>> vos;
  for (int i = 1; i <= kModels; ++i) {
    // Every third card has no art and a different star count and level from its neighbours.
    auto vo = card(i % 3 == 0 ? kModels + i : i, i % 6, i % 20);
    vos.push_back(vo);
    cards.push(rt::Value(vo));
  }
  list->setArray(cards);
  settle(5);

  auto check = [&](const std::string& when) {
    int cells = 0;
    for (const auto& r : list->items()) {
      auto rec = r->itemVo();
      // Cells that are spare or not bound to an entry may hold old looks, and nobody sees them, so
      // they are left out.
      if (!rec || !rec->active || !r->parent()) continue;
      auto* item = static_cast<CardItemRendererUI*>(r.get());
      auto vo = r->data.as<tarvek::CardItemVo>();
      ASSERT_NE(vo, nullptr) << when;
      ++cells;
      EXPECT_EQ(item->image_card->url(), vo->asset().empty() ? "" : artOf(vo->modelId)) << when;
      EXPECT_EQ(starsOf(*item->list_stars), static_cast<size_t>(vo->stars)) << when;
      const bool two = vo->level >= 10;
      EXPECT_EQ(item->label_level->box->visible(), two) << when;
      // Only the last digit is compared, on the clip that is in use: level 13 expects the box with
      // frame 3 on clip_2_2, level 7 expects frame 7 on clip_1_1.
      EXPECT_EQ((two ? item->label_level->clip_2_2 : item->label_level->clip_1_1)->frame(), vo->level % 10) << when;
      EXPECT_FALSE(item->image_loading->visible()) << when;
      if (vo->asset().empty()) {
        EXPECT_EQ(item->image_card->bitmapData(), nullptr) << when;
      }
    }
    // Four cells are visible in a two by two view. The lower bound also keeps the check from
    // passing when the loop skipped everything.
    EXPECT_GE(cells, 4) << when;
  };
  check("at the start");
  driver.screenshot("renderers_card_list_at_the_start");
  const size_t renderers = list->items().size();
  // A player drags the list up a row at a time, to the last line.
  for (int line = 1; line <= kModels / 2 - 2; ++line) {
    driver.dragAt(100 + 214, 80 + 295, 0, -295, 10, 3);
    settle(15);
    // A fatal check, since one drag that moved too far or not at all would put each later step on
    // the wrong line.
    ASSERT_EQ(list->pageIndex(), line);
    check("at line " + std::to_string(line));
  }
  EXPECT_EQ(list->items().size(), renderers);  // every cell was reused, none added
  driver.screenshot("renderers_card_list_scrolled_to_the_end");
}

// Lays the views out side by side in many of their states for a person to look at. Its one
// expectation is that a screenshot comes back; apart from the skill detail view, which appears
// only here, the tests above check the looks themselves.
TEST_F(RendererManagerTest, GalleryOfEveryRendererInItsStates) {
  auto locked = card(1, 0, 1);
  locked->isLocked = true;
  locked->hasContent = false;
  auto empty = card(2, 0, 1);
  empty->hasContent = false;
  // The same priority setting as in the deck cell test, so the empty card is drawn with the other
  // back.
  empty->backFrame = 1;
  auto rune = card(3, 3, 12, false);
  auto five = card(4, 5, 7);
  five->isShowCheckInfo = true;
  int x = 0;
  for (const auto& vo : {locked, empty, five, rune}) {
    auto face = place<CardItemRendererUI>(x, 0);
    face->setScale(0.7);
    RendererManager::cardItemWithLockRenderHandler(face.get(), vo.get());
    x += 156;
  }
  x = 0;
  for (const auto& vo : {card(1, 0, 1), card(2, 0, 1), card(5, 2, 1), card(6, 4, 1, false)}) {
    auto head = place<HeadItemRendererUI>(x + 10, 220);
    // The position doubles as the case number: the first head is locked and the second is open but
    // empty. The pointers in the list are const but the cards behind them are not, so they can
    // still be changed here.
    if (x == 0) {
      vo->isLocked = true;
      vo->hasContent = false;
    } else if (x == 156) {
      vo->hasContent = false;
    }
    RendererManager::headRenderHasLockHandler(head.get(), vo.get());
    x += 156;
  }
  x = 0;
  // The same numbers as in the digit test, so one digit, two digits, nothing and a negative value
  // stand next to each other.
  for (int n : {7, 12, 100, -3}) {
    auto num = place<NumItemRendererUI>(x + 20, 364);
    num->setScale(2);
    RendererManager::numRenderer(num.get(), n);
    auto rank = place<RankNumUI>(x + 80, 360);
    RendererManager::rankNumRenderer(rank.get(), n);
    x += 156;
  }
  int y = 410;
  for (int left : {-1, 0, 3661}) {
    auto pack = place<StoreItemRendererUI>(20, y);
    pack->setScale(0.5);
    auto vo = std::make_shared<tarvek::StoreItemRendererVo>();
    vo->leftTime = left;
    vo->name = left < 0 ? "群卡包" : left == 0 ? "免费卡包" : "计时卡包";
    vo->describe = "必得三星以上武将";
    vo->value = 280;
    vo->valueType = 2;
    vo->detail = left > 0 ? "说明" : "";
    // The remainder keeps its sign in C++, so -1 gives big9. 0 gives big10, and so does 3661,
    // which is 7 times 523.
    vo->icon = "art/big" + std::to_string(10 + left % 7) + ".png";
    RendererManager::storeItemRenderHandler(pack.get(), vo.get());
    y += 132;
  }
  x = 340;
  for (bool hidden : {false, true}) {
    auto cell = place<MapStageItemRendererUI>(x, 410);
    auto vo = std::make_shared<tarvek::MapStageItemRendererVo>();
    vo->enable = true;
    vo->isHideStage = hidden;
    vo->name = hidden ? "隐藏关" : "普通关";
    vo->asset = hidden ? "art/head12.png" : "art/head13.png";
    // Two conditions met and one not, so both the lit and the dark star can be seen in each cell.
    for (bool done : {true, true, false}) {
      auto s = std::make_shared<tarvek::StageInfoItemRendererVo>();
      s->isDone = done;
      vo->starList.push_back(s);
    }
    RendererManager::mapStageRenderHandler(cell.get(), vo.get());
    x += 140;
  }
  auto chapter = place<MapItemRendererUI>(340, 580);
  chapter->setScale(0.48);
  auto chapterVo = std::make_shared<tarvek::MapItemRendererVo>();
  chapterVo->name = "黄巾之乱";
  chapterVo->stars = 7;
  chapterVo->maxStars = 30;
  chapterVo->isInvade = true;
  chapterVo->isActivate = true;
  RendererManager::mapChapterRenderHandler(chapter.get(), chapterVo.get());
  auto mail = place<MailItemRendererUI>(340, 640);
  mail->setScale(0.48);
  auto m = std::make_shared<tarvek::MailItemRendererVo>();
  m->isNew = true;
  m->title = "系统邮件";
  m->time_data = "2014-3-31";
  RendererManager::mailRenderHandler(mail.get(), m.get());
  auto achievement = place<AchievementItemRendererUI>(340, 700);
  achievement->setScale(0.48);
  auto a = std::make_shared<tarvek::AchievementVo>();
  a->name = "百战百胜";
  a->describe = "赢得一百场战斗";
  a->numText = "37/100";
  // Turns on the progress count that stays hidden in the row test.
  a->isShowProgress = true;
  a->icon = "art/head9.png";
  RendererManager::achievementRenderHandler(achievement.get(), a.get());
  auto skill = place<NameIconItemRendererUI>(340, 770);
  auto s = std::make_shared<tarvek::NameIconItemRendererVo>();
  s->name = "火攻";
  s->icon = "art/head14.png";
  s->visible = true;
  RendererManager::skillRenderHandler(skill.get(), s.get());
  auto detail = place<TitleDescribeItemRendererUI>(340, 850);
  detail->setScale(0.7);
  auto d = std::make_shared<tarvek::TitleDescribeItemRendererVo>();
  d->title = "火攻";
  d->describe = "对敌方全体造成伤害，并有几率使其灼烧两回合。";
  RendererManager::skillDetailRenderHandler(detail.get(), d.get());
  // Run once at the end for all the views together, so that the pictures requested above have
  // loaded before the screenshot.
  settle(10);
  EXPECT_FALSE(driver.screenshot("renderers_gallery_of_every_item_view").empty());
}

}  // namespace
