#pragma once
// The tutorial's step lists, read from the compiled-in data file, and the check that every step of them
// names only keys, figures, cards, events, locks and art the engine knows.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Value.h"

namespace tarvek {

class GuideScripts {
public:
  using Steps = std::vector<rt::Value>;

  /// Reads a data file's text: {"chapterStep": step, "lists": {name: [step, ...]}}. Null, with the problems,
  /// when the text is not JSON or fails the check.
  static std::optional<GuideScripts> parse(std::string_view text, std::vector<std::string>* problems = nullptr);
  /// The compiled-in lists, read anew: each call hands out steps of its own to consume.
  static std::optional<GuideScripts> builtIn(std::vector<std::string>* problems = nullptr);
  /// Every problem of a parsed data file, each naming the list, the step (from 1) and the key.
  static std::vector<std::string> check(const rt::Value& file);

  /// The steps of a guide name; empty for a name the file lacks.
  Steps list(const std::string& name) const;
  const rt::Value& chapterStep() const { return chapterStep_; }
  const std::map<std::string, Steps>& lists() const { return lists_; }

private:
  std::map<std::string, Steps> lists_;
  rt::Value chapterStep_;
};

}  // namespace tarvek
