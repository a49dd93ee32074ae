/*
 * Builds text with formatted runs from plain strings or HTML-like markup, and edits text and runs
 * together. Runs are byte ranges that stay adjacent and in order, and neighbours of equal format
 * are merged. An empty text still gets one empty run, so that its format is not lost. Markup is
 * read in one pass: text between tags is decoded and appended, while tags push and pop formats on
 * a stack.
 */
#include "runtime/text/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "runtime/text/Utf16.h"

namespace rt {

std::string normalizeLineBreaks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      out += '\n';
      // Skips the "\n" of a "\r\n" pair, so "a\r\n\rb" becomes "a\n\nb": one break for the pair,
      // one for the lone "\r".
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

RichText RichText::plain(std::string_view text, const TextFormat& format) {
  RichText r;
  r.text = normalizeLineBreaks(text);
  r.runs.push_back({0, r.text.size(), format});
  return r;
}

std::string decodeEntities(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    size_t semi = s.find(';', i + 1);
    // An "&" with no ";" within ten bytes is plain text. A reference as long as "&#x10FFFF;" has
    // its ";" nine bytes on and fits.
    if (semi == std::string_view::npos || semi - i > 10) {
      out += '&';
      continue;
    }
    std::string_view name = s.substr(i + 1, semi - i - 1);
    char32_t c = 0;
    if (name == "lt") c = '<';
    else if (name == "gt") c = '>';
    else if (name == "amp") c = '&';
    else if (name == "quot") c = '"';
    else if (name == "apos") c = '\'';
    else if (name == "nbsp") c = 0xA0;
    else if (name.size() > 1 && name[0] == '#') {
      std::string digits(name.substr(1));
      int base = 10;
      if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
        base = 16;
        digits.erase(0, 1);
      }
      char* endp = nullptr;
      unsigned long v = digits.empty() ? 0 : std::strtoul(digits.c_str(), &endp, base);
      // The number counts only if strtoul used the whole string and the value is a code point
      // other than zero or a surrogate, which UTF-8 does not allow. Without digits endp stays null
      // and c stays 0.
      if (endp && *endp == 0 && v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) c = static_cast<char32_t>(v);
    }
    // Zero marks an unknown or bad reference. Just the "&" is copied here and the loop copies the
    // rest, so "&foo;" comes out unchanged.
    if (c == 0) {
      out += '&';
      continue;
    }
    utf16::append(out, c);
    i = semi;
  }
  return out;
}

namespace {

std::string lower(std::string_view s) {
  std::string r(s);
  for (auto& ch : r) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return r;
}

struct Tag {
  std::string name;  // lower case
  bool closing = false;
  bool selfClosing = false;
  std::vector<std::pair<std::string, std::string>> attrs;

  const std::string* attr(std::string_view key) const {
    for (auto& a : attrs)
      if (a.first == key) return &a.second;
    return nullptr;
  }
};

// Reads what stands between "<" and ">". Each round of the loop consumes at least one character,
// so malformed input such as "font = x" still ends; the nameless value is dropped.
Tag parseTag(std::string_view body) {
  Tag t;
  size_t i = 0;
  auto skipWs = [&] {
    while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
  };
  skipWs();
  if (i < body.size() && body[i] == '/') {
    t.closing = true;
    ++i;
  }
  size_t n = i;
  while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i])) && body[i] != '/') ++i;
  t.name = lower(body.substr(n, i - n));
  for (;;) {
    skipWs();
    if (i >= body.size()) break;
    if (body[i] == '/') {
      t.selfClosing = true;
      ++i;
      continue;
    }
    size_t k = i;
    while (i < body.size() && body[i] != '=' && !std::isspace(static_cast<unsigned char>(body[i])) && body[i] != '/') ++i;
    std::string key = lower(body.substr(k, i - k));
    skipWs();
    std::string value;
    if (i < body.size() && body[i] == '=') {
      ++i;
      skipWs();
      if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
        char q = body[i++];
        size_t v = i;
        while (i < body.size() && body[i] != q) ++i;
        value = decodeEntities(body.substr(v, i - v));
        if (i < body.size()) ++i;
      } else {
        // An unquoted value runs to the next space, slashes included: "href=a/b" stays whole, and
        // a "/" right after a value belongs to it instead of closing the tag.
        size_t v = i;
        while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        value = decodeEntities(body.substr(v, i - v));
      }
    }
    if (!key.empty()) t.attrs.emplace_back(std::move(key), std::move(value));
  }
  return t;
}

// "#ff0000", "#c400" and "0xff0000" all read as hexadecimal numbers.
std::optional<uint32_t> parseColor(std::string_view s) {
  std::string d(s);
  if (!d.empty() && d[0] == '#') d.erase(0, 1);
  else if (d.size() > 1 && d[0] == '0' && (d[1] == 'x' || d[1] == 'X')) d.erase(0, 2);
  // Up to eight digits pass, and the mask below keeps the low 24 bits: "ffff0000" gives 0xFF0000.
  // Short forms are not widened, so "#c400" is 0x00C400.
  if (d.empty() || d.size() > 8) return std::nullopt;
  char* end = nullptr;
  unsigned long v = std::strtoul(d.c_str(), &end, 16);
  if (*end) return std::nullopt;
  return static_cast<uint32_t>(v & 0xFFFFFF);
}

}  // namespace

RichText RichText::html(std::string_view markup, const TextFormat& base) {
  RichText r;
  // Holds the whole format in force inside the tag, not just what the tag changed, so closing it
  // needs no undoing: recompute takes the format of the new top.
  struct Open {
    std::string name;
    TextFormat format;
  };
  std::vector<Open> stack;
  TextFormat current = base;
  bool pendingBreak = false;  // a closed paragraph ends its line once more text follows

  auto append = [&](std::string_view s) {
    size_t b = r.text.size();
    r.text += s;
    if (!r.runs.empty() && r.runs.back().end == b && r.runs.back().format == current) r.runs.back().end = r.text.size();
    else r.runs.push_back({b, r.text.size(), current});
  };
  // Writes the break owed by a closed paragraph only when text follows: "<p>a</p>b" gives "a\nb",
  // but "<p>a</p>" alone gives "a".
  auto emit = [&](std::string_view s) {
    if (s.empty()) return;
    if (pendingBreak) {
      pendingBreak = false;
      if (!r.text.empty() && r.text.back() != '\n') append("\n");
    }
    append(s);
  };
  auto recompute = [&] {
    current = stack.empty() ? base : stack.back().format;
  };

  size_t i = 0;
  while (i < markup.size()) {
    size_t lt = markup.find('<', i);
    size_t gt = lt == std::string_view::npos ? lt : markup.find('>', lt);
    if (lt == std::string_view::npos || gt == std::string_view::npos) {
      emit(normalizeLineBreaks(decodeEntities(markup.substr(i))));
      break;
    }
    // Entities are decoded after the split at tags, so "&lt;b&gt;" shows as "<b>" and opens
    // nothing. Line breaks are normalized after decoding, so "&#13;" becomes "\n" too.
    emit(normalizeLineBreaks(decodeEntities(markup.substr(i, lt - i))));
    i = gt + 1;
    std::string_view body = markup.substr(lt + 1, gt - lt - 1);
    if (!body.empty() && (body[0] == '!' || body[0] == '?')) continue;  // comments and declarations
    Tag tag = parseTag(body);
    if (tag.name.empty()) continue;
    if (tag.name == "br") {
      // The tag supplies the break itself, so "<p>a</p><br>b" has one break, not two.
      pendingBreak = false;
      emit("\n");
      continue;
    }
    if (tag.closing) {
      // Closes the innermost open tag of that name and everything opened inside it.
      for (size_t k = stack.size(); k-- > 0;) {
        if (stack[k].name == tag.name) {
          stack.resize(k);
          break;
        }
      }
      recompute();
      if (tag.name == "p") pendingBreak = true;
      continue;
    }
    TextFormat f = current;
    bool known = true;
    if (tag.name == "b") f.bold = true;
    else if (tag.name == "i") f.italic = true;
    else if (tag.name == "u") f.underline = true;
    else if (tag.name == "font") {
      if (auto* c = tag.attr("color"))
        if (auto v = parseColor(*c)) f.color = *v;
      if (auto* s = tag.attr("size"); s && !s->empty()) {
        double v = std::atof(s->c_str());
        // A signed size is relative to the enclosing text: "+2" inside size 14 gives 16, and "-3"
        // with no size set gives 12 - 3 = 9. Results of zero or less are ignored.
        if ((*s)[0] == '+' || (*s)[0] == '-') v += current.size.value_or(12);
        if (v > 0 && std::isfinite(v)) f.size = v;
      }
      if (auto* face = tag.attr("face"); face && !face->empty()) f.font = *face;
    } else if (tag.name == "a") {
      if (auto* h = tag.attr("href")) f.url = *h;
      if (auto* t = tag.attr("target")) f.target = *t;
    } else if (tag.name == "p") {
      // The new paragraph starts its own line unless the text is empty or already ends in a break,
      // so "<p>a</p><p>b</p>" gives "a\nb".
      pendingBreak = false;
      if (!r.text.empty() && r.text.back() != '\n') append("\n");
      if (auto* a = tag.attr("align")) f.align = parseTextAlign(lower(*a));
    } else {
      known = false;
    }
    // Unknown tags are not pushed, so their closing tags match no entry of their own. A
    // self-closing tag keeps just its immediate effect, such as the line break of "<p/>".
    if (!known || tag.selfClosing) continue;
    stack.push_back({tag.name, f});
    recompute();
  }
  if (r.runs.empty()) r.runs.push_back({0, 0, base});
  return r;
}

// The reference points into runs or is the fallback, so it goes stale once the runs are rebuilt.
// On a boundary the later run answers: with [0,3) and [3,5), byte 3 gives the second.
const TextFormat& RichText::formatAt(size_t byte, const TextFormat& fallback) const {
  if (runs.empty()) return fallback;
  for (auto& run : runs)
    if (byte >= run.begin && byte < run.end) return run.format;
  // At the end of the text (or of an empty one) the format of the last character continues.
  for (auto it = runs.rbegin(); it != runs.rend(); ++it)
    if (it->begin < byte || it->begin == 0) return it->format;
  return runs.back().format;
}

void RichText::replace(size_t begin, size_t end, std::string_view insert, const TextFormat& format) {
  begin = std::min(begin, text.size());
  // begin is limited first because std::clamp needs its lower bound not to exceed the upper. An
  // end before begin becomes begin, which makes a pure insertion.
  end = std::clamp(end, begin, text.size());
  std::string ins = normalizeLineBreaks(insert);
  text.replace(begin, end - begin, ins);
  // Signed, as the text may shrink. Replacing [2,4) of "abcdef" by "XYZ" gives delta 1: a run
  // [0,6) leaves [0,2) and [5,7), and the new run [2,5) fills the gap.
  long delta = static_cast<long>(ins.size()) - static_cast<long>(end - begin);
  std::vector<TextRun> out;
  for (auto run : runs) {
    // Cut the removed range out of every run, then shift what follows it.
    if (run.end <= begin) {
      out.push_back(run);
      continue;
    }
    if (run.begin >= end) {
      run.begin += delta;
      run.end += delta;
      out.push_back(run);
      continue;
    }
    if (run.begin < begin) out.push_back({run.begin, begin, run.format});
    if (run.end > end) out.push_back({begin + ins.size(), run.end + delta, run.format});
  }
  if (!ins.empty()) {
    // The new run goes before the first piece at or after begin; the list must stay in order
    // because the merge below compares only neighbours.
    auto pos = std::find_if(out.begin(), out.end(), [&](const TextRun& r) { return r.begin >= begin; });
    out.insert(pos, {begin, begin + ins.size(), format});
  }
  // Merge neighbours in the same format and drop empty runs.
  runs.clear();
  for (auto& r : out) {
    if (r.begin >= r.end) continue;
    if (!runs.empty() && runs.back().end == r.begin && runs.back().format == r.format) runs.back().end = r.end;
    else runs.push_back(r);
  }
  if (runs.empty()) runs.push_back({0, 0, format});
}

void RichText::applyFormat(size_t begin, size_t end, const TextFormat& format) {
  begin = std::min(begin, text.size());
  end = std::clamp(end, begin, text.size());
  std::vector<TextRun> out;
  for (auto& run : runs) {
    if (run.end <= begin || run.begin >= end) {
      out.push_back(run);
      continue;
    }
    if (run.begin < begin) out.push_back({run.begin, begin, run.format});
    TextFormat f = run.format;
    f.merge(format);
    out.push_back({std::max(run.begin, begin), std::min(run.end, end), f});
    if (run.end > end) out.push_back({end, run.end, run.format});
  }
  runs.clear();
  for (auto& r : out) {
    // The lone empty run of an empty text must survive, as it holds the format. Other empty
    // pieces, such as those from an empty range, are dropped.
    if (r.begin >= r.end && !(out.size() == 1)) continue;
    if (!runs.empty() && runs.back().end == r.begin && runs.back().format == r.format) runs.back().end = r.end;
    else runs.push_back(r);
  }
}

}  // namespace rt
