#include "runtime/assets/ClassDomain.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <nlohmann/json.hpp>

#include "runtime/assets/FileBytes.h"
#include "runtime/assets/ManifestCheck.h"
#include "runtime/assets/ZipArchive.h"
#include "runtime/core/Json.h"
#include "runtime/core/Loop.h"
#include "runtime/core/Services.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DecodePool.h"
#include "runtime/display/TimelineClip.h"

namespace rt {

// A package's pictures go to the decode pool as it loads; its load is done once its classes are defined, so a
// screen asking for a picture then waits for that one decode only (the rest go on meanwhile). A decoded picture
// waits to be asked for until kKeepUntakenMs pass; from then on it is kept only while something shows it: the
// package keeps the file, and a picture that nothing holds any more is decoded again when next asked for. So
// the art of screens that are gone (sign-in, a closed page) does not stay in memory for the rest of the run.
struct ClassDomain::Package {
  ~Package() {
    for (auto& [file, job] : decoding) DecodePool::cancel(job);  // a late result is freed, never handed out
  }
  std::string origin;
  zip::Files files;
  std::map<std::string, std::weak_ptr<BitmapData>, std::less<>> pictures;  // shared by the instances that show it
  std::map<std::string, DecodePool::JobPtr, std::less<>> decoding;         // on the pool, not asked for yet
  std::set<std::string, std::less<>> unreadable;                           // reported once
};

struct ClassDomain::Entry {
  ClassInfo info;
  Value spec;
  std::shared_ptr<Package> pkg;
  std::vector<std::weak_ptr<BitmapData>> cells;  // a sheet animation's frames, cut again once one is gone
};

namespace {

constexpr int kMaxDepth = 16;  // display classes nest at most this deep (a cycle stops here)
constexpr double kKeepUntakenMs = 5000;  // screens take their pictures right after their packages load

const cairo_user_data_key_t kSheetKey{};

/// A cell of a sheet. Inside a transparent sheet it shows the sheet's own pixels, no copy, so a large sheet
/// costs its first show nothing more (cells are shared by every clip that shows them, and keep the sheet).
BitmapDataPtr cellOf(const BitmapDataPtr& sheet, int x, int y, int w, int h) {
  cairo_surface_t* whole = sheet->surface();
  if (cairo_image_surface_get_format(whole) == CAIRO_FORMAT_ARGB32 && x + w <= sheet->width() &&
      y + h <= sheet->height()) {
    cairo_surface_flush(whole);
    const int stride = cairo_image_surface_get_stride(whole);
    unsigned char* at = cairo_image_surface_get_data(whole) + size_t(y) * size_t(stride) + size_t(x) * 4;
    cairo_surface_t* view = cairo_image_surface_create_for_data(at, CAIRO_FORMAT_ARGB32, w, h, stride);
    auto* keep = new BitmapDataPtr(sheet);
    if (cairo_surface_status(view) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_set_user_data(view, &kSheetKey, keep,
                                    [](void* p) { delete static_cast<BitmapDataPtr*>(p); }) == CAIRO_STATUS_SUCCESS)
      return std::make_shared<BitmapData>(view);
    delete keep;
    cairo_surface_destroy(view);
  }
  auto cell = BitmapData::create(w, h, true, 0);
  cell->copyPixels(*sheet, {double(x), double(y), double(w), double(h)}, {0, 0});
  return cell;
}

/// A PNG's width × height from its header; 0 for other files.
uint64_t pixelCount(const std::vector<uint8_t>& bytes) {
  if (!isPng(bytes.data(), bytes.size()) || bytes.size() < 24) return 0;
  auto be32 = [&](size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
  };
  return uint64_t(be32(16)) * be32(20);
}

/// The package files a class shows as pictures.
void pictureFiles(const ClassInfo& info, const Value& spec, std::set<std::string>& out) {
  auto add = [&](const Value& file) {
    if (file.isString()) out.insert(file.str());
  };
  if (info.kind == ClassKind::Bitmap) add(spec.get("file"));
  if (info.kind != ClassKind::Animation) return;
  add(spec.get("sheet"));
  Value frames = spec.get("frames");
  for (size_t i = 0; i < frames.length(); ++i) {
    Value f = frames[i];
    if (f.isObject()) add(f.get("file"));
    for (size_t j = 0; !f.isObject() && j < f.length(); ++j) add(f[j].get("file"));
  }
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
  for (auto& load : pending_) DecodePool::cancel(load.job);
  pending_.clear();
  alive_.end();  // loads still pending belong to the old run
}

namespace {

bool failed(const std::string& origin, const std::string& why, std::string* error) {
  trace("package " + origin + ": " + why + "; nothing defined");
  if (error) *error = why;
  return false;
}

}  // namespace

// A package read and opened off the loop, on the pool's unpacking thread; its classes are defined on the loop.
struct ClassDomain::Unpacked {
  std::string path;            // read from this file first, when set
  std::vector<uint8_t> bytes;  // the archive, let go once opened
  bool unreadable = false;
  bool opened = false;
  std::string why;
  zip::Files files;

  void run() {
    if (!path.empty() && !readFileBytes(path, bytes)) {
      unreadable = true;
      return;
    }
    opened = zip::read(bytes, files, why);
    std::vector<uint8_t>().swap(bytes);
  }
};

bool ClassDomain::loadNow(const std::vector<uint8_t>& bytes, const std::string& origin, std::string* error) {
  auto pkg = std::make_shared<Package>();
  pkg->origin = origin;
  std::string why;
  if (!zip::read(bytes, pkg->files, why)) return failed(origin, why, error);
  return define(pkg, error);
}

bool ClassDomain::define(const std::shared_ptr<Package>& pkg, std::string* error) {
  auto fail = [&](const std::string& why) { return failed(pkg->origin, why, error); };
  const std::string& origin = pkg->origin;
  auto manifestIt = pkg->files.find("manifest.json");
  if (manifestIt == pkg->files.end()) return fail("no manifest.json");
  std::string text(manifestIt->second->begin(), manifestIt->second->end());
  // Checked first so the one trace line is ours.
  if (!nlohmann::json::accept(text)) return fail("manifest.json is not valid JSON");
  auto manifest = parseJson(text, "manifest of " + origin);
  if (!manifest) return fail("manifest.json is not valid JSON");
  Value classes = manifest->get("classes");
  if (!classes.isObject()) return fail("manifest.json has no \"classes\" object");
  std::string invalid;
  std::vector<std::shared_ptr<Entry>> found;
  for (auto& [name, spec] : classes.asObject()->members.items()) {
    auto e = std::make_shared<Entry>();
    if (!manifest::checkClass(name, spec, pkg->files, e->info, invalid)) return fail(invalid);
    e->info.package = origin;
    e->spec = spec;
    e->pkg = pkg;
    found.push_back(std::move(e));
  }
  // An earlier definition wins; a package that adds nothing (the same one loaded again) is not kept.
  bool added = false;
  for (auto& e : found) added |= classes_.emplace(e->info.name, e).second;
  if (added) packages_.push_back(pkg);
  return true;
}

void ClassDomain::load(std::vector<uint8_t> bytes, Done done, std::string origin) {
  auto unpacked = std::make_shared<Unpacked>();
  unpacked->bytes = std::move(bytes);
  startLoad(std::move(unpacked), std::move(origin), std::move(done));
}

void ClassDomain::loadFile(const std::string& path, Done done) {
  auto unpacked = std::make_shared<Unpacked>();
  unpacked->path = path;
  startLoad(std::move(unpacked), path, std::move(done));
}

// The file is read and the archive opened on the pool, so a package asked for mid-battle costs its frame
// nothing of that; packages are still defined in the order they were asked for.
void ClassDomain::startLoad(std::shared_ptr<Unpacked> unpacked, std::string origin, Done done) {
  auto job = DecodePool::shared().submitUnpack([unpacked] { unpacked->run(); });
  pending_.push_back({job, std::move(unpacked), std::move(origin), std::move(done)});
  rt::LifetimeRef alive = alive_;
  Loop::current().post([this, alive, job] {
    if (alive.expired()) return;
    DecodePool::whenDone({job}, [this, alive] {
      if (!alive.expired()) defineUnpacked();
    });
  });
}

void ClassDomain::defineUnpacked() {
  rt::LifetimeRef alive = alive_;
  while (!alive.expired() && !pending_.empty() && DecodePool::finished(pending_.front().job)) {
    PendingLoad load = std::move(pending_.front());
    pending_.pop_front();
    finishLoad(load);
  }
}

void ClassDomain::finishLoad(PendingLoad& load) {
  Unpacked& u = *load.unpacked;
  std::string error;
  const size_t before = packages_.size();
  bool ok = false;
  if (u.unreadable) {
    error = "cannot read " + load.origin;
    trace("package " + load.origin + ": cannot read the file; nothing defined");
  } else if (!u.opened) {
    failed(load.origin, u.why, &error);
  } else {
    auto pkg = std::make_shared<Package>();
    pkg->origin = load.origin;
    pkg->files = std::move(u.files);
    ok = define(pkg, &error);
  }
  if (ok && packages_.size() != before) decodePictures(packages_.back());
  if (load.done) load.done(ok, error);
}

// The pictures of the classes it added go to the pool; those not asked for soon are let go.
void ClassDomain::decodePictures(const std::shared_ptr<Package>& pkg) {
  std::set<std::string> files;
  for (auto& [name, e] : classes_)
    if (e->pkg == pkg) pictureFiles(e->info, e->spec, files);
  // Largest first: a large picture asked for soon is then likely on a worker already, where a small one costs
  // the loop little to decode itself.
  std::vector<std::string> order(files.begin(), files.end());
  std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
    return pixelCount(*pkg->files.at(a)) > pixelCount(*pkg->files.at(b));
  });
  std::vector<std::pair<std::string, DecodePool::JobPtr>> jobs;
  for (const auto& file : order) {
    auto job = DecodePool::shared().submit(pkg->files.at(file));
    pkg->decoding[file] = job;
    jobs.emplace_back(file, std::move(job));
  }
  std::weak_ptr<Package> weak = pkg;
  Loop::current().setTimeout(kKeepUntakenMs, [weak, jobs = std::move(jobs)] {
    auto held = weak.lock();
    if (!held) return;
    bool dropped = false;
    for (auto& [file, job] : jobs)
      if (auto it = held->decoding.find(file); it != held->decoding.end() && it->second == job) {
        DecodePool::cancel(job);
        held->decoding.erase(it);
        dropped = true;
      }
    if (dropped) DecodePool::giveBackFreedMemory();
  });
}

void ClassDomain::decodeAhead(const std::vector<std::string>& classNames, std::function<void(PictureHold)> done) {
  struct Wanted {
    std::weak_ptr<Package> pkg;
    std::string file, forClass;
  };
  auto held = std::make_shared<std::vector<BitmapDataPtr>>();
  std::vector<Wanted> wanted;
  std::vector<DecodePool::JobPtr> jobs;
  for (const auto& name : classNames) {
    auto it = classes_.find(name);
    if (it == classes_.end()) continue;
    Entry& e = *it->second;
    Package& p = *e.pkg;
    std::set<std::string> files;
    pictureFiles(e.info, e.spec, files);
    for (const auto& file : files) {
      if (auto shown = p.pictures.find(file); shown != p.pictures.end())
        if (auto bmp = shown->second.lock()) {
          held->push_back(std::move(bmp));
          continue;
        }
      if (p.unreadable.count(file)) continue;
      auto& job = p.decoding[file];
      if (!job) job = DecodePool::shared().submit(p.files.at(file));
      jobs.push_back(job);
      wanted.push_back({e.pkg, file, name});
    }
  }
  rt::LifetimeRef alive = alive_;
  DecodePool::whenDone(std::move(jobs), [this, alive, held, wanted = std::move(wanted), done = std::move(done)] {
    if (alive.expired()) return;
    // Taken here unless a show took it meanwhile; either way it is the picture shown from now on.
    for (const auto& w : wanted)
      if (auto p = w.pkg.lock())
        if (auto bmp = picture(*p, w.file, w.forClass)) held->push_back(std::move(bmp));
    if (done) done(held);
  });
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
  if (auto it = p.pictures.find(file); it != p.pictures.end())
    if (auto shown = it->second.lock()) return shown;
  if (p.unreadable.count(file)) return nullptr;
  BitmapDataPtr bmp;
  if (auto j = p.decoding.find(file); j != p.decoding.end()) {
    // Needed before the pool is through: this one decode is waited for (or run here if no worker has it yet).
    auto job = std::move(j->second);
    p.decoding.erase(j);
    if (cairo_surface_t* s = DecodePool::take(job)) bmp = std::make_shared<BitmapData>(s);
  } else {
    auto bytes = p.files.at(file);
    bmp = BitmapData::decodeNow(bytes->data(), bytes->size());
  }
  if (!bmp) {
    trace("package " + p.origin + ": class \"" + forClass + "\": \"" + file + "\" is not a readable picture");
    p.unreadable.insert(file);
    return nullptr;
  }
  p.pictures[file] = bmp;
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
  if (!master) return nullptr;
  // The canvas keeps its picture alive, so the next one asked for shares the same pixels instead of decoding
  // them again; the pixels are copied only when one of them is drawn into.
  struct Held {
    BitmapDataPtr master, canvas;
  };
  auto held = std::make_shared<Held>(Held{master, master->clone()});
  return BitmapDataPtr(held, held->canvas.get());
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
        std::vector<BitmapDataPtr> cells;
        for (auto& kept : e.cells)
          if (auto cell = kept.lock()) cells.push_back(std::move(cell));
        if (cells.size() != e.cells.size() || cells.empty()) {
          cells.clear();
          e.cells.clear();
          auto sheet = picture(*e.pkg, spec.get("sheet").str(), e.info.name);
          if (!sheet) return nullptr;
          int cols = spec.get("columns").toInt32(), rows = spec.get("rows").toInt32();
          int fw = std::max(1, sheet->width() / cols), fh = std::max(1, sheet->height() / rows);
          for (int i = 0; i < e.info.frames; ++i) {
            auto cell = cellOf(sheet, (i % cols) * fw, (i / cols) * fh, fw, fh);
            e.cells.push_back(cell);
            cells.push_back(std::move(cell));
          }
        }
        for (auto& cell : cells) {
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
