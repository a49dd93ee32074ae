/*
 * Decides whether one class entry of a package manifest can be used, and fills a ClassInfo from it
 * on the way. checkClass passes the entry to checkEntry, which branches on the entry's kind and
 * sends each part of a timeline frame to checkPart. The helpers share one Check, which holds the
 * message of the first fault and lets each failing test end the walk with a plain false. File
 * names are looked up in the package's own files, while class names are only tested for being
 * text.
 */
#include "runtime/assets/ManifestCheck.h"

#include <cmath>

namespace rt::manifest {

namespace {

// Upper bounds for a timeline's frame count and for a sheet's columns times rows.
constexpr int kMaxFrames = 10000;
constexpr int kMaxCells = 4096;

// Collects the reason for a refusal. fail returns false so that a check can report and leave in
// one statement, and it keeps an earlier message if there is one.
struct Check {
  std::string error;
  bool fail(std::string e) {
    if (error.empty()) error = std::move(e);
    return false;
  }
};

// True for a number without a fraction within lo to hi, both included. NaN fails because it equals
// nothing, not even its own floor, and the infinities fail on the range, so toInt32 is exact after
// this passes.
bool isWhole(const Value& v, int lo, int hi) {
  if (!v.isNumber()) return false;
  double d = v.toNumber();
  return d == std::floor(d) && d >= lo && d <= hi;
}

// A missing key passes; a key that is present must hold a number, so text such as "12" is refused.
bool optionalNumber(const Value& spec, const char* key) {
  return spec.get(key).isUndefined() || spec.get(key).isNumber();
}

bool fileNamed(const Value& v, const zip::Files& files) { return v.isString() && files.count(v.str()) != 0; }

// Checks one picture placed in a timeline frame.
bool checkPart(const std::string& cls, const Value& part, const zip::Files& files, Check& c) {
  if (!part.isObject()) return c.fail("class \"" + cls + "\": a frame part is not an object");
  bool hasFile = !part.get("file").isUndefined(), hasClass = !part.get("class").isUndefined();
  // The two flags are equal when both keys are given or neither is, so this one test refuses both
  // cases.
  if (hasFile == hasClass) return c.fail("class \"" + cls + "\": a frame part needs either file or class");
  if (hasFile && !fileNamed(part.get("file"), files))
    return c.fail("class \"" + cls + "\": missing file \"" + part.get("file").toString() + "\"");
  if (hasClass && !part.get("class").isString()) return c.fail("class \"" + cls + "\": part class is not a text");
  if (!optionalNumber(part, "x") || !optionalNumber(part, "y"))
    return c.fail("class \"" + cls + "\": bad part position");
  return true;
}

// Fills info as it goes, so after a false result info may be half written and must not be used.
bool checkEntry(const std::string& name, const Value& spec, const zip::Files& files, ClassInfo& info, Check& c) {
  auto err = [&](const std::string& what) { return c.fail("class \"" + name + "\": " + what); };
  if (name.empty()) return c.fail("a class without a name");
  if (!spec.isObject()) return err("not an object");
  std::string kind = spec.get("kind").toString();
  info.name = name;
  if (kind == "bitmap") {
    info.kind = ClassKind::Bitmap;
    if (!fileNamed(spec.get("file"), files)) return err("missing file \"" + spec.get("file").toString() + "\"");
    if (!optionalNumber(spec, "width") || !optionalNumber(spec, "height")) return err("bad size");
    info.width = spec.get("width").toInt32();
    info.height = spec.get("height").toInt32();
  } else if (kind == "animation") {
    info.kind = ClassKind::Animation;
    Value sheet = spec.get("sheet"), frames = spec.get("frames");
    if (sheet.isUndefined() == frames.isUndefined()) return err("an animation needs either sheet or frames");
    if (!sheet.isUndefined()) {
      if (!fileNamed(sheet, files)) return err("missing file \"" + sheet.toString() + "\"");
      Value cols = spec.get("columns"), rows = spec.get("rows");
      // Each factor is bounded before the product is taken, so the product is at most 4096 × 4096,
      // which fits an int. The order of the tests matters for that.
      if (!isWhole(cols, 1, kMaxCells) || !isWhole(rows, 1, kMaxCells) || cols.toInt32() * rows.toInt32() > kMaxCells)
        return err("bad columns or rows");
      int cells = cols.toInt32() * rows.toInt32();
      Value count = spec.get("count");
      if (!count.isUndefined() && !isWhole(count, 1, cells)) return err("bad count");
      // With 4 columns and 2 rows there are 8 cells: count may be 1 to 8, and leaving it out gives
      // 8 frames.
      info.frames = count.isUndefined() ? cells : count.toInt32();
    } else {
      if (!frames.isArray() || frames.length() == 0 || frames.length() > size_t(kMaxFrames)) return err("bad frames");
      for (size_t i = 0; i < frames.length(); ++i) {
        Value f = frames[i];
        // A frame may be a single part written without a list, or a list of parts.
        if (f.isObject()) {
          if (!checkPart(name, f, files, c)) return false;
        } else if (f.isArray()) {
          for (size_t j = 0; j < f.length(); ++j)
            if (!checkPart(name, f[j], files, c)) return false;
        } else {
          // Frames are numbered from 1 in the message, as labels number them.
          return err("frame " + std::to_string(i + 1) + " is neither a part nor a list of parts");
        }
      }
      info.frames = int(frames.length());
    }
    Value reg = spec.get("registration");
    if (!reg.isUndefined() && !(reg.isArray() && reg.length() == 2 && reg[0].isNumber() && reg[1].isNumber()))
      return err("bad registration point");
    Value labels = spec.get("labels");
    if (!labels.isUndefined()) {
      if (!labels.isObject()) return err("labels are not an object");
      // Needs info.frames, so it has to come after the sheet or timeline branch. With 6 frames, a
      // label on 6 passes and one on 0 or 7 is refused.
      for (auto& [label, frame] : labels.asObject()->members.items())
        if (!isWhole(frame, 1, info.frames)) return err("label \"" + label + "\" names no frame");
    }
    if (!optionalNumber(spec, "frameRate")) return err("bad frame rate");
    info.frameRate = spec.get("frameRate").toNumber();
    // A rate that turns out as NaN is kept as 0, so readers of info never meet NaN.
    if (std::isnan(info.frameRate)) info.frameRate = 0;
  } else if (kind == "display") {
    info.kind = ClassKind::Display;
    Value kids = spec.get("children");
    if (!kids.isUndefined() && !kids.isArray()) return err("children are not a list");
    for (size_t i = 0; i < kids.length(); ++i)
      if (!kids[i].isObject() || !kids[i].get("class").isString()) return err("a child without a class");
  } else if (kind == "sound") {
    info.kind = ClassKind::Sound;
    if (!fileNamed(spec.get("file"), files)) return err("missing file \"" + spec.get("file").toString() + "\"");
  } else if (kind == "font") {
    info.kind = ClassKind::Font;
    if (!fileNamed(spec.get("file"), files)) return err("missing file \"" + spec.get("file").toString() + "\"");
    if (!spec.get("face").isString() || spec.get("face").str().empty()) return err("a font needs its face name");
    info.face = spec.get("face").str();
  } else if (kind == "object") {
    info.kind = ClassKind::Object;
    if (!spec.get("fields").isUndefined() && !spec.get("fields").isObject()) return err("fields are not an object");
  } else {
    return err("unknown kind \"" + kind + "\"");
  }
  return true;
}

}  // namespace

// Writes error only on failure; on success it keeps whatever the caller had in it.
bool checkClass(const std::string& name, const Value& spec, const zip::Files& files, ClassInfo& info, std::string& error) {
  Check c;
  if (checkEntry(name, spec, files, info, c)) return true;
  error = c.error;
  return false;
}

}  // namespace rt::manifest
