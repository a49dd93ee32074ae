/*
 * Builds a package in memory from a manifest and the files it names, then writes it to disk.
 * buildFromManifest gathers the input and calls write, which calls toBytes, which has complete
 * fill in the bitmap sizes before the manifest is turned into text. The finished archive is loaded
 * into a scratch ClassDomain before it is accepted.
 */
#include "runtime/assets/PackageBuilder.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/assets/ClassDomain.h"
#include "runtime/assets/ZipArchive.h"
#include "runtime/core/Json.h"
#include "runtime/display/BitmapData.h"

namespace rt {

namespace {

// Values that are not text are skipped, so callers can pass a key without testing for it. The
// linear search drops repeats while keeping the order of first mention.
void addName(std::vector<std::string>& out, const Value& v) {
  if (v.isString() && std::find(out.begin(), out.end(), v.str()) == out.end()) out.push_back(v.str());
}

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::vector<std::string> manifestFiles(const Value& manifest) {
  std::vector<std::string> out;
  auto classes = manifest.get("classes").asObject();
  if (!classes) return out;
  for (auto& [name, spec] : classes->members.items()) {
    addName(out, spec.get("file"));
    addName(out, spec.get("sheet"));
    Value frames = spec.get("frames");
    for (size_t i = 0; i < frames.length(); ++i) {
      Value f = frames[i];
      if (f.isObject()) addName(out, f.get("file"));
      for (size_t j = 0; j < f.length(); ++j) addName(out, f[j].get("file"));
    }
  }
  return out;
}

// Changes manifest_ itself, so the sizes measured here are in the text toBytes stores. Sizes
// already in the manifest are overwritten by those of the decoded picture.
bool PackageBuilder::complete(std::string* error) {
  auto classes = manifest_.get("classes").asObject();
  if (!classes) return fail(error, "the manifest has no \"classes\" object");
  for (auto& f : manifestFiles(manifest_))
    if (!files_.count(f)) return fail(error, "missing file " + f);
  for (auto& [name, spec] : classes->members.items()) {
    if (spec.get("kind").toString() != "bitmap") continue;
    // Comes after the missing-file check because operator[] would add an empty entry for an
    // unknown name.
    auto& bytes = files_[spec.get("file").str()];
    auto bmp = BitmapData::decodeNow(bytes.data(), bytes.size());
    if (!bmp) return fail(error, "class \"" + name + "\": " + spec.get("file").str() + " is not a readable picture");
    spec.set("width", bmp->width());
    spec.set("height", bmp->height());
  }
  return true;
}

bool PackageBuilder::toBytes(std::vector<uint8_t>& out, std::string* error) {
  if (!complete(error)) return false;
  // Works on a copy so that files_ does not gain the manifest; a file added under the name
  // manifest.json is replaced in the archive.
  std::map<std::string, std::vector<uint8_t>> all = files_;
  std::string text = toJson(manifest_);
  all["manifest.json"] = std::vector<uint8_t>(text.begin(), text.end());
  std::string why;
  if (!zip::write(all, out, why)) return fail(error, why);
  // What the runtime would refuse is refused here, at build time.
  ClassDomain check;
  // out is already filled at this point, so callers must go by the result and not by whether out
  // holds bytes.
  if (!check.loadNow(out, "(new package)", &why)) return fail(error, why);
  return true;
}

bool PackageBuilder::write(const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  // The archive is complete before the path is opened, so a failed build leaves an existing file
  // untouched.
  if (!toBytes(bytes, error)) return false;
  std::ofstream o(path, std::ios::binary | std::ios::trunc);
  o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  o.close();
  // Tested after close, which flushes, so one test covers a failed open, write or flush.
  if (!o) return fail(error, "cannot write " + path);
  return true;
}

bool PackageBuilder::buildFromManifest(const std::string& manifestPath, const std::string& outPath,
                                       std::string* error) {
  std::ifstream in(manifestPath, std::ios::binary);
  if (!in) return fail(error, "cannot read " + manifestPath);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto manifest = parseJson(text, manifestPath);
  if (!manifest) return fail(error, manifestPath + " is not valid JSON");
  PackageBuilder b;
  b.setManifest(*manifest);
  // For art/manifest.json naming ok.png, the file read is art/ok.png, but it is stored as ok.png,
  // the name the manifest looks up.
  auto base = std::filesystem::path(manifestPath).parent_path();
  for (auto& f : manifestFiles(*manifest)) {
    std::ifstream fin(base / f, std::ios::binary);
    if (!fin) return fail(error, "cannot read " + (base / f).string());
    b.addFile(f, std::vector<uint8_t>((std::istreambuf_iterator<char>(fin)), std::istreambuf_iterator<char>()));
  }
  return b.write(outPath, error);
}

}  // namespace rt
