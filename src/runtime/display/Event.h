#pragma once
// An event sent through the display tree or from any dispatcher; the type strings are the platform's own.
#include <memory>
#include <string>

namespace rt {

class EventDispatcher;

/// The base event: type, flow flags and the propagation controls.
class Event {
public:
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* ADDED = "added";
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* REMOVED = "removed";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* RENDER = "render";
  static constexpr const char* CHANGE = "change";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* OPEN = "open";
  static constexpr const char* CLOSE = "close";
  static constexpr const char* CONNECT = "connect";
  static constexpr const char* CANCEL = "cancel";
  static constexpr const char* SELECT = "select";
  static constexpr const char* SCROLL = "scroll";

  enum class Phase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
  virtual ~Event() = default;
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }
  /// The dispatcher the event was sent to, and the one whose listeners run now (valid during dispatch).
  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return currentTarget_; }
  Phase eventPhase() const { return phase_; }

  /// No further dispatcher sees the event; the listeners of the current one still run.
  void stopPropagation() { stopped_ = true; }
  /// Not even the remaining listeners of the current dispatcher run.
  void stopImmediatePropagation() { stopped_ = immediate_ = true; }
  /// Cancels the default action of a cancelable event.
  void preventDefault() {
    if (cancelable_) prevented_ = true;
  }
  bool isDefaultPrevented() const { return prevented_; }
  bool propagationStopped() const { return stopped_; }

  virtual std::unique_ptr<Event> clone() const { return std::make_unique<Event>(*this); }

private:
  friend class EventDispatcher;
  std::string type_;
  bool bubbles_;
  bool cancelable_;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* currentTarget_ = nullptr;
  Phase phase_ = Phase::None;
  bool stopped_ = false;
  bool immediate_ = false;
  bool prevented_ = false;
};

/// Load progress of a file or request.
class ProgressEvent : public Event {
public:
  static constexpr const char* PROGRESS = "progress";
  ProgressEvent(std::string type, double loaded, double total)
      : Event(std::move(type)), bytesLoaded(loaded), bytesTotal(total) {}
  double bytesLoaded;
  double bytesTotal;
  std::unique_ptr<Event> clone() const override { return std::make_unique<ProgressEvent>(*this); }
};

/// A failed operation ("ioError" and the like) with its message.
class ErrorEvent : public Event {
public:
  static constexpr const char* IO_ERROR = "ioError";
  static constexpr const char* ERROR = "error";
  ErrorEvent(std::string type, std::string message) : Event(std::move(type)), text(std::move(message)) {}
  std::string text;
  std::unique_ptr<Event> clone() const override { return std::make_unique<ErrorEvent>(*this); }
};

}  // namespace rt
