#pragma once
// The kit's console: keeps warnings and errors, shows them in a panel toggled by Control+L.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/Sprite.h"

namespace rt {
class TextField;
class MouseEvent;
class FocusEvent;
}  // namespace rt

namespace ulvar {

class LogManager : public rt::Sprite {
public:
  /// The list is emptied first when a new message finds more than this many kept.
  static constexpr size_t kMaxKept = 500;

  LogManager();
  ~LogManager() override;

  template <class... T>
  void info(T&&... values) {
    print("info", valuesOf(std::forward<T>(values)...));
  }
  template <class... T>
  void echo(T&&... values) {
    print("echo", valuesOf(std::forward<T>(values)...));
  }
  template <class... T>
  void debug(T&&... values) {
    print("debug", valuesOf(std::forward<T>(values)...));
  }
  template <class... T>
  void error(T&&... values) {
    print("error", valuesOf(std::forward<T>(values)...));
  }
  template <class... T>
  void warn(T&&... values) {
    print("warn", valuesOf(std::forward<T>(values)...));
  }

  void print(const std::string& level, const std::vector<rt::Value>& values);
  /// The values as a list built in place: over a braced list of Values, GCC 12 warns of an uninitialised read
  /// as the list's copies are destroyed.
  template <class... T>
  static std::vector<rt::Value> valuesOf(T&&... values) {
    std::vector<rt::Value> out;
    out.reserve(sizeof...(T));
    (out.emplace_back(std::forward<T>(values)), ...);
    return out;
  }
  /// Shows or hides the panel; showing rebuilds the area from every kept message that passes the filter.
  void toggle();
  void clear();
  bool showing() const;

  /// The formatted message of a level and values, as it is kept and shown; registered secrets are masked.
  static std::string format(const std::string& level, const std::vector<rt::Value>& values);
  /// No filter words, or at least one of them anywhere in the message (markup included).
  bool isFilter(const std::string& msg) const;
  /// The filter words from a text split at "," (none when empty); rebuilds the area.
  void setFilterText(const std::string& text);
  /// "Pause" turns auto-scroll off, "Start" on again (and rebuilds the area).
  void toggleScroll();

  const std::vector<std::string>& messages() const { return msgs_; }
  const std::vector<std::string>& filters() const { return filters_; }
  bool canScroll() const { return canScroll_; }
  /// The markup the message area was given.
  const std::string& areaText() const { return area_; }
  rt::TextField& area() const { return *areaField_; }
  rt::TextField& filterField() const { return *filter_; }
  rt::TextField& pauseLink() const { return *pause_; }
  rt::Sprite& panel() const { return *panel_; }

private:
  void onAddedToStage();
  void onKeyDown(rt::KeyboardEvent& e);
  void refresh(bool rebuild);
  void onClear(rt::MouseEvent& e);
  void onPause(rt::MouseEvent& e);
  void onCopy(rt::MouseEvent& e);
  void onFilterKey(rt::KeyboardEvent& e);
  void onFilterFocusOut(rt::FocusEvent& e);

  std::shared_ptr<rt::Sprite> panel_;
  std::shared_ptr<rt::TextField> filter_;
  std::shared_ptr<rt::TextField> clear_;
  std::shared_ptr<rt::TextField> pause_;
  std::shared_ptr<rt::TextField> copy_;
  std::shared_ptr<rt::TextField> areaField_;
  std::vector<std::string> msgs_;
  std::vector<std::string> filters_;
  bool canScroll_ = true;
  std::string area_;
  std::weak_ptr<rt::DisplayObject> listened_;  // the stage whose keys it watches
};

}  // namespace ulvar
