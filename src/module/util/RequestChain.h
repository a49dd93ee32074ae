#pragma once
// A resource group loaded, then requests sent one after another behind the busy overlay: each step's
// request goes out when the reply before it succeeded; the first failed reply ends the chain and the overlay
// (the error hook has already queued its text), and the failure callback gets its errno and that text.
//
//   RequestChain(command, loader, alive_)
//       .load("TYPE_MAIL")
//       .then(GameCommand::MAIL_GET_LIST, rt::Value::null(), [this](const rt::Value& c) { fillList(c); })
//       .then(GameCommand::ROLE_GET_INFO, [this] { return namesOf(list_); })   // built when it goes out
//       .run([this] { pushPage(); });
//
// The chain holds a wait of its own on the overlay, so another request's reply cannot take the overlay away
// while it runs. With an owner, every reply callback is owned by it: once the owner's life ends, or the
// overlay reaches its limit and hands input back, the rest of the chain is dropped uncalled and its wait goes.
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
  /// Arguments computed when the step's request goes out, from what earlier replies stored.
  using ArgsOf = std::function<rt::Value()>;

  /// busy may be null (no overlay).
  RequestChain(orvel::ICommand* command, LoaderController* busy, const rt::LifetimeRef& owner = {});

  /// Loads the resource group `key` before the first request (behind the overlay); needs a busy overlay.
  RequestChain& load(const std::string& key);
  /// Adds a request; onReply runs on its successful reply, before the next request goes out. With
  /// stopOnError false a failed reply goes on to the next step (onReply is not called).
  RequestChain& then(int code, const rt::Value& args = rt::Value::null(), Step onReply = {}, bool stopOnError = true);
  RequestChain& then(int code, ArgsOf args, Step onReply = {}, bool stopOnError = true);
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
