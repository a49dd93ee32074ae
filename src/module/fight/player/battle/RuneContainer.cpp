/*
 * Fills a camp's rune list with four slots, puts the record's runes into them and draws a slot
 * from a rune value. The order is fixed: list is set, prepare creates the slots, then init indexes
 * them. One looping animation feeds the displayer of every slot, and render only shows or hides
 * that displayer, so lighting a rune starts no animation.
 */
#include "module/fight/player/battle/RuneContainer.h"

#include "GlobalData.h"
#include "module/fight/player/BattleUI.h"
#include "module/fight/player/battle/Battlefield.h"
#include "module/fight/player/battle/FightRuneItemRendererUI_1.h"
#include "module/fight/player/battle/component/List.h"
#include "module/fight/player/battle/soldier/Rune.h"
#include "module/fight/player/battle/util/AnimationType.h"
#include "module/fight/player/battle/util/ScaleUtil.h"
#include "runtime/core/Trace.h"

namespace tarvek {

namespace {
constexpr int kSlots = 4;

// The word "default" marks an empty slot and gets frame 0 silently; an unlisted number gets the
// same frame with a trace.
int elementFrame(const rt::Value& element) {
  if (element.isString() && element.str() == "default") return 0;
  switch (element.toInt32()) {
    case 1: return 3;
    case 2: return 1;
    case 4: return 4;
    case 8: return 2;
    default:
      rt::trace("battle record: rune element " + element.toString() + " is none of the four; shown as an empty slot");
      return 0;
  }
}
}  // namespace

RuneContainer::RuneContainer(Camp* c) : camp(c) {}
RuneContainer::~RuneContainer() = default;

void RuneContainer::prepare() {
  BattleUI* ui = camp->battlefield->battleUI;
  for (int i = 0; i < kSlots; ++i) {
    auto slot = ui->getFightRuneItemRendererUI_1();
    slot->runeDisplayer = std::make_shared<kadu::Displayer>();
    ScaleUtil::scale(*slot->runeDisplayer, rt::Point{-237, -149});
    slot->addChild(slot->runeDisplayer);
    // Every slot starts unlit and empty, so with two runes in the record the last two slots simply
    // stay this way.
    render(*slot, rt::Value::object({{"light", false}, {"disabled", false}, {"runeType", "default"}}));
    list->addChild(slot);
    slots_.push_back(slot);
  }
  // The callback uses this container and its slots, so it goes through safe1, which drops it once
  // the battlefield is stopped or gone. Without an animation the slots just have no glow.
  ui->getAnimation(
      AnimationType::符文(),
      camp->battlefield->safe1<std::shared_ptr<kadu::Animation>>([this](std::shared_ptr<kadu::Animation> a) {
        if (!a) return;
        for (auto& s : slots_) a->imageOutput().addDisplayer(s->runeDisplayer);
        // Both camps share the one instance: the second request starts it again from its first frame.
        a->stop();
        a->loopPlay(0);
        recordAnimation("a", a);
      }),
      true);
}

void RuneContainer::init(const rt::Value& records) {
  const size_t n = records.length();
  if (n > kSlots)
    rt::trace("battle record: camp " + std::to_string(camp->index) + " has " + std::to_string(n) +
              " runes; the slots show the first four");
  for (size_t i = 0; i < n && i < kSlots; ++i) {
    auto rune = std::make_unique<Rune>(this);
    rune->displayObject = slots_[i].get();
    rune->init(records[i]);
    slots_[i]->rune = rune.get();
    // The first rune of an id wins the lookup. A later duplicate, or a rune without an id, still
    // fills its slot and is stopped and paused with the rest, but getRune does not return it.
    if (!rune->id.empty()) byId_.try_emplace(rune->id, rune.get());
    runes_.push_back(std::move(rune));
  }
}

Rune* RuneContainer::getRune(const std::string& id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

void RuneContainer::render(FightRuneItemRendererUI_1& slot, const rt::Value& rune) const {
  slot.image_glow->setVisible(false);
  if (slot.runeDisplayer) slot.runeDisplayer->setVisible(rune["light"].toBoolean());
  slot.clip_rune->setDisabled(rune["disabled"].toBoolean());
  slot.clip_rune->setFrame(elementFrame(rune["runeType"]));
}

void RuneContainer::stop() {
  Record::stop();
  for (auto& r : runes_) r->stop();
}

void RuneContainer::pause() {
  Record::pause();
  for (auto& r : runes_) r->pause();
}

void RuneContainer::resume() {
  Record::resume();
  for (auto& r : runes_) r->resume();
}

}  // namespace tarvek
