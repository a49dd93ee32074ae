#pragma once
// Text with formatted runs, and the HTML subset that produces it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/TextFormat.h"

namespace rt {

/// A range of bytes of the text in one resolved format.
struct TextRun {
  size_t begin = 0;
  size_t end = 0;
  TextFormat format;
};

/// UTF-8 text ("\n" ends a line) and the runs that cover it, in order.
struct RichText {
  std::string text;
  std::vector<TextRun> runs;

  /// Plain text in one format ("\r" and "\r\n" become "\n").
  static RichText plain(std::string_view text, const TextFormat& format);
  /// The HTML subset: <font color size face>, <b>, <i>, <u>, <br>, <p>, <a href target>, entities;
  /// other tags are dropped with their content kept. Unset fields come from `base`.
  static RichText html(std::string_view markup, const TextFormat& base);

  /// The format at a byte offset (the last run's at the end; `fallback` when there are no runs).
  const TextFormat& formatAt(size_t byte, const TextFormat& fallback) const;
  /// Replaces bytes [begin, end) by `insert` in format `format`.
  void replace(size_t begin, size_t end, std::string_view insert, const TextFormat& format);
  /// Sets the fields of `format` on bytes [begin, end).
  void applyFormat(size_t begin, size_t end, const TextFormat& format);
};

/// Decodes the entities of an HTML text (&lt; &gt; &amp; &quot; &apos; &nbsp; &#n; &#xh;).
std::string decodeEntities(std::string_view s);
/// Line breaks as "\n" only.
std::string normalizeLineBreaks(std::string_view s);

}  // namespace rt
