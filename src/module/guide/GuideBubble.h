#pragma once
// The card bubble: the card's portrait with the "bubbleboard" below it showing the line, the card's name and
// the prompt. It never takes a tap: one on it falls to the shade or the hole below.
#include <memory>
#include <string>

#include "runtime/display/Container.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"

namespace ulvar {
class Image;
}

namespace tarvek {

class GuideBubble : public rt::Sprite {
public:
  static constexpr const char* kTips = "点击下方武将上阵";
  static constexpr double kBoardY = 280;

  GuideBubble(std::shared_ptr<rt::Container> board, const std::string& line, int cardConfigId);
  void dispose();

  rt::TextField* txt() const { return txt_.get(); }
  rt::TextField* nametf() const { return name_.get(); }
  rt::TextField* tips() const { return tips_.get(); }
  ulvar::Image* image() const { return image_.get(); }

private:
  std::shared_ptr<rt::Container> board_;
  std::shared_ptr<ulvar::Image> image_;
  std::shared_ptr<rt::TextField> txt_, name_, tips_;
};

}  // namespace tarvek
