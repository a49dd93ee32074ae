#pragma once
// A multi-line text input with a vertical scroll bar kept in step with its text (shown only with a skin).
#include <memory>
#include <optional>
#include <string>

#include "ulvar/core/components/ScrollBar.h"
#include "ulvar/core/components/TextInput.h"

namespace ulvar {

class TextArea : public TextInput {
public:
  explicit TextArea(const std::string& text = "", std::optional<std::string> skin = std::nullopt);
  ~TextArea() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  VScrollBar& scrollBar() const { return *scrollBar_; }
  std::string scrollBarSkin() const { return scrollBar_->skin().value_or(""); }
  void setScrollBarSkin(const std::string& v);
  /// The highest first line the text can scroll to (1 when it all fits).
  int maxScrollV() const { return textField_->maxScrollV(); }
  /// Lays out first, then makes `line` the first visible line.
  void scrollTo(int line);
  /// The height of one line of text in the current format.
  double lineHeight() const { return lineHeight_; }

protected:
  void changeSize() override;
  void changeText() override;

private:
  bool hasBar() const { return scrollBar_->skin().has_value() && !scrollBar_->skin()->empty(); }
  /// The bar from the text: hidden when it all fits, else share, step, range and value by lines.
  void changeScroll();
  void onFieldScroll(rt::Event& e);
  void onBarChange(rt::Event& e);

  std::shared_ptr<VScrollBar> scrollBar_;
  double lineHeight_ = 0;
  bool scrolling_ = false;  // our own move of the field: its scroll report is not acted on
};

}  // namespace ulvar
