#pragma once
// The text component: one text field with one format, the nine-tenths size rule, a stroke glow and margins.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"
#include "ulvar/core/components/Component.h"

namespace ulvar {

class Label : public Component {
public:
  explicit Label(const std::string& text = "", std::optional<std::string> skin = std::nullopt);
  ~Label() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  const std::string& text() const { return text_; }
  /// Shows a changed text at once, then sends "change".
  virtual void setText(const std::string& v);
  void appendText(const std::string& more) { setText(text_ + more); }
  bool isHtml() const { return isHtml_; }
  void setIsHtml(bool v);

  // Format values; each write re-shows the text before the next frame.
  uint32_t color() const { return format_.color.value_or(0); }
  void setColor(const rt::Value& v);
  std::string font() const { return format_.font.value_or(""); }
  void setFont(const std::string& v);
  std::string align() const;
  void setAlign(const std::string& v);
  bool bold() const { return format_.bold.value_or(false); }
  void setBold(bool v);
  double leading() const { return format_.leading.value_or(0); }
  void setLeading(double v);
  double indent() const { return format_.indent.value_or(0); }
  void setIndent(double v);
  bool underline() const { return format_.underline.value_or(false); }
  void setUnderline(bool v);
  double letterSpacing() const { return format_.letterSpacing.value_or(0); }
  void setLetterSpacing(const rt::Value& v);
  /// The stored size: the whole part of the value written × scaleY × 0.9.
  double fontSize() const { return format_.size.value_or(0); }
  void setFontSize(const rt::Value& v);
  const rt::TextFormat& format() const { return format_; }
  void setFormat(const rt::TextFormat& f);

  const std::optional<std::string>& stroke() const { return stroke_; }
  void setStroke(const std::string& v);
  /// One glow outline from a stroke text laid over the kit's label outline defaults; "" removes it.
  static void outline(rt::TextField& field, const std::string& stroke);
  /// Left, top, right, bottom joined by ",".
  std::string margin() const;
  void setMargin(const std::string& v);
  const std::optional<std::string>& skin() const { return skin_; }
  void setSkin(const std::string& v);

  bool multiline() const { return textField_->multiline(); }
  void setMultiline(bool v) { textField_->setMultiline(v); }
  bool wordWrap() const { return textField_->wordWrap(); }
  void setWordWrap(bool v) { textField_->setWordWrap(v); }
  bool selectable() const { return textField_->selectable(); }
  void setSelectable(bool v);
  bool asPassword() const { return textField_->displayAsPassword(); }
  void setAsPassword(bool v) { textField_->setDisplayAsPassword(v); }
  /// "none", "left", "center" or "right", handed to the field (other texts change nothing).
  std::string autoSize() const;
  void setAutoSize(const std::string& v);
  bool background() const { return textField_->background(); }
  void setBackground(bool v) { textField_->setBackground(v); }
  uint32_t backgroundColor() const { return textField_->backgroundColor(); }
  void setBackgroundColor(const rt::Value& v) { textField_->setBackgroundColor(v.toUint32()); }
  /// Labels draw no skin: reads "", writes are ignored.
  std::string sizeGrid() const { return ""; }

  rt::TextField& textField() const { return *textField_; }

  double width() const override;
  double height() const override;
  /// A number or a string becomes the text; anything else is handled as on every component.
  void setDataSource(const rt::Value& v) override;

protected:
  void commitMeasure() override;
  void changeSize() override;
  /// The re-show: the format, then the text looked up in the language table.
  virtual void changeText();
  void queueText();

  std::shared_ptr<rt::TextField> textField_;
  std::string text_;
  bool isHtml_ = false;
  rt::TextFormat format_;
  std::optional<std::string> stroke_;
  std::optional<std::string> skin_;
  std::array<int, 4> margin_{0, 0, 0, 0};
};

using LabelPtr = std::shared_ptr<Label>;

}  // namespace ulvar
