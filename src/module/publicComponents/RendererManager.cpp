/*
 * Copies view objects into the shared item views: cards, heads, stars, numbers, mails, store
 * goods, map entries, achievements and skills. The render functions are static and keep no state
 * between calls; what they draw comes from the item and the view object passed in. Variants for
 * locked, unlocked or nameless cells set their boxes and then call the common card or head
 * function, and some correct its result afterwards. Since lists reuse their cells, a function has
 * to set both outcomes of a choice, or the previous item's look would remain. The constructor only
 * binds the card-click action to the card detail controller.
 */
#include "module/publicComponents/RendererManager.h"

#include <string>

#include "container/ControllerContainer.h"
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
#include "module/cardInfo/CardInfoController.h"
#include "module/consts/Consts.h"
#include "module/map/MapItemRendererVo.h"
#include "module/map/MapStageItemRendererVo.h"
#include "module/publicComponents/CardItemRendererVo.h"
#include "module/publicComponents/MailItemRendererVo.h"
#include "module/publicComponents/NameIconItemRendererVo.h"
#include "module/publicComponents/StoreItemRendererVo.h"
#include "module/publicComponents/TitleDescribeItemRendererVo.h"
#include "ulvar/core/components/IComponent.h"
#include "module/util/UrlManager.h"
#include "orvel/exception/IllegalStateException.h"
#include "util/CardUtils.h"
#include "util/ModelManager.h"
#include "util/RuneUtils.h"

namespace tarvek {

// A null container and a container without the card detail controller are treated alike: both
// throw, so the click handler is never bound to a null target.
RendererManager::RendererManager(orvel::ICommand* cmd, WindowContainer* windows,
                                 ControllerContainer* controllers)
    : orvel::Controller(cmd), windowContainer(windows), controllerContainer(controllers) {
  CardInfoController* cardInfo = controllers ? controllers->cardInfoController : nullptr;
  if (!cardInfo) throw orvel::IllegalStateException("RendererManager: the card detail controller is not built yet");
  cardCheckInfoClickHandler = rt::Handler(cardInfo, &CardInfoController::showItem);
}

namespace {

// A picture from a view object's path; an empty path shows none, so a recycled cell never keeps the art
// of the item it showed before.
void showPicture(ulvar::Image* image, const std::string& path) {
  image->setUrl(path.empty() ? std::string() : UrlManager::getUrl(path));
}

// Digits of n into a one-digit clip or a two-digit group; a minus sign counts as 0, other lengths show nothing.
template <class Group>
void digits(Group* box, ulvar::Clip* one, ulvar::Clip* first, ulvar::Clip* second, int32_t n) {
  // The length of the decimal text picks the layout: 7 sets the single clip to frame 7, 42 sets
  // the pair to frames 4 and 2, 100 hides both. -5 has two characters and so shows as 0 and 5.
  const std::string text = std::to_string(n);
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
  box->setVisible(text.size() == 2);
  one->setVisible(text.size() == 1);
  if (text.size() == 1) {
    one->setFrame(digit(text[0]));
  } else if (text.size() == 2) {
    first->setFrame(digit(text[0]));
    second->setFrame(digit(text[1]));
  }
}

// An item a list recycles: some list above it.
bool inList(const rt::DisplayObject* item) {
  // The walk starts at the item itself and follows the parents up to the root, so the answer
  // depends on where the item is attached at the time of the call.
  for (const rt::DisplayObject* d = item; d; d = d->parent())
    if (dynamic_cast<const ulvar::IList*>(d)) return true;
  return false;
}

// The pack, stage, achievement and skill pictures: an empty path keeps the picture a single item shows, but
// a list cell shows its layout's own picture, since keeping would show the art of the item it held before.
void keepOrDefaultPicture(ulvar::Image* image, const std::string& path, const rt::DisplayObject* item) {
  if (!path.empty()) {
    image->setUrl(UrlManager::getUrl(path));
    return;
  }
  // The layout's own url attribute is used as written, without UrlManager, unlike a path from a
  // view object.
  if (inList(item)) image->setUrl(image->comXml().attribute("url").value());
}

std::string levelText(int32_t level) { return "Lv." + std::to_string(level); }

}  // namespace

// Common drawing of a card or rune face. It leaves box_lock and box_card alone, so the lock
// variants decide those. Card-only and rune-only parts are switched in opposite directions by
// isCard, which lets one cell show a card now and a rune later.
void RendererManager::cardItemRenderHandler(CardItemRendererUI* item, CardItemRendererVo* vo) {
  if (!item || !vo) return;
  item->clip_back->setFrame(vo->stars);
  // Ends the loading picture that cardItemInitRenderHandler turns on.
  item->image_loading->setVisible(false);
  item->list_stars->setVisible(true);
  item->box_card_labels->setVisible(vo->isCard);
  item->clip_border_card->setVisible(vo->isCard);
  item->clip_countryname->setVisible(vo->isCard);
  item->clip_border_runes->setVisible(!vo->isCard);
  item->clip_runetype->setVisible(!vo->isCard);
  item->clip_lock_back->setFrame(vo->backFrame);
  item->image_good->setVisible(false);
  // Each draw clears the selection mark, so cardItemSelectedRenderHandler has to run after this
  // function for a selected cell to show it.
  item->image_selected->setVisible(false);
  item->label_name->setText(vo->name());
  item->label_attack->setText(std::to_string(vo->attack));
  item->label_hp->setText(std::to_string(vo->hp));
  item->label_unlock_level->setText(levelText(vo->unlockLevel));
  showPicture(item->image_card, vo->asset());
  item->image_card->setVisible(true);
  numRenderer(item->label_level, vo->level);
  numRenderer(item->label_cost, vo->cost);
  numRenderer(item->label_wait, vo->wait);
  item->list_stars->setSelfRepeatNum(vo->stars);
  item->image_check_info->setVisible(vo->isShowCheckInfo);
  // Alpha and height are set again on every draw, so values changed on a reused cell do not carry
  // over to the next item.
  item->image_check_info->setAlpha(1);
  item->image_check_info->setY(191);
  // cardType is a country bit for a card and a type bit for a rune, so each kind needs its own
  // conversion to a frame; the border and the emblem share the result.
  if (vo->isCard) {
    const int frame = CardUtils::getCountryPicUrlByType(vo->cardType);
    item->clip_countryname->setFrame(frame);
    item->clip_border_card->setFrame(frame);
  } else {
    const int frame = RuneUtils::getRuneImgByType(vo->cardType);
    item->clip_runetype->setFrame(frame);
    item->clip_border_runes->setFrame(frame);
  }
}

void RendererManager::cardItemNoLockRenderHandler(CardItemRendererUI* item, CardItemRendererVo* vo) {
  if (!item || !vo) return;
  item->box_lock->setVisible(false);
  item->box_card->setVisible(true);
  cardItemRenderHandler(item, vo);
}

void RendererManager::cardItemWithLockRenderHandler(CardItemRendererUI* item, CardItemRendererVo* vo) {
  if (!item || !vo) return;
  // A locked cell shows the lock box with its picture and opening level. An open but empty cell
  // shows the lock box without them, and an open cell with content shows only the card. A locked
  // cell that has content shows both boxes.
  item->box_lock->setVisible(vo->isLocked || !vo->hasContent);
  item->image_lock->setVisible(vo->isLocked);
  item->label_unlock_level->setVisible(vo->isLocked);
  item->box_card->setVisible(vo->hasContent);
  cardItemRenderHandler(item, vo);
}

void RendererManager::cardItemSelectedRenderHandler(CardItemRendererUI* item, rt::Value) {
  if (item) item->image_selected->setVisible(item->selected());
}

void RendererManager::cardItemInitRenderHandler(CardItemRendererUI* item, rt::Value) {
  if (item) item->image_loading->setVisible(true);
}

// Common drawing of a head cell, used by the lock and name variants. It sets neither box_lock nor
// box_head nor the name's visibility, so a caller using it directly keeps whatever the cell had.
void RendererManager::headRenderHandler(HeadItemRendererUI* item, CardItemRendererVo* vo) {
  if (!item || !vo) return;
  showPicture(item->image_head, vo->icon());
  item->image_good->setVisible(vo->backFrame == 1);
  item->clip_back->setFrame(vo->stars);
  item->image_head->setVisible(true);
  // Runes hide the star list, though their star count still picks the back frame above.
  item->list_stars->setVisible(vo->isCard);
  item->image_good_sign->setVisible(false);
  item->list_stars->setSelfRepeatNum(vo->stars);
  item->label_name->setText(vo->name());
  item->label_unlock_level->setText(levelText(vo->unlockLevel));
  item->label_wait->setText(std::to_string(vo->wait));
}

void RendererManager::headRenderNoLockHandler(HeadItemRendererUI* item, CardItemRendererVo* vo) {
  if (!item || !vo) return;
  item->box_lock->setVisible(false);
  item->box_head->setVisible(true);
  item->label_name->setVisible(true);
  headRenderHandler(item, vo);
}

void RendererManager::headRenderNoNameHandler(HeadItemRendererUI* item, CardItemRendererVo* vo) {
  if (!item) return;
  // The name is hidden after this call because headRenderNoLockHandler shows it. Without a view
  // object only the name is hidden and the rest of the cell stays as it was.
  if (vo) headRenderNoLockHandler(item, vo);
  item->label_name->setVisible(false);
}

// Draws a head cell that may be locked. For a locked cell it writes to the view object as well as
// to the view, so whoever shares that object sees the cleared model and stars too.
void RendererManager::headRenderHasLockHandler(HeadItemRendererUI* item, CardItemRendererVo* vo) {
  if (!item || !vo) return;
  if (vo->isLocked) {
    // The locked cell's object itself loses its model and stars: it shows no icon and no stars from now on.
    vo->modelId = 0;
    vo->stars = 0;
    item->box_lock->setVisible(true);
  } else {
    // An open cell keeps the lock box only while it is empty; the lock picture and opening level
    // inside the choice below stay hidden for it.
    item->box_lock->setVisible(!vo->hasContent);
  }
  item->box_head->setVisible(true);
  item->label_name->setVisible(false);
  item->image_lock->setVisible(vo->isLocked);
  item->label_unlock_level->setVisible(vo->isLocked);
  headRenderHandler(item, vo);
  // Has to follow headRenderHandler, which shows the star list again for any card.
  if (vo->isLocked) {
    item->list_stars->setVisible(false);
    item->clip_back->setFrame(0);
  }
}

// Prepares a head cell before its content is drawn: picture and stars are hidden until
// headRenderHandler shows them. A missing view object counts as not locked.
void RendererManager::headInitRenderHandler(HeadItemRendererUI* item, CardItemRendererVo* vo) {
  if (!item) return;
  const bool locked = vo && vo->isLocked;
  item->box_lock->setVisible(locked);
  if (locked) item->clip_back->setFrame(0);
  item->list_stars->setVisible(false);
  item->image_head->setVisible(false);
}

void RendererManager::starRenderHandler(StarItemRendererUI* item, StageInfoItemRendererVo* vo) {
  if (!item) return;
  item->image_black_star->setVisible(true);
  // The dark star stays visible in either case; isDone decides whether the bright one is shown as
  // well. Without a view object the bright star keeps its state.
  if (vo) item->image_star->setVisible(vo->isDone);
}

void RendererManager::starReleaseRenderHandler(StarItemRendererUI* item, rt::Value) {
  if (!item) return;
  item->image_black_star->setVisible(false);
  item->image_star->setVisible(true);
}

void RendererManager::numRenderer(NumItemRendererUI* item, int32_t n) {
  if (item) digits(item->box, item->clip_1_1, item->clip_2_1, item->clip_2_2, n);
}

void RendererManager::mailRenderHandler(MailItemRendererUI* item, MailItemRendererVo* vo) {
  if (!item || !vo) return;
  item->label_time_data->setText(vo->time_data);
  item->image_new->setVisible(vo->isNew);
  item->label_title->setText(vo->title);
}

// Sets only the countdown and the buttons, so it can run alone when just the time has changed. A
// leftTime of 90 shows the countdown and the paid buttons, 0 shows the countdown box with the free
// button only, and -1 hides the countdown and keeps the paid buttons. btn_buy_once also needs
// isMaxTen.
void RendererManager::storeItemTimerRenderHandler(StoreItemRendererUI* item, StoreItemRendererVo* vo) {
  if (!item || !vo) return;
  const int32_t left = vo->leftTime;
  item->box_left_time->setVisible(left >= 0);
  item->btn_free_buy->setVisible(left == 0);
  item->btn_buy_once->setVisible(vo->isMaxTen && left != 0);
  item->btn_buy1->setVisible(left != 0);
  if (left >= 0) item->label_left_time->setText(ModelManager::getFormatTime(left));
}

void RendererManager::storeItemRenderHandler(StoreItemRendererUI* item, StoreItemRendererVo* vo) {
  if (!item || !vo) return;
  // Must come first, because the choice of the buy frame below reads the visibility this call
  // gives btn_free_buy.
  storeItemTimerRenderHandler(item, vo);
  keepOrDefaultPicture(item->image_back, vo->icon, item);
  if (item->btn_free_buy->visible()) {
    item->addChild(item->frame_buy->self());  // on top of the item's children
    item->frame_buy->setVisible(true);
    item->frame_buy->gotoAndPlay(0);
  } else {
    // The animation is taken out of the container and stopped as well as hidden, so a reused cell
    // does not keep it from a free item.
    item->frame_buy->removeFromContainer();
    item->frame_buy->stop();
    item->frame_buy->setVisible(false);
  }
  item->box_two->setVisible(!vo->isMaxTen);
  // An item with isMaxTen has a second paid button, so its first one carries the bare word;
  // otherwise the label adds "1" and the unit.
  item->btn_buy1->setLabel(vo->isMaxTen ? std::string(Consts::BUY)
                                        : std::string(Consts::BUY) + "1" + Consts::BUY_UNIT);
  item->label_describe->setText(vo->describe);
  item->label_name->setText(vo->name);
  item->item_value->label_value->setText(std::to_string(vo->value));
  item->btn_instruction->setVisible(!vo->detail.empty());
  item->item_value->clip_coin->setFrame(ModelManager::getSmallCoinClipIndex(vo->valueType));
}

void RendererManager::mapChapterRenderHandler(MapItemRendererUI* item, MapItemRendererVo* vo) {
  if (!item || !vo) return;
  item->label_name->setText(vo->name);
  // Reads as earned over possible, for example "12/30" for stars 12 and maxStars 30.
  item->label_challenge->setText(std::to_string(vo->stars) + "/" + std::to_string(vo->maxStars));
  item->label_earn->setText(std::to_string(vo->earnings));
  item->box_invade->setVisible(vo->isInvade);
  item->setDisabled(!vo->isActivate);
}

void RendererManager::mapStageRenderHandler(MapStageItemRendererUI* item, MapStageItemRendererVo* vo) {
  if (!item || !vo) return;
  item->box_content->setVisible(vo->enable);
  item->image_lock->setVisible(!vo->enable);
  item->image_nomal->setVisible(!vo->isHideStage);
  item->image_hidden->setVisible(vo->isHideStage);
  keepOrDefaultPicture(item->image_icon, vo->asset, item);
  item->image_skull->setVisible(vo->isInvade);
  // Both handlers are set before setArray, so the star list already has them when its new data
  // arrives.
  item->list_stars->releaseHandler = rt::Handler(&RendererManager::starReleaseRenderHandler);
  item->list_stars->renderHandler = rt::Handler(&RendererManager::starRenderHandler);
  rt::Value stars = rt::Value::array();
  for (const auto& s : vo->starList) stars.push(rt::Value(s));
  item->list_stars->setArray(stars);
  // Hidden and ordinary stages have separate name labels and star backs. Exactly one set is
  // visible, and the name is written only to the visible label.
  item->label_name->setVisible(!vo->isHideStage);
  item->image_stars_back_style1->setVisible(!vo->isHideStage);
  item->label_hide_name->setVisible(vo->isHideStage);
  item->image_stars_back_style2->setVisible(vo->isHideStage);
  (vo->isHideStage ? item->label_hide_name : item->label_name)->setText(vo->name);
}

void RendererManager::achievementRenderHandler(AchievementItemRendererUI* item, AchievementVo* vo) {
  if (!item || !vo) return;
  item->label_count->setText(vo->numText);
  item->label_count->setVisible(vo->isShowProgress);
  item->label_describe->setText(vo->describe);
  item->label_name->setText(vo->name);
  // The picture belongs to the nested item_head, but the outer item is passed for the list check.
  keepOrDefaultPicture(item->item_head->image_head, vo->icon, item);
  item->clip_back->setFrame(vo->enable ? 1 : 0);
}

void RendererManager::skillRenderHandler(NameIconItemRendererUI* item, NameIconItemRendererVo* vo) {
  if (!item || !vo) return;
  item->label_name->setText(vo->name);
  // The view object decides whether the whole cell shows, so a cell hidden for one skill comes
  // back when it is reused for a visible one.
  item->setVisible(vo->visible);
  keepOrDefaultPicture(item->image_icon, vo->icon, item);
}

void RendererManager::skillDetailRenderHandler(TitleDescribeItemRendererUI* item, TitleDescribeItemRendererVo* vo) {
  if (!item || !vo) return;
  item->label_text->setText(vo->describe);
  item->label_title->setText(vo->title);
}

// Follows the same digit rules as numRenderer, with the rank view's own two-digit group; a rank of
// 100 or more therefore shows no digits.
void RendererManager::rankNumRenderer(RankNumUI* item, int32_t n) {
  if (item) digits(item->box_2, item->clip_1_1, item->clip_2_1, item->clip_2_2, n);
}

}  // namespace tarvek
