#pragma once
// A display object showing plain or HTML text: layout, auto size, scrolling, selection and input.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/display/InteractiveObject.h"
#include "runtime/text/RestrictPattern.h"
#include "runtime/text/RichText.h"
#include "runtime/text/TextFormat.h"
#include "runtime/text/TextLayout.h"

namespace rt {

class KeyboardEvent;
class MouseEvent;

/// How a field sizes itself to its text; the named edge (or the centre) stays where it is.
enum class TextFieldAutoSize { None, Left, Center, Right };
/// Dynamic fields show text; input fields take typing.
enum class TextFieldType { Dynamic, Input };

/// A text field. Text sits 2 pixels inside the box on every side; character indexes count UTF-16 units.
/// Only registered faces draw. Events: "change" after a user edit, "textInput" (cancelable, carrying the
/// text) before typed or pasted text goes in, "link" for <a href="event:…">, "scroll", focusIn and focusOut.
class TextField : public InteractiveObject {
public:
  static constexpr double kGutter = 2;

  TextField();
  ~TextField() override;
  static std::shared_ptr<TextField> create() { return std::make_shared<TextField>(); }

  // Content. Writing text or htmlText applies the default format to the whole text first.
  std::string text() const { return content_.text; }
  void setText(std::string_view text);
  /// The markup last written, or the text as markup when it was written plain.
  std::string htmlText() const;
  void setHtmlText(std::string_view markup);
  void appendText(std::string_view text);
  /// Replaces characters [begin, end) in the format of the first replaced character.
  void replaceText(size_t begin, size_t end, std::string_view text);
  void replaceSelectedText(std::string_view text);
  size_t length() const;

  /// The format of text written from now on; unset fields keep their values.
  const TextFormat& defaultTextFormat() const { return default_; }
  void setDefaultTextFormat(const TextFormat& format);
  /// Sets the fields of `format` on characters [begin, end) (the whole text by default).
  void setTextFormat(const TextFormat& format, long begin = -1, long end = -1);
  /// The format of the character at `begin` (the default format of an empty text).
  TextFormat getTextFormat(long begin = -1) const;
  uint32_t textColor() const { return default_.color.value_or(0); }
  void setTextColor(uint32_t rgb);

  // Box and behaviour.
  void setWidth(double w) override;
  void setHeight(double h) override;
  TextFieldAutoSize autoSize() const { return autoSize_; }
  void setAutoSize(TextFieldAutoSize a);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool v);
  /// Enter inserts a line break (input fields); text with line breaks shows them either way.
  bool multiline() const { return multiline_; }
  void setMultiline(bool v) { multiline_ = v; }
  TextFieldType type() const { return type_; }
  void setType(TextFieldType t);
  bool selectable() const { return selectable_; }
  void setSelectable(bool v);
  bool displayAsPassword() const { return password_; }
  void setDisplayAsPassword(bool v);
  bool background() const { return background_; }
  void setBackground(bool v);
  uint32_t backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(uint32_t rgb);
  bool border() const { return border_; }
  void setBorder(bool v);
  uint32_t borderColor() const { return borderColor_; }
  void setBorderColor(uint32_t rgb);
  /// Most characters typing can make; 0: no limit. Text written by code is not limited.
  int maxChars() const { return maxChars_; }
  void setMaxChars(int n) { maxChars_ = n < 0 ? 0 : n; }
  /// Characters typing may enter; none: any.
  std::optional<std::string> restrict() const;
  void setRestrict(std::optional<std::string> pattern);
  /// Asks for the soft keyboard when the field takes the focus.
  bool needsSoftKeyboard() const { return needsSoftKeyboard_; }
  void setNeedsSoftKeyboard(bool v) { needsSoftKeyboard_ = v; }

  // Metrics.
  double textWidth() const;
  double textHeight() const;
  int numLines() const;
  /// First visible line, from 1.
  int scrollV() const;
  void setScrollV(int line);
  int maxScrollV() const;
  /// Last line wholly visible.
  int bottomScrollV() const;
  /// Pixels a line wider than the box is moved left (fields without word wrap).
  double scrollH() const;
  void setScrollH(double px);
  double maxScrollH() const;
  /// Box of a character in the field's space; none out of range or for a line break.
  std::optional<Rect> getCharBoundaries(size_t index) const;
  /// Index of the character under a point of the field's space, or −1.
  long getCharIndexAtPoint(double x, double y) const;
  int getLineIndexOfChar(size_t index) const;
  size_t getLineOffset(int line) const;
  /// Height of one line of the default format (what an empty field holds).
  double lineHeight() const;

  // Selection and caret (UTF-16 indexes).
  size_t selectionBeginIndex() const { return selBegin_; }
  size_t selectionEndIndex() const { return selEnd_; }
  size_t caretIndex() const { return caret_; }
  void setSelection(size_t begin, size_t end);
  std::string selectedText() const;
  bool hasFocus() const;

  // Entry from the front end (SDL text input) and from pastes.
  /// Typed or pasted text: "textInput" first (a listener may cancel), then restrict and maxChars, then
  /// "change". False when nothing went in.
  bool typeText(std::string_view utf8);
  /// Removes the selected text as the user does (a cut): "change" follows.
  void deleteSelection();
  /// IME text still being composed, shown at the caret and not yet part of the text; empty ends it.
  void setComposition(std::string_view utf8);
  const std::string& composition() const { return composition_; }
  /// The caret's box in stage coordinates (where an IME puts its candidates).
  Rect caretRectOnStage() const;
  /// Drops every listener others added; the field's own input handling stays (pooled fields change hands).
  void removeOwnerListeners() {
    removeAllEventListeners();
    listenForInput();
  }

  // Drawing hooks.
  Rect contentBounds() const override;
  void drawContent(cairo_t* cr) override;
  bool hitContent(double x, double y) const override;
  /// The fonts' generation: a font registered since changes what the text shows.
  uint64_t contentStamp() const override;
  bool takesFocusOnPress() const override { return type_ == TextFieldType::Input || selectable_; }

  /// Runs when any input field gains (the field) or loses (null) the focus; the front end starts and
  /// stops text entry with it, a scripted soft keyboard opens and closes with it.
  static uint64_t addFocusObserver(std::function<void(TextField*)> fn);
  static void removeFocusObserver(uint64_t id);
  /// The input field that has the focus on the current stage, or null.
  static TextField* focusedInput();

private:
  void listenForInput();
  void contentChanged();
  void refresh() const;
  /// maxScrollV of the layout as it stands (refresh() itself needs it).
  int lastScrollV() const;
  double boxWidth() const;
  double boxHeight() const;
  /// Replaces the selection by user text and reports the change.
  bool insertUserText(std::string_view text);
  void deleteUserText(bool forward);
  void userChanged();
  void keepCaretVisible();
  void moveCaret(size_t index, bool extend);
  Point toText(double x, double y) const;
  void onKeyDown(KeyboardEvent& e);
  void onMouseDown(MouseEvent& e);
  void onMouseMove(MouseEvent& e);
  void onClick(MouseEvent& e);
  void onWheel(MouseEvent& e);
  void onTextInput(Event& e);
  void onFocusIn(Event& e);
  void onFocusOut(Event& e);
  void dropCache();

  RichText content_;
  TextFormat default_;
  std::string html_;
  bool htmlValid_ = false;
  double boxW_ = 100, boxH_ = 100;
  TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;
  bool wordWrap_ = false;
  bool multiline_ = false;
  TextFieldType type_ = TextFieldType::Dynamic;
  bool selectable_ = true;
  bool password_ = false;
  bool background_ = false;
  uint32_t backgroundColor_ = 0xFFFFFF;
  bool border_ = false;
  uint32_t borderColor_ = 0;
  int maxChars_ = 0;
  std::optional<RestrictPattern> restrict_;
  bool needsSoftKeyboard_ = false;
  int scrollV_ = 1;
  double scrollH_ = 0;
  size_t selBegin_ = 0, selEnd_ = 0, caret_ = 0, anchor_ = 0;
  bool dragging_ = false;
  bool typing_ = false;  // our own textInput dispatch is under way
  std::string composition_;

  mutable TextLayout layout_;
  mutable bool layoutDirty_ = true;
  mutable uint64_t fontGeneration_ = 0;

  struct Cache;
  std::unique_ptr<Cache> cache_;
  bool shownUnchanged_ = false;  // drawn since the last change
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace rt
