#include "module/guide/GuideText.h"

#include "runtime/text/TextFormat.h"
#include "ulvar/embed.h"

namespace tarvek::guidetext {

std::shared_ptr<rt::TextField> field(rt::Container& parent, const std::string& name, double size, double x, double y,
                                     double width, double height) {
  auto text = std::dynamic_pointer_cast<rt::TextField>(parent.getChildByName(name));
  if (!text) {
    // The package's display classes carry art only: the fields are ours.
    text = std::make_shared<rt::TextField>();
    text->setName(name);
    text->setX(x);
    text->setY(y);
    text->setWidth(width);
    text->setHeight(height);
    parent.addChild(text);
  }
  rt::TextFormat format;
  format.font = ulvar::embed::kFace;  // the face the font package registers
  format.bold = true;
  format.color = 0xFFFCCC;
  format.size = size;
  text->setDefaultTextFormat(format);
  text->setWordWrap(true);
  text->setMultiline(true);
  text->setSelectable(false);
  text->setMouseEnabled(false);
  return text;
}

}  // namespace tarvek::guidetext
