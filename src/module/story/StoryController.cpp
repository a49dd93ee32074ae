#include "module/story/StoryController.h"

#include "container/ControllerContainer.h"
#include "core/GameCommand.h"
#include "module/loader/LoaderController.h"
#include "module/util/PlayerRecord.h"
#include "runtime/core/Trace.h"

namespace tarvek {

void StoryController::showBusy() {
  if (auto* loader = controllerContainer ? controllerContainer->loaderController : nullptr) loader->show();
}

void StoryController::hideBusy() {
  if (auto* loader = controllerContainer ? controllerContainer->loaderController : nullptr) loader->hide();
}

void StoryController::init(const rt::Handler& done) {
  initDoneHandler = done;
  showBusy();
  read();
}

void StoryController::read() {
  command->call(GameCommand::CLIENT_GET_INFO, rt::Handler(this, &StoryController::storyInfoHandler), kRecordType);
}

void StoryController::storyInfoHandler(const rt::Value& reply, const rt::Value&) {
  hideBusy();
  auto read = readPlayerRecord(reply, data, kRecordType);
  if (read.state == PlayerRecordRead::State::Unreadable) {
    rt::trace("story: the stored progress could not be read; an empty progress for this run, nothing is saved");
    storyConfig_ = rt::Value::object();
    writesBlocked_ = true;
    finishInit();
    return;
  }
  if (read.state == PlayerRecordRead::State::Stored) {
    storyConfig_ = read.record;
    finishInit();
    return;
  }
  if (emptyRecordWritten_) {
    storyConfig_ = rt::Value::object();
    finishInit();
    return;
  }
  emptyRecordWritten_ = true;
  showBusy();
  command->call(GameCommand::CLIENT_ADD, rt::Handler(this, &StoryController::emptyRecordSaved),
                rt::Value::object({{"type", kRecordType}, {"content", rt::Value::object()}}));
}

void StoryController::emptyRecordSaved(const rt::Value&, const rt::Value&) { read(); }

void StoryController::finishInit() {
  rt::Handler done = initDoneHandler;
  initDoneHandler = {};
  done.execute();
}

}  // namespace tarvek
