/*
 * Builds a label from a list of pieces and renders that list as markup, as link targets or as
 * plain text. Text and link pieces keep an escaped and an unescaped form side by side, while a
 * piece of own markup has an empty plain form and so drops out of plain(). Links get their numbers
 * while markup() runs, in the order targets() lists them, so both must be taken from the same
 * unchanged object.
 */
#include "module/util/RichText.h"

#include <cstdio>

#include "runtime/text/Markup.h"

namespace tarvek {

RichText& RichText::text(std::string_view plain) {
  if (!plain.empty()) pieces_.push_back({rt::escapeMarkup(plain), "", std::string(plain), false});
  return *this;
}

RichText& RichText::mark(std::string_view markup) {
  pieces_.push_back({std::string(markup), "", "", false});
  return *this;
}

RichText& RichText::colored(uint32_t color, const RichText& inner) {
  char open[32];
  // The mask drops the bits above 24, so 0xFF12AB34 gives #12AB34 and the tag keeps a fixed length
  // that fits the buffer.
  std::snprintf(open, sizeof open, "<font color=\"#%06X\">", static_cast<unsigned>(color & 0xFFFFFF));
  return mark(open).append(inner).mark("</font>");
}

RichText& RichText::link(std::string_view shown, std::string target) {
  pieces_.push_back({rt::escapeMarkup(shown), std::move(target), std::string(shown), true});
  return *this;
}

RichText& RichText::padded(std::string_view shown, std::string target) {
  return text(" ").link(shown, std::move(target)).text(" ");
}

RichText& RichText::append(const RichText& other) {
  pieces_.insert(pieces_.end(), other.pieces_.begin(), other.pieces_.end());
  return *this;
}

// Goes through the template once, left to right. Inserted values are not scanned again, so a name
// containing {1} stays text.
RichText RichText::format(std::string_view markupTemplate, std::initializer_list<std::string_view> values) {
  RichText out;
  std::string_view rest = markupTemplate;
  while (!rest.empty()) {
    const size_t open = rest.find('{');
    const size_t close = open == std::string_view::npos ? open : rest.find('}', open);
    if (close == std::string_view::npos) break;
    const std::string_view index = rest.substr(open + 1, close - open - 1);
    size_t n = 0;
    // Up to three digits count as an index, which keeps n small; {}, {abc} and {1234} do not.
    bool number = !index.empty() && index.size() < 4;
    for (char c : index) {
      if (c < '0' || c > '9') number = false;
      else n = n * 10 + static_cast<size_t>(c - '0');
    }
    // Braces that name no value stay in the output as markup: with two values, {2} is kept as {2}.
    if (!number || n >= values.size()) {
      out.mark(rest.substr(0, close + 1));
      rest.remove_prefix(close + 1);
      continue;
    }
    if (open > 0) out.mark(rest.substr(0, open));
    out.text(*(values.begin() + n));
    rest.remove_prefix(close + 1);
  }
  if (!rest.empty()) out.mark(rest);
  return out;
}

std::string RichText::markup() const {
  std::string out;
  size_t index = 0;
  for (const auto& p : pieces_) {
    if (p.isLink) out += "<a href=\"event:" + std::to_string(index++) + "\"><u>" + p.markup + "</u></a>";
    else out += p.markup;
  }
  return out;
}

std::vector<std::string> RichText::targets() const {
  std::vector<std::string> out;
  for (const auto& p : pieces_)
    if (p.isLink) out.push_back(p.target);
  return out;
}

std::string RichText::plain() const {
  std::string out;
  for (const auto& p : pieces_) out += p.plain;
  return out;
}

}  // namespace tarvek
