/*
 * Fills the beauty screen's windows and reports back to the controller through hooks. fillPager
 * loads the pager and fills the info panel; later, a finished page move goes through pageRest to
 * fillInfo, which records the beauty as shown_ and then calls filled. The favor roll is a timer
 * that inverts hearts_ until its last tick and then runs the callback given to roll. The fill
 * methods do nothing while their window is not built, so the window has to be opened first.
 */
#include "module/beauty/BeautyView.h"

#include <algorithm>

#include "extendComponents/UList.h"
#include "extendComponents/UScaleScrollList.h"
#include "extendComponents/UTouchScrollList.h"
#include "layouts/module/beauty/BeautyBuyAlertUI.h"
#include "layouts/module/beauty/BeautyHeartItemRendererUI.h"
#include "layouts/module/beauty/BeautyPageItemRendererUI.h"
#include "layouts/module/beauty/BeautySkillInfoUI.h"
#include "layouts/module/beauty/BeautySkillItemRendererUI.h"
#include "layouts/module/beauty/BeautyUI.h"
#include "layouts/module/publicComponents/ValueItemRendererUI.h"
#include "module/beauty/BeautyConfig.h"
#include "module/util/UrlManager.h"
#include "runtime/core/Trace.h"
#include "ulvar/App.h"
#include "ulvar/core/managers/TimerManager.h"
#include "ulvar/core/components/FrameClip.h"
#include "util/CardUtils.h"
#include "util/ModelManager.h"

namespace tarvek {

using module::beauty::BeautyHeartItemRendererUI;
using module::beauty::BeautyPageItemRendererUI;
using module::beauty::BeautySkillItemRendererUI;

namespace {

constexpr int32_t kFlower = 6;
constexpr int32_t kCrystal = 2;
constexpr double kCurtainOpen = 270;
constexpr double kUpgradeX = 114;
constexpr double kUpgradeY = 1104;
constexpr double kUpgradeScale = 5;
constexpr uint32_t kUnlocked = 0x00FF00;
constexpr uint32_t kLocked = 0xFF0000;

// Wraps the shared pointers so that a list can carry them; the render function gets the object
// back with as.
template <class T>
rt::Value valuesOf(const std::vector<std::shared_ptr<T>>& rows) {
  rt::Value out = rt::Value::array();
  for (const auto& r : rows) out.push(rt::Value(r));
  return out;
}

// The range check also covers an empty pager, so callers only test for null.
BeautyItemVoPtr pageAt(const ulvar::URepeatScaleScrollList* list, int index) {
  if (!list || index < 0 || index >= list->length()) return nullptr;
  return list->array()[static_cast<size_t>(index)].as<BeautyItemVo>();
}

// The type decides how buyConditionValue is read: a list of prices for 1, a plain number for 2 and
// 3. Only the first price is shown, and an unknown type or an empty price list leaves the label
// blank.
std::string costOf(const BeautyItemVo& vo) {
  switch (vo.buyConditionType) {
    case 1: {
      const rt::Value price = vo.buyConditionValue;
      if (price.length() == 0) return "";
      return std::string(BeautyConfig::COST) + ModelManager::getCoinName(price[0]["term"].toInt32()) + ":" +
             std::to_string(price[0]["amount"].toInt32());
    }
    case 2: return std::string(BeautyConfig::HERO_LEVEL) + ":" + std::to_string(vo.buyConditionValue.toInt32());
    case 3: return std::string(BeautyConfig::VIP_LEVEL) + ":" + std::to_string(vo.buyConditionValue.toInt32());
    default: return "";
  }
}

}  // namespace

// The hooks are looked up when a window is built, not here, so the controller can assign them
// after construction. The lambdas and handlers keep this object's address, so the view must not be
// moved or copied.
BeautyView::BeautyView() {
  page_.onBuilt([this](UI& ui) {
    ui.list_beauties->renderHandler = rt::Handler(&BeautyView::renderPage);
    ui.list_beauties->pageChangeHandler = rt::Handler(this, &BeautyView::showArrows);
    ui.list_beauties->setMoveEndHandler(rt::Handler(this, &BeautyView::pageRest));
    ui.list_hearts->renderHandler = rt::Handler(&BeautyView::renderHeart);
    if (built) built(ui);
  });
  skillInfo_.onBuilt([this](SkillUI& ui) {
    ui.list_skills->renderHandler = rt::Handler(&BeautyView::renderSkill);
    if (skillBuilt) skillBuilt(ui);
  });
}

BeautyView::~BeautyView() = default;

// ---- The pager and the info panel

void BeautyView::fillPager(const BeautyItemVoPtr& vo) {
  UI* ui = page_.ui();
  if (!ui) return;
  ui->box_favor->setVisible(false);
  if (!vo) {
    ui->list_beauties->setArray(rt::Value::array());
    return fillInfo(nullptr);
  }
  rt::Value pages = rt::Value::array();
  int at = -1;
  if (BeautyItemVoList list = vo->parentArr()) {
    for (const auto& entry : *list) {
      // She is matched by configId, not by pointer, and the first match wins. The index is taken
      // before the push, so a match on the third entry gives 2.
      if (entry->configId == vo->configId && at < 0) at = static_cast<int>(pages.length());
      pages.push(rt::Value(entry));
    }
  }
  ui->list_beauties->setArray(pages);
  // The index counts within the new pages, so the jump has to follow setArray. Without a match the
  // pager stays where setArray left it.
  if (at >= 0) ui->list_beauties->setPageIndex(at);
  showArrows(ui->list_beauties->pageIndex());
  fillInfo(vo);
}

// Runs when a move has ended, so the panel follows the page at rest and not those passed on the
// way. An index without a beauty leaves the panel as it is.
void BeautyView::pageRest() {
  UI* ui = page_.ui();
  if (!ui) return;
  showArrows(ui->list_beauties->pageIndex());
  if (BeautyItemVoPtr vo = pageAt(ui->list_beauties, ui->list_beauties->pageIndex())) fillInfo(vo);
}

void BeautyView::showArrows(int index) {
  UI* ui = page_.ui();
  if (!ui) return;
  // Frame 1 marks an arrow with no page beyond it. With three pages, index 0 gives left 1 and
  // right 0, index 2 the reverse; a single page gives 1 for both.
  ui->clip_left->setFrame(index <= 0 ? 1 : 0);
  ui->clip_right->setFrame(index >= ui->list_beauties->length() - 1 ? 1 : 0);
}

void BeautyView::previousPage() {
  UI* ui = page_.ui();
  if (ui && ui->list_beauties->pageIndex() > 0) ui->list_beauties->moveToIndex(ui->list_beauties->pageIndex() - 1);
}

void BeautyView::nextPage() {
  UI* ui = page_.ui();
  if (ui && ui->list_beauties->pageIndex() < ui->list_beauties->length() - 1)
    ui->list_beauties->moveToIndex(ui->list_beauties->pageIndex() + 1);
}

bool BeautyView::moving() const {
  UI* ui = page_.ui();
  return ui && ui->list_beauties->isMoving();
}

void BeautyView::fillInfo(const BeautyItemVoPtr& vo) {
  UI* ui = page_.ui();
  if (!ui) return;
  // Set before filled runs, so the controller can already read her through shown().
  shown_ = vo;
  if (!vo) {
    ui->label_name->setText("");
    ui->label_level->setText("");
    ui->label_cost->setText("");
    ui->label_left_times->setText("");
    ui->progress_exp->setValue(0);
    // The widgets have different types, so they are cast to their common base to form one list.
    for (ulvar::Component* c : {static_cast<ulvar::Component*>(ui->btn_favor), static_cast<ulvar::Component*>(ui->box_left),
                                static_cast<ulvar::Component*>(ui->image_construction),
                                static_cast<ulvar::Component*>(ui->btn_get_her), static_cast<ulvar::Component*>(ui->box_get_her)})
      c->setVisible(false);
    // The hook runs for null too, so the controller's function has to accept having no beauty.
    if (filled) filled(vo);
    return;
  }
  const int frame = CardUtils::getCountryPicUrlByType(vo->beautyType);
  ui->clip_country->setFrame(frame);
  ui->clip_back->setFrame(frame);
  ui->label_name->setText(vo->name);
  ui->label_level->setText("Lv" + std::to_string(vo->level));
  // Ownership picks one of two sets of controls, favor or purchase, and the other is hidden. For
  // an owned beauty the curtain halves move to -270 and 270; otherwise both are set to 0.
  const bool owned = vo->isEnable;
  ui->btn_favor->setVisible(owned);
  ui->box_left->setVisible(owned);
  ui->image_construction->setVisible(owned);
  ui->btn_get_her->setVisible(!owned);
  ui->box_get_her->setVisible(!owned);
  ui->image_curtain_left->setX(owned ? -kCurtainOpen : 0);
  ui->image_curtain_right->setX(owned ? kCurtainOpen : 0);
  ui->label_left_times->setText(std::to_string(vo->leftFavorCount) + "/" + std::to_string(vo->maxFavorCount));
  // A maximum of 0 or less counts as full, which also keeps the division from dividing by zero.
  // Otherwise 30 of 120 gives 0.25 and 150 of 120 is clamped to 1. The cast to double keeps the
  // quotient from being cut to a whole number.
  ui->progress_exp->setValue(vo->maxExperience <= 0 ? 1.0
                                                    : std::clamp(static_cast<double>(vo->experience) / vo->maxExperience, 0.0, 1.0));
  ui->label_cost->setText(costOf(*vo));
  if (filled) filled(vo);
}

void BeautyView::setValues(int32_t flowers, int32_t crystals) {
  UI* ui = page_.ui();
  if (!ui) return;
  ui->item_value_1->clip_coins->setFrame(ModelManager::getSmallCoinClipIndex(kFlower));
  ui->item_value_2->clip_coins->setFrame(ModelManager::getSmallCoinClipIndex(kCrystal));
  ui->item_value_1->label_value->setText(std::to_string(flowers));
  ui->item_value_2->label_value->setText(std::to_string(crystals));
}

void BeautyView::renderPage(BeautyPageItemRendererUI* item, const rt::Value& value) {
  auto vo = value.as<BeautyItemVo>();
  if (!item || !vo) return;
  const std::string picture = vo->assetBig();
  if (!picture.empty()) item->image_beauty->setUrl(UrlManager::getUrl(picture));
  item->image_selected->setVisible(vo->selected);
}

// ---- The hearts

int BeautyView::fullHearts(const rt::Value& positions) {
  int full = 0;
  // Only an exact 1 counts and entries past the fifth are ignored: 1, 0, 1, 1, 0, 1 gives 3.
  for (size_t i = 0; i < positions.length() && i < static_cast<size_t>(kHearts); ++i) full += positions[i].toNumber() == 1;
  return full;
}

void BeautyView::setHearts(const rt::Value& positions) {
  if (!positions.isArray() || positions.length() != static_cast<size_t>(kHearts))
    rt::trace("beauty: a favor roll with " + std::to_string(positions.length()) + " hearts instead of five");
  // Builds exactly five entries of 0 or 1 whatever came in, as flipHearts keeps the length it
  // finds: 1, 1, 0 becomes 1, 1, 0, 0, 0.
  hearts_ = rt::Value::array();
  for (size_t i = 0; i < static_cast<size_t>(kHearts); ++i)
    hearts_.push(rt::Value(i < positions.length() && positions[i].toNumber() == 1 ? 1 : 0));
  if (UI* ui = page_.ui()) ui->list_hearts->setArray(hearts_);
}

void BeautyView::clearHearts() {
  rt::Value none = rt::Value::array();
  for (int i = 0; i < kHearts; ++i) none.push(rt::Value(0));
  setHearts(none);
}

// flipHearts inverts each heart on its own, so the five blink together only when they start alike,
// as after clearHearts. The first flip comes at once and 20 more follow on the ticks. These 21
// flips turn five empty hearts into five full ones, so the rolled result has to be set separately
// afterwards.
void BeautyView::roll(std::function<void()> done) {
  // A callback still waiting from an earlier roll is replaced here and never runs.
  rollDone_ = std::move(done);
  rolling_ = true;
  ticks_ = 0;
  flipHearts();
  ulvar::App::timer().doLoop(kRollTickMs, rt::Handler(this, &BeautyView::rollTick), std::nullopt, true, page_.life());
}

// The loop is cleared with a handler made from the same object and method as in roll, so the two
// must stay alike. The hearts keep whatever the last flip showed.
void BeautyView::stopRoll() {
  ulvar::App::timer().clearTimer(rt::Handler(this, &BeautyView::rollTick));
  rolling_ = false;
  rollDone_ = nullptr;
}

// Makes a new array instead of writing into the one already handed to the list.
void BeautyView::flipHearts() {
  rt::Value flipped = rt::Value::array();
  for (size_t i = 0; i < hearts_.length(); ++i) flipped.push(rt::Value(hearts_[i].toNumber() == 1 ? 0 : 1));
  hearts_ = flipped;
  if (UI* ui = page_.ui()) ui->list_hearts->setArray(hearts_);
}

void BeautyView::rollTick() {
  flipHearts();
  if (++ticks_ < kRollTicks) return;
  ulvar::App::timer().clearTimer(rt::Handler(this, &BeautyView::rollTick));
  // The timer and the flag are cleared before the callback, so it finds no roll under way and can
  // start another. The callback is moved to a local first, so a new roll assigning rollDone_ does
  // not destroy the function that is running.
  rolling_ = false;
  if (auto done = std::move(rollDone_)) done();
}

void BeautyView::renderHeart(BeautyHeartItemRendererUI* item, const rt::Value& value) {
  if (item) item->clip_heart->setFrame(value.toNumber() == 1 ? 1 : 0);
}

// ---- The pop-ups

void BeautyView::fillOffers(const std::vector<BeautyBuyItemVoPtr>& offers) {
  BuyUI* ui = buyAlert_.ui();
  if (!ui) return;
  offers_.clear();
  // Both buttons get an offer or neither does: a single offer leaves offers_ empty and both labels
  // blank. That is why testing for empty is enough before reading offers_[1] below.
  if (offers.size() >= 2) offers_.assign(offers.begin(), offers.begin() + 2);
  ui->label_1->setText(offers_.empty() ? "" : offers_[0]->valueText);
  ui->label_2->setText(offers_.empty() ? "" : offers_[1]->valueText);
}

// Reads the offers kept by fillOffers and not the store, so a button stands for the offer its
// label shows.
BeautyBuyItemVoPtr BeautyView::offer(int index) const {
  return index >= 0 && static_cast<size_t>(index) < offers_.size() ? offers_[static_cast<size_t>(index)] : nullptr;
}

void BeautyView::fillSkills(const BeautyItemVo& vo) {
  SkillUI* ui = skillInfo_.ui();
  if (!ui) return;
  // The skills are worked out from her level during this call, so an open pop-up needs another
  // fill after she gains a level.
  ui->list_skills->setArray(valuesOf(vo.skillArr()));
  ui->label_level->setText("Lv." + std::to_string(vo.level));
  ui->label_name->setText(vo.name);
}

void BeautyView::renderSkill(BeautySkillItemRendererUI* item, const rt::Value& value) {
  auto vo = value.as<BeautySkillVo>();
  if (!item || !vo) return;
  // An empty url is set on purpose when there is no icon, replacing whatever the item showed
  // before.
  item->image_icon->setUrl(vo->asset.empty() ? std::string() : UrlManager::getUrl(vo->asset));
  item->label_name->setText(vo->name);
  item->label_describe->setText(vo->describe);
  item->label_active_condition->setText(vo->activeDescribe);
  // Both branches set text and color, so an item drawn again for another skill keeps nothing of
  // the earlier one.
  if (vo->actived) {
    item->label_unlock->setText("");
    item->label_unlock->setColor(rt::Value(static_cast<double>(kUnlocked)));
  } else {
    item->label_unlock->setText(std::string(BeautyConfig::LOCK_BEFORE) + std::to_string(vo->activeLevel) +
                                BeautyConfig::LOCK_AFTER);
    item->label_unlock->setColor(rt::Value(static_cast<double>(kLocked)));
  }
}

void BeautyView::playUpgrade() {
  UI* ui = page_.ui();
  if (!ui) return;
  auto effect = ulvar::make<ulvar::FrameClip>();
  effect->setSkin("frame_upgrade");
  effect->setPosition(kUpgradeX, kUpgradeY);
  effect->setScale(kUpgradeScale);
  // The clip lies over the page, so it must not take the taps meant for the controls beneath.
  effect->setMouseEnabled(false);
  // Checked before the clip joins the page: removal hangs on the end of playback, and a clip
  // without frames has nothing to play.
  if (effect->totalFrame() <= 0) {
    rt::trace("beauty: the level-up effect frame_upgrade is not loaded");
    return;
  }
  ui->addChild(effect);
  // A strong pointer in the clip's own handler would let the clip keep itself alive. The lock also
  // covers a clip already gone when the handler runs.
  std::weak_ptr<ulvar::FrameClip> weak = effect;
  effect->playFromTo({}, {}, rt::Handler([weak] {
    if (auto e = weak.lock()) e->removeFromContainer();
  }));
}

}  // namespace tarvek
