/*
 * Turns a record's card list into Card units, found by id or walked in list order, and draws card
 * values onto hand and field renderers. The item getters stamp a renderer with a name and render
 * picks its drawing path by that name, so a renderer has to carry one of the two names before it
 * is drawn. Stop, pause and resume go to the container's own Record part first and then to the
 * cards in order.
 */
#include "module/fight/player/battle/CardContainer.h"

#include <cmath>

#include "layouts/module/fight/FightLeftItemRendererUI.h"
#include "layouts/module/fight/FightRightItemRendererUI.h"
#include "module/fight/player/BattleUI.h"
#include "module/fight/player/battle/Battlefield.h"
#include "module/fight/player/battle/FightHeadItemRendererUI_1.h"
#include "module/fight/player/battle/constant/DirectionType.h"
#include "module/fight/player/battle/constant/ItemUIType.h"
#include "module/fight/player/battle/soldier/Card.h"
#include "module/fight/player/battle/util/WholeText.h"
#include "orvel/exception/IllegalStateException.h"
#include "runtime/core/Trace.h"

namespace tarvek {

namespace {

constexpr const char* kReversal = "horizontal_reversal";

// A flip is never undone, so a picture turned once stays turned.
void faceCamp(ulvar::Image& image, const std::string& campDirection, const rt::Value& urlDirection) {
  // A picture marked "2" in a camp of direction "1" is turned; equal directions leave it as it is.
  if (campDirection != urlDirection.toString() && image.direction() != kReversal) image.setDirection(kReversal);
}

// The frames do not follow the order of the numbers: 4 gives frame 0 while 1 gives frame 3.
int countryFrame(int cardType) {
  switch (cardType) {
    case 4: return 0;
    case 8: return 1;
    case 2: return 2;
    case 1: return 3;
    case 16: return 4;
    default:
      rt::trace("battle record: card country " + std::to_string(cardType) + " is none of the five; shown as the first");
      return 0;
  }
}


// The left and right field items have the same control names but separate types, so one template
// draws both.
template <class R>
void renderField(R& r, const std::string& direction, const rt::Value& card) {
  faceCamp(*r.image_asset, direction, card["urlDirection"]);
  r.label_name->setText(card["name"].toString());
  r.label_level->setText("Lv." + card["level"].toString());
  // The colour compares the present attack with the configured one: 5 against 3 is red, 2 against
  // 3 is light blue, equal values are white.
  const double at = card["at"].toNumber(), startAt = card["configInfo"]["at"].toNumber();
  r.label_attack->setText(wholeText(at));
  r.label_attack->setColor(rt::Value(at > startAt ? 0xFF0000 : at < startAt ? 0x17F1FF : 0xFFFFFF));
  const double hp = card["hp"].toNumber(), maxHp = card["maxHp"].toNumber();
  r.label_hp->setText(wholeText(hp) + "/" + card["maxHp"].toString());
  r.image_asset->setUrl(card["bigAsset"].toString());
  // A maximum of zero gives an empty bar instead of a division by zero; 30 of 40 gives 0.75.
  r.progress_hp->setValue(maxHp != 0 ? hp / maxHp : 0);
  r.clip_country->setFrame(countryFrame(card["cardType"].toInt32()));
}

}  // namespace

CardContainer::CardContainer(Camp* c) : camp(c) {}
CardContainer::~CardContainer() = default;

void CardContainer::init(const rt::Value& list) {
  for (size_t i = 0; i < list.length(); ++i) {
    auto card = std::make_shared<Card>(this);
    card->init(list[i]);
    // Checked after init, because the id is read from the filled card. The first card with an id
    // keeps it; one left out enters neither the map nor the order, so both always hold the same
    // cards.
    if (card->id.empty() || cards_.count(card->id)) {
      rt::trace("battle record: card entry " + std::to_string(i) + " has no id or a taken one (\"" + card->id +
                "\"), left out");
      continue;
    }
    cards_[card->id] = card;
    order_.push_back(card);
  }
}

Card* CardContainer::getCard(const std::string& id) const { return cardRef(id).get(); }

std::shared_ptr<Card> CardContainer::cardRef(const std::string& id) const {
  auto it = cards_.find(id);
  return it == cards_.end() ? nullptr : it->second;
}

std::shared_ptr<FightHeadItemRendererUI_1> CardContainer::getHandItemUI() const {
  auto r = camp->battlefield->battleUI->getHandItemUI();
  r->setName(ItemUIType::HAND);
  return r;
}

std::shared_ptr<ulvar::UItemRenderer> CardContainer::getFightItemUI() const {
  BattleUI* ui = camp->battlefield->battleUI;
  auto r = data.direction == DirectionType::左 ? ui->getLeftFightItemUI() : ui->getRightFightItemUI();
  r->setName(ItemUIType::FIGHT);
  return r;
}

void CardContainer::render(ulvar::UItemRenderer& renderer, const rt::Value& card) const {
  if (renderer.name() == ItemUIType::HAND) {
    // The name chooses the path and the cast confirms the type, so a hand name on another kind of
    // renderer throws before anything is drawn.
    auto* r = dynamic_cast<module::fight::FightHeadItemRendererUI*>(&renderer);
    if (!r) throw orvel::IllegalStateException();
    faceCamp(*r->image_head, data.direction, card["urlDirection"]);
    r->label_wait->setText(card["ap"].toString());
    r->image_head->setUrl(card["icon"].toString());
    r->label_at->setText(card["at"].toString());
    r->label_hp->setText(card["hp"].toString());
  } else if (renderer.name() == ItemUIType::FIGHT) {
    if (auto* left = dynamic_cast<module::fight::FightLeftItemRendererUI*>(&renderer))
      renderField(*left, data.direction, card);
    else if (auto* right = dynamic_cast<module::fight::FightRightItemRendererUI*>(&renderer))
      renderField(*right, data.direction, card);
    else
      throw orvel::IllegalStateException();
  } else {
    throw orvel::IllegalStateException();
  }
  // Tagged last: a renderer that was refused above keeps its former tag.
  renderer.setTag(card);
}

// Taking a out of [a, b, a] leaves [b, a]. The return right after the erase matters, since the
// erase invalidates the iterator. A value that is not an array ends in the same exception as a
// missing element.
void CardContainer::removeFromArray(const rt::Value& array, const rt::Value& element) {
  auto a = array.asArray();
  if (a) {
    for (auto it = a->dense.begin(); it != a->dense.end(); ++it) {
      if (*it == element) {
        a->dense.erase(it);
        return;
      }
    }
  }
  throw orvel::IllegalStateException();
}

void CardContainer::stop() {
  Record::stop();
  for (auto& c : order_) c->stop();
}

void CardContainer::pause() {
  Record::pause();
  for (auto& c : order_) c->pause();
}

void CardContainer::resume() {
  Record::resume();
  for (auto& c : order_) c->resume();
}

}  // namespace tarvek
