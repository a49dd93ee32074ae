/*
 * Builds a chat line as an ordered list of pieces, each with its markup, its plain text and, for a
 * link, a target. The adding methods return the line itself, so calls chain. The three readers
 * walk the same list, which keeps link numbers and target positions in step.
 */
#include "module/chat/ChatLine.h"

#include <cstdio>

#include "runtime/text/Markup.h"

namespace tarvek {

ChatLine& ChatLine::text(std::string_view plain) {
  // Empty text adds no piece, so a line given nothing else still counts as empty().
  if (!plain.empty()) pieces_.push_back({rt::escapeMarkup(plain), "", std::string(plain), false});
  return *this;
}

ChatLine& ChatLine::mark(std::string_view markup) {
  pieces_.push_back({std::string(markup), "", "", false});
  return *this;
}

ChatLine& ChatLine::colored(uint32_t color, const ChatLine& inner) {
  char open[32];
  // The mask and %06X always give six digits: 0x00FF00 becomes #00FF00.
  std::snprintf(open, sizeof open, "<font color=\"#%06X\">", static_cast<unsigned>(color & 0xFFFFFF));
  return mark(open).append(inner).mark("</font>");
}

ChatLine& ChatLine::link(std::string_view shown, std::string target) {
  pieces_.push_back({rt::escapeMarkup(shown), std::move(target), std::string(shown), true});
  return *this;
}

ChatLine& ChatLine::padded(std::string_view shown, std::string target) {
  return text(" ").link(shown, std::move(target)).text(" ");
}

ChatLine& ChatLine::append(const ChatLine& other) {
  pieces_.insert(pieces_.end(), other.pieces_.begin(), other.pieces_.end());
  return *this;
}

std::string ChatLine::markup() const {
  std::string out;
  size_t index = 0;
  for (const auto& p : pieces_) {
    // Only links advance the index: text, link, text, link gives event:0 and event:1.
    if (p.isLink) out += "<a href=\"event:" + std::to_string(index++) + "\"><u>" + p.markup + "</u></a>";
    else out += p.markup;
  }
  return out;
}

std::vector<std::string> ChatLine::targets() const {
  std::vector<std::string> out;
  for (const auto& p : pieces_)
    if (p.isLink) out.push_back(p.target);
  return out;
}

std::string ChatLine::plain() const {
  std::string out;
  for (const auto& p : pieces_) out += p.plain;
  return out;
}

}  // namespace tarvek
