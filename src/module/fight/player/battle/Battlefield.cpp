/*
 * Lays out the battle on a BattleUI and serves the units that fight on it. The constructor adds
 * the rows, wires both camps to their widgets and puts the shade and effect layers on top;
 * afterwards units are found by id, effects are placed in the effect layer and rows are slid into
 * order. Work that finishes later is wrapped by safe or safe1, whose guard drops it once the
 * battle has stopped or the battlefield is gone. Stop, pause and resume go to the recorded tweens
 * and animations, the UI and both fight rows together.
 */
#include "module/fight/player/battle/Battlefield.h"

#include <cmath>

#include "GlobalData.h"
#include "kadu/displayer/Displayer.h"
#include "module/fight/player/BattleUI.h"
#include "module/fight/player/battle/CardContainer.h"
#include "module/fight/player/battle/RuneContainer.h"
#include "module/fight/player/battle/constant/DirectionType.h"
#include "module/fight/player/battle/soldier/Beauty.h"
#include "module/fight/player/battle/soldier/Card.h"
#include "module/fight/player/battle/soldier/Hero.h"
#include "module/fight/player/battle/soldier/Rune.h"
#include "module/fight/player/battle/util/AnimationType.h"
#include "module/fight/player/battle/util/EffectSteps.h"
#include "module/fight/player/battle/util/ScaleUtil.h"
#include "module/fight/player/battle/util/TweenCall.h"
#include "orvel/exception/IllegalStateException.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Shape.h"

namespace tarvek {

namespace {

using P = rt::Point;

// The fixed places of each camp; camp 2 mirrors camp 1 across the screen.
CampPoints campPoints(int index) {
  CampPoints p;
  const bool own = index == 1;
  p.direction = own ? DirectionType::左 : DirectionType::右;
  p.mirrored = own;
  p.effectPoint = own ? P{-35, -80} : P{-45, -80};
  p.diePoint = {320, 20};
  p.heapPoint = own ? P{80, 20} : P{550, 20};
  p.useSkillPoint_attack = own ? P{70, 0} : P{-70, 0};
  p.useSkillPoint_unattack = {0, -15};
  // Mirrors the hit offsets below in x alone: {-30, -20} stays so for camp 1 and becomes {30, -20}
  // for camp 2. The other points are written out per camp.
  const double s = own ? 1 : -1;
  for (P q : {P{0, 0}, P{-30, -20}, P{-40, -10}, P{-10, -10}, P{-30, 0}, P{0, 10}, P{-15, 0}, P{0, 0}, P{0, 0}})
    p.hitSkillPoints_card.push_back({q.x * s, q.y});
  // Step for step about a third of the card offsets: {-30, -20} there is {-10, -7} here.
  for (P q : {P{0, 0}, P{-10, -7}, P{-13, -3}, P{-3, -3}, P{-10, 0}, P{0, 3}, P{-5, 0}, P{0, 0}, P{0, 0}})
    p.hitSkillPoints_hero.push_back({q.x * s, q.y});
  p.useDaoGuang1Point = own ? P{150, 0} : P{-230, 0};
  p.useDaoGuang2Point = own ? P{-70, -170} : P{-20, -170};
  return p;
}

}  // namespace

Battlefield::Battlefield(BattleUI* ui, ControllerContainer* cc) : battleUI(ui), controllerContainer(cc) {
  effectLayer = std::make_shared<rt::Sprite>();

  roundLabel = ui->label_round;
  handList = std::make_shared<List>(0, 15, 3, 98, 107);
  handList->setX(169);
  handList->setY(855);
  ui->addChild(handList);
  fightList1 = makeFightList(23);
  fightList2 = makeFightList(376);
  ui->handList = handList.get();
  ui->fightList1 = fightList1.get();
  ui->fightList2 = fightList2.get();

  // With the effect class cached this answers inside the call, before the camps and upper layers
  // exist, so the callback must not rely on them.
  ui->getAnimation(
      AnimationType::墓地(),
      safe1<std::shared_ptr<kadu::Animation>>([this](std::shared_ptr<kadu::Animation> a) {
        if (!a) return;
        cemetery = a;
        recordAnimation(AnimationType::墓地(), a);
        a->loopPlay(1);
        auto d = std::make_shared<kadu::Displayer>();
        ScaleUtil::scale(*d, rt::Point{265, 0});
        a->imageOutput().addDisplayer(d);
        // Beneath the two topmost children: the shade and effect layers once they are in place.
        const int at = std::max(0, battleUI->numChildren() - 2);
        // With 12 children the index is 10, just under the last two; with fewer than two it stays
        // at 0.
        battleUI->addChildAt(d, at);
      }),
      false);

  camp1 = std::make_unique<Camp>(this, 1);
  camp2 = std::make_unique<Camp>(this, 2);
  for (Camp* camp : {camp1.get(), camp2.get()}) {
    // Camp 1 is the player's own side and gets the self widgets, camp 2 the enemy's. The enemy has
    // no action label and no hand row, so both pointers are null there.
    const bool own = camp->index == 1;
    Hero& hero = *camp->hero;
    hero.levelLabel = own ? ui->label_self_level : ui->label_enemy_level;
    hero.headImage = own ? ui->image_self_head : ui->image_enemy_head;
    hero.headBox = own ? ui->box_self_head : ui->box_enemy_head;
    hero.hpProgress = own ? ui->progress_seft_hp : ui->progress_enemy_hp;
    hero.hpLabel = own ? ui->label_seft_hp : ui->label_enemy_hp;
    hero.nameLabel = own ? ui->label_self_name : ui->label_enemy_name;
    hero.actionLabel = own ? ui->label_action : nullptr;
    hero.data.set("direction", own ? DirectionType::左 : DirectionType::右);
    hero.effectPoint = own ? rt::Point{-103, -120} : rt::Point{-117, -120};

    CardContainer& cards = *camp->cardContainer;
    cards.data = campPoints(camp->index);
    cards.handList = own ? handList.get() : nullptr;
    cards.fightList = own ? fightList1.get() : fightList2.get();
    cards.otherFightList = own ? fightList2.get() : fightList1.get();

    Beauty& beauty = *camp->beauty;
    beauty.rageClip = own ? ui->clip_self_beauty_angry : ui->clip_enemy_beauty_angry;
    beauty.effectPoint = {0, -50};
    beauty.mirrored = !own;
    beauty.fireSkillPoint = own ? rt::Point{67, 40} : rt::Point{570, 40};

    // Comes after the places and rows are assigned, so that prepare finds them set; the rune
    // container below follows the same order.
    cards.prepare();
    // The UI's child list keeps this row alive after the loop; the pointers handed out below are
    // bare.
    auto runeRow = std::make_shared<List>(0, 5, 4, 36, 36);
    runeRow->setX(own ? 120 : 370);
    // Below the names: at the top of the strip the slots would lie over the hit-point bars, the names and
    // the round counter.
    runeRow->setY(68);
    ui->addChild(runeRow);
    (own ? ui->runeList1 : ui->runeList2) = runeRow.get();
    camp->runeContainer->list = runeRow.get();
    camp->runeContainer->prepare();
  }

  shadeLayer = std::make_shared<rt::Sprite>();
  shadeLayer->graphics().beginFill(0x000000, 1);
  shadeLayer->graphics().drawRect(0, 0, GlobalData::windowRealWidth, GlobalData::windowRealHeight);
  shadeLayer->graphics().endFill();
  shadeLayer->setVisible(false);
  ui->addChild(shadeLayer);
  ui->addChild(effectLayer);
}

Battlefield::~Battlefield() {
  alive_.end();
  // The list is moved out before it is walked, because releasing a step destroys what it captured,
  // and that may reach back into steps_. A wrapper called after the release finds its step empty
  // and does nothing.
  auto steps = std::move(steps_);
  for (auto& [held, release] : steps)
    if (!held.expired()) release();
  // The units go before the rows and layers they draw on.
  camp1.reset();
  camp2.reset();
}

std::shared_ptr<ScrollableList> Battlefield::makeFightList(double x) {
  // An item is made just to measure it, so the row follows the layout's item size.
  auto probe = battleUI->getLeftFightItemUI();
  const double w = probe->width(), h = probe->height();
  // The window shows four items with gaps of 10 between them and none after the last: for a height
  // of 100 that is 110 * 4 - 10 = 430.
  auto list = std::make_shared<ScrollableList>(10, 0, 1, w, h, w, (h + 10) * 4 - 10);
  list->repeatY = 4;
  // The clip stays put while the row scrolls inside it.
  auto clip = std::make_shared<rt::Sprite>();
  clip->setY(92);
  // The window starts at the screen's left edge: the row inside it keeps its own x (an offset by x would
  // push the enemy's row past the screen's right edge).
  clip->setScrollRect(rt::Rect{0, 0, static_cast<double>(GlobalData::windowRealWidth), list->showHeight});
  auto mask = std::make_shared<rt::Shape>();
  clip->addChild(mask);
  list->mask = mask;
  list->setX(x);
  clip->addChild(list);
  battleUI->backGroundImage->addChild(clip);
  return list;
}

// Runs a guarded step and keeps its exceptions from reaching the timer or loader that called it.
// The life is tested before self is touched, since self may already be destroyed.
void Battlefield::run(const std::shared_ptr<GuardState>& g, const std::function<void()>& f) {
  if (g->alive.expired() || g->self->stopped_) return;
  const Battlefield* self = g->self;
  std::string failure;
  try {
    f();
    return;
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "an exception that is not a std::exception";
  }
  // The step may have destroyed the battlefield before it threw; then there is no handler left to
  // tell, and the failure is dropped.
  if (g->alive.expired()) return;
  if (self->onFault) self->onFault(g->action, failure);
  else rt::trace("battle: a step failed: " + failure);
}

// An empty step gives a function that does nothing, so callers can pass optional callbacks
// unchecked. The step sits in a shared holder that steps_ can also empty: an animation's script
// may hold a step that captures the same animation, and the destructor breaks that ring by
// releasing it.
std::function<void()> Battlefield::safe(std::function<void()> step) const {
  if (!step) return [] {};
  auto guard = guardState();
  auto held = hold(std::move(step));
  return [guard, held] {
    // A copy: the step may end the battle, which lets go of what it holds.
    if (auto fn = *held) run(guard, fn);
  };
}

void Battlefield::sweepSteps() const {
  // Steps already let go leave dead entries behind; with 30 of 40 dead, 10 stay and stepsSwept_
  // becomes 10.
  std::erase_if(steps_, [](const auto& s) { return s.first.expired(); });
  stepsSwept_ = steps_.size();
}

void Battlefield::init(const rt::Value& record) { setRound(record["round"].toInt32(), {}); }

// Gives UI coordinates, going through global ones; without an anchor the point is taken to be in
// them already.
rt::Point Battlefield::transformPoint(const rt::DisplayObject* anchor, rt::Point point) const {
  if (!anchor) return point;
  return battleUI->globalToLocal(anchor->localToGlobal(point));
}

void Battlefield::addDisplayerObject(const rt::DisplayObject* anchor, rt::Point point,
                                     const rt::DisplayObjectPtr& display) {
  // Converts to the effect layer's coordinates, not the UI's, because the display becomes that
  // layer's child.
  rt::Point p = anchor ? effectLayer->globalToLocal(anchor->localToGlobal(point)) : point;
  display->setX(p.x);
  display->setY(p.y);
  effectLayer->addChild(display);
}

void Battlefield::start(Callback callback) {
  battleUI->getAnimation(
      AnimationType::开始(),
      safe1<std::shared_ptr<kadu::Animation>>([this, callback](std::shared_ptr<kadu::Animation> a) {
        // A failed load must still call back, or whoever waits for the opening would wait forever.
        if (!a) {
          if (callback) callback();
          return;
        }
        recordAnimation(AnimationType::开始(), a);
        auto d = std::make_shared<kadu::Displayer>();
        ScaleUtil::scale(*d, rt::Point{0, 0});
        a->imageOutput().addDisplayer(d);
        effectLayer->addChild(d);
        // The ending is attached before playback starts. It takes the picture off the layer first
        // and then calls back.
        EffectSteps::attach(a, {}, safe([a, d, callback] {
                              if (d->parent()) d->parent()->removeChild(d.get());
                              a->imageOutput().clearDisplayers();
                              if (callback) callback();
                            }));
        // The first frame drawn is the sixth.
        if (a->totalFrames() > 5) a->moveFrame(4, false);
        a->loopPlay(1);
      }),
      false);
}

void Battlefield::setRound(int round, Callback callback) {
  data.set("round", round);
  if (roundLabel) roundLabel->setText(std::to_string(round));
  if (callback) callback();
}

// Compares the children as shown with the order in row.array and slides each misplaced one to
// where the child at its new index stands. Children A, B, C with order A, C, B: B slides to C's
// place and C to B's.
void Battlefield::tidyRow(List& row, const std::string& name, const std::shared_ptr<MulitCallback>& join) {
  // The card order of the row, as the moves keep it.
  std::vector<const Card*> order;
  for (size_t j = 0; j < row.array.length(); ++j)
    if (auto c = row.array[j].as<Card>()) order.push_back(c.get());
  for (int i = 0; i < row.numChildren(); ++i) {
    auto item = row.getChildAt(i);
    int j = -1;
    for (size_t k = 0; k < order.size(); ++k)
      if (order[k]->displayObject.get() == item.get()) j = static_cast<int>(k);
    // Left alone are children that belong to no card in the array, those already in place, and
    // those whose new index has no child to show the spot.
    if (j < 0 || j == i || j >= row.numChildren()) continue;
    auto target = row.getChildAt(j);
    rt::TweenVars vars;
    vars.to = {{"x", target->x()}, {"y", target->y()}};
    vars.ease = rt::Ease::Linear;
    vars.owner = alive_;
    // Counted before the tween exists, so the join cannot finish without this slide.
    join->addCount();
    vars.onComplete = tweenCall(safe([join] { join->trigger(); }));
    // Row name and both indices keep the names apart within one tidy, as in handList_tc_2_1.
    recordTween(name + "_tc_" + std::to_string(i) + "_" + std::to_string(j),
                rt::Tween::to(rt::tweenTarget(item), duration(_tidyDuration), std::move(vars)));
  }
}

void Battlefield::tidy(Callback callback) {
  // The join outlives this call: the slides count it down.
  auto join = std::make_shared<MulitCallback>(safe([this, callback] {
    for (List* row : {static_cast<List*>(handList.get()), static_cast<List*>(fightList1.get()),
                      static_cast<List*>(fightList2.get())}) {
      // Adding the children again in array order makes child index and array index agree, which
      // the next tidyRow compares. It waits for the slides, as clearing the row earlier would take
      // the moving cards off it.
      row->clearChild();
      for (size_t j = 0; j < row->array.length(); ++j)
        if (auto c = row->array[j].as<Card>(); c && c->displayObject) row->addChild(c->displayObject);
    }
    if (callback) callback();
  }));
  tidyRow(*handList, "handList", join);
  tidyRow(*fightList1, "fightList1", join);
  tidyRow(*fightList2, "fightList2", join);
  // Comes after all three rows have counted their slides, so that a tidy with nothing to move
  // still ends.
  join->invoke();
}

Soldier* Battlefield::getSoldier(const std::string& id) const {
  // An empty id is refused so that it cannot match a unit whose own id is empty. Otherwise camp 1
  // is searched before camp 2, and the first match wins.
  if (id.empty()) return nullptr;
  for (Camp* camp : {camp1.get(), camp2.get()}) {
    if (camp->hero->id == id) return camp->hero.get();
    if (camp->beauty->id == id) return camp->beauty.get();
    if (Card* c = camp->cardContainer->getCard(id)) return c;
    if (Rune* r = camp->runeContainer->getRune(id)) return r;
  }
  return nullptr;
}

void Battlefield::stop() {
  // Set first, so that steps set off by the calls below are dropped by run.
  stopped_ = true;
  Record::stop();
  battleUI->stop();
  fightList1->stop();
  fightList2->stop();
}

void Battlefield::pause() {
  Record::pause();
  battleUI->pause();
  fightList1->pause();
  fightList2->pause();
}

void Battlefield::resume() {
  Record::resume();
  // The UI runs its held load completions inside this call, so the recorded tweens and animations
  // are resumed before it.
  battleUI->resume();
  fightList1->resume();
  fightList2->resume();
}

}  // namespace tarvek
