/*
 * Sends refresh requests and runs the callers' actions when the replies come. Each request is
 * stored in sent_ under its own id, so two requests of the same code keep separate actions and
 * overlay waits. A reply takes its entry out, releases the wait, and then drops the action, moves
 * it to kept_ or runs it.
 */
#include "module/util/UpdateController.h"

#include "container/ControllerContainer.h"
#include "orvel/core/implement/ResponseContent.h"
#include "runtime/core/Trace.h"

namespace tarvek {

LoaderController* UpdateController::loader() const {
  return controllerContainer ? controllerContainer->loaderController : nullptr;
}

void UpdateController::refresh(int code, const rt::Handler& action) {
  Sent s;
  s.code = code;
  s.action = action;
  if (auto* busy = loader()) {
    s.wait = busy->hold();
    s.overlay = busy->life();
  }
  const uint64_t id = nextId_++;
  sent_[id] = std::move(s);
  command->call(code, rt::Handler([this, id](const rt::Value& reply, const rt::Value&) { replied(id, reply); }));
}

void UpdateController::replied(uint64_t id, const rt::Value& reply) {
  auto it = sent_.find(id);
  if (it == sent_.end()) return;
  // The entry leaves the map before any action runs, so an action may start another refresh
  // without touching this one.
  Sent s = std::move(it->second);
  sent_.erase(it);
  const int code = s.code;
  // Released before the early returns below, so a late or failed reply gives its wait back too.
  if (auto* busy = loader()) busy->release(s.wait);
  if (s.overlay.expired()) {
    // The limit gave input back: the player may be elsewhere by now.
    if (s.action) rt::trace("update: a reply of " + std::to_string(code) + " after the busy limit; its action is dropped");
    return;
  }
  auto* rc = orvel::ResponseContent::from(reply);
  if (!rc || rc->errno_ != 0) {
    if (s.action) kept_[code].push_back(s.action);
    return;
  }
  // Kept actions run first, oldest failure first, then this reply's own. They are moved to a local
  // list because an action may call refresh and so lead to changes in kept_ during the loop.
  std::vector<rt::Handler> run;
  if (auto k = kept_.find(code); k != kept_.end()) {
    run = std::move(k->second);
    kept_.erase(k);
  }
  if (s.action) run.push_back(s.action);
  for (const auto& action : run) action.execute();
}

std::map<int, size_t> UpdateController::waitingActions() const {
  std::map<int, size_t> out;
  for (const auto& [id, s] : sent_)
    if (s.action) ++out[s.code];
  for (const auto& [code, list] : kept_) out[code] += list.size();
  for (auto it = out.begin(); it != out.end();) it = it->second ? std::next(it) : out.erase(it);
  return out;
}

}  // namespace tarvek
