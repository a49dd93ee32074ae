/*
 * Turns the loosely typed reward objects of replies into ordered item lists and runs the pop-up
 * sequence that shows them. showWindow feeds the view's card queue; when that runs empty,
 * endOfCards may add a level-up card, and finalSteps closes the window and shows a pending
 * money-god text. The deck check, the callers' done callbacks, the unlock check and the clearing
 * of the level follow in that order. cards_ is set only while cards are showing; after that the
 * sequence travels from step to step inside the continuations.
 */
#include "module/rewards/RewardsController.h"

#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "module/cardGroup/CardGroupController.h"
#include "module/main/MainController.h"
#include "module/consts/Consts.h"
#include "module/rewards/RewardsConfig.h"
#include "module/rewards/RewardsType.h"
#include "module/store/StoreController.h"
#include "module/unlock/UnlockController.h"
#include "runtime/core/Trace.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

std::string amountText(int32_t amount) { return std::to_string(amount); }

/// The first entry of consumes with that term (any term for 0), or undefined.
rt::Value firstConsume(const rt::Value& consumes, int32_t term) {
  // Entries that are not objects are skipped, and the order of the array decides: of two entries
  // with the same term only the first is returned.
  for (size_t i = 0; i < consumes.length(); ++i) {
    rt::Value entry = consumes[i];
    if (!entry.isObject()) continue;
    if (term == 0 || entry["term"].toInt32() == term) return entry;
  }
  return {};
}

RewardsItemVoPtr coinExpItem(const rt::Value& consume, const rt::Value& experience) {
  auto item = std::make_shared<RewardsItemVo>();
  // The term is read from the entry itself, because getAllVoList passes in whatever currency comes
  // first and the unit and both frames must match it.
  const int32_t term = consume["term"].toInt32();
  item->type = RewardsType::COIN_EXP;
  item->coin = consume["amount"].toInt32();
  item->value = amountText(item->coin);
  item->unit = ModelManager::getCoinName(term);
  item->coinFrame = ModelManager::getBigCoinClipIndex(term);
  item->smallCoinFrame = ModelManager::getSmallCoinClipIndex(term);
  item->exp = experience.toInt32();
  return item;
}

// Only neighbouring equal ids merge into one run; every list starts afresh.
void addConfigItems(RewardsItemVoList& out, const rt::Value& ids, bool cards) {
  // Ids 5, 5, 7, 5 give three items: 5 with num 2, then 7, then 5 again. The test of last matters
  // on the first round, when an id of 0 would equal the starting lastId with no item to count up.
  RewardsItemVoPtr last;
  int32_t lastId = 0;
  for (size_t i = 0; i < ids.length(); ++i) {
    const int32_t id = ids[i].toInt32();
    if (last && id == lastId) {
      last->type = RewardsType::ICON_VALUE_MULTI;
      ++last->num;
      continue;
    }
    CardItemVoPtr vo = cards ? ModelManager::getCardModel(id) : ModelManager::getRuneModel(id);
    auto item = std::make_shared<RewardsItemVo>();
    item->type = RewardsType::ICON_VALUE;
    item->name = vo->name();
    item->value = item->name;
    item->unit = cards ? Consts::NAME_CARD : Consts::NAME_RUNE;
    item->asset = vo->icon();
    item->starNum = vo->stars;
    item->isCard = cards;
    if (cards) item->cardItemVo = vo;
    out.push_back(item);
    last = item;
    lastId = id;
  }
}

void addFragments(RewardsItemVoList& out, const rt::Value& fragments) {
  const size_t n = fragments.length();
  for (size_t i = 0; i < n; ++i) {
    auto item = std::make_shared<RewardsItemVo>();
    item->type = RewardsType::ICON_VALUE_COIN;
    // A nullish entry gives the bare CHIP text, without the string form of the missing value
    // behind it.
    item->name = std::string(RewardsConfig::CHIP) + (fragments[i].isNullish() ? "" : fragments[i].toString());
    item->coinFrame = 3;
    // Only the last item carries the total: three fragments give three items, and the third has
    // the value "3" and the unit.
    if (i + 1 == n) {
      item->value = std::to_string(n);
      item->unit = RewardsConfig::CHIP;
    }
    out.push_back(item);
  }
}

void addCurrency(RewardsItemVoList& out, const rt::Value& consumes, int32_t term) {
  rt::Value consume = firstConsume(consumes, term);
  if (consume.isUndefined()) return;
  auto item = std::make_shared<RewardsItemVo>();
  item->type = RewardsType::ICON_VALUE_COIN;
  item->unit = ModelManager::getCoinName(term);
  item->value = amountText(consume["amount"].toInt32());
  // The name joins amount and unit, as the item card shows the name alone: an amount of 50 reads
  // "50" followed by the coin's name.
  item->name = item->value + item->unit;
  item->coinFrame = ModelManager::getBigCoinClipIndex(term);
  out.push_back(item);
}

/// False for an absent object; a present one that is no record is logged and shows nothing.
bool readable(const rt::Value& rewards) {
  if (rewards.isNullish()) return false;
  if (rewards.isObject()) return true;
  rt::trace("rewards: a reward that is no record (" + rewards.toString() + ") shows nothing");
  return false;
}

// The order of the calls is the order of the cards. With a single diamond entry of 10, getList
// yields a currency item at the end of the list, while getAllVoList yields a coin item of 10 at
// its start.
RewardsItemVoList convert(const rt::Value& rewards, bool withCoins, bool anyTermAsCoins) {
  RewardsItemVoList out;
  if (!readable(rewards)) return out;
  const rt::Value consumes = rewards["consumes"];
  if (withCoins) {
    // Experience travels on this item, so without a matching currency entry neither is added.
    rt::Value gold = firstConsume(consumes, anyTermAsCoins ? 0 : Consts::CURRENCY_COIN);
    if (!gold.isUndefined()) out.push_back(coinExpItem(gold, rewards["experience"]));
  }
  addConfigItems(out, rewards["cardConfigId"], true);
  addConfigItems(out, rewards["runeConfigId"], false);
  addFragments(out, rewards["fragments"]);
  if (!anyTermAsCoins)
    for (int32_t term : {Consts::CURRENCY_DIAMOND, Consts::CURRENCY_CULTIVATE_PILL, Consts::CURRENCY_WIPE_OUT})
      addCurrency(out, consumes, term);
  return out;
}

}  // namespace

RewardsController::RewardsController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                     ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), model_(gameData) {
  // The main window's pop-up helpers and level tracking; without it (a module test) the pop-up layer itself.
  auto main = [this] { return controllerContainer ? controllerContainer->mainController : nullptr; };
  // The main controller is looked up on each call and not captured here, so one that is put into
  // the container after this constructor is still found.
  neighbours_.popUp = [this, main](const ulvar::ComponentPtr& w) {
    if (auto* m = main()) m->popUp(w);
    else if (windowContainer) windowContainer->addOnTopLayer(w);
  };
  neighbours_.removePopUp = [main](const ulvar::ComponentPtr& w) {
    if (auto* m = main()) m->removePopUp(w);
    else if (w) w->removeFromContainer();
  };
  neighbours_.getLevelUpVo = [main] {
    auto* m = main();
    return m ? m->getLevelUpVo() : RewardsItemVoPtr();
  };
  neighbours_.clearLevel = [main] {
    if (auto* m = main()) m->clearLevel();
  };
  // The new-feature announcements of a level rise; without the unlock controller (a module test) none.
  neighbours_.unlockCheck = [this](const rt::Handler& next) {
    // Whoever takes this call must run next, or the level is not cleared; the direct call in the
    // other branch keeps the sequence moving. The deck check and the card reveal below follow the
    // same rule.
    if (auto* unlock = controllerContainer ? controllerContainer->unlockController : nullptr)
      unlock->checkLevelChange(next);
    else
      next.execute();
  };
  // The deck alerts of a level rise; without the deck overview (a module test) none.
  neighbours_.deckCheck = [this](const rt::Handler& next) {
    if (auto* decks = controllerContainer ? controllerContainer->cardGroupController : nullptr)
      decks->checkLevelChange(next);
    else
      next.execute();
  };
  // The shop's card reveal; without the shop (a module test) it goes on at once.
  neighbours_.cardReveal = [this](const CardItemVoList& cards, const rt::Handler& next) {
    if (auto* store = controllerContainer ? controllerContainer->storeController : nullptr)
      store->starFrameShow(cards, next);
    else
      next.execute();
  };
}

RewardsItemVoList RewardsController::getList(const rt::Value& rewards, bool isHandleCoins) {
  return convert(rewards, isHandleCoins, false);
}

RewardsItemVoList RewardsController::getAllVoList(const rt::Value& rewards) { return convert(rewards, true, true); }

void RewardsController::setLeftRewards(const rt::Value& rewards) {
  // Only the first item makes the text: the gold if there is any, otherwise the first card, rune
  // or other item. A later call replaces a text still pending.
  RewardsItemVoList list = getList(rewards, true);
  if (list.empty()) return;
  leftRewardsText_ = std::string(RewardsConfig::MONEY_GOD) + "<font color='#00ffdd'>" + list.front()->value +
                     list.front()->unit + "</font>";
}

void RewardsController::showWindow(const RewardsItemVoList& list, const rt::Handler& done) {
  // Copied on each call, so a cardReveal replaced through neighbours() takes effect with the next
  // showWindow.
  view_.cardShowHandler = neighbours_.cardReveal;
  if (cards_) {
    // The cards of an earlier call still run: these join its queue, and its end calls both callers.
    cards_->done.push_back(done);
    // An empty list adds only its callback, which then waits for the cards already queued.
    if (!list.empty()) view_.addAwardsList(list);
    return;
  }
  // Set before anything is shown, so a further call made from here on joins this sequence.
  cards_ = std::make_shared<Sequence>();
  cards_->done.push_back(done);
  neighbours_.popUp(view_.windowPtr());
  // No cards to show, but a level rise or a money-god text may still be due, so the sequence goes
  // on from the end of the cards.
  if (list.empty()) {
    endOfCards();
    return;
  }
  // Has to be set before the items go in: if the first one has no card, the view runs this handler
  // inside addAwardsList.
  view_.doneHandler = rt::Handler(this, &RewardsController::endOfCards).ownedBy(alive_);
  view_.addAwardsList(list);
}

void RewardsController::showWindowAll(const rt::Value& content, const rt::Handler& done) {
  leftRewardsText_.clear();
  RewardsItemVoList list = getList(content["rewards"], true);
  RewardsItemVoList pass = getList(content["passRewards"], true);
  list.insert(list.end(), pass.begin(), pass.end());
  showWindow(list, done);
}

void RewardsController::endOfCards() {
  // Switched before the level-up card is queued, so that the end of that card leads to finalSteps
  // and not back here.
  view_.doneHandler = rt::Handler(this, &RewardsController::finalSteps).ownedBy(alive_);
  RewardsItemVoPtr levelUp = neighbours_.getLevelUpVo();
  // Equal levels mean nothing to announce: 5 to 5 goes straight on, 5 to 6 gets a card.
  if (levelUp && levelUp->heroOldLevel != levelUp->heroLevel) {
    view_.addAwardsList({levelUp});
    return;
  }
  finalSteps();
}

rt::Handler RewardsController::then(void (RewardsController::*step)(const SequencePtr&), const SequencePtr& s) {
  // The continuation holds the sequence itself but only a weak hold on the controller: run after
  // the controller is gone, it does nothing.
  rt::LifetimeRef alive = alive_;
  return rt::Handler([this, alive, step, s] {
    if (!alive.expired()) (this->*step)(s);
  });
}

void RewardsController::finalSteps() {
  // Emptied first, so a showWindow call made during the steps below starts a sequence of its own.
  // A second run finds nothing here and returns.
  SequencePtr s = std::move(cards_);
  cards_.reset();
  if (!s) return;
  view_.doneHandler = {};
  // Removal comes before clearWindow, because windowPtr() shows the window and would build a new
  // one after the clearing.
  neighbours_.removePopUp(view_.windowPtr());
  view_.clearWindow();
  if (leftRewardsText_.empty()) {
    deckCheck(s);
    return;
  }
  auto& god = view_.godWindow();
  god.label_content->setText(leftRewardsText_);
  // Cleared as soon as the label has it, so the next sequence does not show the same text again.
  leftRewardsText_.clear();
  view_.onGodTap(then(&RewardsController::closeGod, s));
  neighbours_.popUp(view_.godWindowPtr());
}

void RewardsController::closeGod(const SequencePtr& s) {
  // Same order as for the card window: godWindowPtr() would build a new window if the old one were
  // dropped first.
  neighbours_.removePopUp(view_.godWindowPtr());
  view_.clearGod();
  deckCheck(s);
}

void RewardsController::deckCheck(const SequencePtr& s) { neighbours_.deckCheck(then(&RewardsController::callersDone, s)); }

void RewardsController::callersDone(const SequencePtr& s) {
  // The sequence has already left cards_, so a callback that calls showWindow cannot lengthen this
  // list while it is being walked. The fight's rewardsData is emptied only afterwards, and the
  // callbacks can still read it.
  for (const rt::Handler& done : s->done) done.execute();
  if (FightData* fight = model_.fightData()) fight->rewardsData = rt::Value();
  neighbours_.unlockCheck(rt::Handler([this, alive = rt::LifetimeRef(alive_)] {
    if (!alive.expired()) neighbours_.clearLevel();
  }));
}

}  // namespace tarvek
