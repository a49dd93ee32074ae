#include "module/map/MapController.h"

#include <memory>

#include "core/GameCommand.h"
#include "data/MapData.h"
#include "orvel/core/interfaces/ICommand.h"
#include "runtime/core/Handler.h"

namespace tarvek {

void MapController::getCurrentStage(std::function<void(int)> callback) {
  auto done = std::make_shared<std::function<void(int)>>(std::move(callback));
  command->call(GameCommand::MAP_DUNGEON_GET_INFO, rt::Handler([this, done](const rt::Args&) {
                  // Counted from the store: a failed reply leaves it as it was.
                  int passed = 0;
                  auto* map = data ? data->getSubData<MapData>() : nullptr;
                  rt::Value stages = map ? map->getGetInfo(1)["mapBattles"] : rt::Value();
                  for (size_t i = 0; i < stages.length(); ++i)
                    if (stages[i]["mapClashsPass"][0].toBoolean()) ++passed;
                  if (*done) (*done)(passed);
                }),
                rt::Value::object({{"indexs", rt::Value::null()}}));
}

}  // namespace tarvek
