#pragma once
#include <unordered_map>
#include <vector>

#include "orvel/core/implement/CallbackPair.h"
#include "orvel/core/interfaces/ICommand.h"
#include "orvel/core/interfaces/ICommandHandler.h"
#include "orvel/core/interfaces/IDataHandler.h"

namespace orvel {

/// The command channel. Replies are matched by code alone; the callback stacked last answers first.
/// A callback or observer owned by a lifetime (Handler::ownedBy) is never called once that lifetime ended:
/// the observer goes, the waiting callback stays in its place and takes its reply uncalled.
class Command : public ICommand, public IDataHandler {
public:
  explicit Command(ICommandHandler* handler) : commandHandler(handler) {}

  void call(int code, const rt::Handler& callback = rt::Handler(), const rt::Value& param = rt::Value::null(),
            const rt::Value& callbackParam = rt::Value::null()) override;
  void addObserver(int code, const rt::Handler& callback, const rt::Value& callbackParam = rt::Value::null()) override;
  void removeObserver(int code, const rt::Handler& callback) override;
  void clearCallback() override { callbacks.clear(); }
  void clearObserver() override { observers.clear(); }
  /// param holds the reply's ResponseContent.
  void handleData(int code, const rt::Value& param) override;

  // Readable for tests and diagnostics.
  const std::unordered_map<int, std::vector<CallbackPair>>& callbackTable() const { return callbacks; }
  const std::unordered_map<int, std::vector<CallbackPair>>& observerTable() const { return observers; }

private:
  /// One handler boundary: what it throws is traced with the handler and the code.
  static void run(const char* role, int code, const CallbackPair& pair, const rt::Value& param);
  void watch(const rt::Handler& callback);
  void dropEnded();

  ICommandHandler* commandHandler;
  std::unordered_map<int, std::vector<CallbackPair>> callbacks;  // stacks: back is the top
  std::unordered_map<int, std::vector<CallbackPair>> observers;
  rt::Lifetime life_;  // the channel's own, so an owner never calls back into a channel that is gone
};

}  // namespace orvel
