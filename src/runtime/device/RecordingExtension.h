#pragma once
// A stand-in native side: it records every call and answers from a table of functions; what a function does
// (a status event, a return value) is scripted.
#include <functional>
#include <string>
#include <vector>

#include "runtime/device/ExtensionContext.h"

namespace rt {

class RecordingExtension : public ExtensionBackend {
public:
  struct Call {
    std::string function;
    std::vector<Value> args;
  };
  using Responder = std::function<Value(RecordingExtension& self, const std::vector<Value>& args)>;

  Value call(const std::string& function, const std::vector<Value>& args) override;
  /// A later entry for a function replaces the earlier one; a function without one answers undefined.
  void answer(const std::string& function, Responder responder);
  /// Answers a call of function with the status event (code, level).
  void answerWithStatus(const std::string& function, const std::string& code, const std::string& level);
  /// Sends a status event (delivered on a later tick); nothing when no context is over this backend.
  void sendStatus(const std::string& code, const std::string& level);

  const std::vector<Call>& calls() const { return calls_; }
  /// The names of the functions called, in order.
  std::vector<std::string> functions() const;
  void clearCalls() { calls_.clear(); }

private:
  std::vector<Call> calls_;
  std::vector<std::pair<std::string, Responder>> responders_;
};

}  // namespace rt
