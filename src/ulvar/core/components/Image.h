#pragma once
// The picture component: one bitmap named by a class, a bitmap file or an image package, mirrored on demand,
// shown at the size of its first picture (or the size set on it).
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ulvar/core/components/AutoBitmap.h"
#include "ulvar/core/components/Component.h"

namespace ulvar {

class Image : public Component {
public:
  static constexpr const char* NORMAL = BitmapUtils::NORMAL;
  static constexpr const char* HORIZONTAL_REVERSAL = BitmapUtils::HORIZONTAL_REVERSAL;
  static constexpr const char* VERTICAL_REVERSAL = BitmapUtils::VERTICAL_REVERSAL;
  static constexpr const char* VERTICAL_HORIZONTAL_REVERSAL = BitmapUtils::VERTICAL_HORIZONTAL_REVERSAL;

  explicit Image(const std::string& url = "");
  ~Image() override;

  static const PropTable& propertyTable();
  const PropTable& properties() const override { return propertyTable(); }

  const std::string& url() const { return url_; }
  void setUrl(const std::string& v);
  /// The bitmap now shown (the picture display's current frame).
  rt::BitmapDataPtr bitmapData() const;
  void setBitmapData(const rt::BitmapDataPtr& value);
  const std::string& direction() const { return direction_; }
  void setDirection(const std::string& v);
  bool isAutoSize() const { return isAutoSize_; }
  void setIsAutoSize(bool v) { isAutoSize_ = v; }
  /// The grid joined with ","; empty when none was set.
  std::string sizeGrid() const;
  void setSizeGrid(const std::string& v);
  bool smoothing() const { return bitmap_->smoothing(); }
  void setSmoothing(bool v) { bitmap_->setSmoothing(v); }
  AutoBitmap& bitmap() const { return *bitmap_; }
  /// The kept size every picture is shown at; 0 while open.
  int keptWidth() const { return preW_; }
  int keptHeight() const { return preH_; }

  void setWidth(double w) override;
  void setHeight(double h) override;
  void setDataSource(const rt::Value& v) override;
  /// Forgets the cached picture of the url and shows nothing; other images showing it keep it.
  void dispose(bool clearFromLoader = false);

  /// The url the layout gave it (empty when none).
  const std::string& layoutUrl() const { return layoutUrl_; }
  /// Runs a list's render of one recycled row: every picture of the row the render leaves untouched goes
  /// back to its layout's, so a row whose item has no picture never shows the previous item's.
  static void renderRow(rt::DisplayObject& row, const std::function<void()>& render);

  /// The class that carries the picture of an image package: "IMG_" + the url's base name.
  static std::string packageClassName(const std::string& url);
  /// Pictures decoded from image packages, by package url.
  static rt::BitmapDataPtr packagePicture(const std::string& url);
  /// Forgets the package table and the waiting decodings (a fresh kit).
  static void resetShared();

private:
  using Waiter = std::function<void(const std::string& url, const rt::BitmapDataPtr& picture)>;
  struct Shared {
    std::map<std::string, rt::BitmapDataPtr> urlToBitmapDataInPackage;
    std::map<std::string, std::vector<Waiter>> urlToParseCallbacks;
    std::set<std::string> brokenPackages;
    uint64_t generation = 0;
  };
  static Shared& shared();
  static void decoded(const std::string& url, uint64_t generation, bool ok);

  void resultFor(const std::string& url, const rt::BitmapDataPtr& picture);
  void packageBytes(const std::string& url, const rt::Value& bytes);
  /// A handler that calls into this image only while it lives.
  Handler guarded(std::function<void(Image&, const Args&)> fn);

  std::string url_;
  std::string layoutUrl_;
  bool urlSet_ = false;
  /// A picture was set since the row render began.
  bool touched_ = false;
  std::string direction_ = NORMAL;
  bool isAutoSize_ = true;
  int preW_ = 0, preH_ = 0;
  bool hasGrid_ = false;
  AutoBitmapPtr bitmap_;
};

}  // namespace ulvar
