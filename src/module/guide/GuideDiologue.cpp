/*
 * Assembles a speech box from supplied art, a text field and a tap prompt, then lets the caller
 * set its words and its side. The constructor has to create the field and the prompt, since
 * content and style use them without a null test; the figure stays optional throughout.
 */
#include "module/guide/GuideDiologue.h"

#include "module/guide/GuideText.h"
#include "runtime/display/Shape.h"

namespace tarvek {

namespace {
constexpr double kTextWidth = 340;
constexpr double kTextHeight = 112;
constexpr double kTextY = 18;
constexpr double kPromptY = 118;

// A small downward arrow, where the art brings no tap prompt of its own.
rt::DisplayObjectPtr drawnPrompt() {
  auto s = std::make_shared<rt::Shape>();
  s->setName("click");
  s->graphics().beginFill(0xFFFCCC, 1);
  s->graphics().moveTo(0, 0);
  s->graphics().lineTo(24, 0);
  s->graphics().lineTo(12, 16);
  s->graphics().lineTo(0, 0);
  s->graphics().endFill();
  return s;
}
}  // namespace

GuideDiologue::GuideDiologue(std::shared_ptr<rt::Container> box, rt::DisplayObjectPtr figure, bool tappable)
    : box_(std::move(box)), figure_(std::move(figure)) {
  if (!box_) box_ = std::make_shared<rt::Sprite>();
  addChild(box_);
  if (figure_) {
    figure_->setY(kFigureY);
    box_->addChild(figure_);
  }
  txt_ = guidetext::field(*box_, "txt", kTextSize, 10, kTextY, kTextWidth, kTextHeight);
  click_ = box_->getChildByName("click");
  // Art with a child named "click" keeps that prompt at its own height; kPromptY places only the
  // drawn one.
  if (!click_) {
    click_ = drawnPrompt();
    click_->setY(kPromptY);
    box_->addChild(click_);
  }
  click_->setVisible(tappable);
}

void GuideDiologue::content(const std::string& text) { txt_->setText(text); }

// With a field 340 wide at x 10, the right edge is 350 and a prompt 24 wide goes to x 326; at x
// 140 these become 480 and 456.
void GuideDiologue::style(int value) {
  const bool right = value == 0;
  txt_->setX(right ? 10 : 140);
  if (figure_) figure_->setX(right ? 384 : -75);
  // The prompt's right edge meets the text field's.
  click_->setX(txt_->x() + txt_->width() - click_->width());
}

void GuideDiologue::dispose() {
  if (figure_ && figure_->parent()) figure_->parent()->removeChild(figure_.get());
  if (box_ && box_->parent()) removeChild(box_.get());
}

}  // namespace tarvek
