#include "module/guide/GuideController.h"

#include <algorithm>
#include <tuple>

#include "GlobalData.h"
#include "TarvekGameWorld.h"
#include "container/ControllerContainer.h"
#include "container/WindowContainer.h"
#include "module/alert/AlertController.h"
#include "module/cardChoose/CardChooseController.h"
#include "module/configCardGroup/ConfigCardGroupController.h"
#include "module/fight/FightController.h"
#include "module/fight/player/FightPlayerController.h"
#include "module/guide/GuideBubble.h"
#include "module/guide/GuideConstant.h"
#include "module/guide/GuideDiologue.h"
#include "module/guide/GuideEvent.h"
#include "module/guide/GuideMovie.h"
#include "module/guide/GuideShade.h"
#include "module/main/MainController.h"
#include "module/map/MapController.h"
#include "module/news/NewsController.h"
#include "module/store/StoreController.h"
#include "module/strengthenLaboratory/StrengthenLaboratoryController.h"
#include "core/GameCommand.h"
#include "runtime/assets/ClassDomain.h"
#include "runtime/core/Trace.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TimelineClip.h"
#include "util/FileStreamUtil.h"
#include "util/ModelManager.h"

namespace tarvek {

namespace {

// The waits that start counting battle actions when their event comes.
bool countsActions(const std::string& name) {
  return name == GuideEvent::READY_FIGHT || name == GuideEvent::READY_FIGHT2 || name == GuideEvent::GUIDE_END ||
         name == GuideEvent::FIRST_ROUND_END || name == GuideEvent::FIGHT_ROUND_END;
}

// The names the battle control sends: a wait for one of them belongs to the battle on screen.
bool battleEvent(const std::string& name) {
  return countsActions(name) || name == GuideEvent::SECOND_HERO_UP || name == GuideEvent::FIGHT_AREA ||
         name == GuideEvent::THIRD_HERO_UP || name == GuideEvent::HERO_DEAD || name == GuideEvent::CLICK_AUTO_FIGHT2;
}

// The waits whose event saves the record and plays nothing.
bool savesOnly(const std::string& name) {
  return name == GuideEvent::CLICK_GET_BEAUTY_END || name == GuideEvent::AFTER_BEAUTY_ON ||
         name == GuideEvent::SAVE_HERO_END || name == GuideEvent::GET_LEVEL_GIFT ||
         name == GuideEvent::GUIDE_MOVIE_END;
}

int whole(const rt::Value& step, const char* key) { return step[key].isNumber() ? step[key].toInt32() : 0; }
bool flag(const rt::Value& step, const char* key) { return step[key].toBoolean(); }
std::string text(const rt::Value& step, const char* key) {
  return step[key].isString() ? step[key].toString() : std::string();
}

void detach(const rt::DisplayObjectPtr& d) {
  if (d)
    if (auto* parent = d->parent()) parent->removeChild(d.get());
}

// Art that ignores taps: a holder that neither takes a hit nor lets its children take one.
rt::DisplayObjectPtr untappable(rt::DisplayObjectPtr art) {
  auto holder = std::make_shared<rt::Sprite>();
  holder->setMouseEnabled(false);
  holder->setMouseChildren(false);
  if (art) holder->addChild(art);
  return holder;
}

rt::TimelineClip* clipIn(const rt::DisplayObjectPtr& holder) {
  auto* c = dynamic_cast<rt::Container*>(holder.get());
  return c && c->numChildren() ? dynamic_cast<rt::TimelineClip*>(c->getChildAt(0).get()) : nullptr;
}

// The step's values, copied: the lists share their steps with the scripts they were read from.
rt::Value copyOf(const rt::Value& step) {
  rt::Value out = rt::Value::object();
  if (auto obj = step.asObject())
    for (const auto& [name, value] : obj->members.items()) out.set(name.str(), value);
  return out;
}

// The step with its hole over the control's own bounds, the hand and the highlight moved with it.
rt::Value fitted(const rt::Value& step, const rt::Rect& b) {
  rt::Value out = copyOf(step);
  const double dx = std::round(b.x) - whole(step, "x"), dy = std::round(b.y) - whole(step, "y");
  out.set("x", std::round(b.x));
  out.set("y", std::round(b.y));
  out.set("width", std::round(b.width));
  out.set("height", std::round(b.height));
  for (auto [kx, ky] : {std::pair{"handx", "handy"}, std::pair{"lightx", "lighty"}})
    if (step.has(kx)) {
      out.set(kx, whole(step, kx) + dx);
      out.set(ky, whole(step, ky) + dy);
    }
  return out;
}

// The first step that points somewhere, past the opening dialogues: where the list belongs. A list that
// opens by waiting for an event or a count belongs wherever it is started.
const rt::Value* gateOf(const GuideScripts::Steps& steps) {
  for (const rt::Value& step : steps) {
    if (step["target"].isString()) return &step;
    if (!text(step, "eventType").empty() || whole(step, "count") || !flag(step, "dialogue")) return nullptr;
  }
  return nullptr;
}

// "mapguide" from its first stage head on.
constexpr size_t kMapGuideStageSteps = 2;

// The hand-slot spots of the battle, where the two-card check's hand goes next.
constexpr double kSlotX[2] = {174, 287};
constexpr double kSlotY = 853;

}  // namespace

GuideController::GuideController(orvel::ICommand* cmd, WindowContainer* windows, ControllerContainer* controllers)
    : orvel::Controller(cmd),
      controllerContainer(controllers),
      layer_(windows ? windows->getAlertWindowLayer() : nullptr),
      targets_(controllers, windows ? windows->getPopWindowContainer() : nullptr) {
  std::vector<std::string> problems;
  scripts_ = GuideScripts::builtIn(&problems);
  for (const auto& p : problems) rt::trace("guide: tutorial scripts: " + p);
  if (scripts_) lists_ = scripts_->lists();
}

GuideController::~GuideController() {
  // The layer may outlive the engine: nothing of this run stays on it.
  endGuide();
  detach(mask_);
  for (auto& b : blockers_) detach(b);
  unwatch();
  alive_.end();
  for (auto& [name, wait] : waits_)
    if (auto target = wait.target.lock()) target->removeEventListener(name, wait.id);
  if (layer_)
    for (auto& [name, id] : twoCardListeners_) layer_->removeEventListener(name, id);
}

// ---- The login decision

void GuideController::judgeLoginGuide() {
  if (_index) return;
  _index = 1;
  readRecord();
}

void GuideController::readRecord() {
  if (!reader_) reader_.emplace(command, ModelManager::getInstance(), kRecordType, PlayerRecordShape::List);
  reader_->read([this](const PlayerRecordRead& read) { recordRead(read); });
}

void GuideController::recordRead(const PlayerRecordRead& read) {
  switch (read.state) {
    case PlayerRecordRead::State::Unreadable:
      if (read.malformed) {
        // Not ours to mend: the record is never written this run, and no list starts.
        rt::trace("guide: the stored \"guide\" record is not a list of guide names; the main window opens "
                  "without a tutorial and the record is left as it is");
        saveBlocked_ = true;
        if (auto* main = controllerContainer->mainController) main->showWindow();
        return;
      }
      // Nothing to decide on, and a new player's prologue would write over a record that may exist.
      rt::trace("guide: the \"guide\" record could not be read; the player is asked to try again");
      controllerContainer->alertController->showAlert(TarvekGameWorld::kFetchRetryText,
                                                      rt::Handler(this, &GuideController::readRecord));
      return;
    case PlayerRecordRead::State::Absent: return newPlayer();
    case PlayerRecordRead::State::Stored:
      // This client never writes an empty list: one from the server stands for no record.
      if (read.record.length() == 0) return newPlayer();
      return resume(read.record);
  }
}

void GuideController::newPlayer() {
  _guideTypeList = rt::Value::array();
  guideMovieEnd = false;
  guideFightReady = false;
  prologueStarted_ = true;
  controllerContainer->fightController->eveFightShow();
}

void GuideController::resume(const rt::Value& stored) {
  _guideTypeList = rt::Value::array();
  for (size_t i = 0; i < stored.length(); ++i) _guideTypeList.push(stored[i].toString());
  const size_t n = _guideTypeList.length();
  const auto& table = GuideConstant::GUIDE_TYPE_LIST();
  if (n >= table.size()) {
    if (auto* main = controllerContainer->mainController) main->showWindow();
    return;
  }
  const std::string& next = table[n];
  if (next == GuideConstant::MAP_GUIDE) return openMainThen(next, false);
  if (next == GuideConstant::SECOND_LEVEL_OVER_GUIDE) return resumeWithChapter(next);
  // Two names: how far the first chapter has come decides between the second stage and the deck editor.
  rt::LifetimeRef alive = alive_;
  controllerContainer->mapController->getCurrentStage([this, alive](int passed) {
    if (alive.expired()) return;
    if (passed >= 2) {
      _guideTypeList.push(GuideConstant::FIRST_FIGHT_OVER_GUIDE);
      save();
      return resumeWithChapter(GuideConstant::SECOND_LEVEL_OVER_GUIDE);
    }
    // "mapguide" is stored at its last start-fight tap, before the first stage is won: with none passed the
    // second stage is still closed, so the player is led through the first stage again.
    if (passed == 0) return resumeFrom(GuideConstant::MAP_GUIDE, kMapGuideStageSteps);
    resumeWithChapter(GuideConstant::FIRST_FIGHT_OVER_GUIDE);
  });
}

void GuideController::resumeWithChapter(const std::string& name) {
  if (scripts_) lists_[name].insert(lists_[name].begin(), scripts_->chapterStep());
  openMainThen(name, true);
}

void GuideController::resumeFrom(const std::string& name, size_t from) {
  if (!scripts_) return;
  GuideScripts::Steps steps = scripts_->list(name);
  steps.erase(steps.begin(), steps.begin() + static_cast<long>(std::min(from, steps.size())));
  steps.insert(steps.begin(), scripts_->chapterStep());
  lists_[name] = steps;
  openMainThen(name, true, false);
}

void GuideController::openMainThen(const std::string& name, bool withMap, bool append) {
  MainController* main = controllerContainer->mainController;
  if (!main) return;
  rt::LifetimeRef alive = alive_;
  main->showWindow(rt::Handler([this, alive, name, withMap, append](const rt::Args&) {
    if (alive.expired()) return;
    if (withMap)
      if (MapController* map = controllerContainer->mapController) map->showWindow();
    if (append) startGuide(name);
    else queue(name, false);
  }));
}

void GuideController::startAfterPrologue() { startGuide(GuideConstant::MAP_GUIDE); }

void GuideController::prologueBattleEnded() {
  // No prologue is under way any more: a later battle's count must not wait for its first turn.
  guideMovieEnd = guideFightReady = true;
  MainController* main = controllerContainer ? controllerContainer->mainController : nullptr;
  if (main && !main->windowShown()) main->showWindow();
}

void GuideController::battleClosed() {
  std::vector<std::string> battleWaits;
  for (const auto& [name, wait] : waits_)
    if (battleEvent(name)) battleWaits.push_back(name);
  // A dialogue that resumes the battle when tapped belongs to it too.
  const bool unfinished = inBattle_ && !_guideType.empty() &&
                          (stepsLeft() > 0 || !battleWaits.empty() || !twoCardListeners_.empty() ||
                           (dialogue_ && (_clickCancel || _clickCount)));
  // Outside a battle the prologue's flags hold, as for any player: a prologue given up before its first turn
  // would leave every later count waiting for that turn.
  guideMovieEnd = guideFightReady = true;
  stopCounting();
  _count = 0;
  heldAtCount_ = countBeforeTurn_ = twoCardDue_ = false;
  dropTwoCardCheck();
  detach(mask_);
  mask_.reset();
  inBattle_ = false;
  // A list asked for in this battle that opens by waiting on it (the prologue's, its package still loading)
  // would open over whatever page comes next.
  std::erase_if(pending_, [this](const Pending& p) {
    const GuideScripts::Steps& steps = lists_[p.name];
    return !steps.empty() && battleEvent(text(steps.front(), "eventType"));
  });
  if (!unfinished) return;
  // Its steps left would play in whatever battle came next, at a count that battle never meant.
  rt::trace("guide: the battle closed before \"" + _guideType + "\" had played its steps in it (step " +
            std::to_string(stepOfList_) + "); the list is taken up again as after a restart");
  for (const std::string& n : battleWaits) disarm(n);
  _clickCancel = _clickCount = _clickDispath = false;
  endGuide();
  // The lists the sign-in resumes wait for their screen again; the others for whoever starts them (the
  // prologue's battle cannot come again in this run).
  const auto& resumed = GuideConstant::GUIDE_TYPE_LIST();
  dropList(std::find(resumed.begin() + 1, resumed.end(), _guideType) != resumed.end());
}

// ---- Lists

bool GuideController::judgeGuideExecute(const std::string& name) const {
  if (!_guideTypeList.isArray()) return false;
  for (size_t i = 0; i < _guideTypeList.length(); ++i)
    if (_guideTypeList[i].toString() == name) return false;
  return true;
}

bool GuideController::startGuide(const std::string& name, bool force) {
  if (!force && !judgeGuideExecute(name)) return false;
  queue(name, !force);
  return true;
}

void GuideController::queue(const std::string& name, bool append) {
  if (package_ == Package::Failed)
    rt::trace("guide: \"" + name + "\" cannot play: the package \"guide\" is missing");
  for (const Pending& p : pending_)
    if (p.name == name) return;
  pending_.push_back({name, append});
  // Asked for now, it takes over from the list shown, as any start does.
  tryStart();
}

void GuideController::tryStart() {
  if (pending_.empty()) return;
  if (package_ == Package::NotLoaded) return loadPackage();
  if (package_ != Package::Loaded) return;
  for (size_t i = 0; i < pending_.size(); ++i) {
    const rt::Value* gate = gateOf(lists_[pending_[i].name]);
    if (gate && reachOf(*gate, nullptr) != GuideTargets::Reach::Yes) continue;
    const Pending p = pending_[i];
    pending_.erase(pending_.begin() + static_cast<long>(i));
    return begin(p);
  }
  watch();
}

void GuideController::begin(const Pending& p) {
  _guideType = p.name;
  appended_ = p.append && judgeGuideExecute(p.name);
  if (appended_) _guideTypeList.push(p.name);
  _data = &lists_[p.name];
  stepOfList_ = 0;
  inBattle_ = false;
  play();
}

std::vector<std::string> GuideController::waitingLists() const {
  std::vector<std::string> out;
  for (const Pending& p : pending_) out.push_back(p.name);
  return out;
}

size_t GuideController::stepsLeft() const { return _data ? _data->size() : 0; }

const GuideScripts::Steps* GuideController::steps(const std::string& name) const {
  auto it = lists_.find(name);
  return it == lists_.end() ? nullptr : &it->second;
}

void GuideController::loadPackage() {
  package_ = Package::Loading;
  const std::string installed = FileStreamUtil::installedDirectory();
  const std::string path = installed.empty() ? std::string(kPackage) : installed + "/" + kPackage;
  rt::LifetimeRef alive = alive_;
  rt::ClassDomain::program().loadFile(path, [this, alive](bool ok, const std::string& error) {
    if (!alive.expired()) packageLoaded(ok, error);
  });
}

void GuideController::packageLoaded(bool ok, const std::string& error) {
  if (ok) {
    package_ = Package::Loaded;
    tryStart();
    return;
  }
  package_ = Package::Failed;
  rt::trace("guide: the package \"guide\" could not be loaded (" + error + "); no tutorial list plays");
  // The prologue goes on without its texts: the battle shows, and its end opens the main window.
  guideMovieEnd = true;
  FightPlayerController* player = controllerContainer ? controllerContainer->fightPlayerController : nullptr;
  if (guideFightReady && player && player->state() != "close") player->show();
}

void GuideController::play() {
  if (package_ != Package::Loaded) return;
  heldAtCount_ = false;
  endGuide();
  held_ = false;
  if (_data && !_data->empty()) {
    rt::Value step = _data->front();
    GuideTargets::Found found;
    switch (reachOf(step, &found)) {
      case GuideTargets::Reach::NotYet:
        goneFrames_ = 0;
        return hold();
      case GuideTargets::Reach::Gone:
        if (++goneFrames_ < kGoneFrames) return hold();
        return endList(step);
      case GuideTargets::Reach::Yes: break;
    }
    goneFrames_ = 0;
    _data->erase(_data->begin());
    // In the layer's own space, where the overlays are laid out.
    if (found.fitHole && found.control) step = fitted(step, found.control->getBounds(layer_.get()));
    step_ = step;
    ++stepsPlayed_;
    ++stepOfList_;
    rt::trace("guide: \"" + _guideType + "\" step " + std::to_string(stepsPlayed_));
    applyStep(step);
    watch();
  } else if (!judgeGuideExecute(_guideType) && _guideTypeList.isArray()) {
    save();
  }
  if (readyFightDispath) dispatchGuideEvent(GuideEvent::READY_FIGHT2);
}

GuideTargets::Reach GuideController::reachOf(const rt::Value& step, GuideTargets::Found* out) {
  if (!step["target"].isString()) return GuideTargets::Reach::Yes;
  GuideTargets::Found found = targets_.find(step["target"].toString());
  rt::Point at{whole(step, "x") + whole(step, "width") / 2.0, whole(step, "y") + whole(step, "height") / 2.0};
  if (whole(step, "shapeType") == GuideConstant::CIRCLE_TYPE) at = {double(whole(step, "x")), double(whole(step, "y"))};
  if (layer_) at = layer_->localToGlobal(at);
  if (found.fitHole && found.control && found.control->stage()) {
    const rt::Rect b = found.control->getBounds(found.control->stage());
    at = {b.x + b.width / 2, b.y + b.height / 2};
  }
  rt::DisplayObject* const own[] = {mask_.get(), blockers_[0].get(), blockers_[1].get()};
  if (out) *out = found;
  return targets_.reach(found, at, own, 3);
}

bool GuideController::underPopUp(const rt::Value& step) const {
  // A window the player opened over the step's screen takes the taps until it closes; the step waits under it.
  return step["target"].isString() && targets_.underPopUp(targets_.find(step["target"].toString()));
}

void GuideController::hold() {
  // Nothing shades the screen meanwhile; each frame looks again.
  held_ = true;
  watch();
}

void GuideController::endList(const rt::Value& step) {
  rt::trace("guide: \"" + _guideType + "\" step " + std::to_string(stepOfList_ + 1) + ": its target \"" +
            step["target"].toString() + "\" is not on the screen; the list ends unstored");
  dropList(true);
}

void GuideController::dropList(bool again) {
  const std::string name = _guideType;
  if (appended_) {
    rt::Value kept = rt::Value::array();
    bool dropped = false;
    for (size_t i = _guideTypeList.length(); i-- > 0;) {
      if (!dropped && _guideTypeList[i].toString() == name) {
        dropped = true;
        continue;
      }
      kept.push(_guideTypeList[i]);
    }
    _guideTypeList = rt::Value::array();
    for (size_t i = kept.length(); i-- > 0;) _guideTypeList.push(kept[i]);
  }
  goneFrames_ = 0;
  held_ = false;
  _data = nullptr;
  _guideType.clear();  // no list is current: nothing saves for it
  inBattle_ = false;
  stopCounting();
  // Whole again, it waits for its own screen.
  if (scripts_) lists_[name] = scripts_->list(name);
  if (again) pending_.push_back({name, appended_});
  appended_ = false;
  if (again) watch();
}

void GuideController::watch() {
  if (watching_ || !layer_ || !rt::Loop::hasCurrent()) return;
  watching_ = true;
  layer_->addEventListener(rt::Event::ENTER_FRAME, alive_, this, &GuideController::onFrame);
}

void GuideController::unwatch() {
  if (!watching_ || !layer_) return;
  watching_ = false;
  layer_->removeEventListener(rt::Event::ENTER_FRAME, this, &GuideController::onFrame);
}

void GuideController::onFrame() {
  if (held_) {
    play();
  } else if (stepOverlayCount() > 0) {
    lift(targets_.covered() || underPopUp(step_));
    refit();
    // A step shown over a screen the player has left would shade what came instead: its overlays go, and its
    // wait stays armed as after any screen's own endGuide.
    if (reachOf(step_, nullptr) != GuideTargets::Reach::Gone) {
      goneFrames_ = 0;
    } else if (++goneFrames_ >= kGoneFrames) {
      rt::trace("guide: \"" + _guideType + "\" step " + std::to_string(stepOfList_) + ": the player left its screen");
      goneFrames_ = 0;
      endGuide();
    }
  }
  // A list that waited for its screen never breaks into another one under way.
  if (!held_ && stepOverlayCount() == 0 && (!_data || _data->empty())) tryStart();
  if (!held_ && pending_.empty() && stepOverlayCount() == 0) unwatch();
}

void GuideController::lift(bool on) {
  // A story, an alert or an announcement takes the player's taps: the step's overlays wait under it.
  if (on == lifted_) return;
  lifted_ = on;
  for (rt::DisplayObject* o : {static_cast<rt::DisplayObject*>(shade_.get()), static_cast<rt::DisplayObject*>(catcher_.get()),
                               static_cast<rt::DisplayObject*>(dialogue_.get()), hand_.get(), light_.get(),
                               static_cast<rt::DisplayObject*>(bubble_.get()), static_cast<rt::DisplayObject*>(movie_.get())})
    if (o) o->setVisible(!on);
}

rt::DisplayObjectPtr GuideController::art(const std::string& className) const {
  auto d = rt::ClassDomain::program().newInstance(className);
  if (!d) rt::trace("guide: the package \"guide\" has no class \"" + className + "\"");
  return d;
}

void GuideController::addOverlay(const rt::DisplayObjectPtr& overlay) {
  if (layer_ && overlay) layer_->addChild(overlay);
}

std::shared_ptr<GuideShade> GuideController::shadeOf(const rt::Value& step) {
  std::vector<double> other;
  rt::Value o = step["otherShape"];
  for (size_t i = 0; o.isArray() && i < o.length(); ++i) other.push_back(o[i].toNumber());
  const double alpha = flag(step, "bubble") ? 0.65 : flag(step, "lucency") ? 0 : GuideShade::kAlpha;
  const rt::Point at{double(whole(step, "x")), double(whole(step, "y"))};
  return std::make_shared<GuideShade>(whole(step, "shapeType"), at, whole(step, "width"), whole(step, "height"), 1,
                                      other, alpha);
}

void GuideController::refit() {
  // A control drawn in full only after its step played (a button whose skin came later): the hole, the hand
  // and the highlight follow it, or the hole would stay over part of it and the rest of it shaded.
  if (!shade_ || !layer_ || !step_["target"].isString()) return;
  const GuideTargets::Found found = targets_.find(step_["target"].toString());
  if (!found.fitHole || !found.control || !found.control->stage()) return;
  const rt::Value now = fitted(step_, found.control->getBounds(layer_.get()));
  bool moved = false;
  for (const char* k : {"x", "y", "width", "height"}) moved = moved || whole(now, k) != whole(step_, k);
  if (!moved) return;
  auto shade = shadeOf(now);
  shade->setVisible(shade_->visible());
  layer_->addChildAt(shade, layer_->getChildIndex(shade_.get()));
  detach(shade_);
  shade_ = shade;
  for (auto [d, kx, ky] : {std::tuple{hand_.get(), "handx", "handy"}, std::tuple{light_.get(), "lightx", "lighty"}})
    if (d) {
      d->setX(whole(now, kx));
      d->setY(whole(now, ky));
    }
  step_ = now;
}

void GuideController::applyStep(const rt::Value& step) {
  // 1. The shade, always.
  const rt::Point at{double(whole(step, "x")), double(whole(step, "y"))};
  shade_ = shadeOf(step);
  addOverlay(shade_);
  // 2. The count in force.
  if (int c = whole(step, "count")) _pauseCount = c;
  // 3. The tap catcher.
  if (flag(step, "unclick")) {
    catcher_ = std::make_shared<GuideUnclickShape>(at, whole(step, "width"), whole(step, "height"));
    addOverlay(catcher_);
    if (flag(step, "clickcontinue")) {
      auto id = std::make_shared<rt::ListenerId>(0);
      GuideUnclickShape* c = catcher_.get();
      *id = c->addEventListener(rt::MouseEvent::CLICK, alive_, [this, c, id](rt::Event&) {
        c->removeEventListener(rt::MouseEvent::CLICK, *id);
        play();
      });
    }
  }
  // 4. The highlight.
  if (flag(step, "light")) {
    light_ = untappable(art(text(step, "lightType")));
    light_->setX(whole(step, "lightx"));
    light_->setY(whole(step, "lighty"));
    if (auto* clip = clipIn(light_)) clip->play();
    addOverlay(light_);
  }
  // 5, 6. The step blocker.
  if (flag(step, "mask")) {
    detach(mask_);
    mask_ = std::make_shared<GuideMask>(whole(step, "maskWidth"), whole(step, "maskHeight"));
    mask_->setX(whole(step, "maskX"));
    mask_->setY(whole(step, "maskY"));
    addOverlay(mask_);
  }
  if (flag(step, "cancelMask")) {
    detach(mask_);
    mask_.reset();
  }
  // 7. The dialogue.
  if (flag(step, "dialogue")) {
    std::string model = text(step, "model");
    if (model == GuideConstant::MID_MODEL_PLAYER)
      model = ModelManager::getHeroSex() == 1 ? GuideConstant::MID_MODEL_MAN : GuideConstant::MID_MODEL_WOMAN;
    rt::DisplayObjectPtr figure = model.empty() ? nullptr : art(model);
    const bool tappable = flag(step, "dialogueClick");
    dialogue_ = std::make_shared<GuideDiologue>(std::dynamic_pointer_cast<rt::Container>(art("talk")), figure,
                                                tappable);
    const int style = whole(step, "style");
    const double w = dialogue_->width();  // before the style moves the speaker
    dialogue_->setX(style == 0 ? GlobalData::windowRealWidth - w - kDialogueMargin : kDialogueMargin);
    dialogue_->setY(kDialogueY);
    if (tappable) dialogue_->addEventListener(rt::MouseEvent::CLICK, alive_, this, &GuideController::onDialogueTap);
    _clickCancel = flag(step, "clickCancel");
    _clickCount = flag(step, "clickCount");
    dialogue_->content(text(step, "content"));
    dialogue_->style(style);
    addOverlay(dialogue_);
  }
  // 8. The hand.
  if (flag(step, "hand")) {
    hand_ = untappable(art(text(step, "handType")));
    hand_->setX(whole(step, "handx"));
    hand_->setY(whole(step, "handy"));
    if (auto* clip = clipIn(hand_)) clip->play();
    addOverlay(hand_);
  }
  // 9. The bubble.
  if (flag(step, "bubble")) {
    bubble_ = std::make_shared<GuideBubble>(std::dynamic_pointer_cast<rt::Container>(art("bubbleboard")),
                                            text(step, "bubbleContent"), whole(step, "bubbleId"));
    bubble_->setY(kBubbleY);
    addOverlay(bubble_);
  }
  // 10. The story panel.
  if (flag(step, "movie")) {
    movie_ = std::make_shared<GuideMovie>(std::dynamic_pointer_cast<rt::Container>(art("movie")),
                                          controllerContainer, text(step, "talk"));
    movie_->setX(20);
    movie_->setY(240);
    movie_->contentType(whole(step, "movieStyle"));
    addOverlay(movie_);
  }
  // 11. The wait.
  if (!text(step, "eventType").empty()) {
    _event = text(step, "eventType");
    arm(_event);
  }
  // 12. The battle goes on; counting stops first, so no report of the resumed action is counted.
  if (flag(step, "cancel")) {
    stopCounting();
    resumeBattle();
  }
  // 13, 14.
  if (flag(step, "dispath")) _clickDispath = true;
  if (!text(step, "disDrag").empty()) lock(text(step, "disDrag"));
}

void GuideController::onDialogueTap() {
  const bool resume = _clickCancel;
  _clickCancel = false;
  if (_clickCount) {
    endGuide();
    _count = 0;
    startCounting();
    // Resumed after counting starts, so the count runs from the tap itself.
    if (resume) resumeBattle();
    return;
  }
  if (resume) {
    stopCounting();
    resumeBattle();
  }
  if (_clickDispath) {
    _clickDispath = false;
    endGuide();
    dispatchGuideEvent(_event);
    return;
  }
  play();
}

void GuideController::lock(const std::string& which) {
  FightController* fight = controllerContainer ? controllerContainer->fightController : nullptr;
  if (which == GuideConstant::AUTO_FIGHT_DISABLE || which == GuideConstant::AUTO_FIGHT_ENABLE) {
    if (fight) fight->setAutoFightBtnState(which == GuideConstant::AUTO_FIGHT_DISABLE);
    return;
  }
  if (which == GuideConstant::NEWS_LIST && controllerContainer && controllerContainer->newsController) {
    controllerContainer->newsController->setNewsListDisDrag();
    return;
  }
  if (which == GuideConstant::SHOP_LIST) {
    if (auto* store = controllerContainer ? controllerContainer->storeController : nullptr) store->setShopListDisDrag();
    return;
  }
  MapController* map = controllerContainer ? controllerContainer->mapController : nullptr;
  if (map && which == GuideConstant::CHAPTER_LIST) return map->setChapterListDisDrag();
  if (map && which == GuideConstant::STAGE_LIST) return map->setStageListDisDrag();
  if (which == GuideConstant::BUTTON_LIST && controllerContainer && controllerContainer->strengthenLaboratoryController) {
    controllerContainer->strengthenLaboratoryController->setListDisDrag();
    return;
  }
  if (which == GuideConstant::CARD_LIST && controllerContainer && controllerContainer->cardChooseController) {
    controllerContainer->cardChooseController->setCardListDisDrag();
    return;
  }
  if (which == GuideConstant::CONFIG_CARD_LIST && controllerContainer && controllerContainer->configCardGroupController) {
    controllerContainer->configCardGroupController->setCardListDisDrag();
    return;
  }
  rt::trace("guide: the list lock \"" + which + "\" has no screen to lock yet");
}

// ---- Overlays

void GuideController::endGuide() {
  // Each taken first: a removal listener that ends the guide again finds nothing left.
  auto shade = std::move(shade_);
  auto catcher = std::move(catcher_);
  auto dialogue = std::move(dialogue_);
  auto hand = std::move(hand_);
  auto light = std::move(light_);
  auto bubble = std::move(bubble_);
  auto movie = std::move(movie_);
  lifted_ = false;
  detach(shade);
  detach(catcher);
  if (dialogue) {
    dialogue->dispose();
    detach(dialogue);
  }
  if (auto* clip = clipIn(hand)) clip->stop();
  detach(hand);
  detach(light);
  detach(bubble);
  if (movie) {
    movie->dispose();
    detach(movie);
  }
}

size_t GuideController::stepOverlayCount() const {
  return size_t(bool(shade_)) + bool(catcher_) + bool(dialogue_) + bool(hand_) + bool(light_) + bool(bubble_) +
         bool(movie_);
}

rt::DisplayObject* GuideController::cardBlocker(int slot) const {
  return slot == 1 || slot == 2 ? blockers_[slot - 1].get() : nullptr;
}

void GuideController::showMovieBtn() {
  if (movie_) movie_->onShowBtn();
  if (!countBeforeTurn_) return;
  // The count came before the first turn: the battle was let run to it and pauses here instead.
  countBeforeTurn_ = false;
  controllerContainer->fightPlayerController->setActionInterrupted(true);
  if (guideMovieEnd) play();
  else heldAtCount_ = true;
}

void GuideController::alertShown(const std::string& text) {
  if (text != GuideConstant::BEAUTY_QUESTION) return;
  endGuide();
  dispatchGuideEvent(GuideEvent::CLICK_BEAUTY_ON);
}

void GuideController::dispatchGuideEvent(const std::string& name) {
  if (!layer_) return;
  GuideEvent event(name);
  layer_->dispatchEvent(event);
}

// ---- Waits

std::shared_ptr<rt::EventDispatcher> GuideController::waitTarget(const std::string& name) const {
  ulvar::ComponentPtr window;
  if (name == GuideEvent::SELECT_HERO && controllerContainer && controllerContainer->cardChooseController)
    window = controllerContainer->cardChooseController->view().page().window();
  else if (name == GuideEvent::CLICK_HERO && controllerContainer && controllerContainer->configCardGroupController)
    window = controllerContainer->configCardGroupController->view().window().window();
  else
    return layer_;
  if (window) return window;
  // The screen is not open: nothing can send the name, and the layer holds the wait harmlessly.
  rt::trace("guide: \"" + name + "\" is sent by a screen that is not open");
  return layer_;
}

void GuideController::arm(const std::string& name) {
  if (!layer_) return;
  auto it = waits_.find(name);
  if (it != waits_.end()) {
    if (!it->second.target.expired()) return;
    waits_.erase(it);  // its window was dropped: armed anew on the window there is now
  }
  if (countsActions(name)) _count = 0;
  std::shared_ptr<rt::EventDispatcher> target = waitTarget(name);
  const uint64_t id = target->addEventListener(name, alive_, [this, name](rt::Event&) { waitFired(name); });
  waits_[name] = Wait{target, id};
  rt::trace("guide: waiting for \"" + name + "\"");
}

void GuideController::disarm(const std::string& name) {
  auto it = waits_.find(name);
  if (it == waits_.end()) return;
  Wait w = it->second;
  waits_.erase(it);
  if (auto target = w.target.lock()) target->removeEventListener(name, w.id);
}

void GuideController::waitFired(const std::string& name) {
  if (!waits_.count(name)) return;
  rt::trace("guide: \"" + name + "\" arrived");
  // Every wait is disarmed before anything plays, so the next step may arm the same name anew.
  if (countsActions(name)) {
    inBattle_ = true;
    // Cards deployed before the count's step shows (a turn come early, its stretch shorter than paced) would end
    // the check before that step, which then waits for nothing over a shaded battle.
    if (name == GuideEvent::FIRST_ROUND_END) twoCardDue_ = true;
    for (const char* n : {GuideEvent::READY_FIGHT, GuideEvent::READY_FIGHT2, GuideEvent::GUIDE_END,
                          GuideEvent::FIRST_ROUND_END, GuideEvent::FIGHT_ROUND_END})
      disarm(n);
    startCounting();
    return;
  }
  disarm(name);
  if (name == GuideEvent::HERO_DEAD || savesOnly(name)) return save();
  if (name == GuideEvent::CLICK_AUTO_FIGHT2) {
    stopCounting();
    resumeBattle();
  }
  play();
}

void GuideController::armTwoCardCheck() {
  if (!layer_) return;
  dropTwoCardCheck();
  twoCardListeners_.emplace_back(GuideEvent::SECOND_HERO_UP,
                                 layer_->addEventListener(GuideEvent::SECOND_HERO_UP, alive_,
                                                          [this](rt::Event&) { twoCardSeen(1); }));
  twoCardListeners_.emplace_back(GuideEvent::FIGHT_AREA, layer_->addEventListener(GuideEvent::FIGHT_AREA, alive_,
                                                                                 [this](rt::Event&) { twoCardSeen(2); }));
}

void GuideController::twoCardSeen(int slot) {
  seen_[slot - 1] = true;
  auto& blocker = blockers_[slot - 1];
  if (!blocker) {
    blocker = std::make_shared<GuideMask>(kBlockerSize, kBlockerSize);
    blocker->setX(slot == 1 ? 171 : 285);
    blocker->setY(850);
    addOverlay(blocker);
  }
  if (!seen_[0] || !seen_[1]) {
    // The hand goes on to the card still to deploy.
    if (hand_) {
      hand_->setX(kSlotX[seen_[0] ? 1 : 0]);
      hand_->setY(kSlotY);
    }
    return;
  }
  dropTwoCardCheck();
  play();
}

void GuideController::dropTwoCardCheck() {
  if (layer_)
    for (auto& [n, id] : twoCardListeners_) layer_->removeEventListener(n, id);
  twoCardListeners_.clear();
  seen_[0] = seen_[1] = false;
  for (auto& b : blockers_) {
    detach(b);
    b.reset();
  }
}

// ---- Counting battle actions

void GuideController::startCounting() {
  counting_ = true;
  FightPlayerController* player = controllerContainer ? controllerContainer->fightPlayerController : nullptr;
  if (player) player->actionCallback = [this](const std::string&, const rt::Value&) { onActionReport(); };
}

void GuideController::stopCounting() {
  counting_ = false;
  // Inside a report the hook stays set, inert: the playback is still running it.
  FightPlayerController* player = controllerContainer ? controllerContainer->fightPlayerController : nullptr;
  if (player && !inReport_) player->actionCallback = nullptr;
}

void GuideController::onActionReport() {
  if (!counting_) return;
  ++inReport_;
  if (++_count == _pauseCount) {
    rt::trace("guide: count " + std::to_string(_pauseCount) + " reached");
    if (twoCardDue_) {
      twoCardDue_ = false;
      armTwoCardCheck();
    }
    if (!guideFightReady) {
      // Paused before the player's first turn the prologue would never reach it, nor show the skip button.
      countBeforeTurn_ = true;
      stopCounting();
      --inReport_;
      return;
    }
    controllerContainer->fightPlayerController->setActionInterrupted(true);
    if (guideMovieEnd && guideFightReady) play();
    else heldAtCount_ = true;  // the opening text plays the step when it completes
  }
  --inReport_;
}

void GuideController::resumeBattle() {
  if (FightPlayerController* player = controllerContainer ? controllerContainer->fightPlayerController : nullptr)
    player->setActionInterrupted(false);
}

void GuideController::save() {
  if (saveBlocked_ || !_guideTypeList.isArray()) return;
  rt::Value content = rt::Value::array();
  for (size_t i = 0; i < _guideTypeList.length(); ++i) content.push(_guideTypeList[i]);
  rt::trace("guide: saving " + std::to_string(content.length()) + " started lists");
  command->call(GameCommand::CLIENT_ADD, rt::Handler(),
                rt::Value::object({{"type", kRecordType}, {"content", content}}));
}

}  // namespace tarvek
