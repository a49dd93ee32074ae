/*
 * Scripts a backend: each call is logged, then answered by the responder stored under its name,
 * which may also send status events through the context's callback.
 */
#include "runtime/device/RecordingExtension.h"

namespace rt {

Value RecordingExtension::call(const std::string& function, const std::vector<Value>& args) {
  // Logged before the lookup, so calls without a responder show up too.
  calls_.push_back({function, args});
  for (auto& [name, responder] : responders_)
    if (name == function) return responder(*this, args);
  return Value();
}

void RecordingExtension::answer(const std::string& function, Responder responder) {
  // Removing the old entry keeps one responder per name, which lets call() stop at the first
  // match.
  std::erase_if(responders_, [&](const auto& r) { return r.first == function; });
  responders_.emplace_back(function, std::move(responder));
}

void RecordingExtension::answerWithStatus(const std::string& function, const std::string& code,
                                          const std::string& level) {
  answer(function, [code, level](RecordingExtension& self, const std::vector<Value>&) {
    self.sendStatus(code, level);
    return Value();
  });
}

void RecordingExtension::sendStatus(const std::string& code, const std::string& level) {
  // The callback is empty until a context sets it and again after that context is disposed.
  if (status) status(code, level);
}

std::vector<std::string> RecordingExtension::functions() const {
  std::vector<std::string> out;
  for (const auto& c : calls_) out.push_back(c.function);
  return out;
}

}  // namespace rt
