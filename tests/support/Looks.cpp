/*
 * Flattens the visible display tree into one list in paint order, gathers the readable texts and
 * recognised placeholder pictures as captions with boxes in stage space, then compares boxes and
 * samples points to report text that is cut, covered or overlapping. A position in that list is
 * what the checks share: a higher index is painted later, and an object's descendants follow it
 * directly, so a whole control is one contiguous range. Placeholder pictures are recognised from
 * listings read once from disk and matched by shared pixels. The captions must be complete before
 * the covering and overlap checks run.
 */
#include "support/Looks.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "runtime/assets/ClassDomain.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "ulvar/core/components/Button.h"
#include "ulvar/core/components/Component.h"
#include "ulvar/core/components/TextArea.h"
#include "ulvar/core/components/UItemRenderer.h"

#ifndef TARVEK_ASSETS_DIR
// A relative path, so without a definition from the build the listings are looked for under the
// working directory.
#define TARVEK_ASSETS_DIR "assets"
#endif

namespace screens {

namespace {

// ---- the placeholder art's own account of what it drew (NAME.pkg.list beside every package) ----

struct Drawn {
  std::string name, text;  // the class and the words drawn on it
  int width = 0, height = 0;
  rt::Rect words;  // where the words lie, in shares of the picture's size
};

// Where each kind of drawing writes its words (shares of the picture), as the placeholder painter lays them.
rt::Rect wordsOf(const std::string& kind, int w, int h) {
  // The four numbers are x, y, width and height: a 200x100 picture has its words at 20,30 in a box
  // of 160x40.
  if (kind == "picture") return {0.1, 0.3, 0.8, 0.4};
  if (kind == "round button") return {0.16, 0.3, 0.68, 0.4};
  if (kind == "tab") return {0.2, 0.2, 0.6, 0.6};
  if (kind == "card pack") return {0.25, 0.4, 0.5, 0.3};
  // A title needs both 400 of width and 80 of height for the narrower box; a 300x80 one takes the
  // default below, as captions and plain buttons do.
  if (kind == "title" && h >= 80 && w >= 400) return {0.18, 0.2, 0.64, 0.6};
  return {0.1, 0.1, 0.8, 0.8};
}

// Only these kinds of drawing write the picture's name on it.
constexpr const char* kWordKinds[] = {"caption", "title", "picture", "button", "round button", "tab", "card pack"};

// Groups the entries by width and height, so that a bitmap is compared only with classes of its
// own size. A listing line holds the class name, the size and the description, parted by tabs; a
// line with fewer than two tabs is skipped.
std::map<std::pair<int, int>, std::vector<Drawn>> readDrawnNames() {
  std::map<std::pair<int, int>, std::vector<Drawn>> bySize;
  std::error_code ec;
  // With the error code passed in, a directory that cannot be opened gives an empty walk instead
  // of an exception; no placeholder is recognised then.
  for (const auto& e : std::filesystem::recursive_directory_iterator(TARVEK_ASSETS_DIR, ec)) {
    const std::string path = e.path().string();
    // Nine is the length of the suffix. The size is tested first because the subtraction would
    // wrap on a shorter path.
    if (path.size() < 9 || path.compare(path.size() - 9, 9, ".pkg.list") != 0) continue;
    std::ifstream in(e.path());
    for (std::string line; std::getline(in, line);) {
      const auto tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
      if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
      Drawn d;
      d.name = line.substr(0, tab1);
      int frames = 1;
      // The frame count is optional: "64x32" fills two numbers and leaves frames at 1, while
      // "64x32x4" reads four frames and is skipped.
      if (std::sscanf(line.c_str() + tab1 + 1, "%dx%dx%d", &d.width, &d.height, &frames) < 2 || frames != 1) continue;
      const std::string what = line.substr(tab2 + 1);
      for (const char* kind : kWordKinds) {
        // The opening quote is part of the match, so a kind counts only when its quoted words
        // follow at once: tab "Mail" gives the text Mail.
        const std::string head = std::string(kind) + " \"";
        if (what.rfind(head, 0) != 0) continue;
        const auto close = what.find('"', head.size());
        if (close != std::string::npos) d.text = what.substr(head.size(), close - head.size());
        d.words = wordsOf(kind, d.width, d.height);
        break;
      }
      // An unknown kind, a missing closing quote or empty quotes leave the text empty; such an
      // entry has no words to make a caption of.
      if (!d.text.empty()) bySize[{d.width, d.height}].push_back(d);
    }
  }
  return bySize;
}

// The listings are read on the first call and kept for the rest of the run, so pointers to the
// entries stay usable and files changed later are not noticed.
const std::map<std::pair<int, int>, std::vector<Drawn>>& drawnNames() {
  static const auto names = readDrawnNames();
  return names;
}

// The placeholder class a bitmap shows: a bitmap made from a class shares that class's pixels.
const Drawn* drawnOn(const rt::Bitmap& b) {
  const auto& data = b.bitmapData();
  if (!data || !data->surface()) return nullptr;
  auto it = drawnNames().find({data->width(), data->height()});
  if (it == drawnNames().end()) return nullptr;
  for (const Drawn& d : it->second) {
    // A listing can name a class the program's domain does not hold; it is passed over before its
    // pixels are asked for.
    if (!rt::ClassDomain::program().hasDefinition(d.name)) continue;
    auto same = rt::ClassDomain::program().newBitmapData(d.name);
    // Compares the surfaces themselves, not their colours, so two classes that look alike are
    // still told apart.
    if (same && same->surface() == data->surface()) return &d;
  }
  return nullptr;
}

// ---- where a control sits ----

std::string typeName(const rt::DisplayObject& o) {
  // Takes the dynamic type and keeps what follows the last "::". If demangling fails, the raw type
  // name is used. The demangled buffer is allocated with malloc, hence std::free as its deleter.
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(o).name(), nullptr, nullptr, &status), std::free);
  std::string n = status == 0 && d ? d.get() : typeid(o).name();
  if (auto at = n.rfind("::"); at != std::string::npos) n = n.substr(at + 2);
  return n;
}

// An object that is no component, or a component without a layout node, gives an empty string, and
// whereIs leaves it out of the path.
std::string varOf(const rt::DisplayObject& o) {
  if (auto* c = dynamic_cast<const ulvar::Component*>(&o))
    if (ulvar::LayoutNode xml = c->comXml()) return xml.attribute("var").value();
  return "";
}

// "MailItemUI.label_title": the nearest generated view above the object and the vars down from it.
std::string whereIs(const rt::DisplayObject& o) {
  // Filled from the object upwards, so it is read backwards when the path is written.
  std::vector<std::string> vars;
  for (const rt::DisplayObject* at = &o; at; at = at->parent()) {
    const std::string t = typeName(*at);
    // The object itself is not accepted as the view, so a view is named by its place in the view
    // around it.
    if (at != &o && t.size() > 2 && t.compare(t.size() - 2, 2, "UI") == 0) {
      std::string path = t;
      for (auto v = vars.rbegin(); v != vars.rend(); ++v) path += "." + *v;
      return path;
    }
    if (std::string v = varOf(*at); !v.empty()) vars.push_back(v);
  }
  // No view was found above: the path starts at "stage" and ends with the object's type, since the
  // vars alone may say little.
  std::string path = "stage";
  for (auto v = vars.rbegin(); v != vars.rend(); ++v) path += "." + *v;
  return path + " (" + typeName(o) + ")";
}

// Keeps a report on one line. A text over 60 bytes is cut to 57 plus three dots.
std::string quoted(std::string s) {
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return "\"" + s + "\"";
}

// Rounded to whole units: a width of 99.6 and height of 30 at 10.4,20 reads "100x30 at 10,20".
std::string box(const rt::Rect& r) {
  char b[64];
  std::snprintf(b, sizeof b, "%.0fx%.0f at %.0f,%.0f", r.width, r.height, r.x, r.y);
  return b;
}

// ---- what the stage shows ----

struct Shown {
  // Borrowed from the display tree, so the record must not outlive the object or a change to the
  // tree.
  const rt::DisplayObject* object;
  size_t order;   // paint order
  rt::Rect clip;  // what of the stage the ancestors' scroll rectangles leave
};

// Words a player can read, either a text field's (placeholder false) or those drawn on a
// placeholder picture (true). The order is the object's index in the shown list, which tells what
// was painted above it.
struct Caption {
  const rt::DisplayObject* object;
  size_t order;
  rt::Rect ink;  // stage space
  std::string text, where;
  bool placeholder;
};

// Strict: an object is not its own ancestor, and a null `of` gives false.
bool isAncestor(const rt::DisplayObject* a, const rt::DisplayObject* of) {
  for (const rt::DisplayObject* o = of ? of->parent() : nullptr; o; o = o->parent())
    if (o == a) return true;
  return false;
}

// Lists a parent before its children, which keeps each subtree contiguous; the range checks in
// looksFaults depend on it. Alpha multiplies on the way down: 0.2 inside 0.2 is 0.04, under the
// limit, so that object is dropped with its whole subtree.
void walk(const rt::DisplayObject& o, rt::Rect clip, double alpha, std::vector<Shown>& out) {
  if (!o.visible() || alpha * o.alpha() < 0.05) return;
  // The clip is passed by value, so a scroll rectangle narrows this object and its descendants but
  // not its siblings.
  if (o.scrollRect()) clip = clip.intersection(o.concatenatedMatrix().transformRect(*o.scrollRect()));
  if (clip.isEmpty()) return;
  out.push_back({&o, out.size(), clip});
  for (const auto& ch : o.childNodes()) walk(*ch, clip, alpha * o.alpha(), out);
}

rt::Rect stageRect(const rt::DisplayObject& o, const rt::Rect& local) {
  return o.concatenatedMatrix().transformRect(local);
}

// Whether something painted over a point hides it: an opaque pixel of a picture or a vector fill.
bool hides(const rt::DisplayObject& o, rt::Point at) {
  const rt::Point p = o.globalToLocal(at);
  if (auto* b = dynamic_cast<const rt::Bitmap*>(&o)) {
    const auto& d = b->bitmapData();
    if (!d || p.x < 0 || p.y < 0 || p.x >= d->width() || p.y >= d->height()) return false;
    // Alpha is the top byte; 0xC0 is 192 of 255, so a pixel about three quarters opaque already
    // hides what is below.
    return (d->getPixel32(static_cast<int>(p.x), static_cast<int>(p.y)) >> 24) >= 0xC0;
  }
  // Letters do not count as a cover; text over text is left to the overlap check.
  if (dynamic_cast<const rt::TextField*>(&o)) return false;
  // Only the sprite's own graphics are tested, as its children have their own entries in the shown
  // list.
  if (auto* s = dynamic_cast<const rt::Sprite*>(&o)) return !s->graphics().empty() && s->graphics().hit(p.x, p.y);
  if (auto* s = dynamic_cast<const rt::Shape*>(&o)) return !s->graphics().empty() && s->graphics().hit(p.x, p.y);
  return false;
}

// A field the player scrolls shows a part of its text by design.
bool scrolls(const rt::TextField& f) {
  // An input field counts only while it has focus; without it, its text must fit like any other.
  if (f.type() == rt::TextFieldType::Input && f.hasFocus()) return true;
  for (const rt::DisplayObject* o = f.parent(); o; o = o->parent())
    if (dynamic_cast<const ulvar::TextArea*>(o)) return true;
  return false;
}

// Text of nothing but whitespace comes out empty, which is how looksFaults leaves blank fields
// out.
std::string trimmed(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

}  // namespace

// One listed word anywhere in the name is enough: "宝箱名牌" matches through "名牌". A one-character
// entry such as "框" catches every name containing it, so new words need care.
bool namesItsArt(const std::string& drawn) {
  for (const char* w : {"标头", "名牌", "指针", "遮罩", "剪影", "选项", "衬", "面板", "阴影", "底图", "背景", "角标",
                        "底板", "框"})
    if (drawn.find(w) != std::string::npos) return true;
  return false;
}

std::vector<std::string> looksFaults(rt::Stage& stage) {
  std::vector<Shown> shown;
  // Starting from the stage's own rectangle means text wholly outside it makes no caption, though
  // its fit is still tested.
  walk(stage, {0, 0, double(stage.stageWidth()), double(stage.stageHeight())}, 1, shown);
  std::vector<std::string> faults;
  std::vector<Caption> captions;

  for (const Shown& s : shown) {
    if (auto* f = dynamic_cast<const rt::TextField*>(s.object)) {
      const std::string text = trimmed(f->text());
      if (text.empty() || f->displayAsPassword()) continue;
      rt::Rect ink;
      // The union of the character boxes is the room the text really takes, which can be larger
      // than the field.
      for (size_t i = 0, n = f->length(); i < n; ++i)
        if (auto b = f->getCharBoundaries(i); b && b->width > 0) ink = ink.unite(*b);
      if (ink.isEmpty()) continue;
      const rt::Rect field = f->contentBounds();
      // A quarter of the line height, but at least 3: a line of 20 allows 5, a line of 10 allows
      // 3. Sideways the allowance is a flat 2.
      const double line = f->lineHeight(), slackY = std::max(3.0, line * 0.25);
      std::string cut;
      if (!scrolls(*f)) {
        if (ink.right() > field.right() + 2 || ink.left() < field.left() - 2) cut += " sideways";
        if (ink.bottom() > field.bottom() + slackY || ink.top() < field.top() - slackY) cut += " at the bottom";
      }
      if (!cut.empty())
        faults.push_back("text does not fit its field, cut" + cut + ": " + whereIs(*f) + " " + quoted(text) +
                         " needs " + box(ink) + ", the field is " + box(field));
      // The caption keeps only the part left by the field and the clip, so later checks do not
      // count letters that are cut away.
      const rt::Rect seen = stageRect(*f, ink.intersection(field)).intersection(s.clip);
      if (!seen.isEmpty()) captions.push_back({f, s.order, seen, text, whereIs(*f), false});
    } else if (auto* b = dynamic_cast<const rt::Bitmap*>(s.object)) {
      const Drawn* d = drawnOn(*b);
      if (!d) continue;
      const rt::Rect all = b->contentBounds();
      // Worked out in the bitmap's own space and mapped to the stage afterwards, so scaling the
      // bitmap scales the word box too.
      const rt::Rect middle{all.width * d->words.x, all.height * d->words.y, all.width * d->words.width,
                            all.height * d->words.height};
      const rt::Rect seen = stageRect(*b, middle).intersection(s.clip);
      if (seen.isEmpty()) continue;
      captions.push_back({b, s.order, seen, d->text, whereIs(*b) + " [" + d->name + "]", true});
    }
  }

  // What lies over a caption's middle and hides it.
  auto hidden = [&](const Caption& c, size_t below) {
    // `below` is exclusive: the order of an upper caption asks only about what lies between the
    // two, while shown.size() asks about everything painted above.
    const rt::Point mid{c.ink.x + c.ink.width / 2, c.ink.y + c.ink.height / 2};
    for (size_t i = c.order + 1; i < below && i < shown.size(); ++i)
      if (!isAncestor(shown[i].object, c.object) && shown[i].clip.contains(mid.x, mid.y) &&
          hides(*shown[i].object, mid))
        return true;
    return false;
  };

  // Whether a point is hidden by something painted in [from, to).
  auto hiddenBetween = [&](rt::Point at, size_t from, size_t to) {
    // `from` is included, so a control's own index tests the control together with its
    // descendants.
    for (size_t i = from; i < to && i < shown.size(); ++i)
      if (shown[i].clip.contains(at.x, at.y) && hides(*shown[i].object, at)) return true;
    return false;
  };
  // A text a button is laid over, not the button's own: the player cannot read what the button hides.
  for (const Caption& c : captions) {
    if (c.placeholder) continue;
    for (size_t b = c.order + 1; b < shown.size(); ++b) {
      auto* button = dynamic_cast<const ulvar::Button*>(shown[b].object);
      // A button that contains the text owns it as its label, and that is no fault.
      if (!button || isAncestor(button, c.object) || isAncestor(c.object, button)) continue;
      size_t end = b + 1;
      while (end < shown.size() && isAncestor(button, shown[end].object)) ++end;
      const rt::Rect area = stageRect(*button, button->getBounds(button)).intersection(c.ink);
      if (area.width < 4 || area.height < 4) continue;
      // Points over the part of the text the button's box takes; its own pixels must hide one.
      int covered = 0;
      for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j) {
          // The points are the centres of a 5 by 3 grid: over an area 100 wide the columns fall
          // 10, 30, 50, 70 and 90 from the left.
          const rt::Point at{area.x + area.width * (i + 0.5) / 5, area.y + area.height * (j + 0.5) / 3};
          // A point counts when the button's range covers it, nothing between text and button had
          // hidden it already, and nothing later covers the button there.
          covered +=
              hiddenBetween(at, b, end) && !hiddenBetween(at, c.order + 1, b) && !hiddenBetween(at, end, shown.size());
        }
      if (covered > 0)
        faults.push_back("text under a button: " + whereIs(*button) + " lies over " + c.where + " " + quoted(c.text) +
                         " (" + box(area) + ")");
    }
  }

  // A list's cell a button lies over: the player can neither see nor tap what the button hides.
  for (const Shown& s : shown) {
    auto* cell = dynamic_cast<const ulvar::UItemRenderer*>(s.object);
    if (!cell) continue;
    // The clip removes the part of the cell that is scrolled out of its list.
    const rt::Rect inView = stageRect(*cell, cell->getBounds(cell)).intersection(s.clip);
    if (inView.width < 4 || inView.height < 4) continue;
    size_t cellEnd = s.order + 1;
    while (cellEnd < shown.size() && isAncestor(cell, shown[cellEnd].object)) ++cellEnd;
    // Starts after the cell's last descendant, so the cell's own buttons are not considered.
    for (size_t b = cellEnd; b < shown.size(); ++b) {
      auto* button = dynamic_cast<const ulvar::Button*>(shown[b].object);
      if (!button || isAncestor(button, cell) || isAncestor(cell, button)) continue;
      size_t end = b + 1;
      while (end < shown.size() && isAncestor(button, shown[end].object)) ++end;
      const rt::Rect area = stageRect(*button, button->getBounds(button)).intersection(inView);
      if (area.width < 8 || area.height < 8) continue;
      int covered = 0;
      for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j) {
          const rt::Point at{area.x + area.width * (i + 0.5) / 5, area.y + area.height * (j + 0.5) / 3};
          // The cell's own pixels there, nothing between them and the button, the button's pixels on top.
          covered += hiddenBetween(at, s.order, cellEnd) && !hiddenBetween(at, cellEnd, b) &&
                     hiddenBetween(at, b, end) && !hiddenBetween(at, end, shown.size());
        }
      if (covered > 0)
        faults.push_back("list cell under a button: " + whereIs(*button) + " lies over " + whereIs(*cell) + " (" +
                         box(area) + ")");
    }
  }

  // A drawn name without an art word passes, and so does one whose middle is covered by something
  // opaque.
  for (const Caption& c : captions)
    if (c.placeholder && namesItsArt(c.text) && !hidden(c, shown.size()))
      faults.push_back("placeholder name shown as content: " + c.where + " draws " + quoted(c.text));

  for (size_t i = 0; i < captions.size(); ++i)
    for (size_t j = i + 1; j < captions.size(); ++j) {
      const Caption &a = captions[i], &b = captions[j];
      const rt::Rect both = a.ink.intersection(b.ink);
      if (both.isEmpty() || both.height < 4 || both.width < 4) continue;
      const double smaller = std::min(a.ink.width * a.ink.height, b.ink.width * b.ink.height);
      // The shared area must reach 30 percent of the smaller box: for 100x20 and 50x20 that is
      // 300, so a shared 10x20 strip of 200 is ignored.
      if (both.width * both.height < smaller * 0.3) continue;
      // A shadow or outline copy of the same words.
      if (a.text == b.text && std::abs(a.ink.x - b.ink.x) < 4 && std::abs(a.ink.y - b.ink.y) < 4) continue;
      const Caption& under = a.order < b.order ? a : b;
      const Caption& over = a.order < b.order ? b : a;
      // Visibility is judged at the middle of the shared area, not of either caption. An opaque
      // panel between the two, or one above both, clears the pair.
      Caption part = under;
      part.ink = both;
      if (hidden(part, over.order) || hidden({over.object, over.order, both, "", "", false}, shown.size())) continue;
      faults.push_back(std::string(under.placeholder || over.placeholder ? "placeholder name under a caption"
                                                                          : "captions overlap") +
                       ": " + over.where + " " + quoted(over.text) + " over " + under.where + " " + quoted(under.text) +
                       " (" + box(both) + ")");
    }
  return faults;
}

}  // namespace screens
