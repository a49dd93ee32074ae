#pragma once
// Lays out rich text with Pango and draws it with cairo: lines, metrics, character boxes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/text/RichText.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

namespace rt {

struct TextBox {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const TextBox&) const = default;
};

/// One laid-out block of text. Coordinates are relative to the text's top left corner (inside any gutter);
/// character indexes count UTF-16 units.
class TextLayout {
public:
  TextLayout();
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  /// The text and its runs; `paragraph` gives alignment, leading and indent of every paragraph.
  void setContent(RichText text, const TextFormat& paragraph);
  /// Each character shown as "*".
  void setPassword(bool on);
  /// Wrap width in pixels; negative: no wrapping.
  void setWrapWidth(double width);
  /// Width the lines are aligned in (center, right); negative: the widest line's width.
  void setAlignWidth(double width);

  const RichText& content() const { return content_; }

  double textWidth();
  double textHeight();
  /// Height of one line of the paragraph's format (an empty text still has one).
  double firstLineHeight();
  size_t numLines();
  double lineTop(size_t line);
  double lineHeight(size_t line);
  /// Line holding a character (UTF-16 index); the last line past the end.
  size_t lineOfChar(size_t index);
  /// First character of a line.
  size_t lineOffset(size_t line);
  /// Box of the character at a UTF-16 index; none out of range or for a line break.
  std::optional<TextBox> charBox(size_t index);
  /// Character under a point, or none when the point is beside every character.
  std::optional<size_t> charAtPoint(double x, double y);
  /// Caret position before a character (index may equal the length): x, line top and line height.
  TextBox caretBox(size_t index);
  /// Nearest caret index to a point (for clicks in input fields).
  size_t caretIndexAtPoint(double x, double y);

  /// Whether any run is in a registered face (text in other faces draws nothing).
  bool drawsAnything();
  /// Draws lines from `firstLine` (in the text's colours: the cairo source is replaced) with the top of that line at (x, y); lines whose top lies
  /// below maxHeight are skipped.
  void draw(cairo_t* cr, double x, double y, size_t firstLine = 0, double maxHeight = -1);

private:
  struct Line {
    size_t startByte;
    double top, height, baseline, width;
    double pangoX;  // where Pango put the line
    double offset;  // where it is drawn, after our alignment
  };
  void ensure();
  std::string shownText() const;
  size_t toByte(size_t index) const;
  size_t toIndex(size_t byte) const;

  RichText content_;
  TextFormat paragraph_;
  bool password_ = false;
  double wrapWidth_ = -1;
  double alignWidth_ = -1;
  PangoLayout* layout_ = nullptr;
  bool dirty_ = true;
  uint64_t fontGeneration_ = 0;
  bool drawsAnything_ = false;
  uint32_t color_ = 0;  // the paragraph's colour, drawn as the cairo source
  std::string shown_;
  std::vector<Line> lines_;
  double width_ = 0, height_ = 0, emptyLineHeight_ = 0;
};

}  // namespace rt
