#include "orvel/core/implement/Command.h"

#include <string>

#include "orvel/exception/IllegalStateException.h"
#include "runtime/core/Guard.h"

namespace orvel {

void Command::call(int code, const rt::Handler& callback, const rt::Value& param, const rt::Value& callbackParam) {
  if (callback) {
    callbacks[code].push_back({callback, callbackParam});
    watch(callback);
  }
  commandHandler->sendCommand(code, param);
}

void Command::addObserver(int code, const rt::Handler& callback, const rt::Value& callbackParam) {
  auto& list = observers[code];
  for (const auto& p : list)
    if (p.callback.sameAs(callback) && !p.callback.expired()) throw IllegalStateException("回调函数已存在");
  list.push_back({callback, callbackParam});
  watch(callback);
}

void Command::watch(const rt::Handler& callback) {
  if (callback.owner().owned()) callback.owner().whenEnded(life_, [this] { dropEnded(); });
}

void Command::dropEnded() {
  for (auto it = observers.begin(); it != observers.end();) {
    std::erase_if(it->second, [](const CallbackPair& p) { return p.callback.expired(); });
    it = it->second.empty() ? observers.erase(it) : std::next(it);
  }
  // A waiting callback keeps its place, empty: the reply to its request must still take it, not an older one.
  for (auto& [code, stack] : callbacks)
    for (auto& p : stack)
      if (p.callback.expired()) p = CallbackPair{rt::Handler(), rt::Value::null()};
}

void Command::removeObserver(int code, const rt::Handler& callback) {
  auto it = observers.find(code);
  if (it == observers.end()) return;
  auto& list = it->second;
  for (auto p = list.begin(); p != list.end(); ++p) {
    if (p->callback.sameAs(callback) && !p->callback.expired()) {
      list.erase(p);
      break;
    }
  }
  if (list.empty()) observers.erase(it);
}

void Command::run(const char* role, int code, const CallbackPair& pair, const rt::Value& param) {
  if (!pair.callback || pair.callback.expired()) return;
  rt::guarded([&] { return std::string(role) + " " + pair.callback.describe() + " of code " + std::to_string(code); },
              [&] { pair.callback.executeWith({param, pair.callbackParam}); });
}

void Command::handleData(int code, const rt::Value& param) {
  if (auto it = observers.find(code); it != observers.end()) {
    // A copy: an observer may add observers while the list is walked.
    auto list = it->second;
    for (const auto& p : list) run("observer", code, p, param);
  }
  auto it = callbacks.find(code);
  if (it == callbacks.end() || it->second.empty()) return;
  // Off the stack before it runs, so a throwing callback never takes the next reply of its code.
  CallbackPair top = std::move(it->second.back());
  it->second.pop_back();
  run("callback", code, top, param);
}

}  // namespace orvel
