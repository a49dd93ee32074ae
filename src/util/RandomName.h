#pragma once
// Proposed role names for the role-creation screen.
#include <functional>
#include <string>
#include <vector>

namespace tarvek {

class RandomName {
public:
  /// A uniform number in [0, 1).
  using Source = std::function<double()>;

  static const std::vector<std::string> FirstNameList;
  static const std::vector<std::string> ManNameList;
  static const std::vector<std::string> WomanNameList;

  /// Family name and given name; sex 1 draws from the male list, any other value from the female one.
  static std::string getRandomName(int sex);
  /// The same with the given random source (tests pass a seeded one).
  static std::string getRandomName(int sex, const Source& random);

  /// Number of characters of a name part.
  static size_t charCount(const std::string& text);
};

}  // namespace tarvek
