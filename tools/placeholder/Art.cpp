/*
 * Paints an asset's picture with cairo, working out what it should show from its name, size, frame
 * count and use. classify() reduces those to a Look (kind, caption, colour); draw() hands the Look
 * to single(), sheetCell() or animationFrame(), and describe() puts the same Look into words, so
 * text and picture agree. Painters work in a cell whose top left corner is (0, 0), and callers
 * translate the context to place it. The state they share is the cairo context: fillDown(),
 * fillRadial() and stroke() keep the current path, so a painter has to clear it before it begins
 * another shape.
 */
#include "Art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <string_view>
#include <vector>

namespace placeholder {

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- colours ----

struct Rgb {
  // Channels run from 0 to 1, as cairo takes them. Nothing here clamps them; the helpers below
  // stay in range as long as their share t does.
  double r, g, b;
};

// kGrey doubles as a mark for "off" or "lost": the title, stage and named-tile painters compare a
// colour's red channel with kGrey.r. Another colour given a red of exactly 0.5 would be taken for
// grey there.
constexpr Rgb kWhite{1, 1, 1}, kBlack{0, 0, 0}, kGold{0.96, 0.78, 0.3}, kInk{0.13, 0.12, 0.19},
    kRed{0.74, 0.17, 0.14}, kJade{0.17, 0.56, 0.37}, kBlue{0.2, 0.4, 0.74}, kBronze{0.58, 0.38, 0.19},
    kPurple{0.52, 0.28, 0.64}, kGrey{0.5, 0.5, 0.53}, kOrange{0.92, 0.5, 0.12}, kCream{1.0, 0.95, 0.82},
    kBrown{0.28, 0.16, 0.09}, kCyan{0.2, 0.66, 0.74};

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb light(Rgb c, double t) { return mix(c, kWhite, t); }
Rgb dark(Rgb c, double t) { return mix(c, kBlack, t); }
// Replaces whatever source the context had, including a gradient, so it has to come after any fill
// that still needs that gradient.
void rgb(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// The value is settled by the standard library in use, so colours and hills drawn from it can
// differ between toolchains. Within one run the same text gives the same value.
size_t hashOf(const std::string& s) { return std::hash<std::string>{}(s); }

// Rarity by index, as card and rune frames go: grey, green, blue, purple, orange, red.
Rgb rarity(int i) {
  // Callers shift the index (i + 1, i + 2) and sheets may have more cells than ranks. The clamp
  // keeps those on the last colour: index 7 gives red, as 5 does, and a negative index gives grey.
  static const Rgb kRanks[] = {kGrey, kJade, kBlue, kPurple, kOrange, kRed};
  return kRanks[std::clamp(i, 0, 5)];
}

// ---- names ----

bool has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
// Taking substr from 0 is fine when s is shorter than p: the piece is then just s, which cannot
// equal the longer p.
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
// The size test has to come first. With a shorter s the unsigned subtraction would wrap round and
// substr would throw out_of_range.
bool endsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}
// Matching is by bytes. In valid UTF-8 a whole character cannot match in the middle of another, so
// Chinese words can be looked for without decoding the name.
bool hasAny(std::string_view s, std::initializer_list<std::string_view> parts) {
  for (auto p : parts)
    if (has(s, p)) return true;
  return false;
}
// Searches again from the start after each erase, so a copy of the word formed by the two sides
// closing up goes too. The word must not be empty: find would keep returning 0 and the loop would
// not end.
void cut(std::string& s, std::string_view word) {
  for (size_t at; (at = s.find(word)) != std::string::npos;) s.erase(at, word.size());
}
// Empty text counts as no number. classify() leans on that before it calls std::stoi on what
// follows "碎片", since stoi throws on an empty string.
bool asciiDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The name without its module and kind prefixes: "png.public.menubtn_闯关" → "闯关".
std::string baseName(const std::string& name) {
  // The module prefix has to go first, because the kind prefixes below are looked for at the very
  // start of the name.
  std::string n = shortName(name);
  for (std::string_view p : {"image_uprogress_", "uprogress_", "menubtn_", "btn_", "clip_", "bar_", "frame_"})
    if (startsWith(n, p)) {
      // One kind prefix is taken off and the loop stops: "btn_bar_x" becomes "bar_x", not "x".
      n = n.substr(p.size());
      break;
    }
  // Drops a part suffix, so "uprogress_hp$back" and "uprogress_hp" both come out as "hp". Code
  // that must tell the two apart has to look at shortName() instead, as classify() does for
  // "$back".
  if (auto at = n.find('$'); at != std::string::npos) n = n.substr(0, at);
  return n;
}

// What a player reads on a button or title: the name less the artist's words ("修改副本", "按钮", "动画"),
// numbering and leading digits ("010美女半身像").
std::string captionOf(const std::string& base) {
  // Works down a copy in steps whose order counts: the artist's words, then a trailing number,
  // then a size mark, then leading digits. "领取大2" loses the 2, then "大", and reads "领取". The size
  // mark goes only from captions longer than two Chinese characters (three bytes each), so a
  // two-character word that ends in "大" stays whole.
  std::string c = base;
  // Longer words stand before the shorter ones they contain. If "副本" were cut first, "修改副本" would
  // leave "修改" behind.
  for (std::string_view w : {"修改副本", "副本", "动画", "按钮", "图标", "标题", "字", "标头", "角标", "特殊"}) cut(c, w);
  // A short number is read (a star count, a speed); a long one is the artist's file number.
  if (asciiDigits(c)) return c.size() <= 3 ? c : "";
  if (c.find('_') != std::string::npos) return "";  // an identifier, not words a player reads
  size_t end = c.size();
  while (end > 0 && c[end - 1] >= '0' && c[end - 1] <= '9') --end;
  // A trailing number is dropped only after a non-ASCII byte, that is after a Chinese character:
  // "闯关2" becomes "闯关", while "lv10" keeps its digits.
  if (end > 0 && end < c.size() && static_cast<unsigned char>(c[end - 1]) >= 0x80) c.resize(end);
  // "领取大", "兑换小": the large and small cut of the same caption.
  for (std::string_view size : {"大", "小"})
    if (c.size() > size.size() * 2 && endsWith(c, size)) c.resize(c.size() - size.size());
  size_t lead = 0;
  while (lead < c.size() && c[lead] >= '0' && c[lead] <= '9') ++lead;
  // The result can be empty. text() draws nothing for an empty string, so such a button shows its
  // bare plate.
  return c.substr(lead);
}

// A button plate that carries no caption of its own: its name holds only words of colour and shape.
bool plainPlate(const std::string& base) {
  // Cuts the colour and shape words out and looks at what is left. "绿按钮2" shrinks to "2", then to
  // nothing, and is plain; "闯关按钮" leaves "闯关" and is not. An empty name counts as plain too.
  std::string c = base;
  for (std::string_view w : {"按钮", "图标", "通用", "绿", "橙", "灰", "红", "蓝", "圆", "方形", "大", "小", "色", "选择",
                             "标签", "底"})
    cut(c, w);
  // A leftover number is forgiven only when the name says it is a button, where it is a variant's
  // number. "大2" leaves "2" and so does not count as a plain plate.
  if (has(base, "按钮"))
    while (!c.empty() && c.back() >= '0' && c.back() <= '9') c.pop_back();
  return c.empty();
}

// The first row of the table found in the name wins, wherever the word stands in it: "left_hp" is
// red through "hp", because that row comes before "left". Put a new word above any row that should
// yield to it. Matching is case-sensitive, so "VIP" does not match "vip".
Rgb colourOf(const std::string& s, Rgb fallback) {
  struct Key {
    std::string_view word;
    Rgb colour;
  };
  static const Key kKeys[] = {{"绿", kJade},  {"橙", kOrange}, {"灰", kGrey},    {"红", kRed},    {"蓝", kBlue},
                              {"黄", kGold},  {"紫", kPurple}, {"魏", kBlue},    {"蜀", kJade},   {"吴", kRed},
                              {"群", kGold},  {"风", kCyan},   {"林", kJade},    {"火", kRed},    {"山", kBronze},
                              {"魔", kPurple}, {"盗", kRed},   {"VIP", kGold},   {"竞技", kRed},  {"闯关", kOrange},
                              {"商城", kGold}, {"血", kRed},   {"exp", kBlue},   {"hp", kRed},    {"left", kJade},
                              {"right", kRed}, {"更新", kJade}, {"财神", kGold}, {"充值", kOrange}};
  for (const auto& k : kKeys)
    if (has(s, k.word)) return k.colour;
  return fallback;
}

// Gives a name a lasting colour without a table entry. The remainder depends on the palette's
// length, so adding a colour changes the picks for many names. Grey is left out, which keeps a
// hashed tint from reading as "off" where painters compare with kGrey.
Rgb paletteOf(const std::string& s) {
  static const Rgb kPalette[] = {kRed, kBlue, kJade, kPurple, kBronze, kOrange, kCyan};
  return kPalette[hashOf(s) % (sizeof(kPalette) / sizeof(kPalette[0]))];
}

// ---- shapes ----

// Fills the current path with a top-to-bottom gradient, keeping the path.
void fillDown(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1) {
  // The gradient is laid between y0 and y1 in the caller's coordinates, not between the shape's
  // own edges. Cairo carries the end colours on beyond those lines, so a shape may stick out past
  // them.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern once it is the source, so this gives back
  // only the reference taken on creation. Without it each fill would leak a pattern.
  cairo_pattern_destroy(p);
}

// The inner circle sits 0.3 r above the centre, which puts the bright spot high as if lit from
// above. It stays inside the outer circle (0.3 r + 0.05 r is less than r), so the gradient covers
// the whole plane, with the outer colour carried on past r.
void fillRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double a0 = 1, double a1 = 1) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy - r * 0.3, r * 0.05, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, a0);
  cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, a1);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

// Keeps the path so that an outline can be stroked several times, or after a fill. The caller has
// to call cairo_new_path before the next shape, or the old outline is painted again along with it.
void stroke(cairo_t* cr, Rgb c, double width, double alpha = 1) {
  rgb(cr, c, alpha);
  cairo_set_line_width(cr, width);
  cairo_stroke_preserve(cr);
}

// Adds a star to the path without painting it. Ten points 36 degrees apart alternate between the
// full radius and 0.45 of it. The first lies at -90 degrees, which is straight up because y grows
// downwards; turn is in radians and rotates the whole star.
void star(cairo_t* cr, double cx, double cy, double r, double turn = 0) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double a = -kPi / 2 + turn + i * kPi / 5, rr = i % 2 ? r * 0.45 : r;
    if (i == 0) cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    else cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

// ---- text ----

struct Ink {
  // Inks are written as plain lists such as {top, bottom, outline, 0.16, 0.82}, so the order of
  // these fields is part of their use. Moving one would change the meaning of those lists, for the
  // two numbers without any compile error.
  Rgb top = kWhite, bottom = kCream, outline = kBrown;
  double outlineWidth = 0.14;  // of the font size
  double fill = 0.8;           // share of the box the text may take
};

const Ink kGoldInk{{1.0, 0.95, 0.6}, {0.93, 0.62, 0.16}, {0.25, 0.1, 0.03}, 0.16, 0.82};
const Ink kWhiteInk{};

// The text fitted to the box and centred on (cx, cy), moved back inside the box where it would stick out.
void text(cairo_t* cr, const std::string& s, double bx, double by, double bw, double bh, const Ink& ink,
          double cx = NAN, double cy = NAN, double maxW = NAN, double maxH = NAN) {
  // Boxes under 4 pixels are skipped as too small to hold readable words. This test also lets
  // callers pass an empty caption freely.
  if (s.empty() || bw < 4 || bh < 4) return;
  // NAN stands for "not given": without limits of its own the text may take the ink's share of the
  // box, and without a centre it goes to the middle of the box.
  if (std::isnan(maxW)) maxW = bw * ink.fill;
  if (std::isnan(maxH)) maxH = bh * ink.fill;
  cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  double size = maxH;
  cairo_text_extents_t e;
  // Starts with a font size equal to the height allowed and shrinks by 8% a turn until both sides
  // fit, with half a pixel to spare. A limit of 80 tries 80, 73.6, 67.7 and so on. Below 6 the
  // size is taken as it is, which ends the loop even for words that cannot fit.
  for (;; size *= 0.92) {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, s.c_str(), &e);
    if ((e.width <= maxW + 0.5 && e.height <= maxH + 0.5) || size < 6) break;
  }
  if (std::isnan(cx)) cx = bx + bw / 2;
  if (std::isnan(cy)) cy = by + bh / 2;
  const double pad = size * ink.outlineWidth * 0.6;
  // std::clamp needs its lower bound to be no greater than its upper one. For text wider than the
  // box the upper bound would fall below bx + pad, so it is raised to it, and the text then starts
  // at the left edge.
  double left = std::clamp(cx - e.width / 2, bx + pad, std::max(bx + pad, bx + bw - pad - e.width));
  double top = std::clamp(cy - e.height / 2, by + pad, std::max(by + pad, by + bh - pad - e.height));
  cairo_new_path(cr);
  // The extents describe the inked box relative to the pen's origin. Taking the bearings off puts
  // that box, not the origin, at (left, top), so glyphs with uneven side room are still centred by
  // eye.
  cairo_move_to(cr, left - e.x_bearing, top - e.y_bearing);
  cairo_text_path(cr, s.c_str());
  // Round joins keep sharp glyph corners from throwing long spikes with so thick an outline.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The outline is stroked before the fill, which then covers its inner half and keeps the letters
  // at full weight. That is why the width is doubled: at size 50 with 0.14 the stroke is 14 wide
  // and 7 of it shows outside the letter.
  stroke(cr, ink.outline, std::max(1.0, size * ink.outlineWidth * 2), 0.9);
  fillDown(cr, top, top + e.height, ink.top, ink.bottom);
  cairo_new_path(cr);
}

// ---- the kinds of picture ----

enum class Kind {
  // The order of this list carries meaning. draw() sends any kind from Digits onwards to
  // sheetCell(), even for a picture of one frame, so a kind that single() paints must stand before
  // Digits and a sheet kind after it.
  Background, Scene, Header, Band, Mask, Panel, Field, Row, Plate, Button, Medallion, Caption, Title, Tile,
  Figure, Frame, Highlight, Card, CardBack, Track, Fill, Cloud, Star, Lock, Plus, Badge, Dot, NewTag, Skull,
  Hourglass, Triangle, Ring, Divider, Dice, Flag, CardPack, StageNode, Logo, Arrow, Close, Person, Pill, Pointer, Wheel, ChestPicture, Gem, Stamp,
  // the chat's ground, with the well its input line sits in
  ChatGround,
  // a jade token cut into nine parts: the token, a part's outline and the part itself
  Token, PartOutline, Part,
  // sheets, one picture per cell
  Digits, Countries, RuneTypes, RarityCards, RarityBands, RuneDiscs, Coins, Icons, SettingFaces, HelpTitles,
  Gauge, VipTitles, FeatureTitles, NamedTiles, PackPlates, Rows, DividedRows, Tiles,
  // frame strips
  Spinner, Birds, Chest, StampDrop, Invasion, Bubble, NewPulse, Glow, Orbit, Twinkle, Pulse, Burst
};

// What classify() decides and the painters read. The caption is mostly the words to draw, but for
// Arrow it is a direction, for Part and PartOutline a number from 1 to 9, for NamedTiles and
// FeatureTitles the sheet's name, and for Scene and Background the picture's name; describe()
// leaves several of these out of its text.
struct Look {
  Kind kind;
  std::string caption;
  Rgb colour = kRed;
};

// Sheets whose cells each carry a name a player reads: the sheet's name part and the names by frame.
struct NamedSheet {
  std::string_view part;
  // Indexed by frame, so the order is the order of the cells. The views point at string literals,
  // which live as long as the program.
  std::vector<std::string_view> names;
};
const std::vector<NamedSheet>& namedSheets() {
  // Built once, on the first call. namedSheet() takes the first row whose part occurs in the name,
  // so a part contained in another row's part would have to come after it.
  static const std::vector<NamedSheet> kSheets = {
      {"功能列表标题", {"好友", "军团", "卡牌强化", "卡牌培养", "卡牌进化", "符文强化", "卡牌洗练", "碎片合成", "卡牌出售"}},
      {"说明", {"领地战", "切磋", "排位竞技"}},
      {"handbook", {"魏国", "吴国", "蜀国", "群雄", "风", "火", "林", "山"}},
      {"activity", {"VIP特权", "充值返利", "邀请好友", "兑换码"}},
      {"卡包名", {"初级卡包", "中级卡包", "高级卡包"}},
      {"icon_bigger", {"切磋", "竞技", "领地战", "魔塔", "神庙", "商城", "强化", "美人"}},
      {"转盘按钮字", {"抽奖", "免费抽奖", "晶钻抽奖", "抽奖"}},
  };
  return kSheets;
}
// Points into the static table, so the result stays valid for later use; null means the cells have
// no names of their own.
const NamedSheet* namedSheet(const std::string& b) {
  for (const auto& n : namedSheets())
    if (has(b, n.part)) return &n;
  return nullptr;
}

// The first test that matches decides, so narrow words come before broad ones: "icon_bigger" is
// caught as a named sheet before the plain "icon", and "卡包底" before the "底" that makes rows. The
// two named kinds carry the sheet's name as caption because sheetCell() uses it to find the cell
// names again.
Look sheetLook(const std::string& b) {
  // Words laid over a button plate: the words alone, the plate shows through.
  if (has(b, "功能列表") || (has(b, "按钮字") && namedSheet(b))) return {Kind::FeatureTitles, b};
  // Grey here tells sheetCell() to paint the cells drained of colour; otherwise each cell takes a
  // tint from its own name.
  if (namedSheet(b)) return {Kind::NamedTiles, b, has(b, "dark") ? kGrey : paletteOf(b)};
  if (has(b, "卡包底")) return {Kind::PackPlates, ""};
  if (hasAny(b, {"num", "数字"})) return {Kind::Digits, "", kGold};
  if (hasAny(b, {"contry", "国家"})) return {Kind::Countries, ""};
  if (hasAny(b, {"runesmalltype", "符文小图标"})) return {Kind::RuneTypes, ""};
  if (has(b, "卡牌背景")) return {Kind::RarityCards, ""};
  if (has(b, "边框")) return {Kind::RarityBands, ""};
  if (has(b, "符文背景")) return {Kind::RuneDiscs, ""};
  if (has(b, "card_back")) return {Kind::CardBack, ""};
  if (has(b, "coins")) return {Kind::Coins, ""};
  if (hasAny(b, {"大图标", "icon"})) return {Kind::Icons, ""};
  if (has(b, "setting")) return {Kind::SettingFaces, ""};
  if (has(b, "帮助")) return {Kind::HelpTitles, ""};
  if (has(b, "怒气")) return {Kind::Gauge, "", kRed};
  if (has(b, "vip")) return {Kind::VipTitles, ""};
  // The arena's rank rows: its first frame is the divider between the top ten and the challenge list.
  if (has(b, "竞技场底")) return {Kind::DividedRows, ""};
  // These words turn up in many names, so they are tried last, once the sheets with a more telling
  // word have been taken.
  if (hasAny(b, {"列表", "条", "底"})) return {Kind::Rows, ""};
  return {Kind::Tiles, ""};
}

// An effect is a burst whatever its name says; other strips go by the first word that matches, and
// a name with none of them still gets a plain pulse.
Look animationLook(const std::string& b, bool effect) {
  if (effect) return {Kind::Burst, "", paletteOf(b)};
  if (hasAny(b, {"连接", "conect", "connect", "loading"})) return {Kind::Spinner, ""};
  if (has(b, "鸟")) return {Kind::Birds, ""};
  if (has(b, "宝箱")) return {Kind::Chest, ""};
  if (has(b, "印章")) return {Kind::StampDrop, "已签", kRed};
  if (has(b, "入侵")) {
    // The disc shows what is left once the word for the event is gone, while the colour is looked
    // up in the full name: "魔入侵" gives the caption "魔" on purple.
    std::string c = captionOf(b);
    cut(c, "入侵");
    return {Kind::Invasion, c, colourOf(b, kRed)};
  }
  if (has(b, "气泡")) return {Kind::Bubble, ""};
  // Laid over a button to draw the eye: it runs round the edge and leaves the caption clear.
  if (has(b, "转圈")) return {Kind::Orbit, "", kGold};
  if (has(b, "news")) return {Kind::NewPulse, ""};
  if (has(b, "glow")) return {Kind::Glow, "", kGold};
  if (has(b, "star")) return {Kind::Twinkle, ""};
  return {Kind::Pulse, "", paletteOf(b)};
}

// The words on the fixture icons' pictures, by their file names.
std::string iconWords(const std::string& file) {
  static const std::map<std::string, std::string> kWords = {
      {"month_card", "月卡"}, {"magic_tower", "魔塔"}, {"stage_battle", "关卡"}, {"achievement", "成就"}};
  // Takes the name with "IMG_" already removed. A file not in the table gives empty text, and its
  // tile is painted without words.
  auto it = kWords.find(file);
  return it == kWords.end() ? "" : it->second;
}

// A long ladder in which the first match returns, so the order is the logic: a rule placed too
// high takes names meant for one below it. Exact names and telling words come first, then rules
// that weigh the size, then broad words such as "条" and "底".
Look classify(const Picture& p) {
  // Three views of one name: s keeps the kind prefix ("btn_", "IMG_") and any "$" suffix, b is
  // without them, and c is what a player would read. Each rule has to use the one that still holds
  // what it tests.
  const std::string s = shortName(p.name), b = baseName(p.name), c = captionOf(b);
  const int w = p.width, h = p.height;
  // Comes before the frame count, because an animation usually has several frames too and would
  // otherwise be painted as a sheet.
  if (p.animation) return animationLook(b, p.effect);
  if (p.frames > 1 || startsWith(s, "clip_")) return sheetLook(b);
  // The track has to be ruled out before the fill, since "uprogress_hp$back" also starts with
  // "uprogress_".
  if (has(s, "$back") || (endsWith(s, "_back") && has(s, "uprogress"))) return {Kind::Track, ""};
  // The fill's colour comes from its name, "uprogress_hp" red and "uprogress_exp" blue, with green
  // where the name gives no hint.
  if (startsWith(s, "uprogress_") || s == "uprogress" || startsWith(s, "bar_")) return {Kind::Fill, "", colourOf(b, kJade)};
  // Whatever is laid over a button plate is its caption.
  if (p.use.plateW > 0) return {hasAny(b, {"胜利", "失败"}) ? Kind::Title : Kind::Caption, c, kGold};
  // Things a name plainly shows.
  if (b == "黑" || hasAny(b, {"遮罩", "阴影"})) return {Kind::Mask, ""};
  // The hub entries' plate: the entry's title is a picture of its own laid over it.
  if (has(b, "功能列表")) return {Kind::Plate, "", kBronze};
  if (has(b, "指针")) return {Kind::Pointer, "", kGold};
  if (has(b, "转盘底")) return {Kind::Wheel, ""};
  if (has(b, "名牌")) return {Kind::Field, ""};
  if (has(b, "剪影")) return {Kind::Figure, ""};
  // A closed stage also carries "未开启", but it is to be a grey stage node, so it is left for the
  // "关卡" rule further down.
  if (has(b, "未开启") && !has(b, "关卡")) return {Kind::Lock, ""};
  if (b == "冒号") return {Kind::Caption, ":"};
  if (b == "标题") return {Kind::Caption, b};  // the label of a title field: the artist's word is the caption
  // A chest, a coloured chip: pictures of things, with no words on them.
  if (has(b, "宝箱") && !hasAny(b, {"打开", "底座", "奖励"})) return {Kind::ChestPicture, ""};
  if (has(b, "碎片") && hasAny(b, {"蓝", "紫", "黄", "红", "绿"})) return {Kind::Gem, "", colourOf(b, kBlue)};
  if (has(b, "面板") || (has(b, "衬") && !has(b, "衬底"))) return {Kind::Panel, ""};
  // A corner piece named only by where it sits frames what lies there; it has no words of its own.
  if (hasAny(b, {"左上", "左下", "右上", "右下"}) && b.size() == std::string_view("右上").size()) return {Kind::Panel, ""};
  if (has(b, "玉符")) return {Kind::Token, ""};
  // "碎片" with a bare number is a piece of the token: 1 to 9 are outlines and 11 to 19 the pieces
  // themselves, both stored as 1 to 9. "碎片3" gives outline 3 and "碎片13" gives part 3. Other
  // numbers, such as 10, go on to the later rules.
  if (startsWith(b, "碎片") && asciiDigits(b.substr(std::string_view("碎片").size()))) {
    const int n = std::stoi(b.substr(std::string_view("碎片").size()));
    if (n >= 1 && n <= 9) return {Kind::PartOutline, std::to_string(n)};
    if (n >= 11 && n <= 19) return {Kind::Part, std::to_string(n - 10)};
  }
  // Compared whole, because "星" is also part of other names, such as "星级底", which is a field.
  if (b == "星" || b == "黑星") return {Kind::Star, "", b == "星" ? kGold : kGrey};
  if (has(b, "锁")) return {Kind::Lock, ""};
  // A page backdrop whose name carries a "+" ("主界面+00") is no plus sign.
  if (has(b, "主界面") && w >= 600 && h >= 600) return {Kind::Background, b};
  if (has(b, "+")) return {Kind::Plus, ""};
  // The view-details strip laid under or over a card picture: a small tab to tap, not a title.
  if (has(b, "查看")) return {Kind::Pill, c, kBlue};
  if (has(b, "说明")) return {Kind::Badge, "?", kBlue};
  if (has(b, "提醒")) return {Kind::Badge, "!", kRed};
  if (has(b, "头像选择")) return {Kind::Frame, ""};
  // Needs the width as well: a narrower "衬底" is no band across the screen and goes on down to the
  // rules for grounds.
  if (has(b, "衬底") && w >= 600) return {Kind::Band, ""};
  if (has(b, "怒气")) return {Kind::Gauge, "", kRed};
  if (has(b, "优势")) return {Kind::Badge, "优", kOrange};
  if (has(b, "不动")) return {Kind::Badge, "定", kBronze};
  if (b == "点点") return {Kind::Dot, ""};
  if (has(b, "new")) return {Kind::NewTag, ""};
  if (has(b, "骷髅")) return {Kind::Skull, ""};
  if (has(b, "沙漏")) return {Kind::Hourglass, ""};
  if (has(b, "三角")) return {Kind::Triangle, ""};
  if (hasAny(b, {"光圈", "手指"})) return {Kind::Ring, ""};
  if (has(b, "间隔线")) return {Kind::Divider, ""};
  if (has(b, "云")) return {Kind::Cloud, ""};
  if (has(b, "骰子")) return {Kind::Dice, ""};
  if (has(b, "旗帜")) return {Kind::Flag, "", kRed};  // the level is written over it
  if (has(b, "卡包")) return {Kind::CardPack, c};
  if (has(b, "关卡")) return {Kind::StageNode, "", has(b, "未开启") ? kGrey : has(b, "隐藏") ? kPurple : kOrange};
  if (has(b, "签到标志")) return {Kind::Stamp, "已签", kRed};
  if (has(b, "标志")) return {Kind::Logo, ""};
  if (has(b, "关闭")) return {Kind::Close, ""};
  // The caption carries the direction for the painter and is not drawn as words. Down is tried
  // first, then up, then left; an arrow whose name gives no direction points right.
  if (hasAny(b, {"前进", "箭头"}))
    return {Kind::Arrow, has(b, "下")                  ? "down"
                         : hasAny(b, {"上", "升"}) ? "up"
                         : has(b, "左")            ? "left"
                                                   : "right"};
  if (has(b, "账号中心") && startsWith(s, "btn_")) return {Kind::Person, ""};
  if (hasAny(b, {"选中", "选择框"})) return {Kind::Highlight, ""};
  if (hasAny(b, {"头像框", "head_frame", "边框"}) && !has(b, "衬底")) return {Kind::Frame, ""};
  // The model pictures' image packages (IMG_s_101, IMG_m_101, IMG_b_101): a figure each.
  const bool modelPicture = startsWith(s, "IMG_") && s.size() > 6 && s[5] == '_' && has("smb", s.substr(4, 1));
  // The ground a portrait is laid on is no portrait itself.
  if (has(b, "半身像") && hasAny(b, {"低", "底"})) return {Kind::Panel, ""};
  // Comes after the rule for portrait grounds above, since those names hold "半身像" as well.
  // Single-character names are compared whole, so "男" inside a longer name does not make it a
  // figure.
  if (hasAny(b, {"头像", "人物", "半身像", "head"}) || b == "男" || b == "女" || modelPicture) return {Kind::Figure, c};
  // Any other icon's image package: a picture of what it is, never a blank one.
  if (startsWith(s, "IMG_"))
    return has(s, "pack") ? Look{Kind::CardPack, "卡包"} : Look{Kind::Tile, iconWords(s.substr(4)), paletteOf(b)};
  // One chapter picture serves every chapter: it must not name the first.
  if (b == "一章图标") return {Kind::Badge, "章", kBronze};
  if (has(b, "卡牌空")) return {Kind::CardBack, ""};
  // A wide plate named after the cards it holds is a row, not a card.
  if ((has(b, "卡牌低") && h * 2 > w) || (has(b, "卡牌") && h > w)) return {Kind::Card, ""};
  // Backgrounds and bands across the screen.
  if (hasAny(b, {"主页底图", "登录背景", "创建角色背景", "对战界面", "更新背景", "加载背景"})) return {Kind::Scene, b};
  if (b == "主界面" || b == "主界面0") return {Kind::Header, ""};
  // Size alone can make a background, but only when the name has no word for a ground or frame; a
  // large pop-up called "底" is to become a panel.
  if (has(b, "背景") || (w >= 640 && h >= 600 && !hasAny(b, {"底", "低", "框"}))) return {Kind::Background, b};
  if (hasAny(b, {"标题"})) return {Kind::Title, c};
  if (w >= 600 && h <= 200 && !hasAny(b, {"信息条", "条"})) return {Kind::Band, ""};
  // Buttons: plates, captioned buttons and round medallions.
  if (startsWith(s, "menubtn_") || startsWith(s, "btn_") || has(b, "按钮") || p.use.buttonSkin) {
    // Used when the name holds no colour word: "按钮3" is grey, but "红按钮3" is red because colourOf()
    // finds "红" first. The numbered names have to be tested before the bare "按钮" that they
    // contain.
    const Rgb fallback = hasAny(b, {"按钮3", "按钮4"}) ? kGrey
                         : has(b, "按钮1")             ? kBlue
                         : has(b, "按钮")              ? kRed
                                                       : paletteOf(b);
    const Rgb colour = colourOf(b, fallback);
    // The VIP badge's plate carries the VIP picture and digits laid over it.
    if (plainPlate(b) || endsWith(b, "底") || p.use.labelled || b == "VIP按钮") return {Kind::Plate, "", colour};
    if (has(b, "回车")) return {Kind::Button, "发送", kJade};
    // A caption that is just a number is shown as a star count: "3" becomes "3★".
    const std::string shown = asciiDigits(c) ? c + "★" : c;
    // Only a square of at least 80 pixels becomes a round button; smaller squares keep the plate,
    // where the caption has more room.
    if (w == h && w >= 80) return {Kind::Medallion, shown, colour};
    return {Kind::Button, shown, colour};
  }
  if (has(b, "聊天显示信息")) return {Kind::ChatGround, ""};
  // A pop-up's whole ground named after the input it holds is a panel, not the input box.
  if (has(b, "输入底") && h >= 150) return {Kind::Panel, ""};
  // Has to precede the "条" rule, or "选择条" would become a row instead of a field.
  if (hasAny(b, {"服务器框", "名字框", "输入", "星级底", "选择条", "回合", "行动力"})) return {Kind::Field, ""};
  if (hasAny(b, {"条", "信息条"})) return {Kind::Row, "", colourOf(b, kBronze)};
  if (hasAny(b, {"底", "低", "框", "弹窗", "panel"})) return {Kind::Panel, ""};
  if (hasAny(b, {"胜利", "失败", "提升", "开放", "战报", "记录", "帮助"}) && !p.use.plateW)
    return {Kind::Title, c, has(b, "失败") ? kGrey : kGold};
  if (w >= 100 && h >= 100) return {Kind::Tile, c, paletteOf(b)};
  // What is left is small and has no known word, so its own name is drawn as a caption. If that
  // came out empty, the picture stays blank.
  return {Kind::Caption, c};
}

// The words describe() begins with. The switch has no default, so a compiler that checks enum
// switches can point out a new kind that lacks a name here; the return after it serves values
// outside the list.
const char* kindName(Kind k) {
  switch (k) {
    case Kind::Background: return "background";
    case Kind::Scene: return "scene";
    case Kind::Header: return "header";
    case Kind::Band: return "band";
    case Kind::Mask: return "mask";
    case Kind::Panel: return "panel";
    case Kind::ChatGround: return "panel with an input well";
    case Kind::Field: return "field";
    case Kind::Row: return "row";
    case Kind::Plate: return "button plate";
    case Kind::Button: return "button";
    case Kind::Medallion: return "round button";
    case Kind::Caption: return "caption";
    case Kind::Title: return "title";
    case Kind::Tile: return "picture";
    case Kind::Figure: return "figure";
    case Kind::Frame: return "frame";
    case Kind::Highlight: return "highlight";
    case Kind::Card: return "card";
    case Kind::CardBack: return "card back";
    case Kind::Track: return "bar track";
    case Kind::Fill: return "bar fill";
    case Kind::Cloud: return "cloud";
    case Kind::Star: return "star";
    case Kind::Lock: return "lock";
    case Kind::Token: return "token";
    case Kind::PartOutline: return "part outline";
    case Kind::Part: return "part";
    case Kind::Plus: return "plus";
    case Kind::Badge: return "badge";
    case Kind::Dot: return "dot";
    case Kind::NewTag: return "new tag";
    case Kind::Skull: return "skull";
    case Kind::Hourglass: return "hourglass";
    case Kind::Triangle: return "triangle";
    case Kind::Ring: return "ring";
    case Kind::Divider: return "divider";
    case Kind::Dice: return "dice";
    case Kind::Flag: return "flag";
    case Kind::CardPack: return "card pack";
    case Kind::StageNode: return "stage";
    case Kind::Logo: return "logo";
    case Kind::Arrow: return "arrow";
    case Kind::Pointer: return "pointer";
    case Kind::Wheel: return "wheel";
    case Kind::ChestPicture: return "chest";
    case Kind::Gem: return "gem";
    case Kind::Stamp: return "stamp";
    case Kind::StampDrop: return "stamp drop";
    case Kind::Close: return "close";
    case Kind::Pill: return "tab";
    case Kind::Person: return "account";
    case Kind::Digits: return "digits";
    case Kind::Countries: return "countries";
    case Kind::RuneTypes: return "rune kinds";
    case Kind::RarityCards: return "card faces";
    case Kind::RarityBands: return "rarity bands";
    case Kind::RuneDiscs: return "rune discs";
    case Kind::Coins: return "currencies";
    case Kind::Icons: return "icons";
    case Kind::SettingFaces: return "setting faces";
    case Kind::HelpTitles: return "help titles";
    case Kind::Gauge: return "gauge";
    case Kind::VipTitles: return "vip titles";
    case Kind::FeatureTitles: return "feature titles";
    case Kind::NamedTiles: return "named tiles";
    case Kind::PackPlates: return "pack plates";
    case Kind::Rows: return "rows";
    case Kind::DividedRows: return "rows after a divider";
    case Kind::Tiles: return "tiles";
    case Kind::Spinner: return "spinner";
    case Kind::Birds: return "birds";
    case Kind::Chest: return "chest";
    case Kind::Invasion: return "invasion";
    case Kind::Bubble: return "bubble";
    case Kind::NewPulse: return "new";
    case Kind::Glow: return "glow";
    case Kind::Orbit: return "orbit";
    case Kind::Twinkle: return "twinkle";
    case Kind::Pulse: return "pulse";
    case Kind::Burst: return "burst";
  }
  return "picture";
}

// ---- painters ----

struct Cell {
  // The space a painter may fill, from (0, 0) to (w, h). Sizes such as radii and line widths are
  // mostly taken from m(), the shorter side, so that they do not swell in a long, flat cell.
  double w, h;
  double m() const { return std::min(w, h); }
};

// A closed path through points given as shares of the cell's width and height.
void polygon(cairo_t* cr, Cell c, std::initializer_list<std::pair<double, double>> points) {
  // Only adds to the path; the caller fills or strokes it. After cairo_new_sub_path there is no
  // current point, so the first cairo_line_to acts as a move and draws no line from an earlier
  // shape.
  cairo_new_sub_path(cr);
  for (auto [x, y] : points) cairo_line_to(cr, c.w * x, c.h * y);
  cairo_close_path(cr);
}

void panel(cairo_t* cr, Cell c, Rgb top = {0.2, 0.17, 0.25}, Rgb bottom = {0.1, 0.08, 0.13}, double alpha = 1) {
  // The outline is set in by half its width, so the stroke stays inside the cell. A 200 x 100 cell
  // gets radius 18 and a line of 2.5; the faint inner rim then lies 6.25 in, with its radius cut
  // to 13 so that the corners run side by side.
  const double r = std::min(18.0, c.m() / 5), lw = std::clamp(c.m() / 40, 1.5, 4.0);
  roundRect(cr, lw / 2, lw / 2, c.w - lw, c.h - lw, r);
  fillDown(cr, 0, c.h, top, bottom, alpha);
  stroke(cr, kGold, lw);
  cairo_new_path(cr);
  roundRect(cr, lw * 2.5, lw * 2.5, c.w - lw * 5, c.h - lw * 5, std::max(0.0, r - lw * 2));
  stroke(cr, kGold, std::max(1.0, lw / 2), 0.45);
  cairo_new_path(cr);
}

// The base for buttons, arrows and menu plates: a body shaded from light to dark, a pale gloss and
// a thin inner rim, laid in that order because each covers part of the one before. A radius of
// half the shorter side gives fully round ends.
void plate(cairo_t* cr, Cell c, Rgb colour, double radius) {
  const double lw = std::clamp(c.m() / 24, 1.5, 3.5);
  roundRect(cr, lw / 2, lw / 2, c.w - lw, c.h - lw, radius);
  fillDown(cr, 0, c.h, light(colour, 0.3), dark(colour, 0.35));
  stroke(cr, dark(colour, 0.6), lw);
  cairo_new_path(cr);
  // A gloss over the upper half and a lighter rim inside.
  roundRect(cr, lw * 2, lw * 2, c.w - lw * 4, c.h * 0.45, std::max(0.0, radius - lw));
  fillDown(cr, lw * 2, c.h * 0.5, kWhite, kWhite, 0.18);
  cairo_new_path(cr);
  roundRect(cr, lw * 1.5, lw * 1.5, c.w - lw * 3, c.h - lw * 3, std::max(0.0, radius - lw));
  stroke(cr, light(colour, 0.55), std::max(1.0, lw / 2), 0.7);
  cairo_new_path(cr);
}

void medallion(cairo_t* cr, Cell c, Rgb colour) {
  // Built from the bottom up as shadow, gold rim, coloured face and gloss. The gold shows because
  // the face has a radius of 0.8 r against the rim's 0.94 r; a wider face would hide it.
  const double cx = c.w / 2, cy = c.h / 2, r = c.m() / 2 - 1;
  cairo_arc(cr, cx, cy + r * 0.04, r * 0.98, 0, 2 * kPi);
  rgb(cr, kBlack, 0.35);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r * 0.94, 0, 2 * kPi);
  fillRadial(cr, cx, cy, r, {1, 0.93, 0.62}, {0.66, 0.44, 0.12});
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * kPi);
  fillRadial(cr, cx, cy, r * 0.8, light(colour, 0.4), dark(colour, 0.45));
  stroke(cr, dark(kGold, 0.5), std::max(1.0, r / 30));
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy - r * 0.3, r * 0.55, kPi * 1.1, kPi * 1.9);
  // Runs back the other way under the first arc, so the two close into a crescent on the upper
  // half of the face rather than a full disc of light.
  cairo_arc_negative(cr, cx, cy - r * 0.05, r * 0.62, kPi * 1.85, kPi * 1.15);
  cairo_close_path(cr);
  rgb(cr, kWhite, 0.22);
  cairo_fill(cr);
}

void silhouette(cairo_t* cr, Cell c, bool woman) {
  // Upright cells, more than 1.3 times as high as wide, get a smaller head set higher to leave
  // room for the robe. A 100 x 150 cell has radius 17 at y = 42, a 100 x 100 cell radius 20 at y =
  // 40.
  const double cx = c.w / 2, tall = c.h / c.w, headR = c.w * (tall > 1.3 ? 0.17 : 0.2);
  const double headY = tall > 1.3 ? c.h * 0.28 : c.h * 0.4;
  cairo_new_path(cr);
  // Shoulders and robe down to the bottom.
  cairo_move_to(cr, cx - c.w * 0.44, c.h);
  cairo_curve_to(cr, cx - c.w * 0.44, headY + headR * 1.6, cx - c.w * 0.2, headY + headR * 1.2, cx, headY + headR * 1.15);
  cairo_curve_to(cr, cx + c.w * 0.2, headY + headR * 1.2, cx + c.w * 0.44, headY + headR * 1.6, cx + c.w * 0.44, c.h);
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, headY, headR, 0, 2 * kPi);
  if (woman) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, headY - headR * 1.05, headR * 0.5, 0, 2 * kPi);  // the bun
    cairo_save(cr);  // hair falling to the shoulders
    // Stretches a unit circle into an oval. Cairo fixes path points as they are added, so
    // restoring the matrix below leaves the oval in place and the later gradient unstretched.
    cairo_translate(cr, cx, headY + headR * 0.5);
    cairo_scale(cr, headR * 1.25, headR * 1.6);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
  } else {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - headR * 0.35, headY - headR * 0.8);  // the topknot
    cairo_line_to(cr, cx, headY - headR * 1.6);
    cairo_line_to(cr, cx + headR * 0.35, headY - headR * 0.8);
    cairo_close_path(cr);
  }
  // Body, head and hair are one path filled once, so no seams show where they overlap. That relies
  // on the winding fill rule, which draw() sets; even-odd would cut holes at the overlaps.
  fillDown(cr, headY - headR, c.h, {0.16, 0.14, 0.2}, {0.05, 0.04, 0.07});
  cairo_new_path(cr);
  // A gold collar down the robe.
  cairo_move_to(cr, cx - c.w * 0.16, headY + headR * 1.3);
  cairo_line_to(cr, cx, headY + headR * 2.6);
  cairo_line_to(cr, cx + c.w * 0.16, headY + headR * 1.3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  stroke(cr, woman ? Rgb{0.9, 0.45, 0.55} : kGold, std::max(1.0, c.w / 40), 0.8);
  cairo_new_path(cr);
}

void figure(cairo_t* cr, Cell c, const std::string& name) {
  const bool woman = hasAny(name, {"女", "美女"});
  // The backdrop follows the name: pink for a woman, blue for a man, otherwise a hashed colour, so
  // that unnamed figures still differ from one another.
  const Rgb back = woman ? Rgb{0.78, 0.42, 0.52} : has(name, "男") ? Rgb{0.3, 0.44, 0.7} : paletteOf(name);
  roundRect(cr, 1, 1, c.w - 2, c.h - 2, std::min(12.0, c.m() / 8));
  fillRadial(cr, c.w / 2, c.h * 0.4, std::max(c.w, c.h) * 0.7, light(back, 0.35), dark(back, 0.55));
  cairo_save(cr);
  // fillRadial() left the rounded rectangle as the path, and here it becomes the clip that keeps
  // the shoulders inside the corners. The restore below lifts it, so the gold border is drawn
  // uncut.
  cairo_clip(cr);
  silhouette(cr, c, woman);
  cairo_restore(cr);
  cairo_new_path(cr);
  roundRect(cr, 1.5, 1.5, c.w - 3, c.h - 3, std::min(12.0, c.m() / 8));
  stroke(cr, kGold, std::clamp(c.m() / 30, 2.0, 5.0));
  cairo_new_path(cr);
}

void frame(cairo_t* cr, Cell c) {
  // Three strokes of falling width on one path give a bevel: with a shorter side of 60 they are 6,
  // 3.3 and 1 wide. The middle is not filled, so what lies under the frame shows through.
  const double lw = std::clamp(c.m() / 10, 2.0, 8.0);
  roundRect(cr, lw / 2, lw / 2, c.w - lw, c.h - lw, std::min(10.0, c.m() / 6));
  stroke(cr, dark(kGold, 0.45), lw);
  stroke(cr, kGold, lw * 0.55);
  stroke(cr, {1, 0.95, 0.7}, std::max(1.0, lw * 0.15));
  cairo_new_path(cr);
}

// Eleven points across the width alternate between valleys, up to 0.15 of the height above the
// base, and peaks, 0.55 to 1 of it. base is the y of the foot line, and the shape is filled from
// there down to the bottom of the cell.
void mountains(cairo_t* cr, Cell c, double base, double height, Rgb colour, double alpha, unsigned seed) {
  cairo_move_to(cr, 0, c.h);
  cairo_line_to(cr, 0, base);
  const int peaks = 5;
  for (int i = 0; i <= peaks * 2; ++i) {
    // A small generator of its own keeps the ridge the same for the same seed. Unsigned arithmetic
    // wraps by definition, so the overflow is harmless; bits 8 to 15 are used because the lowest
    // bits of such a sequence repeat soon.
    seed = seed * 1103515245u + 12345u;
    const double jitter = ((seed >> 8) & 255) / 255.0;
    const double x = c.w * i / (peaks * 2.0);
    const double y = i % 2 ? base - height * (0.55 + 0.45 * jitter) : base - height * 0.15 * jitter;
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, c.w, c.h);
  cairo_close_path(cr);
  fillDown(cr, base - height, c.h, colour, dark(colour, 0.4), alpha);
  cairo_new_path(cr);
}

void pagoda(cairo_t* cr, double cx, double baseY, double w, Rgb body, Rgb roof) {
  for (int storey = 0; storey < 3; ++storey) {
    // Each storey is narrower by 0.22 of w and stands 0.42 of w higher. With w = 100 and a base at
    // 300 the roof lines fall at 258, 216 and 174, with widths of 100, 78 and 56. Painting goes
    // upwards, so each body covers the tip of the roof below.
    const double sw = w * (1 - storey * 0.22), top = baseY - w * 0.42 * (storey + 1);
    cairo_rectangle(cr, cx - sw * 0.32, top + w * 0.12, sw * 0.64, w * 0.3);
    rgb(cr, body);
    cairo_fill(cr);
    cairo_move_to(cr, cx - sw * 0.62, top + w * 0.1);
    cairo_curve_to(cr, cx - sw * 0.4, top + w * 0.14, cx - sw * 0.2, top, cx, top - w * 0.04);
    cairo_curve_to(cr, cx + sw * 0.2, top, cx + sw * 0.4, top + w * 0.14, cx + sw * 0.62, top + w * 0.1);
    cairo_line_to(cr, cx + sw * 0.45, top + w * 0.16);
    cairo_line_to(cr, cx - sw * 0.45, top + w * 0.16);
    cairo_close_path(cr);
    rgb(cr, roof);
    cairo_fill(cr);
  }
}

void wall(cairo_t* cr, Cell c, double top, double height, Rgb colour) {
  cairo_rectangle(cr, 0, top, c.w, height);
  const double merlon = std::max(8.0, c.w / 40);
  // The teeth go into the same path as the wall and share its fill, so no seam shows between them.
  // Each step covers a tooth and an equal gap.
  for (double x = 0; x < c.w; x += merlon * 2) cairo_rectangle(cr, x, top - merlon * 0.6, merlon, merlon * 0.6);
  fillDown(cr, top - merlon, top + height, colour, dark(colour, 0.35));
  cairo_new_path(cr);
}

void scene(cairo_t* cr, Cell c, const std::string& b) {
  struct Sky {
    Rgb top, bottom, hills;
  };
  // Starts from dusk and lets the name replace it; the first matching word wins. Later steps look
  // at the name again for the moon, the town wall and the single pagoda.
  Sky sky{{0.1, 0.12, 0.3}, {0.85, 0.5, 0.35}, {0.16, 0.14, 0.24}};  // dusk: the sign-in screens
  if (has(b, "主页")) sky = {{0.42, 0.66, 0.9}, {0.86, 0.93, 0.9}, {0.36, 0.56, 0.42}};
  else if (has(b, "创建角色")) sky = {{0.42, 0.12, 0.1}, {0.9, 0.66, 0.36}, {0.36, 0.16, 0.1}};
  else if (has(b, "对战")) sky = {{0.16, 0.14, 0.2}, {0.52, 0.42, 0.3}, {0.3, 0.22, 0.14}};
  else if (has(b, "加载") || has(b, "更新")) sky = {{0.06, 0.07, 0.14}, {0.24, 0.2, 0.36}, {0.1, 0.09, 0.16}};
  cairo_rectangle(cr, 0, 0, c.w, c.h);
  fillDown(cr, 0, c.h, sky.top, sky.bottom);
  cairo_new_path(cr);
  if (!has(b, "主页") && !has(b, "创建角色")) {  // a moon high on the sky
    cairo_arc(cr, c.w * 0.16, c.h * 0.09, c.w * 0.06, 0, 2 * kPi);
    fillRadial(cr, c.w * 0.16, c.h * 0.09, c.w * 0.06, {1, 0.98, 0.88}, {1, 0.86, 0.6}, 0.95, 0.75);
    cairo_new_path(cr);
  }
  // The picture's name fixes the hills: the same scene has the same skyline each time it is drawn
  // in a run, and two scenes mostly differ.
  const unsigned seed = static_cast<unsigned>(hashOf(b));
  // The far ridge is painted first, paler and slightly clear, so that the near one can cover its
  // foot. The second call derives another seed to keep the two ridges from having the same
  // outline.
  mountains(cr, c, c.h * 0.55, c.h * 0.2, mix(sky.hills, sky.bottom, 0.5), 0.8, seed);
  mountains(cr, c, c.h * 0.68, c.h * 0.16, sky.hills, 1, seed * 7u + 3u);
  if (has(b, "主页")) {
    // The order makes the depth: the wall, the pagodas in front of it with their feet at 0.75 h,
    // then a strip of grass from 0.84 h, exactly where the wall ends.
    wall(cr, c, c.h * 0.74, c.h * 0.1, {0.62, 0.5, 0.38});
    pagoda(cr, c.w * 0.5, c.h * 0.75, c.w * 0.3, {0.55, 0.2, 0.14}, {0.2, 0.24, 0.3});
    pagoda(cr, c.w * 0.14, c.h * 0.75, c.w * 0.14, {0.55, 0.2, 0.14}, {0.2, 0.24, 0.3});
    pagoda(cr, c.w * 0.86, c.h * 0.75, c.w * 0.14, {0.55, 0.2, 0.14}, {0.2, 0.24, 0.3});
    cairo_rectangle(cr, 0, c.h * 0.84, c.w, c.h * 0.16);
    fillDown(cr, c.h * 0.84, c.h, {0.45, 0.62, 0.32}, {0.26, 0.4, 0.2});
    cairo_new_path(cr);
  } else if (has(b, "登录") || has(b, "对战")) {
    pagoda(cr, c.w * 0.26, c.h * 0.7, c.w * 0.22, dark(sky.hills, 0.3), dark(sky.hills, 0.5));
  }
  // A soft vignette.
  cairo_rectangle(cr, 0, 0, c.w, c.h);
  // Clear out to 0.4 of the shorter side, then darkening towards a circle of 0.75 of the longer
  // one. On 640 x 960 the corners lie about 577 from the middle, between radii 256 and 720, and so
  // get about 0.31 of black rather than the full 0.45.
  cairo_pattern_t* v = cairo_pattern_create_radial(c.w / 2, c.h / 2, c.m() * 0.4, c.w / 2, c.h / 2, std::max(c.w, c.h) * 0.75);
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.45);
  cairo_set_source(cr, v);
  cairo_fill(cr);
  cairo_pattern_destroy(v);
}

void background(cairo_t* cr, Cell c, const std::string& b) {
  const Rgb base = has(b, "背景1") ? Rgb{0.22, 0.3, 0.42} : paletteOf(b);
  cairo_rectangle(cr, 0, 0, c.w, c.h);
  fillDown(cr, 0, c.h, light(base, 0.15), dark(base, 0.55));
  cairo_new_path(cr);
  for (int i = 0; i < 3; ++i) {  // soft light patches
    // The patches sit at 0.2, 0.5 and 0.8 of the width, the middle one lower. Their light fades to
    // nothing at the rim, so no circle edge is seen.
    const double x = c.w * (0.2 + 0.3 * i), y = c.h * (0.25 + 0.2 * (i % 2)), r = c.m() * 0.45;
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    fillRadial(cr, x, y, r, kWhite, kWhite, 0.12, 0);
    cairo_new_path(cr);
  }
}

void band(cairo_t* cr, Cell c, bool top) {
  cairo_rectangle(cr, 0, 0, c.w, c.h);
  fillDown(cr, 0, c.h, {0.3, 0.2, 0.14}, {0.14, 0.09, 0.07}, 0.94);
  cairo_new_path(cr);
  const double lw = std::max(2.0, c.h / 30);
  // top means a band at the top of the screen, with its gold lines along the lower edge; otherwise
  // they run along the upper one. For a height of 60 the line unit is 2, so the lines lie at 58
  // and 54, or at 2 and 6.
  for (double y : {top ? c.h - lw : lw, top ? c.h - lw * 3 : lw * 3}) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, c.w, y);
    // Comparing doubles with == holds here because y comes from the same expressions. It picks out
    // the line nearest the edge, which is drawn at full width, the other at half.
    stroke(cr, kGold, y == lw || y == c.h - lw ? lw : lw / 2, 0.85);
    cairo_new_path(cr);
  }
}

// A wallpaper that tiles: a dark ground with a faint window lattice of 32 px cells.
void lattice(cairo_t* cr, Cell c) {
  cairo_rectangle(cr, 0, 0, c.w, c.h);
  rgb(cr, {0.2, 0.14, 0.11});
  cairo_fill(cr);
  // Each diamond keeps 4 pixels clear of its 32-pixel cell, so nothing crosses a cell border and
  // copies of a picture whose sides are multiples of 32 join without a break.
  for (double y = 0; y <= c.h; y += 32)
    for (double x = 0; x <= c.w; x += 32) {
      cairo_move_to(cr, x + 16, y + 4);
      cairo_line_to(cr, x + 28, y + 16);
      cairo_line_to(cr, x + 16, y + 28);
      cairo_line_to(cr, x + 4, y + 16);
      cairo_close_path(cr);
    }
  stroke(cr, kGold, 1.5, 0.1);
  cairo_new_path(cr);
}

void cloud(cairo_t* cr, double cx, double cy, double w, double h) {
  const double puffs[][3] = {{-0.3, 0.1, 0.28}, {-0.08, -0.12, 0.36}, {0.2, -0.02, 0.3}, {0.36, 0.14, 0.22}, {0, 0.18, 0.3}};
  for (const auto& p : puffs) {
    // The radius goes by the smaller of the width and twice the height, so a long, flat cloud does
    // not get puffs far taller than itself.
    const double r = p[2] * std::min(w, h * 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + p[0] * w, cy + p[1] * h, r, 0, 2 * kPi);
  }
  // The puffs overlap and are filled together at half strength. With winding they merge into one
  // even shape; filling them one by one would show each overlap as a denser patch.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  fillDown(cr, cy - h / 2, cy + h / 2, kWhite, {0.86, 0.9, 0.96}, 0.5);
  cairo_new_path(cr);
}

void clouds(cairo_t* cr, Cell c) {
  // About one cloud for each 2.2 heights of width, rounded down but at least one: a 500 x 100
  // strip gets two.
  const int n = std::max(1, static_cast<int>(c.w / (c.h * 2.2)));
  for (int i = 0; i < n; ++i) {
    const double cw = c.w / n;
    cloud(cr, cw * (i + 0.5), c.h * (i % 2 ? 0.55 : 0.45), cw * 0.8, c.h * 0.7);
  }
}

// Draws currency number i in the middle of the cell. From 5 on it is a gem in the rank colour for
// i, and since rarity() stops at its last colour those are red.
void coinIcon(cairo_t* cr, Cell c, int i) {
  const double cx = c.w / 2, cy = c.h / 2, r = c.m() * 0.42;
  cairo_new_path(cr);
  switch (i) {
    case 0:  // coin
      cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
      fillRadial(cr, cx, cy, r, {1, 0.95, 0.6}, {0.78, 0.52, 0.1});
      stroke(cr, {0.5, 0.3, 0.05}, std::max(1.0, r / 8));
      cairo_new_path(cr);
      cairo_rectangle(cr, cx - r * 0.3, cy - r * 0.3, r * 0.6, r * 0.6);
      stroke(cr, {0.55, 0.33, 0.05}, std::max(1.0, r / 7));
      break;
    case 1:  // crystal
      cairo_move_to(cr, cx, cy - r);
      cairo_line_to(cr, cx + r * 0.8, cy - r * 0.2);
      cairo_line_to(cr, cx, cy + r);
      cairo_line_to(cr, cx - r * 0.8, cy - r * 0.2);
      cairo_close_path(cr);
      fillDown(cr, cy - r, cy + r, {0.7, 0.92, 1}, {0.15, 0.4, 0.85});
      stroke(cr, {0.05, 0.2, 0.45}, std::max(1.0, r / 9));
      break;
    case 2:  // ticket
      roundRect(cr, cx - r, cy - r * 0.6, r * 2, r * 1.2, r * 0.2);
      fillDown(cr, cy - r, cy + r, light(kPurple, 0.4), kPurple);
      stroke(cr, dark(kPurple, 0.5), std::max(1.0, r / 9));
      cairo_new_path(cr);
      star(cr, cx, cy, r * 0.4);
      rgb(cr, kGold);
      cairo_fill(cr);
      break;
    case 3:  // stamina: a bolt
      cairo_move_to(cr, cx + r * 0.2, cy - r);
      cairo_line_to(cr, cx - r * 0.55, cy + r * 0.1);
      cairo_line_to(cr, cx - r * 0.05, cy + r * 0.1);
      cairo_line_to(cr, cx - r * 0.25, cy + r);
      cairo_line_to(cr, cx + r * 0.55, cy - r * 0.15);
      cairo_line_to(cr, cx + r * 0.05, cy - r * 0.15);
      cairo_close_path(cr);
      fillDown(cr, cy - r, cy + r, {1, 0.95, 0.5}, kOrange);
      stroke(cr, kBrown, std::max(1.0, r / 10));
      break;
    case 4:  // flower
      // Petals 72 degrees apart. Each arc starts a new sub-path, otherwise cairo would join one
      // petal to the next with a line.
      for (int k = 0; k < 5; ++k) {
        const double a = k * 2 * kPi / 5;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + r * 0.5 * std::cos(a), cy + r * 0.5 * std::sin(a), r * 0.45, 0, 2 * kPi);
      }
      rgb(cr, {0.95, 0.5, 0.65});
      cairo_fill(cr);
      cairo_arc(cr, cx, cy, r * 0.3, 0, 2 * kPi);
      rgb(cr, kGold);
      cairo_fill(cr);
      break;
    default:  // pills and the rest: a round gem
      cairo_arc(cr, cx, cy, r * 0.85, 0, 2 * kPi);
      fillRadial(cr, cx, cy, r, light(rarity(i), 0.5), dark(rarity(i), 0.2));
      stroke(cr, dark(rarity(i), 0.6), std::max(1.0, r / 9));
      break;
  }
  cairo_new_path(cr);
}

void burst(cairo_t* cr, Cell c, Rgb colour, int f, int n) {
  // Counts from f + 1, so the first frame already shows something and the last has t = 1. Over
  // four frames the fade is 0.94, 0.75, 0.44 and 0: the burst grows, thins and ends fully clear.
  const double t = (f + 1.0) / n, cx = c.w / 2, cy = c.h / 2, r = c.m() * 0.48;
  const double fade = 1 - t * t;
  cairo_arc(cr, cx, cy, r * (0.2 + 0.8 * t), 0, 2 * kPi);
  fillRadial(cr, cx, cy, r * (0.2 + 0.8 * t), light(colour, 0.8), colour, 0.8 * fade, 0);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * (0.15 + 0.8 * t), 0, 2 * kPi);
  stroke(cr, light(colour, 0.4), std::max(1.5, r * 0.08 * (1 - t)), fade);
  cairo_new_path(cr);
  for (int k = 0; k < 8; ++k) {
    const double a = k * kPi / 4 + t, d = r * (0.25 + 0.7 * t);
    cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a), std::max(1.5, r * 0.06 * (1.2 - t)), 0, 2 * kPi);
    rgb(cr, light(colour, 0.6), fade);
    cairo_fill(cr);
  }
}

// wing runs from -1 to 1 and moves the tips up or down by half of s while the body stays put.
// Feeding it a sine gives the flap.
void bird(cairo_t* cr, double x, double y, double s, double wing) {
  cairo_move_to(cr, x - s, y - s * 0.5 * wing);
  cairo_curve_to(cr, x - s * 0.5, y - s * 0.4 * wing - s * 0.2, x - s * 0.2, y - s * 0.1, x, y + s * 0.1);
  cairo_curve_to(cr, x + s * 0.2, y - s * 0.1, x + s * 0.5, y - s * 0.4 * wing - s * 0.2, x + s, y - s * 0.5 * wing);
  cairo_curve_to(cr, x + s * 0.5, y - s * 0.1 * wing, x + s * 0.2, y + s * 0.15, x, y + s * 0.35);
  cairo_curve_to(cr, x - s * 0.2, y + s * 0.15, x - s * 0.5, y - s * 0.1 * wing, x - s, y - s * 0.5 * wing);
  cairo_close_path(cr);
  rgb(cr, {0.15, 0.15, 0.2}, 0.85);
  cairo_fill(cr);
}

// A round red seal with its words, a little turned.
void stamp(cairo_t* cr, Cell c, const std::string& words, double alpha) {
  const double r = c.m() * 0.42, cx = c.w / 2, cy = c.h / 2;
  cairo_save(cr);
  // The seal is drawn at full strength in a group and laid down once with the alpha. Painted
  // directly with it, the places where strokes overlap would look denser than the rest.
  cairo_push_group(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  stroke(cr, kRed, std::max(2.0, r / 7));
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * kPi);
  stroke(cr, kRed, std::max(1.0, r / 16));
  cairo_new_path(cr);
  // Turns the words about the centre, about 17 degrees anticlockwise; the rings are already drawn.
  // Ending the group also undoes this transform, so the paint that follows is not turned.
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -0.3);
  cairo_translate(cr, -cx, -cy);
  text(cr, words, cx - r * 0.7, cy - r * 0.45, r * 1.4, r * 0.9, {{0.85, 0.15, 0.12}, {0.7, 0.08, 0.06}, kWhite, 0.05, 0.9});
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// lift is how far the lid rises in pixels, and glow, from 0 to 1, is the strength of the light
// behind it. The clasp moves by half the lift, which keeps it between lid and body.
void chest(cairo_t* cr, Cell c, double lift, double glow) {
  const double w = c.w * 0.7, h = c.h * 0.5, x = (c.w - w) / 2, y = c.h * 0.42;
  if (glow > 0) {
    cairo_arc(cr, c.w / 2, y, c.m() * 0.45, 0, 2 * kPi);
    fillRadial(cr, c.w / 2, y, c.m() * 0.45, {1, 0.95, 0.6}, kGold, 0.8 * glow, 0);
    cairo_new_path(cr);
  }
  roundRect(cr, x, y, w, h, 4);
  fillDown(cr, y, y + h, {0.62, 0.36, 0.16}, {0.36, 0.18, 0.08});
  stroke(cr, kGold, 2.5);
  cairo_new_path(cr);
  roundRect(cr, x - 2, y - h * 0.45 - lift, w + 4, h * 0.5, 6);
  fillDown(cr, y - h * 0.5, y, {0.72, 0.42, 0.2}, {0.45, 0.24, 0.1});
  stroke(cr, kGold, 2.5);
  cairo_new_path(cr);
  cairo_rectangle(cr, c.w / 2 - 5, y - 6 - lift * 0.5, 10, 12);
  rgb(cr, kGold);
  cairo_fill(cr);
}

void spinner(cairo_t* cr, Cell c, int f, int n) {
  const int dots = 8;
  const bool row = c.w > c.h * 2;
  for (int k = 0; k < dots; ++k) {
    // phase is how far dot k lies after the leading one, as a share of the ring; adding four full
    // rounds keeps fmod's argument from going negative. With eight frames at f = 2, dot 2 has
    // phase 0 and alpha 1, dot 3 has 0.91 and dot 1 has 0.34.
    const double phase = std::fmod(double(k - f * dots / double(n)) + dots * 4, dots) / dots;
    const double a = 0.25 + 0.75 * (1 - phase);
    double x, y, r;
    if (row) {
      x = c.w * (k + 0.5) / dots, y = c.h / 2, r = std::min(c.h * 0.22, c.w / dots * 0.35);
    } else {
      const double ang = k * 2 * kPi / dots - kPi / 2;
      x = c.w / 2 + c.m() * 0.34 * std::cos(ang), y = c.h / 2 + c.m() * 0.34 * std::sin(ang), r = c.m() * 0.08;
    }
    cairo_arc(cr, x, y, r * (0.7 + 0.3 * a), 0, 2 * kPi);
    rgb(cr, mix(kGold, kWhite, a * 0.6), a);
    cairo_fill(cr);
  }
}

// The nine faces of the settings hub, in its order.
const char* const kSettingFaces[] = {"卡牌", "符文", "成就", "战报", "更新", "设置", "通缉", "帮助", "邮件"};
// The country and rune-type sheets in the frame order the game picks their frames by (country 4, 8, 2, 1;
// rune type 4, 1, 2, 8), so that a badge shows the country or rune type it stands for.
const char* const kCountries[] = {"吴", "群", "蜀", "魏"};
const char* const kRunes[] = {"风", "火", "林", "山"};
const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二",
                                 "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十", "二十一",
                                 "二十二", "二十三", "二十四"};

template <size_t N>
std::string pick(const char* const (&list)[N], int i) {
  // Past the end of the list the cell shows its number instead: index 4 of four names gives "5".
  // The sign is tested before the cast, because a negative int would turn into a huge size_t.
  return i >= 0 && static_cast<size_t>(i) < N ? list[i] : std::to_string(i + 1);
}

void disc(cairo_t* cr, Cell c, Rgb colour, const std::string& caption, double size = 0.46) {
  // size is the radius as a share of the shorter side. With 0.46 the border, an eighth of the
  // radius wide and half outside it, reaches 0.489 and still fits the cell.
  const double r = c.m() * size;
  cairo_arc(cr, c.w / 2, c.h / 2, r, 0, 2 * kPi);
  fillRadial(cr, c.w / 2, c.h / 2, r, light(colour, 0.45), dark(colour, 0.35));
  stroke(cr, kGold, std::max(1.0, r / 8));
  cairo_new_path(cr);
  text(cr, caption, c.w / 2 - r * 0.8, c.h / 2 - r * 0.8, r * 1.6, r * 1.6, kWhiteInk);
}

// Declared ahead because the two painters call each other: sheetCell() uses single() for the card
// pack on a plate, and single() passes the card back to sheetCell(). Neither of those kinds is
// handed back again, so the calls end.
void single(cairo_t* cr, Cell c, const Look& look, const Picture& p);

// Paints cell i of a sheet of n. Most kinds need just i; n matters to the gauge, for its share,
// and to Icons, for telling the long settings sheet from the short one.
void sheetCell(cairo_t* cr, Cell c, const Look& look, int i, int n) {
  switch (look.kind) {
    case Kind::Digits:
      text(cr, std::to_string(i % 10), 0, 0, c.w, c.h, {{1, 1, 0.85}, {1, 0.75, 0.2}, kBrown, 0.12, 0.92});
      break;
    // The colour is looked up from the same word the badge shows, so the two cannot drift apart. A
    // cell past the list shows a number, which matches no colour word, and turns grey.
    case Kind::Countries: disc(cr, c, colourOf(pick(kCountries, i), kGrey), pick(kCountries, i)); break;
    case Kind::RuneTypes: disc(cr, c, colourOf(pick(kRunes, i), kGrey), pick(kRunes, i)); break;
    case Kind::RarityCards: {
      roundRect(cr, 2, 2, c.w - 4, c.h - 4, c.m() / 14);
      fillDown(cr, 0, c.h, light(rarity(i), 0.5), dark(rarity(i), 0.3));
      stroke(cr, dark(rarity(i), 0.6), 3);
      cairo_new_path(cr);
      for (int k = 0; k < 6; ++k) {  // faint diagonal rays
        cairo_move_to(cr, c.w * (k / 3.0 - 0.5), c.h);
        cairo_line_to(cr, c.w * (k / 3.0), 0);
      }
      stroke(cr, kWhite, c.w / 18, 0.08);
      cairo_new_path(cr);
      break;
    }
    case Kind::RarityBands:
      cairo_rectangle(cr, 0, 0, c.w, c.h);
      // Starts one rank up: cell 0 is green, not grey, and cells from 4 on are red.
      fillDown(cr, 0, c.h, light(rarity(i + 1), 0.4), dark(rarity(i + 1), 0.3));
      cairo_new_path(cr);
      cairo_rectangle(cr, 1, 1, c.w - 2, c.h - 2);
      stroke(cr, kGold, 2);
      cairo_new_path(cr);
      break;
    case Kind::RuneDiscs: {  // the backing of a head or rune by rarity: a bevelled tile
      const double lw = std::max(2.0, c.m() / 28);
      roundRect(cr, lw, lw, c.w - 2 * lw, c.h - 2 * lw, c.m() / 8);
      fillRadial(cr, c.w / 2, c.h / 2, c.m() * 0.7, light(rarity(i), 0.45), dark(rarity(i), 0.45));
      // The dark stroke is twice as wide as the gold one laid over it, which leaves a dark edge on
      // both sides of the gold.
      stroke(cr, dark(rarity(i), 0.6), lw * 2);
      stroke(cr, kGold, lw);
      cairo_new_path(cr);
      break;
    }
    case Kind::CardBack: {
      roundRect(cr, 2, 2, c.w - 4, c.h - 4, c.m() / 14);
      fillDown(cr, 0, c.h, i ? Rgb{0.3, 0.22, 0.5} : Rgb{0.5, 0.16, 0.14}, i ? Rgb{0.12, 0.08, 0.25} : Rgb{0.22, 0.06, 0.05});
      stroke(cr, kGold, 3);
      cairo_new_path(cr);
      const double step = c.m() / 6;
      for (double x = -c.h; x < c.w + c.h; x += step) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + c.h, c.h);
        cairo_move_to(cr, x, c.h);
        cairo_line_to(cr, x + c.h, 0);
      }
      cairo_save(cr);
      roundRect(cr, 8, 8, c.w - 16, c.h - 16, c.m() / 16);
      cairo_clip(cr);
      cairo_new_path(cr);
      // Each line moves right by the cell's height on its way across, so the lines have to begin
      // that far left of the cell to cover its left part as well. The clip trims what sticks out.
      for (double x = -c.h; x < c.w + c.h; x += step) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + c.h, c.h);
        cairo_move_to(cr, x, c.h);
        cairo_line_to(cr, x + c.h, 0);
      }
      stroke(cr, kGold, 1, 0.25);
      cairo_restore(cr);
      cairo_new_path(cr);
      disc(cr, c, i ? kPurple : kRed, "将", 0.2);
      break;
    }
    case Kind::Coins:
    case Kind::Icons:
      if (look.kind == Kind::Icons && n > 7) {
        // The first three bytes are the first Chinese character in UTF-8. A numbered cell past the
        // list stays whole, as it is shorter than that.
        disc(cr, c, paletteOf(std::to_string(i * 7)), pick(kSettingFaces, i).substr(0, 3), 0.44);
      } else {
        const int order[] = {0, 1, 2, 3, 6, 4, 5};  // the big icons list pill before flower
        // The table has seven entries and serves just the icon sheet; the i < 7 test keeps the
        // read inside it. Currency sheets use the frame number as it is.
        coinIcon(cr, c, look.kind == Kind::Icons && i < 7 ? order[i] : i);
      }
      break;
    case Kind::SettingFaces:
      medallion(cr, c, paletteOf(pick(kSettingFaces, i)));
      text(cr, pick(kSettingFaces, i), c.w * 0.2, c.h * 0.25, c.w * 0.6, c.h * 0.5, kWhiteInk);
      break;
    case Kind::HelpTitles:
      text(cr, "第" + pick(kNumerals, i) + "篇", 0, 0, c.w, c.h, kGoldInk);
      break;
    case Kind::Gauge: {
      // A tube along the left edge, filling from the bottom: the head it belongs to lies beside it, uncovered.
      const double w = std::max(8.0, c.w * 0.18), x = 2, top = 4, h = c.h - 8;
      roundRect(cr, x, top, w, h, w / 2);
      rgb(cr, {0.1, 0.06, 0.08}, 0.85);
      cairo_fill_preserve(cr);
      stroke(cr, kGold, 1.5);
      cairo_new_path(cr);
      // The first frame is empty and the last full: five frames give 0, 0.25, 0.5, 0.75 and 1. A
      // single frame counts as full, which is why draw() asks for frame 0 of 2 when it wants an
      // empty tube.
      const double share = n > 1 ? double(i) / (n - 1) : 1;
      cairo_save(cr);
      // The fill is painted in its full shape and cut to the share from the bottom. Its ends stay
      // round and its colours stay fixed to the tube instead of stretching with the level.
      cairo_rectangle(cr, 0, top + h - h * share, c.w, h * share);
      cairo_clip(cr);
      roundRect(cr, x + 2, top + 2, w - 4, h - 4, (w - 4) / 2);
      fillDown(cr, top, top + h, {1, 0.75, 0.3}, {0.75, 0.1, 0.08});
      cairo_restore(cr);
      cairo_new_path(cr);
      break;
    }
    case Kind::VipTitles: text(cr, "VIP " + std::to_string(i + 1), 0, 0, c.w, c.h, kGoldInk); break;
    case Kind::FeatureTitles:
    case Kind::NamedTiles: {
      // Finds the sheet again from the name carried as caption. With no sheet, or more cells than
      // names, the cell shows its number.
      const NamedSheet* sheet = namedSheet(look.caption);
      const std::string name = sheet && static_cast<size_t>(i) < sheet->names.size() ? std::string(sheet->names[i])
                                                                                      : std::to_string(i + 1);
      if (look.kind == Kind::NamedTiles) {
        // A grey Look marks the dark version of a sheet, which keeps its names but gives up their
        // colours and is shaded deeper. Otherwise a name without a colour word falls back on its
        // hashed colour.
        const Rgb tint = look.colour.r == kGrey.r ? kGrey : colourOf(name, paletteOf(name));
        panel(cr, c, light(tint, 0.1), dark(tint, look.colour.r == kGrey.r ? 0.7 : 0.5));
        // A wide banner keeps its name to the top right: the row writes its own texts and buttons over the rest.
        if (c.w >= 300 && c.h * 2 < c.w) text(cr, name, c.w * 0.58, c.h * 0.03, c.w * 0.4, c.h * 0.19, kGoldInk);
        else text(cr, name, c.w * 0.08, c.h * 0.15, c.w * 0.84, c.h * 0.7, kGoldInk);
      } else {
        text(cr, name, 0, 0, c.w, c.h, kGoldInk);
      }
      break;
    }
    case Kind::PackPlates:
      panel(cr, c, light(rarity(i + 2), 0.2), dark(rarity(i + 2), 0.5));
      // Uses the upper four fifths and leaves the rest of the plate free. The empty Picture will
      // do because the card pack is painted from the Look alone.
      single(cr, {c.w, c.h * 0.8}, {Kind::CardPack, ""}, Picture{});
      break;
    case Kind::DividedRows:
      if (i == 0) {
        // A gold rule with a diamond at its middle across a clear row.
        cairo_move_to(cr, c.w * 0.05, c.h / 2);
        cairo_line_to(cr, c.w * 0.95, c.h / 2);
        stroke(cr, kGold, 2, 0.9);
        polygon(cr, c, {{0.5, 0.38}, {0.515, 0.5}, {0.5, 0.62}, {0.485, 0.5}});
        fillDown(cr, c.h * 0.38, c.h * 0.62, {1, 0.9, 0.5}, kGold);
        cairo_new_path(cr);
        break;
      }
      [[fallthrough]];
    case Kind::Rows: {
      // The rank colour is mixed in by about a third, so rows differ a little but still read as
      // bronze.
      const Rgb tint = mix(kBronze, rarity(i + 1), 0.35);
      roundRect(cr, 1.5, 1.5, c.w - 3, c.h - 3, std::min(12.0, c.h / 5));
      fillDown(cr, 0, c.h, light(tint, 0.1), dark(tint, 0.55), 0.92);
      stroke(cr, kGold, 2, 0.8);
      cairo_new_path(cr);
      break;
    }
    // Plain coloured tiles, the tint hashed from the cell number; kinds without a case of their
    // own end up here too.
    default: {
      const Rgb tint = paletteOf(std::to_string(i));
      roundRect(cr, 2, 2, c.w - 4, c.h - 4, c.m() / 8);
      fillDown(cr, 0, c.h, light(tint, 0.3), dark(tint, 0.4));
      stroke(cr, kGold, 2);
      cairo_new_path(cr);
      break;
    }
  }
}

void animationFrame(cairo_t* cr, Cell c, const Look& look, int f, int n) {
  // t runs from 0 up to but not including 1, so the frame after the last is frame 0 again and the
  // motion loops without a held frame. With four frames wave is 0, 1, 0, -1. n has to be at least
  // 1.
  const double t = double(f) / n, wave = std::sin(2 * kPi * t);
  switch (look.kind) {
    case Kind::Spinner: spinner(cr, c, f, n); break;
    case Kind::Birds: {
      const int count = c.w > c.h * 2 || c.w >= 150 ? 5 : 1;
      for (int k = 0; k < count; ++k) {
        const double x = count == 1 ? c.w / 2 : c.w * (0.15 + 0.18 * k), y = c.h * (count == 1 ? 0.5 : 0.3 + 0.12 * (k % 3));
        // Each bird is a fifth of a beat ahead of the one before, so the flock does not flap in
        // step.
        bird(cr, x, y, c.m() * (count == 1 ? 0.4 : 0.16), std::sin(2 * kPi * (t + k * 0.2)));
      }
      break;
    }
    case Kind::Chest: chest(cr, c, std::max(0.0, wave) * c.h * 0.06, 0.5 + 0.5 * wave); break;
    case Kind::StampDrop: {  // pressed down from large to its size, then held
      // Shrinks from 1.8 to 1 and stays there: over five frames the scale is 1.8, 1.4, 1, 1, 1.
      // The alpha rises meanwhile through 0.4, 0.65 and 0.9 to 1.
      const double k = n > 1 ? std::max(1.0, 1.8 - 1.6 * f / (n - 1)) : 1;
      cairo_save(cr);
      cairo_translate(cr, c.w / 2, c.h / 2);
      cairo_scale(cr, k, k);
      cairo_translate(cr, -c.w / 2, -c.h / 2);
      stamp(cr, c, look.caption, std::min(1.0, 0.4 + f * 0.25));
      cairo_restore(cr);
      break;
    }
    case Kind::Invasion:
      cairo_save(cr);
      cairo_translate(cr, c.w / 2, c.h / 2);
      // Swings between 0.86 and 0.98 of full size about the centre, so the disc never grows beyond
      // its cell.
      cairo_scale(cr, 0.92 + 0.06 * wave, 0.92 + 0.06 * wave);
      cairo_translate(cr, -c.w / 2, -c.h / 2);
      disc(cr, c, look.colour, look.caption, 0.44);
      cairo_restore(cr);
      break;
    case Kind::Bubble: {
      const double y = c.h * 0.08 * wave;
      roundRect(cr, c.w * 0.1, c.h * 0.15 + y, c.w * 0.8, c.h * 0.55, c.h * 0.2);
      cairo_move_to(cr, c.w * 0.3, c.h * 0.68 + y);
      cairo_line_to(cr, c.w * 0.22, c.h * 0.9 + y);
      cairo_line_to(cr, c.w * 0.45, c.h * 0.68 + y);
      fillDown(cr, 0, c.h, kWhite, {0.85, 0.9, 0.95});
      stroke(cr, {0.3, 0.35, 0.45}, 2);
      cairo_new_path(cr);
      for (int k = 0; k < 3; ++k) {
        cairo_arc(cr, c.w * (0.32 + 0.18 * k), c.h * 0.43 + y, c.m() * 0.06, 0, 2 * kPi);
        // One more dot lights on each frame, and the fourth frame holds all three: 1, 2, 3, 3,
        // then again.
        rgb(cr, {0.3, 0.35, 0.45}, k <= f % 4 ? 1 : 0.3);
        cairo_fill(cr);
      }
      break;
    }
    case Kind::NewPulse:
      roundRect(cr, c.w * 0.12, c.h * 0.3, c.w * 0.76, c.h * 0.4, c.h * 0.12);
      fillDown(cr, c.h * 0.3, c.h * 0.7, {1, 0.4, 0.3}, {0.7, 0.08, 0.06});
      stroke(cr, kWhite, 2);
      cairo_new_path(cr);
      // The pulse lies in the ink's fill, the share of the box the word may take, which swings
      // between 0.7 and 0.9 while the tag behind it stands still.
      text(cr, "NEW", c.w * 0.12, c.h * 0.3, c.w * 0.76, c.h * 0.4, {{1, 1, 0.8}, {1, 0.9, 0.5}, kBrown, 0.1, 0.8 + 0.1 * wave});
      break;
    case Kind::Glow: {
      cairo_save(cr);
      cairo_translate(cr, c.w / 2, c.h / 2);
      // Makes an oval that touches the cell's edges. The matrix is restored before the gradient is
      // set up, so the light itself stays round and is fully clear at half the shorter side.
      cairo_scale(cr, c.w / 2, c.h / 2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
      cairo_restore(cr);
      cairo_pattern_t* p = cairo_pattern_create_radial(c.w / 2, c.h / 2, 0, c.w / 2, c.h / 2, c.m() / 2);
      cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.9, 0.5, 0.55 + 0.35 * wave);
      cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.3, 0);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      break;
    }
    case Kind::Orbit: {
      // The outline, and a light that goes once round it over the strip.
      const double inset = 4, w = c.w - 2 * inset, h = c.h - 2 * inset, r = std::min(14.0, h / 2);
      roundRect(cr, inset, inset, w, h, r);
      cairo_set_source_rgba(cr, look.colour.r, look.colour.g, look.colour.b, 0.5 + 0.3 * wave);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      // The distance travelled round the edge, clockwise from the top left. Each branch takes off
      // the side already passed. With w = 100 and h = 40, t = 0.5 gives 140: 100 along the top and
      // 40 down, which is the bottom right corner.
      double along = t * 2 * (w + h), x = inset, y = inset;
      if (along < w) x += along;
      else if ((along -= w) < h) x += w, y += along;
      else if ((along -= h) < w) x += w - along, y += h;
      else y += h - (along - w);
      cairo_arc(cr, x, y, 6, 0, 2 * kPi);
      fillRadial(cr, x, y, 6, {1, 1, 0.85}, look.colour);
      cairo_new_path(cr);
      break;
    }
    case Kind::Twinkle:
      star(cr, c.w / 2, c.h / 2, c.m() * (0.36 + 0.08 * wave), t * kPi / 5);
      fillRadial(cr, c.w / 2, c.h / 2, c.m() * 0.4, {1, 1, 0.8}, kGold);
      stroke(cr, dark(kGold, 0.5), 1.5);
      cairo_new_path(cr);
      break;
    case Kind::Burst: burst(cr, c, look.colour, f, n); break;
    default:
      cairo_arc(cr, c.w / 2, c.h / 2, c.m() * (0.3 + 0.12 * wave), 0, 2 * kPi);
      fillRadial(cr, c.w / 2, c.h / 2, c.m() * 0.42, light(look.colour, 0.6), look.colour, 0.9, 0.5);
      cairo_new_path(cr);
      break;
  }
}

// A caption laid over a plate at (0, 0) goes as near the plate's middle as its own box lets it, a little smaller
// where that brings it nearer.
void caption(cairo_t* cr, Cell c, const std::string& s, const Use& use, const Ink& ink) {
  if (use.plateW <= 0 || use.plateH <= 0) return text(cr, s, 0, 0, c.w, c.h, ink);
  const double cx = use.plateW / 2.0, cy = use.plateH / 2.0;
  // The widest text that can be centred on this point and still stay in the box: twice the
  // distance to the nearer edge, or 0 when the point lies outside.
  auto room = [](double centre, double size) { return centre > 0 && centre < size ? 2 * std::min(centre, size - centre) : 0; };
  // Shrinks the words to centre them, but not below three quarters of the box. For a 100-wide box
  // and an ink share of 0.8, a plate of 120 has its centre at 60 and allows 80; a plate of 160
  // would leave room for 40, so 75 is used and text() moves the words back inside.
  const double maxW = std::min(c.w * ink.fill, std::max(room(cx, c.w), c.w * 0.75));
  const double maxH = std::min(c.h * ink.fill, std::max(room(cy, c.h), c.h * 0.7));
  text(cr, s, 0, 0, c.w, c.h, ink, cx, cy, maxW, maxH);
}

// Part n (1 to 9) of the token: its cell of a 3 × 3 grid, reaching a little into its neighbours so that two
// parts overlap along their seams, cut to the token's disc.
void tokenPart(cairo_t* cr, Cell c, int n) {
  const double r = c.m() * 0.46, cx = c.w / 2, cy = c.h / 2, side = 2 * r / 3, reach = c.m() * 0.012;
  // Parts are numbered from 1, row by row from the top left: part 6 is row 1, column 2, the
  // right-hand end of the middle row.
  const int row = (n - 1) / 3, col = (n - 1) % 3;
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  // The clip comes before the square because cairo_clip uses up the path. On return the square is
  // the current path and the disc still clips, so the caller has to save the context beforehand
  // and restore it after painting.
  cairo_clip(cr);
  cairo_rectangle(cr, cx - r + col * side - reach, cy - r + row * side - reach, side + 2 * reach, side + 2 * reach);
}

// Paints a picture that is not a sheet or a strip. Most cases go by the Look; a few look at the
// name again for a detail the kind does not hold, such as a round plate or a halved screen strip,
// and captions need p.use for the plate under them.
void single(cairo_t* cr, Cell c, const Look& look, const Picture& p) {
  const std::string b = baseName(p.name);
  switch (look.kind) {
    case Kind::Scene: scene(cr, c, b); break;
    case Kind::Background: background(cr, c, b); break;
    case Kind::Header:
      band(cr, c, true);
      cairo_rectangle(cr, 0, 0, c.w, c.h * 0.6);
      fillDown(cr, 0, c.h * 0.6, {0.45, 0.3, 0.18}, {0.3, 0.2, 0.12}, b == "主界面0" ? 0.5 : 0.3);
      cairo_new_path(cr);
      break;
    case Kind::Band:
      if (has(b, "上下底图")) lattice(cr, c);
      else band(cr, c, has(b, "衬底"));
      break;
    case Kind::Mask:
      cairo_rectangle(cr, 0, 0, c.w, c.h);
      rgb(cr, kBlack, 0.6);
      cairo_fill(cr);
      break;
    case Kind::Panel: panel(cr, c); break;
    case Kind::ChatGround: {  // the input line sits in the lower left, left of the send button
      panel(cr, c);
      const double x = c.w * 0.03, y = c.h * 0.895, w = c.w * 0.77, h = c.h * 0.085;
      roundRect(cr, x, y, w, h, std::min(12.0, h / 3));
      fillDown(cr, y, y + h, {0.05, 0.04, 0.08}, {0.16, 0.13, 0.2}, 0.9);
      stroke(cr, kGold, 2, 0.85);
      cairo_new_path(cr);
      break;
    }
    case Kind::Field:
      roundRect(cr, 1.5, 1.5, c.w - 3, c.h - 3, std::min(12.0, c.h / 3));
      fillDown(cr, 0, c.h, {0.05, 0.04, 0.08}, {0.16, 0.13, 0.2}, 0.75);
      stroke(cr, kGold, 1.5, 0.75);
      cairo_new_path(cr);
      break;
    case Kind::Row:
      roundRect(cr, 1.5, 1.5, c.w - 3, c.h - 3, std::min(12.0, c.h / 5));
      fillDown(cr, 0, c.h, light(look.colour, 0.15), dark(look.colour, 0.5), 0.92);
      stroke(cr, kGold, 2, 0.8);
      cairo_new_path(cr);
      break;
    // A name with "圆" gets the largest possible radius, which makes a square plate a circle.
    case Kind::Plate: plate(cr, c, look.colour, c.m() * (has(b, "圆") ? 0.5 : 0.3)); break;
    case Kind::Button:
      plate(cr, c, look.colour, c.m() * 0.3);
      text(cr, look.caption, c.w * 0.06, c.h * 0.1, c.w * 0.88, c.h * 0.8, kWhiteInk);
      break;
    case Kind::Medallion:
      medallion(cr, c, look.colour);
      text(cr, look.caption, c.w * 0.16, c.h * 0.3, c.w * 0.68, c.h * 0.4, kWhiteInk);
      break;
    case Kind::Pill: {
      const double lw = std::clamp(c.m() / 18, 1.0, 2.0);
      roundRect(cr, lw / 2, lw / 2, c.w - lw, c.h - lw, (c.h - lw) / 2);
      fillDown(cr, 0, c.h, dark(look.colour, 0.25), dark(look.colour, 0.6), 0.85);
      stroke(cr, kGold, lw);
      cairo_new_path(cr);
      text(cr, look.caption, c.w * 0.2, c.h * 0.2, c.w * 0.6, c.h * 0.6, kWhiteInk);
      break;
    }
    case Kind::Caption: caption(cr, c, look.caption, p.use, kWhiteInk); break;
    case Kind::Title: {
      // classify() gives a defeat's title the grey colour; here that turns the gold ink into a
      // cold one.
      const bool lost = look.colour.r == kGrey.r;
      // A large title brings its own ribbon and is centred on it. A smaller one is taken to lie on
      // something else and is fitted to the plate in p.use.
      if (c.h >= 80 && c.w >= 400) {  // a ribbon under a screen title
        polygon(cr, c, {{0.12, 0.2}, {0.88, 0.2}, {0.84, 0.5}, {0.88, 0.8}, {0.12, 0.8}, {0.16, 0.5}});
        fillDown(cr, 0, c.h, {0.75, 0.2, 0.16}, {0.45, 0.08, 0.06});
        stroke(cr, kGold, 2.5);
        cairo_new_path(cr);
        text(cr, look.caption, c.w * 0.18, c.h * 0.2, c.w * 0.64, c.h * 0.6, kGoldInk);
      } else {
        caption(cr, c, look.caption, p.use,
                lost ? Ink{{0.85, 0.88, 0.95}, {0.45, 0.5, 0.62}, {0.1, 0.1, 0.16}, 0.14, 0.8} : kGoldInk);
      }
      break;
    }
    case Kind::Tile:
      panel(cr, c, light(look.colour, 0.1), dark(look.colour, 0.55));
      if (p.region) text(cr, look.caption, c.w * 0.25, c.h * 0.77, c.w * 0.5, c.h * 0.16, kGoldInk);
      else text(cr, look.caption, c.w * 0.1, c.h * 0.3, c.w * 0.8, c.h * 0.4, kGoldInk);
      break;
    case Kind::Figure: figure(cr, c, b); break;
    case Kind::Frame: frame(cr, c); break;
    case Kind::Highlight:
      roundRect(cr, 1.5, 1.5, c.w - 3, c.h - 3, std::min(10.0, c.m() / 4));
      fillDown(cr, 0, c.h, {1, 0.95, 0.6}, kGold, 0.45);
      stroke(cr, {1, 0.9, 0.4}, std::clamp(c.m() / 10, 1.5, 4.0));
      cairo_new_path(cr);
      break;
    case Kind::Card:
      roundRect(cr, 2, 2, c.w - 4, c.h - 4, c.m() / 14);
      fillDown(cr, 0, c.h, {0.96, 0.9, 0.74}, {0.78, 0.66, 0.46});
      stroke(cr, kBronze, 3);
      cairo_new_path(cr);
      cairo_save(cr);
      roundRect(cr, c.w * 0.1, c.h * 0.1, c.w * 0.8, c.h * 0.8, c.m() / 16);
      cairo_clip(cr);
      // The figure is drawn for a cell of 0.8 of the size, so its origin moves to the inner
      // window's corner. Clip and shift both end with the restore.
      cairo_translate(cr, c.w * 0.1, c.h * 0.1);
      silhouette(cr, {c.w * 0.8, c.h * 0.8}, false);
      cairo_restore(cr);
      break;
    // CardBack stands before Digits in Kind, so a single card back comes here and is painted as
    // the first cell of a sheet, the red one.
    case Kind::CardBack: sheetCell(cr, c, look, 0, 1); break;
    case Kind::Track:
      roundRect(cr, 1, 1, c.w - 2, c.h - 2, c.m() / 2);
      fillDown(cr, 0, c.h, {0.04, 0.03, 0.05}, {0.2, 0.18, 0.22}, 0.9);
      stroke(cr, kGold, 1.5, 0.7);
      cairo_new_path(cr);
      break;
    case Kind::Fill:
      roundRect(cr, 2, 2, c.w - 4, c.h - 4, (c.m() - 4) / 2);
      fillDown(cr, 0, c.h, light(look.colour, 0.45), dark(look.colour, 0.25));
      cairo_new_path(cr);
      roundRect(cr, 4, 3, c.w - 8, (c.h - 4) * 0.4, (c.m() - 4) / 4);
      rgb(cr, kWhite, 0.3);
      cairo_fill(cr);
      break;
    case Kind::Cloud: clouds(cr, c); break;
    case Kind::Star:
      star(cr, c.w / 2, c.h / 2 + c.h * 0.04, c.m() * 0.48);
      fillRadial(cr, c.w / 2, c.h / 2, c.m() * 0.5, light(look.colour, 0.6), look.colour);
      stroke(cr, dark(look.colour, 0.55), std::max(1.0, c.m() / 18));
      cairo_new_path(cr);
      break;
    case Kind::Lock: {
      const double w = c.w * 0.7, x = (c.w - w) / 2, y = c.h * 0.45;
      // The upper half of a circle, centred on the body's top edge. The body is painted after it
      // and hides the two ends.
      cairo_arc(cr, c.w / 2, y, w * 0.3, kPi, 2 * kPi);
      stroke(cr, {0.7, 0.7, 0.75}, w * 0.12);
      cairo_new_path(cr);
      roundRect(cr, x, y, w, c.h * 0.5, w * 0.1);
      fillDown(cr, y, c.h, {1, 0.85, 0.4}, {0.7, 0.45, 0.1});
      stroke(cr, kBrown, std::max(1.0, w / 20));
      cairo_new_path(cr);
      cairo_arc(cr, c.w / 2, y + c.h * 0.22, w * 0.08, 0, 2 * kPi);
      rgb(cr, kBrown);
      cairo_fill(cr);
      break;
    }
    case Kind::Plus:
      // Looks at the full short name, because b has already lost the "menubtn_" prefix that tells
      // a button from a bare sign.
      if (startsWith(shortName(p.name), "menubtn_")) plate(cr, c, kJade, c.m() / 2);
      cairo_rectangle(cr, c.w * 0.42, c.h * 0.2, c.w * 0.16, c.h * 0.6);
      cairo_rectangle(cr, c.w * 0.2, c.h * 0.42, c.w * 0.6, c.h * 0.16);
      rgb(cr, kWhite);
      cairo_fill_preserve(cr);
      stroke(cr, kBrown, 1, 0.6);
      cairo_new_path(cr);
      break;
    case Kind::Badge: disc(cr, c, look.colour, look.caption, 0.45); break;
    case Kind::Dot:
      cairo_arc(cr, c.w / 2, c.h / 2, c.m() * 0.38, 0, 2 * kPi);
      fillRadial(cr, c.w / 2, c.h / 2, c.m() * 0.4, {1, 0.5, 0.4}, {0.8, 0.05, 0.05});
      stroke(cr, kWhite, std::max(1.0, c.m() / 12));
      cairo_new_path(cr);
      break;
    // Borrows the animated tag at frame 0, where the wave is 0 and the word has its middle size.
    case Kind::NewTag: animationFrame(cr, c, {Kind::NewPulse, ""}, 0, 4); break;
    case Kind::Skull: {
      const double r = c.m() * 0.36;
      cairo_arc(cr, c.w / 2, c.h * 0.42, r, 0, 2 * kPi);
      cairo_rectangle(cr, c.w / 2 - r * 0.6, c.h * 0.5, r * 1.2, r * 0.9);
      rgb(cr, {0.95, 0.93, 0.88});
      cairo_fill(cr);
      for (int k : {-1, 1}) {
        cairo_arc(cr, c.w / 2 + k * r * 0.4, c.h * 0.42, r * 0.25, 0, 2 * kPi);
        rgb(cr, kInk);
        cairo_fill(cr);
      }
      break;
    }
    case Kind::Hourglass:
      // The outline crosses itself in the middle, going from the top right to the bottom left, and
      // that gives the two glass halves from four points.
      polygon(cr, c, {{0.2, 0.1}, {0.8, 0.1}, {0.2, 0.9}, {0.8, 0.9}});
      fillDown(cr, 0, c.h, {1, 0.9, 0.6}, kGold);
      stroke(cr, kBrown, 1.5);
      cairo_new_path(cr);
      break;
    case Kind::Triangle:
      polygon(cr, c, {{0.15, 0.25}, {0.85, 0.25}, {0.5, 0.8}});
      rgb(cr, kGold);
      cairo_fill(cr);
      break;
    case Kind::Ring:
      cairo_arc(cr, c.w / 2, c.h / 2, c.m() * 0.4, 0, 2 * kPi);
      stroke(cr, {1, 0.95, 0.6}, c.m() * 0.08, 0.7);
      stroke(cr, kWhite, c.m() * 0.03, 0.8);
      cairo_new_path(cr);
      break;
    case Kind::Divider: {
      cairo_move_to(cr, 0, c.h / 2);
      cairo_line_to(cr, c.w, c.h / 2);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, c.w, 0);
      // Clear at both ends and solid in the middle, so the rule fades out before it reaches the
      // sides.
      cairo_pattern_add_color_stop_rgba(g, 0, kGold.r, kGold.g, kGold.b, 0);
      cairo_pattern_add_color_stop_rgba(g, 0.5, kGold.r, kGold.g, kGold.b, 1);
      cairo_pattern_add_color_stop_rgba(g, 1, kGold.r, kGold.g, kGold.b, 0);
      cairo_set_source(cr, g);
      cairo_set_line_width(cr, std::max(1.0, c.h / 3));
      cairo_stroke(cr);
      cairo_pattern_destroy(g);
      break;
    }
    case Kind::Dice: {
      const double s = c.m() * 0.8, x = (c.w - s) / 2, y = (c.h - s) / 2;
      roundRect(cr, x, y, s, s, s * 0.18);
      fillDown(cr, y, y + s, kWhite, {0.82, 0.8, 0.78});
      stroke(cr, {0.3, 0.3, 0.35}, std::max(1.0, s / 24));
      cairo_new_path(cr);
      for (auto [dx, dy] : {std::pair{0.25, 0.25}, {0.75, 0.25}, {0.5, 0.5}, {0.25, 0.75}, {0.75, 0.75}}) {
        cairo_arc(cr, x + s * dx, y + s * dy, s * 0.09, 0, 2 * kPi);
        // Only the middle dot has dx = 0.5, so this colours that one red.
        rgb(cr, dx == 0.5 ? kRed : kInk);
        cairo_fill(cr);
      }
      break;
    }
    case Kind::Flag:
      polygon(cr, c, {{0.1, 0.08}, {0.9, 0.08}, {0.78, 0.5}, {0.9, 0.92}, {0.1, 0.92}});
      fillDown(cr, 0, c.h, light(kRed, 0.2), dark(kRed, 0.3));
      stroke(cr, kGold, 1.5);
      cairo_new_path(cr);
      break;
    case Kind::CardPack:
      // Counts down so that card 0 is painted last and lies on top. The cards turn by 0.2, 0 and
      // -0.2 radians about a shared point to form a fan.
      for (int k = 2; k >= 0; --k) {
        cairo_save(cr);
        cairo_translate(cr, c.w / 2, c.h * 0.55);
        cairo_rotate(cr, (k - 1) * 0.2);
        roundRect(cr, -c.h * 0.3, -c.h * 0.42, c.h * 0.6, c.h * 0.8, 6);
        fillDown(cr, -c.h * 0.4, c.h * 0.4, light(rarity(k + 2), 0.3), dark(rarity(k + 2), 0.4));
        stroke(cr, kGold, 2);
        cairo_restore(cr);
        // cairo_restore does not bring back or clear the path, so the card's outline would
        // otherwise be added to the next one.
        cairo_new_path(cr);
      }
      text(cr, look.caption, c.w * 0.25, c.h * 0.4, c.w * 0.5, c.h * 0.3, kGoldInk);
      break;
    case Kind::StageNode:
      medallion(cr, c, look.colour);
      if (look.colour.r == kGrey.r) sheetCell(cr, {c.w, c.h}, {Kind::Tiles, ""}, -1, 0);
      break;
    case Kind::Logo: {
      const Cell inner{c.w, c.h};
      polygon(cr, c, {{0.5, 0.04}, {0.96, 0.3}, {0.86, 0.84}, {0.5, 0.98}, {0.14, 0.84}, {0.04, 0.3}});
      fillDown(cr, 0, c.h, {0.62, 0.14, 0.12}, {0.3, 0.05, 0.05}, 0.92);
      stroke(cr, kGold, std::max(2.0, inner.m() / 40));
      cairo_new_path(cr);
      text(cr, "三国", c.w * 0.15, c.h * 0.12, c.w * 0.7, c.h * 0.5, kGoldInk);
      text(cr, look.caption.empty() ? "TARVEK" : look.caption, c.w * 0.2, c.h * 0.6, c.w * 0.6, c.h * 0.24, kWhiteInk);
      break;
    }
    case Kind::Arrow:
      plate(cr, c, kBronze, c.m() * 0.3);
      if (look.caption == "down") polygon(cr, c, {{0.3, 0.38}, {0.7, 0.38}, {0.5, 0.68}});
      else if (look.caption == "up") polygon(cr, c, {{0.3, 0.62}, {0.7, 0.62}, {0.5, 0.32}});
      else if (look.caption == "left") polygon(cr, c, {{0.62, 0.25}, {0.3, 0.5}, {0.62, 0.75}});
      else polygon(cr, c, {{0.38, 0.25}, {0.7, 0.5}, {0.38, 0.75}});
      rgb(cr, kCream);
      cairo_fill(cr);
      break;
    case Kind::ChestPicture: chest(cr, c, 0, 0.5); break;
    case Kind::Wheel: {  // a dial of eight dark sectors in a gold rim: the prizes' pale names lie on them
      const double r = c.m() * 0.47, cx = c.w / 2, cy = c.h / 2;
      for (int k = 0; k < 8; ++k) {
        cairo_move_to(cr, cx, cy);
        // Each sector covers 45 degrees. Taking off a quarter turn puts the start of the first at
        // the top, since cairo counts angles from the right.
        cairo_arc(cr, cx, cy, r, k * kPi / 4 - kPi / 2, (k + 1) * kPi / 4 - kPi / 2);
        cairo_close_path(cr);
        rgb(cr, k % 2 ? kRed : dark(kBronze, 0.35));
        cairo_fill(cr);
      }
      cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
      stroke(cr, kGold, std::max(3.0, r / 14));
      cairo_new_path(cr);
      break;
    }
    case Kind::Stamp: stamp(cr, c, look.caption, 1); break;
    case Kind::Gem:
      polygon(cr, c, {{0.5, 0.06}, {0.9, 0.4}, {0.5, 0.94}, {0.1, 0.4}});
      fillDown(cr, 0, c.h, light(look.colour, 0.55), dark(look.colour, 0.3));
      stroke(cr, kWhite, std::max(1.0, c.m() / 18), 0.8);
      cairo_new_path(cr);
      break;
    case Kind::Pointer:  // a needle pointing up from its hub at the bottom
      polygon(cr, c, {{0.5, 0.02}, {0.85, 0.8}, {0.5, 0.98}, {0.15, 0.8}});
      fillDown(cr, 0, c.h, light(look.colour, 0.4), dark(look.colour, 0.3));
      stroke(cr, kBrown, std::max(1.0, c.w / 14));
      cairo_new_path(cr);
      break;
    case Kind::Token:
      cairo_arc(cr, c.w / 2, c.h / 2, c.m() * 0.46, 0, 2 * kPi);
      fillRadial(cr, c.w / 2, c.h / 2, c.m() * 0.46, {0.32, 0.3, 0.28}, {0.16, 0.15, 0.14});
      stroke(cr, kBronze, std::max(2.0, c.m() / 80));
      cairo_new_path(cr);
      break;
    case Kind::PartOutline:
    case Kind::Part: {
      // classify() has made sure that the caption is a number from 1 to 9; stoi would throw on
      // anything else.
      const int n = std::stoi(look.caption);
      const bool part = look.kind == Kind::Part;
      cairo_save(cr);
      tokenPart(cr, c, n);
      if (part) {
        fillRadial(cr, c.w / 2, c.h / 2, c.m() * 0.46, light(kJade, 0.35), dark(kJade, 0.2));
      } else {
        const double dash[] = {6, 4};
        cairo_set_dash(cr, dash, 2, 0);
        stroke(cr, kCream, 2, 0.8);
        cairo_set_dash(cr, nullptr, 0, 0);
      }
      // Lifts the disc clip set in tokenPart(). The path survives a restore, so it is cleared
      // separately.
      cairo_restore(cr);
      cairo_new_path(cr);
      if (part) {
        const double r = c.m() * 0.46, side = 2 * r / 3;
        const int row = (n - 1) / 3, col = (n - 1) % 3;
        // The box starts 0.3 of a side into the part's square and is 0.4 wide, which centres the
        // number: 0.3 + 0.4 / 2 = 0.5.
        text(cr, look.caption, c.w / 2 - r + col * side + side * 0.3, c.h / 2 - r + row * side + side * 0.3, side * 0.4,
             side * 0.4, kWhiteInk);
      }
      break;
    }
    case Kind::Close:
      cairo_arc(cr, c.w / 2, c.h / 2, c.m() * 0.45, 0, 2 * kPi);
      fillRadial(cr, c.w / 2, c.h / 2, c.m() * 0.45, light(kRed, 0.4), dark(kRed, 0.3));
      stroke(cr, kGold, std::max(1.5, c.m() / 20));
      cairo_new_path(cr);
      cairo_move_to(cr, c.w * 0.33, c.h * 0.33);
      cairo_line_to(cr, c.w * 0.67, c.h * 0.67);
      cairo_move_to(cr, c.w * 0.67, c.h * 0.33);
      cairo_line_to(cr, c.w * 0.33, c.h * 0.67);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      stroke(cr, kWhite, c.m() * 0.1);
      cairo_new_path(cr);
      break;
    case Kind::Person:
      medallion(cr, c, kBlue);
      cairo_save(cr);
      // Holds the bust inside the medallion's coloured face, whose radius is a little under 0.4 of
      // the shorter side, so the shoulders do not run over the gold rim.
      cairo_arc(cr, c.w / 2, c.h / 2, c.m() * 0.38, 0, 2 * kPi);
      cairo_clip(cr);
      cairo_translate(cr, c.w * 0.2, c.h * 0.18);
      silhouette(cr, {c.w * 0.6, c.h * 0.7}, false);
      cairo_restore(cr);
      break;
    default: sheetCell(cr, c, look, 0, 1); break;
  }
}

}  // namespace

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps corners from overlapping and the radius from going negative when a caller's insets use
  // up a small cell: a radius of 18 on a 100 x 20 box becomes 10. The box is added to the path as
  // a closed shape and not painted.
  r = std::max(0.0, std::min({r, w / 2, h / 2}));
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

std::string shortName(const std::string& n) {
  // Takes off the file kind and the module: "png.public.btn_x" becomes "btn_x". The search starts
  // at 4, just past the first dot. A name with nothing after its module dot to find, such as
  // "png.logo", is returned whole, as is one without either prefix.
  if (n.rfind("png.", 0) == 0 || n.rfind("jpg.", 0) == 0) {
    auto dot = n.find('.', 4);
    if (dot != std::string::npos) return n.substr(dot + 1);
  }
  return n;
}

std::string describe(const Picture& p) {
  // Uses the same decision as draw(), so a change to classify() shows in the text as well as in
  // the picture.
  const Look look = classify(p);
  std::string d = kindName(look.kind);
  // For the kinds left out here the caption is a direction or a name used for lookup, not words a
  // player sees in the picture.
  if (!look.caption.empty() && look.kind != Kind::Scene && look.kind != Kind::Background && look.kind != Kind::Arrow &&
      look.kind != Kind::NamedTiles && look.kind != Kind::FeatureTitles)
    d += " \"" + look.caption + "\"";
  // These sheets have no caption, so the words on the badges are listed by frame, in the same
  // order as sheetCell() paints them.
  if (look.kind == Kind::Countries || look.kind == Kind::RuneTypes) {
    d += " \"";
    for (int i = 0; i < p.frames; ++i) {
      if (i) d += ' ';
      d += pick(look.kind == Kind::Countries ? kCountries : kRunes, i);
    }
    d += "\"";
  }
  if (p.use.stateSheet) d += ", three states stacked";
  if (p.use.plateW > 0) d += ", over a " + std::to_string(p.use.plateW) + "x" + std::to_string(p.use.plateH) + " plate";
  return d;
}

void drawLogoScreen(cairo_t* cr, int width, int height, const std::string& label) {
  const Cell c{double(width), double(height)};
  // The word in front steers scene() to its night sky for loading. The label still goes into the
  // hash, so it also shapes the hills.
  scene(cr, c, "加载" + label);
  std::string upper = label;
  // Raises plain ASCII letters only. The bytes of a Chinese label lie outside that range and pass
  // through unchanged, which keeps the UTF-8 whole.
  for (char& ch : upper)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  // The logo takes 62% of the width and is half as high as it is wide, centred on the screen: for
  // 640 that is about 397 x 198.
  const double w = c.w * 0.62, h = w * 0.5;
  cairo_save(cr);
  cairo_translate(cr, (c.w - w) / 2, (c.h - h) / 2);
  single(cr, {w, h}, {Kind::Logo, upper}, Picture{});
  cairo_restore(cr);
}

// Paints one frame at the context's current origin; the caller moves it to the frame's place and
// passes a frame from 0 to p.frames - 1. The outer save and restore give the context's settings
// back as they were. The tests below are in order: animation, lone gauge, sheet, three states,
// single picture.
void draw(cairo_t* cr, const Picture& p, int frame) {
  const Look look = classify(p);
  const Cell cell{double(p.width), double(p.height)};
  cairo_save(cr);
  // Figures and clouds are built from overlapping shapes in one path and need this rule to come
  // out solid, whatever the caller had set.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  if (p.animation) {
    animationFrame(cr, cell, look, frame, p.frames);
  } else if (look.kind == Kind::Gauge && p.frames == 1) {
    sheetCell(cr, cell, look, 0, 2);  // the empty gauge
  } else if (p.frames > 1 || look.kind >= Kind::Digits) {
    sheetCell(cr, cell, look, frame, p.frames);
  } else if (p.use.stateSheet) {
    // Up, over and down, one above the other: the same picture, lighter when pointed at, darker when pressed.
    const Cell state{cell.w, std::floor(cell.h / 3)};
    for (int s = 0; s < 3; ++s) {
      cairo_save(cr);
      cairo_translate(cr, 0, s * state.h);
      cairo_rectangle(cr, 0, 0, state.w, state.h);
      // Stops strokes and shadows of one state from running into its neighbour.
      cairo_clip(cr);
      single(cr, state, look, p);
      if (s > 0) {
        cairo_rectangle(cr, 0, 0, state.w, state.h);
        // This operator paints only where the button already has pixels, so the tint follows its
        // shape and the clear corners stay clear. The restore below puts the normal operator back
        // for the next state.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        rgb(cr, s == 1 ? kWhite : kBlack, s == 1 ? 0.15 : 0.25);
        cairo_fill(cr);
      }
      cairo_restore(cr);
    }
  } else {
    single(cr, cell, look, p);
  }
  cairo_restore(cr);
}

}  // namespace placeholder
