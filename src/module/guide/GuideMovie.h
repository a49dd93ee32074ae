#pragma once
// The story panel of the prologue: the "movie" panel whose text types itself out one character (UTF-16
// unit) per 150 ms tick, with a skip button that completes it. Style 0 opens the prologue battle, style 1
// closes it and opens the main window.
#include <memory>
#include <string>

#include "runtime/core/Loop.h"
#include "runtime/display/Container.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"

namespace tarvek {

class ControllerContainer;

class GuideMovie : public rt::Sprite {
public:
  static constexpr double kTickMs = 150;
  static constexpr double kTextSize = 34;

  GuideMovie(std::shared_ptr<rt::Container> panel, ControllerContainer* controllers, std::string talk);
  ~GuideMovie() override;

  /// 0 the opening text, 1 the closing one (whose skip button shows at once).
  void contentType(int type);
  void onShowBtn();
  /// Stops the typing and takes the panel away.
  void dispose();

  rt::TextField* content() const { return content_.get(); }
  rt::DisplayObject* btn() const { return btn_.get(); }
  int type() const { return type_; }
  /// Completions so far (the skip button can complete the opening text again).
  int completions() const { return completions_; }

private:
  void tick();
  void complete();
  void openMain();

  std::shared_ptr<rt::Container> panel_;
  ControllerContainer* controllers_;
  std::string talk_;
  size_t units_ = 0;
  size_t position_ = 0;
  int type_ = 0;
  int completions_ = 0;
  std::shared_ptr<rt::TextField> content_;
  std::shared_ptr<rt::Sprite> btn_;
  rt::TimerId timer_ = 0;
};

}  // namespace tarvek
