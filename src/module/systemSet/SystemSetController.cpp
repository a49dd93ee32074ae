/*
 * Keeps the sound and effect switches in a record on the server and runs the page that edits them
 * and picks the hero's head. init reads the record, creates it when it is absent, and passes a
 * stored one to the sound controller. showWindow reads it again and fills the page, taps apply the
 * switches at once, and closePage saves them. If init cannot tell whether a record exists,
 * writesBlocked_ keeps the switches in memory for the run, so defaults do not replace stored
 * settings.
 */
#include "module/systemSet/SystemSetController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "data/ConfigData.h"
#include "extendComponents/URepeatTouchScrollList.h"
#include "layouts/module/publicComponents/HeadItemRendererUI.h"
#include "layouts/module/systemSet/SystemSetUI.h"
#include "module/publicComponents/CardItemVo.h"
#include "module/publicComponents/RendererManager.h"
#include "module/sound/SoundType.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/display/Event.h"
#include "module/util/UrlManager.h"
#include "util/ModelManager.h"
#include "module/sound/SoundController.h"
#include "module/util/PlayerRecord.h"
#include "module/util/Screen.h"
#include "runtime/core/Trace.h"

namespace tarvek {

SystemSetController::SystemSetController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                         ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers), reader_(cmd, gameData, kRecordType) {
  auto& page = view_.page();
  page.setStackHide(rt::Handler(this, &SystemSetController::closePage));
  page.onBuilt([this, &page](module::systemSet::SystemSetUI& ui) {
    ui.btn_sound_close->setClickHandler(rt::Handler(this, &SystemSetController::soundOff));
    ui.btn_sound_open->setClickHandler(rt::Handler(this, &SystemSetController::soundOn));
    ui.btn_effect_close->setClickHandler(rt::Handler(this, &SystemSetController::effectOff));
    ui.btn_effect_open->setClickHandler(rt::Handler(this, &SystemSetController::effectOn));
    // Every tap on the page applies its values, after a switch's own handler has flipped it.
    ui.addEventListener("click", page.life(), this, &SystemSetController::pageTapped);
    ui.btn_change_head->setClickHandler(rt::Handler(this, &SystemSetController::openChooser));
    ui.box_choose_head->setVisible(false);
  });
}

rt::Value SystemSetController::newRecord() {
  return rt::Value::object({{"isEffect", true}, {"isSound", true}, {"isAutoFight", false}});
}

// The handler is called once the record is settled, whether it was stored, newly created or
// replaced by defaults, so a failed read does not hold up the caller.
void SystemSetController::init(const rt::Handler& initDoneHandler) {
  initDoneHandler_ = initDoneHandler;
  newRecordWritten_ = false;
  reader_.read([this](const PlayerRecordRead& read) { recordRead(read); });
}

// Runs once or twice per init. An absent record leads through CLIENT_ADD and newRecordSaved back
// to here, and newRecordWritten_ tells the second pass from the first, so a record that stays
// absent is not created again and again.
void SystemSetController::recordRead(const PlayerRecordRead& read) {
  switch (read.state) {
    case PlayerRecordRead::State::Stored:
      record_ = read.record;
      // Only a record that really came from the server changes the sound switches.
      finishInit(true);
      return;
    case PlayerRecordRead::State::Unreadable:
      if (newRecordWritten_) {
        // Written but not read back: the new record serves this run; the switches stay as they are.
        record_ = newRecord();
        finishInit(false);
        return;
      }
      // Unknown is not missing: defaults for this run only, never written over what the server keeps.
      rt::trace("systemSet: the stored settings could not be read; defaults for this run, nothing is saved");
      record_ = newRecord();
      // Both later writers of the record look at this: pageDataRead creates nothing, and closePage
      // stores the switches in record_ instead of sending them.
      writesBlocked_ = true;
      finishInit(false);
      return;
    case PlayerRecordRead::State::Absent:
      if (newRecordWritten_) {
        record_ = newRecord();
        finishInit(false);
        return;
      }
      // Set before the request goes out, so the read that follows the answer already finds it.
      newRecordWritten_ = true;
      command->call(GameCommand::CLIENT_ADD, rt::Handler(this, &SystemSetController::newRecordSaved),
                    rt::Value::object({{"type", kRecordType}, {"content", newRecord()}}));
      return;
  }
}

// The answer to the add is ignored; reading the record back decides whether it worked.
void SystemSetController::newRecordSaved(const rt::Value&, const rt::Value&) {
  reader_.read([this](const PlayerRecordRead& read) { recordRead(read); });
}

void SystemSetController::finishInit(bool applySwitches) {
  rt::Handler done = initDoneHandler_;
  // Cleared before the call, so the handler runs once and one that starts another init does not
  // lose the handler it has just set.
  initDoneHandler_ = {};
  done.execute();
  // The sound controller may be missing; the caller has been told by then, so only the switches
  // are skipped.
  auto* sound = controllerContainer ? controllerContainer->soundController : nullptr;
  if (!sound || !applySwitches) return;
  sound->setBackSoundEnable(record_["isSound"].toBoolean());
  sound->setButtonClickSoundEnable(record_["isEffect"].toBoolean());
}

// The stored record wins over the one in memory, and with neither the effects count as on.
bool SystemSetController::getIsEffect() const {
  rt::Value stored;
  if (auto* configs = data ? data->getSubData<ConfigData>() : nullptr) stored = configs->getConfigData(kRecordType);
  // Before any record is read, and in a run whose read failed, the record in memory answers.
  const rt::Value& r = stored.isObject() ? stored : record_;
  return r.isObject() ? r["isEffect"].toBoolean() : true;
}

// ---- The page

using module::publicComponents::HeadItemRendererUI;
using module::systemSet::SystemSetUI;


// Also the handler for coming back to the page, so each return reads the record anew and may
// create it once more if it is missing.
void SystemSetController::showWindow() {
  createdThisOpening_ = false;
  readPage(RequestChain(command, controllerContainer->loaderController, alive_).load("TYPE_SYSTEM_SET"));
}

// Used for both passes of an opening: the first chain starts with loading the resources, the
// second with creating the record.
void SystemSetController::readPage(RequestChain chain) {
  // The record read goes on whatever its errno; a failed owned-cards read ends the opening.
  pageReadOk_ = false;
  chain.then(GameCommand::CLIENT_GET_INFO, rt::Value(kRecordType), [this](const rt::Value&) { pageReadOk_ = true; }, false)
      .then(GameCommand::CARD_ALREADY_OWN_SET, rt::Value::object({{"ids", rt::Value::null()}}))
      .run([this] { pageDataRead(); });
}

// The record is taken from ConfigData, not from the answer of the read. pageReadOk_ only tells
// whether a missing record is known to be missing, which is the condition for creating one.
void SystemSetController::pageDataRead() {
  rt::Value stored;
  if (auto* configs = data ? data->getSubData<ConfigData>() : nullptr) stored = configs->getConfigData(kRecordType);
  if (stored.isObject()) {
    fillAndPush(stored);
    return;
  }
  // Not known to be missing, or created once already this opening and still not read back: the record in
  // use this run fills the page, and nothing more is created.
  if (!pageReadOk_ || writesBlocked_ || createdThisOpening_) {
    // If init has not settled a record yet, the defaults fill the page.
    fillAndPush(record_.isObject() ? record_ : newRecord());
    return;
  }
  // Set before the second pass, which comes back to this method; if the record is still missing
  // then, the branch above fills the page and the opening ends.
  createdThisOpening_ = true;
  readPage(RequestChain(command, controllerContainer->loaderController, alive_)
               .then(GameCommand::CLIENT_ADD, rt::Value::object({{"type", kRecordType}, {"content", newRecord()}}), {},
                     false));
}

// Setting the switches here only draws them. The sound controller keeps its state until the first
// tap on the page.
void SystemSetController::fillAndPush(const rt::Value& record) {
  auto& page = view_.page();
  SystemSetUI& ui = page.show();
  view_.setSwitches(record["isSound"].toBoolean(), record["isEffect"].toBoolean());
  ui.item_head->image_head->setUrl(UrlManager::getUrl(ModelManager::getHeroHeadUrl()));
  page.push(controllerContainer->mainController, "PANEL", rt::Handler(this, &SystemSetController::showWindow));
}

// These four change one switch and pass the other on as it stands. They do not touch the sound;
// pageTapped does that when the same click reaches the page.
void SystemSetController::soundOff() { view_.setSwitches(false, view_.isEffect()); }
void SystemSetController::soundOn() { view_.setSwitches(true, view_.isEffect()); }
void SystemSetController::effectOff() { view_.setSwitches(view_.isSound(), false); }
void SystemSetController::effectOn() { view_.setSwitches(view_.isSound(), true); }

void SystemSetController::pageTapped(rt::Event&) {
  auto* sound = controllerContainer->soundController;
  if (!sound) return;
  sound->setButtonClickSoundEnable(view_.isEffect());
  sound->setBackSoundEnable(view_.isSound());
  // Enabling the background sound does not choose a track, so the normal one is asked for; this
  // happens on each tap while the switch is on.
  if (view_.isSound()) sound->switchBackgroundSound(SoundType::BACKGROUND_NORMAL);
}

void SystemSetController::closePage() {
  auto& page = view_.page();
  // A page that is no longer shown has nothing to save, so a repeated close sends no second
  // request.
  if (!page.isShown()) return;
  if (writesBlocked_) {
    // The values live on in record_, where getIsEffect and the next opening find them as long as
    // no stored record is known.
    record_.set("isSound", view_.isSound());
    record_.set("isEffect", view_.isEffect());
    page.hide();
    return;
  }
  rt::Value content = rt::Value::object({{"isEffect", view_.isEffect()}, {"isSound", view_.isSound()}});
  // Dropped once the save is answered; opened again before that, the new page is another showing.
  const PageLife::Showing closing = page.leave();
  command->call(GameCommand::CLIENT_ADD,
                page.own(rt::Handler(this, &SystemSetController::closeSaved, {rt::Value(static_cast<double>(closing))})),
                rt::Value::object({{"type", kRecordType}, {"content", content}}));
  command->call(GameCommand::CLIENT_GET_INFO, rt::Handler(), kRecordType);
}

void SystemSetController::closeSaved(double showing) {
  controllerContainer->loaderController->hide();
  // The number names the showing that was closed, sent through the handler as a double and cast
  // back here.
  view_.page().hide(static_cast<PageLife::Showing>(showing));
}

// ---- The head chooser

void SystemSetController::openChooser() {
  SystemSetUI* ui = view_.page().ui();
  if (!ui) return;
  rt::Value heads = rt::Value::array();
  if (auto list = ModelManager::getHandbookCardList())
    for (const auto& vo : *list)
      if (vo && vo->hasContent) heads.push(rt::Value(vo));
  ui->list_heads->renderHandler = rt::Handler(this, &SystemSetController::renderHead);
  ui->list_heads->clickHandler = rt::Handler(this, &SystemSetController::headTapped);
  ui->list_heads->setArray(heads);
  ui->list_heads->setPageIndex(0);
  ui->box_choose_head->setVisible(true);
  ui->box_choose_head->addEventListener("click", view_.page().life(), this, &SystemSetController::chooserTapped);
}

void SystemSetController::renderHead(HeadItemRendererUI* item, CardItemRendererVo* vo) {
  if (!item || !vo) return;
  // The two shared handlers come first, because they draw the whole head and could show again what
  // is hidden below.
  RendererManager::headInitRenderHandler(item, vo);
  RendererManager::headRenderHandler(item, vo);
  item->label_unlock_level->setVisible(false);
  item->list_stars->setVisible(false);
}

void SystemSetController::chooserTapped(rt::Event& e) {
  SystemSetUI* ui = view_.page().ui();
  // Only the chooser's own background closes it, not a head on it.
  if (ui && e.target() == ui->box_choose_head) ui->box_choose_head->setVisible(false);
}

// Locked heads are shown in the list but do not react. The chooser stays open after a choice; a
// tap on its background closes it.
void SystemSetController::headTapped(ulvar::ListClickEvent* click) {
  SystemSetUI* ui = view_.page().ui();
  if (!ui || !click || !click->currentTarget) return;
  auto vo = click->currentTarget->data.as<CardItemRendererVo>();
  if (!vo || vo->isLocked) return;
  // The page shows the new head at once, without waiting for the answer to the request below.
  ui->item_head->image_head->setUrl(UrlManager::getUrl(vo->icon()));
  command->call(GameCommand::HERO_SET_MODEL_ID, view_.page().own(rt::Handler(this, &SystemSetController::headChosen)),
                rt::Value::object({{"configId", vo->configId}}));
}

// The answer's contents are not used; the main page is told to update its hero data instead.
void SystemSetController::headChosen(const rt::Value&, const rt::Value&) {
  controllerContainer->mainController->updateHeroData();
}

}  // namespace tarvek
