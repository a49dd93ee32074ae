/*
 * Turns a url into a picture and shows it in a single bitmap. setUrl tries a class first, then
 * loads an image package or a plain bitmap file, and the result ends in setBitmapData, which
 * mirrors, sizes and announces it. Package pictures sit in tables shared by all images, where
 * images waiting for the same package queue up until decoded answers them. Loader callbacks check
 * that the image still lives and still wants that url.
 */
#include "ulvar/core/components/Image.h"

#include "runtime/assets/ClassDomain.h"
#include "runtime/bytes/ByteArray.h"
#include "ulvar/App.h"
#include "ulvar/core/events/UIEvent.h"
#include "ulvar/core/managers/AssetManager.h"
#include "ulvar/core/managers/LoaderManager.h"
#include "ulvar/core/managers/LogManager.h"

namespace ulvar {

namespace {
bool endsWithPackageExtension(const std::string& url) {
  const std::string ext = std::string(".") + rt::ClassDomain::kExtension;
  // The url must be longer than the extension, so a bare extension does not count as a package.
  return url.size() > ext.size() && url.compare(url.size() - ext.size(), ext.size(), ext) == 0;
}
}  // namespace

Image::Image(const std::string& url) : bitmap_(std::make_shared<AutoBitmap>()) {
  addChild(bitmap_);
  if (!url.empty()) setUrl(url);
}

Image::~Image() = default;

const PropTable& Image::propertyTable() {
  static const PropTable table(&Component::propertyTable(), {
      {"url", PropKind::Text,
       [](Component& c, const rt::Value& v) {
         auto& image = static_cast<Image&>(c);
         // Only this property records layoutUrl_; a direct setUrl leaves it alone, which lets
         // renderRow find the way back to the layout's picture.
         image.layoutUrl_ = v.isNullish() ? "" : v.toString();
         image.setUrl(image.layoutUrl_);
       }},
      PropTable::prop("direction", &Image::setDirection),
      PropTable::prop("isAutoSize", &Image::setIsAutoSize),
      PropTable::prop("sizeGrid", &Image::setSizeGrid),
      PropTable::prop("smoothing", &Image::setSmoothing),
  });
  return table;
}

Image::Shared& Image::shared() {
  static Shared s;
  return s;
}

void Image::resetShared() {
  Shared& s = shared();
  s.urlToBitmapDataInPackage.clear();
  s.urlToParseCallbacks.clear();
  s.brokenPackages.clear();
  // Decodings begun before the reset carry the old number, and decoded drops their results.
  ++s.generation;
}

rt::BitmapDataPtr Image::packagePicture(const std::string& url) {
  auto& t = shared().urlToBitmapDataInPackage;
  auto it = t.find(url);
  return it == t.end() ? nullptr : it->second;
}

// Folder and last extension are cut off: "ui/icon.png" gives "IMG_icon", and a name without a dot
// is used whole.
std::string Image::packageClassName(const std::string& url) {
  const size_t slash = url.find_last_of('/');
  std::string base = slash == std::string::npos ? url : url.substr(slash + 1);
  const size_t dot = base.find_last_of('.');
  if (dot != std::string::npos) base.resize(dot);
  return "IMG_" + base;
}

// The handler holds a raw this, so the life token has to be checked before the image is used.
Handler Image::guarded(std::function<void(Image&, const Args&)> fn) {
  rt::LifetimeRef alive = lifeToken();
  return Handler([this, alive, fn = std::move(fn)](const Args& a) {
    if (!alive.expired()) fn(*this, a);
  });
}

namespace {

void eachImage(rt::DisplayObject& o, const std::function<void(Image&)>& fn) {
  if (auto* image = dynamic_cast<Image*>(&o)) fn(*image);
  for (const auto& k : o.childNodes())
    if (k) eachImage(*k, fn);
}

}  // namespace

void Image::renderRow(rt::DisplayObject& row, const std::function<void()>& render) {
  // The flags are cleared over the whole row first, so after the render a set flag means that this
  // render touched the image, even if it set the same url again.
  eachImage(row, [](Image& image) { image.touched_ = false; });
  render();
  eachImage(row, [](Image& image) {
    if (!image.touched_ && image.url_ != image.layoutUrl_) image.setUrl(image.layoutUrl_);
  });
}

void Image::setUrl(const std::string& v) {
  touched_ = true;
  // url_ starts out empty, so urlSet_ tells a first setUrl("") from a repeated one. A repeat loads
  // nothing but still sends the event.
  if (urlSet_ && v == url_) {
    sendEvent(UIEvent::IMAGE_LOADED);
    return;
  }
  urlSet_ = true;
  url_ = v;
  // The old picture goes at once, so it is not seen under the new url while that loads.
  bitmap_->setBitmap(nullptr);
  if (v.empty()) {
    setBitmapData(nullptr);
    return;
  }
  // A url that names a class is never fetched as a file.
  if (App::asset().hasClass(v)) {
    setBitmapData(App::asset().getBitmapData(v));
    return;
  }
  if (endsWithPackageExtension(v)) {
    App::loader().loadBYTE(v, guarded([v](Image& self, const Args& a) {
      self.packageBytes(v, a.empty() ? rt::Value::null() : a[0]);
    }));
    return;
  }
  App::loader().loadBMD(v, guarded([v](Image& self, const Args& a) {
    self.resultFor(v, a.empty() ? nullptr : a[0].as<rt::BitmapData>());
  }));
}

void Image::resultFor(const std::string& url, const rt::BitmapDataPtr& picture) {
  if (url != url_) return;  // a late result for a url that has since been replaced
  setBitmapData(picture);
}

void Image::packageBytes(const std::string& url, const rt::Value& bytes) {
  Shared& s = shared();
  // Another image may have had this package decoded while these bytes were loading.
  if (auto pic = packagePicture(url)) {
    resultFor(url, pic);
    return;
  }
  auto raw = bytes.asBytes();
  // A package that held no picture is not unpacked again: it was reported once.
  if (!raw || s.brokenPackages.count(url)) {
    resultFor(url, nullptr);
    return;
  }
  rt::LifetimeRef alive = lifeToken();
  Waiter waiter = [this, alive](const std::string& u, const rt::BitmapDataPtr& pic) {
    if (!alive.expired()) resultFor(u, pic);
  };
  // The first request creates the entry and starts the decoding; later ones only add their waiter
  // to it. The waiter is queued before load is called, so decoded finds it whenever it runs.
  auto [it, fresh] = s.urlToParseCallbacks.try_emplace(url);
  it->second.push_back(std::move(waiter));
  if (!fresh) return;  // one decoding per url however many images wait for it
  const uint64_t generation = s.generation;
  rt::ClassDomain::program().load(
      raw->bytes(), [url, generation](bool ok, const std::string&) { decoded(url, generation, ok); }, url);
}

void Image::decoded(const std::string& url, uint64_t generation, bool ok) {
  Shared& s = shared();
  if (generation != s.generation) return;
  auto it = s.urlToParseCallbacks.find(url);
  if (it == s.urlToParseCallbacks.end()) return;
  // The list is taken out of the table before anyone is called, so a waiter that asks for a
  // package again cannot change the list being walked.
  std::vector<Waiter> waiters = std::move(it->second);
  s.urlToParseCallbacks.erase(it);
  const std::string cls = packageClassName(url);
  rt::BitmapDataPtr pic;
  // A failed load and a missing class both leave pic null and mark the package as broken.
  if (ok) pic = rt::ClassDomain::program().newBitmapData(cls);
  if (pic) {
    s.urlToBitmapDataInPackage[url] = pic;
  } else {
    // Everyone waiting is answered with nothing, and so is every later request.
    s.brokenPackages.insert(url);
    App::log().error("image package " + url + " holds no picture " + cls);
  }
  for (auto& w : waiters) w(url, pic);
}

rt::BitmapDataPtr Image::bitmapData() const { return bitmap_->bitmapData(); }

void Image::setBitmapData(const rt::BitmapDataPtr& source) {
  touched_ = true;
  rt::BitmapDataPtr value = direction_ != NORMAL ? BitmapUtils::copyBitmapData(source, direction_) : source;
  bitmap_->setBitmap(value);
  // With auto size on and no size kept yet, the first picture fixes it: after one of 100 by 50, a
  // later one of 200 by 200 is also shown at 100 by 50.
  if (value && isAutoSize_ && preW_ <= 0 && preH_ <= 0) {
    preW_ = value->width();
    preH_ = value->height();
  }
  if (isAutoSize_ && preW_ > 0 && preH_ > 0) {
    bitmap_->setWidth(preW_);
    bitmap_->setHeight(preH_);
  }
  if (value) {
    contentWidth_ = isAutoSize_ ? preW_ : value->width();
    contentHeight_ = isAutoSize_ ? preH_ : value->height();
    invalidateSize();
  }
  // Sent for a null picture too, so listeners cannot take the event as proof that there is
  // something to show.
  sendEvent(UIEvent::IMAGE_LOADED);
}

void Image::setDirection(const std::string& v) {
  direction_ = v;
  // With nothing shown yet the direction is only stored, and setBitmapData applies it to the next
  // picture.
  if (bitmap_->clips().empty()) return;
  // The mirror applies to what is shown: the same direction twice shows the picture unmirrored again.
  bitmap_->setBitmap(BitmapUtils::copyBitmapData(bitmap_->clips().front(), v));
}

std::string Image::sizeGrid() const { return hasGrid_ && bitmap_->sizeGrid() ? BitmapUtils::gridText(*bitmap_->sizeGrid()) : ""; }

void Image::setSizeGrid(const std::string& v) {
  hasGrid_ = true;
  bitmap_->setSizeGrid(BitmapUtils::parseSizeGrid(v));
}

void Image::setWidth(double w) {
  Component::setWidth(w);
  // Read back through width() instead of using w, because the base setter applies the kit's scale
  // factor. The kept size is a whole number and also holds for later pictures.
  preW_ = rt::toInt32(width());
  bitmap_->setWidth(preW_);
}

void Image::setHeight(double h) {
  Component::setHeight(h);
  preH_ = rt::toInt32(height());
  bitmap_->setHeight(preH_);
}

void Image::setDataSource(const rt::Value& v) {
  // A string is taken as the url; other values go to the base class.
  if (v.isString()) {
    storeDataSource(v);
    setUrl(v.str());
    return;
  }
  Component::setDataSource(v);
}

void Image::dispose(bool clearFromLoader) {
  // Only this image lets go: the cache entry is forgotten, the pixels stay for whoever else shows them.
  App::asset().forgetBitmapData(url_);
  bitmap_->setBitmap(nullptr);
  if (clearFromLoader) ResLoader::forgetResLoaded(url_);
}

}  // namespace ulvar
