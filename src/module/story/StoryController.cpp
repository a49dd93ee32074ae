/*
 * Takes the dialogue record from start-up to each showing. init reads the stored record, writes an
 * empty one and reads again when there is none, then gives the result to the model and runs the
 * waiting handler. tryStory asks the model for the lines, has the record written, opens the window
 * and lets each tap advance the view until the last line, when the window goes and the caller's
 * handler runs. The lines and handler of the current dialogue wait in members between these steps,
 * so there is room for one dialogue at a time.
 */
#include "module/story/StoryController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "layouts/module/story/StoryUI.h"
#include "module/loader/LoaderController.h"
#include "module/main/MainController.h"
#include "module/util/Screen.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Event.h"

namespace tarvek {

using module::story::StoryUI;

StoryController::StoryController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                                 ResourceContainer* resources, ControllerContainer* controllers)
    : ModuleController(cmd, gameData, windows, resources, controllers),
      reader_(cmd, gameData, kRecordType),
      model_(gameData) {
  // Each dialogue gets a new window, so the wiring hangs on its building, and the tap listener is
  // tied to that window's life.
  view_.window().onBuilt([this](StoryUI& ui) {
    StoryView::prepare(ui);
    ui.box_all->addEventListener("click", view_.window().life(), this, &StoryController::dialogueTapped);
  });
}

void StoryController::showBusy() {
  if (auto* loader = controllerContainer ? controllerContainer->loaderController : nullptr) loader->show();
}

void StoryController::hideBusy() {
  if (auto* loader = controllerContainer ? controllerContainer->loaderController : nullptr) loader->hide();
}

// ---- Start-up

void StoryController::init(const rt::Handler& done) {
  initDoneHandler = done;
  createRounds_ = 0;
  showBusy();
  reader_.read([this](const PlayerRecordRead& read) { recordRead(read); });
}

void StoryController::recordRead(const PlayerRecordRead& read) {
  hideBusy();
  switch (read.state) {
    case PlayerRecordRead::State::Stored:
      finishInit(read.record);
      return;
    case PlayerRecordRead::State::Unreadable:
      // Unknown is not missing: the run shows dialogues from an empty record and writes none of it.
      rt::trace("story: the stored record could not be read; an empty record for this run, nothing is saved");
      writesBlocked_ = true;
      finishInit(StoryModel::newRecord());
      return;
    case PlayerRecordRead::State::Absent:
      // With kCreateRounds at 3, three writes are tried, and the fourth absent read gives up.
      // Unlike the unreadable case this leaves writesBlocked_ false, so later dialogues still send
      // the record.
      if (createRounds_ >= StoryConfig::kCreateRounds) {
        rt::trace("story: the record written is still not read back; an empty record for this run");
        finishInit(StoryModel::newRecord());
        return;
      }
      ++createRounds_;
      showBusy();
      command->call(GameCommand::CLIENT_ADD, rt::Handler(this, &StoryController::emptyRecordSaved),
                    rt::Value::object({{"type", kRecordType}, {"content", StoryModel::newRecord()}}));
      return;
  }
}

void StoryController::emptyRecordSaved(const rt::Value&, const rt::Value&) {
  // The reply is not looked at: reading the record back decides whether the write took.
  reader_.read([this](const PlayerRecordRead& read) { recordRead(read); });
}

void StoryController::finishInit(const rt::Value& record) {
  // The model comes first, because the handler may call tryStory at once and that needs the
  // tables.
  model_.prepare(record);
  runOnce(initDoneHandler);
}

// ---- Dialogues

void StoryController::tryStory(int32_t id, const rt::Handler& done, const std::string& type) {
  storyDone_ = done;
  // This flags the id even when it finds no lines; such a flag is not written here but goes out
  // with the next dialogue's record.
  auto lines = model_.takeStory(type, id);
  if (!lines) {
    runOnce(storyDone_);
    return;
  }
  lines_ = model_.getItems(*lines);
  // Written before it shows: a dialogue counts as shown once it starts.
  if (writesBlocked_) {
    openDialogue();
    return;
  }
  RequestChain(command, controllerContainer->loaderController, alive_)
      .then(GameCommand::CLIENT_ADD, rt::Value::object({{"type", kRecordType}, {"content", model_.record()}}), {}, false)
      .run([this] { openDialogue(); });
}

void StoryController::openDialogue() {
  RequestChain(command, controllerContainer->loaderController, alive_).load("TYPE_STORY").run([this] {
    view_.show(lines_);
    controllerContainer->mainController->popUp(view_.window().window());
  });
}

void StoryController::dialogueTapped(rt::Event&) {
  if (view_.atEnd()) {
    endDialogue();
    return;
  }
  view_.next();
}

void StoryController::endDialogue() {
  // Done is forgotten first and runs last, the window gone: what it starts may open the next dialogue.
  rt::Handler done = storyDone_;
  storyDone_ = {};
  lines_.clear();
  // Held in a local so that removePopUp still gets this window after the view has hidden it.
  auto window = view_.window().window();
  view_.window().hide();
  controllerContainer->mainController->removePopUp(window);
  done.execute();
}

}  // namespace tarvek
