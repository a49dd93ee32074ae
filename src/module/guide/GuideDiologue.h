#pragma once
// The dialogue box of a tutorial step: the "talk" box with its speaker standing above it, the text and the
// tap prompt. The engine places it and listens for taps on all of it.
#include <memory>
#include <string>

#include "runtime/display/Container.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"

namespace tarvek {

class GuideDiologue : public rt::Sprite {
public:
  static constexpr double kFigureY = -145;
  static constexpr double kTextSize = 22;

  /// box is the "talk" art; figure may be null (a dialogue without a speaker).
  GuideDiologue(std::shared_ptr<rt::Container> box, rt::DisplayObjectPtr figure, bool tappable);

  void content(const std::string& text);
  /// 0: the speaker on the right, the text at x 10; otherwise the speaker on the left, the text at x 140.
  void style(int value);
  void dispose();

  rt::TextField* txt() const { return txt_.get(); }
  rt::DisplayObject* prompt() const { return click_.get(); }
  rt::DisplayObject* figure() const { return figure_.get(); }

private:
  std::shared_ptr<rt::Container> box_;
  rt::DisplayObjectPtr figure_;
  std::shared_ptr<rt::TextField> txt_;
  rt::DisplayObjectPtr click_;
};

}  // namespace tarvek
