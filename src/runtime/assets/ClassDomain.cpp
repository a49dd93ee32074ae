#include "runtime/assets/ClassDomain.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "runtime/assets/ZipArchive.h"
#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Services.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/TimelineClip.h"

namespace rt {

struct ClassDomain::Package {
  std::string origin;
  zip::Files files;
  std::map<std::string, BitmapDataPtr> pictures;  // decoded once, shared by the instances
};

struct ClassDomain::Entry {
  ClassInfo info;
  Value spec;
  std::shared_ptr<Package> pkg;
  std::vector<BitmapDataPtr> cells;  // a sheet animation's frames, cut once
};

namespace {

constexpr int kMaxDepth = 16;  // display classes nest at most this deep (a cycle stops here)
constexpr int kMaxFrames = 10000;
constexpr int kMaxCells = 4096;

struct Check {
  std::string error;
  bool fail(std::string e) {
    if (error.empty()) error = std::move(e);
    return false;
  }
};

bool isWhole(const Value& v, int lo, int hi) {
  if (!v.isNumber()) return false;
  double d = v.toNumber();
  return d == std::floor(d) && d >= lo && d <= hi;
}

bool optionalNumber(const Value& spec, const char* key) {
  return spec.get(key).isUndefined() || spec.get(key).isNumber();
}

bool fileNamed(const Value& v, const zip::Files& files) { return v.isString() && files.count(v.str()) != 0; }

bool checkPart(const std::string& cls, const Value& part, const zip::Files& files, Check& c) {
  if (!part.isObject()) return c.fail("class \"" + cls + "\": a frame part is not an object");
  bool hasFile = !part.get("file").isUndefined(), hasClass = !part.get("class").isUndefined();
  if (hasFile == hasClass) return c.fail("class \"" + cls + "\": a frame part needs either file or class");
  if (hasFile && !fileNamed(part.get("file"), files))
    return c.fail("class \"" + cls + "\": missing file \"" + part.get("file").toString() + "\"");
  if (hasClass && !part.get("class").isString()) return c.fail("class \"" + cls + "\": part class is not a text");
  if (!optionalNumber(part, "x") || !optionalNumber(part, "y"))
    return c.fail("class \"" + cls + "\": bad part position");
  return true;
}

bool checkClass(const std::string& name, const Value& spec, const zip::Files& files, ClassInfo& info, Check& c) {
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
      if (!isWhole(cols, 1, kMaxCells) || !isWhole(rows, 1, kMaxCells) || cols.toInt32() * rows.toInt32() > kMaxCells)
        return err("bad columns or rows");
      int cells = cols.toInt32() * rows.toInt32();
      Value count = spec.get("count");
      if (!count.isUndefined() && !isWhole(count, 1, cells)) return err("bad count");
      info.frames = count.isUndefined() ? cells : count.toInt32();
    } else {
      if (!frames.isArray() || frames.length() == 0 || frames.length() > size_t(kMaxFrames)) return err("bad frames");
      for (size_t i = 0; i < frames.length(); ++i) {
        Value f = frames[i];
        if (f.isObject()) {
          if (!checkPart(name, f, files, c)) return false;
        } else if (f.isArray()) {
          for (size_t j = 0; j < f.length(); ++j)
            if (!checkPart(name, f[j], files, c)) return false;
        } else {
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
      for (auto& [label, frame] : labels.asObject()->members.items())
        if (!isWhole(frame, 1, info.frames)) return err("label \"" + label + "\" names no frame");
    }
    if (!optionalNumber(spec, "frameRate")) return err("bad frame rate");
    info.frameRate = spec.get("frameRate").toNumber();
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

ClassDomain::ClassDomain() = default;
ClassDomain::~ClassDomain() = default;

ClassDomain& ClassDomain::program() {
  static ClassDomain domain;
  static const bool resettable = (addServiceReset([] { domain.reset(); }), true);
  (void)resettable;
  return domain;
}

void ClassDomain::reset() {
  packages_.clear();
  classes_.clear();
  alive_.end();  // loads still pending belong to the old run
}

bool ClassDomain::loadNow(const std::vector<uint8_t>& bytes, const std::string& origin, std::string* error) {
  auto fail = [&](const std::string& why) {
    trace("package " + origin + ": " + why + "; nothing defined");
    if (error) *error = why;
    return false;
  };
  auto pkg = std::make_shared<Package>();
  pkg->origin = origin;
  std::string why;
  if (!zip::read(bytes, pkg->files, why)) return fail(why);
  auto manifestIt = pkg->files.find("manifest.json");
  if (manifestIt == pkg->files.end()) return fail("no manifest.json");
  std::string text(manifestIt->second->begin(), manifestIt->second->end());
  // Checked first so the one trace line is ours.
  if (!nlohmann::json::accept(text)) return fail("manifest.json is not valid JSON");
  auto manifest = parseJson(text, "manifest of " + origin);
  if (!manifest) return fail("manifest.json is not valid JSON");
  Value classes = manifest->get("classes");
  if (!classes.isObject()) return fail("manifest.json has no \"classes\" object");
  Check c;
  std::vector<std::shared_ptr<Entry>> found;
  for (auto& [name, spec] : classes.asObject()->members.items()) {
    auto e = std::make_shared<Entry>();
    if (!checkClass(name, spec, pkg->files, e->info, c)) return fail(c.error);
    e->info.package = origin;
    e->spec = spec;
    e->pkg = pkg;
    found.push_back(std::move(e));
  }
  for (auto& e : found) classes_.emplace(e->info.name, e);  // an earlier definition wins
  packages_.push_back(pkg);
  return true;
}

void ClassDomain::load(std::vector<uint8_t> bytes, Done done, std::string origin) {
  rt::LifetimeRef alive = alive_;
  Loop::current().post([this, alive, bytes = std::move(bytes), done = std::move(done), origin = std::move(origin)] {
    if (alive.expired()) return;
    std::string error;
    bool ok = loadNow(bytes, origin, &error);
    if (done) done(ok, error);
  });
}

void ClassDomain::loadFile(const std::string& path, Done done) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::string why = "cannot read " + path;
    trace("package " + path + ": cannot read the file; nothing defined");
    Loop::current().post([done = std::move(done), why] {
      if (done) done(false, why);
    });
    return;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  load(std::move(bytes), std::move(done), path);
}

bool ClassDomain::hasDefinition(std::string_view name) const { return classes_.find(name) != classes_.end(); }

const ClassInfo* ClassDomain::getDefinition(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second->info;
}

std::vector<std::string> ClassDomain::definitionNames() const {
  std::vector<std::string> out;
  for (auto& [name, e] : classes_) out.push_back(name);
  return out;
}

BitmapDataPtr ClassDomain::picture(Package& p, const std::string& file, const std::string& forClass) {
  auto it = p.pictures.find(file);
  if (it != p.pictures.end()) return it->second;
  auto bytes = p.files.at(file);
  auto bmp = BitmapData::decodeNow(bytes->data(), bytes->size());
  if (!bmp) trace("package " + p.origin + ": class \"" + forClass + "\": \"" + file + "\" is not a readable picture");
  p.pictures[file] = bmp;  // a bad picture is reported once
  return bmp;
}

BitmapDataPtr ClassDomain::masterOf(std::string_view bitmapClass) {
  auto it = classes_.find(bitmapClass);
  if (it == classes_.end() || it->second->info.kind != ClassKind::Bitmap) return nullptr;
  Entry& e = *it->second;
  return picture(*e.pkg, e.spec.get("file").str(), e.info.name);
}

BitmapDataPtr ClassDomain::newBitmapData(std::string_view name) {
  auto master = masterOf(name);
  return master ? master->clone() : nullptr;
}

DisplayObjectPtr ClassDomain::newInstance(std::string_view name) { return make(name, 0); }

DisplayObjectPtr ClassDomain::make(std::string_view name, int depth) {
  auto it = classes_.find(name);
  if (it == classes_.end() || depth > kMaxDepth) return nullptr;
  Entry& e = *it->second;
  const Value& spec = e.spec;
  switch (e.info.kind) {
    case ClassKind::Bitmap: {
      auto bmp = newBitmapData(name);
      return bmp ? std::make_shared<Bitmap>(bmp) : nullptr;
    }
    case ClassKind::Animation: {
      double rx = spec.get("registration")[0].toNumber(), ry = spec.get("registration")[1].toNumber();
      if (std::isnan(rx)) rx = 0;
      if (std::isnan(ry)) ry = 0;
      std::vector<TimelineClip::Frame> frames;
      if (spec.has("sheet")) {
        if (e.cells.empty()) {
          auto sheet = picture(*e.pkg, spec.get("sheet").str(), e.info.name);
          if (!sheet) return nullptr;
          int cols = spec.get("columns").toInt32(), rows = spec.get("rows").toInt32();
          int fw = std::max(1, sheet->width() / cols), fh = std::max(1, sheet->height() / rows);
          for (int i = 0; i < e.info.frames; ++i) {
            auto cell = BitmapData::create(fw, fh, true, 0);
            cell->copyPixels(*sheet, {double((i % cols) * fw), double((i / cols) * fh), double(fw), double(fh)},
                             {0, 0});
            e.cells.push_back(cell);
          }
        }
        for (auto& cell : e.cells) {
          auto b = std::make_shared<Bitmap>(cell);
          b->setX(-rx);
          b->setY(-ry);
          frames.push_back({{b}});
        }
      } else {
        Value list = spec.get("frames");
        for (size_t i = 0; i < list.length(); ++i) {
          Value f = list[i];
          TimelineClip::Frame frame;
          auto addPart = [&](const Value& part) {
            BitmapDataPtr bmp = part.has("file") ? picture(*e.pkg, part.get("file").str(), e.info.name)
                                                 : masterOf(part.get("class").str());
            if (!bmp) return;
            auto b = std::make_shared<Bitmap>(bmp);
            double x = part.get("x").toNumber(), y = part.get("y").toNumber();
            b->setX((std::isnan(x) ? 0 : x) - rx);
            b->setY((std::isnan(y) ? 0 : y) - ry);
            frame.content.push_back(b);
          };
          if (f.isObject()) {
            addPart(f);
          } else {
            for (size_t j = 0; j < f.length(); ++j) addPart(f[j]);
          }
          frames.push_back(std::move(frame));
        }
      }
      std::vector<FrameLabel> labels;
      if (auto lo = spec.get("labels").asObject())
        for (auto& [label, frame] : lo->members.items()) labels.push_back({label, frame.toInt32()});
      auto clip = std::make_shared<TimelineClip>();
      clip->setTimeline(std::move(frames), std::move(labels));
      return clip;
    }
    case ClassKind::Display: {
      auto s = std::make_shared<Sprite>();
      Value kids = spec.get("children");
      for (size_t i = 0; i < kids.length(); ++i) {
        Value k = kids[i];
        auto child = make(k.get("class").str(), depth + 1);
        if (!child) {
          trace("package " + e.pkg->origin + ": class \"" + e.info.name + "\": child class \"" + k.get("class").str() +
                "\" is not defined");
          continue;
        }
        auto num = [&](const char* key, double dflt) {
          double v = k.get(key).toNumber();
          return std::isnan(v) ? dflt : v;
        };
        child->setName(k.get("name").isString() ? k.get("name").str() : std::string());
        child->setX(num("x", 0));
        child->setY(num("y", 0));
        child->setScaleX(num("scaleX", 1));
        child->setScaleY(num("scaleY", 1));
        child->setRotation(num("rotation", 0));
        child->setAlpha(num("alpha", 1));
        s->addChild(child);
      }
      return s;
    }
    default:
      return nullptr;
  }
}

Value ClassDomain::newObject(std::string_view name) const {
  auto it = classes_.find(name);
  if (it == classes_.end() || it->second->info.kind != ClassKind::Object) return Value();
  Value out = Value::object();
  if (auto fields = it->second->spec.get("fields").asObject())
    for (auto& [key, v] : fields->members.items()) out.set(key, v);
  return out;
}

std::shared_ptr<const std::vector<uint8_t>> ClassDomain::bytesOf(std::string_view name) const {
  auto it = classes_.find(name);
  if (it == classes_.end()) return nullptr;
  const Entry& e = *it->second;
  if (e.info.kind != ClassKind::Sound && e.info.kind != ClassKind::Font) return nullptr;
  return e.pkg->files.at(e.spec.get("file").str());
}

}  // namespace rt
