#pragma once
// One chat line being built: our own markup, player text escaped, and links whose targets stay data.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvek {

class ChatLine {
public:
  /// Text shown as it stands (message texts, names, item names): escaped here.
  ChatLine& text(std::string_view plain);
  /// Markup of our own (tags, colours).
  ChatLine& mark(std::string_view markup);
  ChatLine& colored(uint32_t color, const ChatLine& inner);
  /// An underlined link showing `shown`; its target goes beside the markup, numbered, never into it.
  ChatLine& link(std::string_view shown, std::string target);
  /// A link with one space before and after it, outside the link.
  ChatLine& padded(std::string_view shown, std::string target);
  ChatLine& append(const ChatLine& other);

  bool empty() const { return pieces_.empty(); }
  /// The markup, with each link's href "event:" and its index into targets().
  std::string markup() const;
  std::vector<std::string> targets() const;
  /// What the player reads: the shown texts without any markup.
  std::string plain() const;

private:
  struct Piece {
    std::string markup;  // a link's escaped shown text
    std::string target;
    std::string plain;
    bool isLink = false;
  };
  std::vector<Piece> pieces_;
};

}  // namespace tarvek
