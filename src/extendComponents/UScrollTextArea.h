#pragma once
// A column of text entries, each in a pooled text field, scrolled vertically by touch: a log that keeps at
// most maxNum entries (reusing the oldest field), or one scrolling text block. Entries are wrapped by hand.
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "funComponents/item/LAbstractSprite.h"
#include "funComponents/touchMove/LTouchMove.h"
#include "runtime/text/TextField.h"
#include "ulvar/core/components/AutoBitmap.h"
#include "ulvar/core/components/Box.h"

namespace ulvar {

class UScrollTextArea : public Box {
public:
  static constexpr const char* MODE_SINGLE = "MODE_SINGLE";
  static constexpr const char* MODE_MULTY = "MODE_MULTY";

  UScrollTextArea();
  ~UScrollTextArea() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  /// Adds an entry and returns its field; its hand wrap and the layout follow as deferred calls.
  std::shared_ptr<rt::TextField> appendText(const std::string& text, bool isHtml = false);
  /// Every entry goes; the text comes back as one plain entry through a deferred call.
  void setText(const std::string& text);
  /// Every entry goes and the start shows again.
  void clear();

  int maxNum() const { return maxNum_; }
  /// Lower than the entries held: the oldest go at once.
  void setMaxNum(int v);
  int length() const { return static_cast<int>(entries_.size()); }
  int numLines() const { return length(); }
  const std::string& mode() const { return mode_; }
  void setMode(const std::string& v);
  bool isAutoMoveToEnd() const { return isAutoMoveToEnd_; }
  void setIsAutoMoveToEnd(bool v) { isAutoMoveToEnd_ = v; }
  void setEditable(bool v) { editable_ = v; }

  void moveToEnd() { engine_->moveToEnd(); }
  /// A 0.2 s motion to that line.
  void moveToIndex(int index) { engine_->moveTo(index); }
  int pageIndex() const { return engine_->pageIndex(); }
  void setPageIndex(int v) { engine_->setPageIndex(v); }
  void setPageMove(bool v) { engine_->pageMove = v; }
  void setMovedRange(int v) { engine_->movedRange = static_cast<uint32_t>(v < 0 ? 0 : v); }
  void setMoveStartHandler(const Handler& h) { engine_->moveStartHandler = h; }
  void setMoveEndHandler(const Handler& h) { engine_->moveEndHandler = h; }
  bool moved() const { return engine_->moved(); }
  LTouchMove& engine() { return *engine_; }

  // Format of new entries; existing entries keep theirs.
  const rt::TextFormat& format() const { return format_; }
  void setFormat(const rt::TextFormat& f);
  void setColor(const rt::Value& v);
  void setFont(const std::string& v);
  void setAlign(const std::string& v);
  void setBold(bool v);
  void setLeading(double v);
  void setIndent(double v);
  /// The whole part, times the kit's vertical scale factor.
  void setFontSize(double v);
  void setUnderline(bool v);
  void setLetterSpacing(double v);
  const std::optional<std::string>& stroke() const { return stroke_; }
  void setStroke(const std::string& v);
  const std::string& skin() const { return skin_; }
  void setSkin(const std::string& v);

  double lineHeight() const { return lineHeight_; }
  const std::deque<std::shared_ptr<rt::TextField>>& entries() const { return entries_; }
  const std::shared_ptr<LAbstractSprite>& content() const { return container_; }

  /// The plain hand wrap of s against the field's character boxes (limit: the field's width - 30).
  static std::string wrapPlain(const std::string& s, const rt::TextField& field);
  /// The rich-text wrap: breaks only in the text between tags, tags kept as they are.
  static std::string wrapHtml(const std::string& markup, const rt::TextField& field);

protected:
  void createChildren() override;
  void changeSize() override;

private:
  static void reset(rt::TextField& field);
  void prepare(rt::TextField& field);
  void placeSingle();
  void removeEntry(const std::shared_ptr<rt::TextField>& field);
  void removeAllEntries();
  void wrapEntry(const std::shared_ptr<rt::TextField>& field, const std::string& text, bool isHtml);
  void appendPlain(const std::string& text) { appendText(text, false); }
  void changeItems();
  void resize();
  void formatChange();
  void queueFormat();
  void afterLayout();

  std::deque<std::shared_ptr<rt::TextField>> entries_;
  std::shared_ptr<LAbstractSprite> container_;
  std::shared_ptr<AutoBitmap> background_;
  std::unique_ptr<LTouchMove> engine_;
  int maxNum_ = 50;
  std::string mode_ = MODE_MULTY;
  bool isAutoMoveToEnd_ = false;
  bool editable_ = false;
  rt::TextFormat format_;
  std::optional<std::string> stroke_;
  bool strokeChanged_ = false;
  std::string skin_;
  double lineHeight_ = 0;
};

}  // namespace ulvar
