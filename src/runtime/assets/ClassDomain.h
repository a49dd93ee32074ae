#pragma once
// The program's named classes, brought in by asset packages; makes instances by name.
//
// A package ("*.pkg") is a zip archive holding manifest.json and the files it names. Packages are data only:
// nothing in them runs. manifest.json:
//   {"classes": {
//     "png.public.ok":  {"kind": "bitmap", "file": "ok.png", "width": 80, "height": 40},
//     "frame_star":     {"kind": "animation", "frameRate": 24, "registration": [16, 16], "labels": {"end": 8},
//                        "sheet": "star.png", "columns": 4, "rows": 2, "count": 8},
//     "frame_fx":       {"kind": "animation", "frames": [[{"file": "a.png", "x": 0, "y": 0}], [{"class": "png.x"}]]},
//     "skin_panel":     {"kind": "display", "children": [{"class": "png.public.ok", "x": 4, "y": 4, "name": "bg"}]},
//     "snd_click":      {"kind": "sound", "file": "click.mp3"},
//     "EmbedFont":      {"kind": "font", "face": "MyFont", "file": "font.ttf"},
//     "embed":          {"kind": "object", "fields": {"MyFont": "EmbedFont"}}}}
// Bitmaps keep the size stored in the package (width/height are written by the packer). A sheet animation cuts
// its picture into columns × rows equal cells, row by row, taking the first count; a timeline animation lists
// its frames, each a list of parts (a file of the package or a bitmap class, at x, y). Frames are placed so the
// registration point is at the clip's origin; labels give 1-based frames. Display classes are sprites of named
// children made from classes. Sounds and fonts are raw bytes handed out as they are stored.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Lifetime.h"
#include "runtime/core/Value.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DecodePool.h"
#include "runtime/display/DisplayObject.h"

namespace rt {

enum class ClassKind { Bitmap, Animation, Display, Sound, Font, Object };

/// What a package says of one class.
struct ClassInfo {
  std::string name;
  ClassKind kind = ClassKind::Bitmap;
  std::string package;        // where it came from
  int width = 0, height = 0;  // bitmaps
  int frames = 0;             // animations
  double frameRate = 0;       // animations, as stored (playback follows the stage)
  std::string face;           // fonts
};

/// Classes defined by loaded packages, by full name. The first definition of a name stays.
class ClassDomain {
public:
  using Done = std::function<void(bool ok, const std::string& error)>;
  /// The file extension of packages.
  static constexpr const char* kExtension = "pkg";

  ClassDomain();
  ~ClassDomain();
  ClassDomain(const ClassDomain&) = delete;
  ClassDomain& operator=(const ClassDomain&) = delete;

  /// The program's own domain.
  static ClassDomain& program();
  /// Forgets every package and class; loads still pending define nothing.
  void reset();

  /// Defines the package's classes on a later tick of the current loop and calls done, packages in the order
  /// they were asked for; the archive is opened (and the file read) on the decode pool, and their pictures go
  /// to the pool meanwhile (a picture asked for before its decode ends waits for that decode only).
  /// A corrupt archive or manifest defines nothing, traces what was wrong, and reports it to done.
  void load(std::vector<uint8_t> bytes, Done done, std::string origin = "package");
  void loadFile(const std::string& path, Done done);
  /// The same at once; pictures are decoded when first asked for.
  bool loadNow(const std::vector<uint8_t>& bytes, const std::string& origin, std::string* error = nullptr);

  /// Keeps pictures in memory while it lives.
  using PictureHold = std::shared_ptr<const void>;
  /// Decodes the pictures of these classes that are not in memory on the decode pool and calls done once they
  /// are in (on a real clock a later tick), with a hold that keeps them. Unknown names are skipped.
  void decodeAhead(const std::vector<std::string>& classNames, std::function<void(PictureHold)> done);

  bool hasDefinition(std::string_view name) const;
  /// Null when no package defines the name.
  const ClassInfo* getDefinition(std::string_view name) const;
  std::vector<std::string> definitionNames() const;
  /// Packages kept: those that defined at least one class.
  size_t packageCount() const { return packages_.size(); }

  /// A new canvas holding a bitmap class's picture (each call a new one); null for other names.
  BitmapDataPtr newBitmapData(std::string_view name);
  /// A new display object: a Bitmap for a bitmap class, a TimelineClip for an animation, a Sprite for a
  /// display class; null for other kinds and unknown names.
  DisplayObjectPtr newInstance(std::string_view name);
  /// A new object with the fields of an object class (the package's root object); undefined otherwise.
  Value newObject(std::string_view name) const;
  /// The stored bytes of a sound or font class; null otherwise.
  std::shared_ptr<const std::vector<uint8_t>> bytesOf(std::string_view name) const;

private:
  struct Package;
  struct Entry;
  struct Unpacked;
  struct PendingLoad {
    DecodePool::JobPtr job;
    std::shared_ptr<Unpacked> unpacked;
    std::string origin;
    Done done;
  };
  void startLoad(std::shared_ptr<Unpacked> unpacked, std::string origin, Done done);
  void defineUnpacked();
  void finishLoad(PendingLoad& load);
  bool define(const std::shared_ptr<Package>& pkg, std::string* error);
  void decodePictures(const std::shared_ptr<Package>& pkg);
  BitmapDataPtr picture(Package& p, const std::string& file, const std::string& forClass);
  BitmapDataPtr masterOf(std::string_view bitmapClass);
  DisplayObjectPtr make(std::string_view name, int depth);

  std::vector<std::shared_ptr<Package>> packages_;
  std::map<std::string, std::shared_ptr<Entry>, std::less<>> classes_;
  std::deque<PendingLoad> pending_;  // asked for, in order; being unpacked or waiting for an earlier one
  rt::Lifetime alive_;  // pending loads check it
};

}  // namespace rt
