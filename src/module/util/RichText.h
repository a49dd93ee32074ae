#pragma once
// Markup built from pieces: our own tags, player and server text escaped, links whose targets stay data.
// The one way to put a name, a message or any text from outside into a label, a chat line or an alert:
//
//   alert->showAlert(RichText().text(corpsName).mark("<font color=\"#FF0000\">").text("已解散").mark("</font>"));
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tarvek {

class RichText {
public:
  /// Text shown as it stands (message texts, names, item names): escaped here.
  RichText& text(std::string_view plain);
  /// Markup of our own (tags, colours).
  RichText& mark(std::string_view markup);
  RichText& colored(uint32_t color, const RichText& inner);
  /// An underlined link showing `shown`; its target goes beside the markup, numbered, never into it.
  RichText& link(std::string_view shown, std::string target);
  /// A link with one space before and after it, outside the link.
  RichText& padded(std::string_view shown, std::string target);
  RichText& append(const RichText& other);
  /// Our own markup with {0}, {1}… each replaced by the escaped value (a text template with a name in it).
  static RichText format(std::string_view markupTemplate, std::initializer_list<std::string_view> values);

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
