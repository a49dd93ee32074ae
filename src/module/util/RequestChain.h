#pragma once
// Requests sent one after another behind the busy overlay: each step's request goes out when the reply
// before it succeeded; the first failed reply ends the chain and the overlay (the error hook has already
// queued its text), and the failure callback gets its errno and that text.
//
//   RequestChain(command, loader, page_.life())
//       .then(GameCommand::MAIL_GET_LIST, rt::Value::null(), [this](const rt::Value& c) { fillList(c); })
//       .then(GameCommand::MAIL_GET_COUNT)
//       .run([this] { pushPage(); });
//
// With an owner, every reply callback is owned by it: once the owner's life ends the rest of the chain is
// dropped uncalled and the overlay goes off.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvel/core/interfaces/ICommand.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"

namespace tarvek {

class LoaderController;

class RequestChain {
public:
  /// Gets the content of a successful reply.
  using Step = std::function<void(const rt::Value& content)>;
  using Failed = std::function<void(int errorNo, const std::string& errorText)>;
  using Done = std::function<void()>;

  /// busy may be null (no overlay).
  RequestChain(orvel::ICommand* command, LoaderController* busy, const rt::LifetimeRef& owner = {});

  /// Adds a request; onReply runs on its successful reply, before the next request goes out. With
  /// stopOnError false a failed reply goes on to the next step (onReply is not called).
  RequestChain& then(int code, const rt::Value& args = rt::Value::null(), Step onReply = {}, bool stopOnError = true);
  /// Runs when a failed reply ends the chain, after the overlay is hidden.
  RequestChain& onFailed(Failed failed);
  /// Shows the overlay and sends the first request; done runs after the last step, the overlay hidden.
  /// An empty chain runs done at once.
  void run(Done done = {});

private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace tarvek
