#include "module/devilGod/DevilGodController.h"

#include "core/GameCommand.h"
#include "runtime/core/Handler.h"

namespace tarvek {

void DevilGodController::updateHandler(const rt::Value&, const rt::Value&) {
  command->call(GameCommand::ROCKY_GET_LIST, rt::Handler(this, &DevilGodController::listHandler));
}

// The devil store has taken the list; the screen that shows it comes with its module.
void DevilGodController::listHandler(const rt::Value&, const rt::Value&) {}

}  // namespace tarvek
