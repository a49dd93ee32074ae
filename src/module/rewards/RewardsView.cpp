/*
 * Shows queued reward items one card at a time, each sliding in, resting until a tap and sliding
 * out. An item moves from _awardsList to _item once its card is filled, and the card becomes
 * _lastWindow when it has arrived; _isInProgress covers both slides. These fields together tell
 * whether a new list may start at once or has to wait. When the queue is used up or meets an item
 * without a card, finish drops it and runs doneHandler.
 */
#include "module/rewards/RewardsView.h"

#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "module/rewards/RewardsType.h"
#include "module/util/UrlManager.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/tween/Tween.h"

namespace tarvek {

namespace {

// Zero gets no sign here: 3 reads "+3", 0 reads "0" and -2 reads "-2".
std::string delta(int32_t n) { return n > 0 ? "+" + std::to_string(n) : std::to_string(n); }

// An empty asset leaves the picture's address as it is.
void showHead(module::publicComponents::HeadItemRendererUI& head, const std::string& asset) {
  head.image_head->setVisible(true);
  if (!asset.empty()) head.image_head->setUrl(UrlManager::getUrl(asset));
}

}  // namespace

RewardsView::RewardsView() {
  // Runs for each newly built window, so one rebuilt after clearWindow gets its own tap listener,
  // bound to that window's life.
  window_.onBuilt([this](module::rewards::RewardsUI& ui) {
    ui.addEventListener(rt::MouseEvent::CLICK, window_.life(), this, &RewardsView::onTap);
  });
}

module::rewards::RewardsUI& RewardsView::window() { return window_.show(); }

void RewardsView::onGodTap(const rt::Handler& h) {
  auto& ui = god_.show();
  ui.addEventListener(rt::MouseEvent::CLICK, god_.life(), [h](rt::Event&) { h.execute(); });
}

void RewardsView::clearWindow() {
  // Slides are owned by the windows' lives: a card dropped mid-slide never arrives.
  for (PageLife* w : std::initializer_list<PageLife*>{&window_, &getItem_, &coinExp_, &levelUp_}) w->hide();
  // A money-god window still open belongs to an earlier sequence that waits for its tap.
  if (!(god_.isShown() && god_.window()->parent())) god_.hide();
  // A dropped slide does not run its onComplete, so the state is reset by hand; with any of the
  // three left set, addAwardsList would not start the next queue.
  _lastWindow.reset();
  _item.reset();
  _isInProgress = false;
}

void RewardsView::addAwardsList(const RewardsItemVoList& list) {
  if (_awardsList) {
    _awardsList->insert(_awardsList->end(), list.begin(), list.end());
  } else if (list.empty()) {
    doneHandler.execute();
    return;
  } else {
    _awardsList.emplace(list.begin(), list.end());
  }
  // Starts only from rest. While a card slides, waits for a tap or stands behind its reveal, the
  // added items stay queued and follow it.
  if (!_lastWindow && !_isInProgress && !_item) nextCard();
}

void RewardsView::onTap() {
  // Taps during a slide or a card reveal are ignored. The last card needs its tap too, since the
  // queue is found empty only after it has slid out.
  if (_isInProgress || !_lastWindow) return;
  nextCard();
}

void RewardsView::nextCard() {
  if (!_lastWindow) {
    showNext();
    return;
  }
  ulvar::ComponentPtr card = _lastWindow;
  _lastWindow.reset();
  _isInProgress = true;
  rt::TweenVars vars;
  vars.to = {{"x", -kCardWidth}};
  vars.owner = window_.life();
  // The next card is filled only once this one is out, because cards of the same kind share one
  // window and filling it earlier would change the card still on screen.
  vars.onComplete = rt::Handler([this, card] {
    card->removeFromContainer();
    _isInProgress = false;
    showNext();
  });
  rt::Tween::to(rt::tweenTarget(card), kSlideSeconds, std::move(vars));
}

void RewardsView::showNext() {
  if (!_awardsList || _awardsList->empty()) {
    finish();
    return;
  }
  RewardsItemVoPtr item = _awardsList->front();
  _awardsList->pop_front();
  ulvar::ComponentPtr card = item ? fill(*item) : nullptr;
  if (!card) {
    rt::trace("rewards: a reward item of the kind \"" + (item ? item->type : std::string("none")) +
              "\" has no card; the rest of the rewards are not shown");
    finish();
    return;
  }
  _item = card;
  const CardItemVoPtr& vo = item->cardItemVo;
  // A card of 4 stars and cost 98 goes through the reveal first, while one of cost 99 slides in
  // directly. _item keeps the filled card meanwhile.
  if (vo && vo->isCard && vo->stars >= 4 && vo->cost < 99 && cardShowHandler) {
    rt::LifetimeRef alive = window_.life();
    cardShowHandler(std::make_shared<CardItemVoArray>(CardItemVoArray{vo}), rt::Handler([this, alive] {
                      if (!alive.expired()) slideIn();
                    }));
    return;
  }
  slideIn();
}

void RewardsView::slideIn() {
  ulvar::ComponentPtr card = std::move(_item);
  _item.reset();
  // Null when the windows were cleared or the card has already slid in, so a repeated callback
  // does nothing.
  if (!card) return;
  card->setX(kCardWidth);
  card->setY(0);
  window().addChild(card);
  _isInProgress = true;
  rt::TweenVars vars;
  vars.to = {{"x", 0}};
  vars.owner = window_.life();
  vars.onComplete = rt::Handler([this, card] {
    _isInProgress = false;
    _lastWindow = card;
  });
  rt::Tween::to(rt::tweenTarget(card), kSlideSeconds, std::move(vars));
}

void RewardsView::finish() {
  // Dropped before the handler runs, as the handler may add a new list, such as the level-up card,
  // which a later reset would throw away.
  _awardsList.reset();
  doneHandler.execute();
}

ulvar::ComponentPtr RewardsView::fill(const RewardsItemVo& item) {
  const std::string& kind = item.type;
  if (kind == RewardsType::COIN_EXP) {
    auto& ui = coinExpWindow();
    ui.label_coin->setText(std::to_string(item.coin));
    ui.label_exp->setText(std::to_string(item.exp));
    ui.box_exp->setVisible(item.exp > 0);
    ui.clip_coin->setFrame(item.smallCoinFrame);
    ui.label_is_pass_rewards->setVisible(item.isPassRewards);
    ui.label_congratulation->setVisible(!item.isPassRewards);
    return coinExp_.window();
  }
  if (kind == RewardsType::ICON_VALUE || kind == RewardsType::ICON_VALUE_MULTI || kind == RewardsType::ICON_VALUE_COIN) {
    auto& ui = getItemWindow();
    auto& head = *ui.item_head;
    const bool coin = kind == RewardsType::ICON_VALUE_COIN;
    ui.label_item_name->setText(kind == RewardsType::ICON_VALUE_MULTI ? item.name + " X " + std::to_string(item.num)
                                                                       : item.name);
    if (coin) {
      // Coin and picture items share this window, so each branch sets the visibility of all three
      // parts and nothing of the previous card remains visible.
      head.image_head->setVisible(false);
      head.list_stars->setVisible(false);
      head.clip_coins->setVisible(true);
      head.clip_coins->setFrame(item.coinFrame);
    } else {
      showHead(head, item.asset);
      head.clip_coins->setVisible(false);
      head.list_stars->setVisible(item.isCard);
      head.list_stars->setSelfRepeatNum(item.starNum);
    }
    ui.label_is_pass_rewards->setVisible(item.isPassRewards);
    return getItem_.window();
  }
  if (kind == RewardsType::HERO_LEVEL_UP) {
    auto& ui = levelUpWindow();
    auto& head = *ui.item_head;
    ui.label_level->setText(std::to_string(item.heroLevel));
    ui.label_cost->setText(delta(item.heroUpCost));
    ui.label_hp->setText(delta(item.heroUpHp));
    showHead(head, item.asset);
    head.clip_coins->setVisible(false);
    head.list_stars->setVisible(false);
    return levelUp_.window();
  }
  return nullptr;
}

}  // namespace tarvek
