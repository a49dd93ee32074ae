// Writes the binary seed corpora (AMF 3 values, reply streams, packages) into tests/fuzz/corpus/<target>/.
// Run by hand after a format change: build/tests/fuzz/fuzz_seeds tests/fuzz/corpus
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/assets/AssetTestSupport.h"
#include "runtime/assets/PackageBuilder.h"
#include "runtime/bytes/Amf3.h"
#include "runtime/bytes/Zlib.h"
#include "runtime/core/Json.h"
#include "support/FakeGameServer.h"
#include "support/FakeUpdateServer.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using rt::Value;

namespace {

// Creates missing parent folders and replaces a seed of the same name. Binary mode matters: text
// mode would change newline bytes on some platforms.
void put(const fs::path& dir, const std::string& name, const Bytes& bytes) {
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The parse result is dereferenced unchecked, so pass only well-formed literals, as the calls
// below do.
Value json(const char* text) { return *rt::parseJson(text, "seed"); }

// The left side is taken by value and extended, so the caller's bytes stay as they were and calls
// can be chained.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Names in the manifest's "file" entries must match the names in the file list. A build error is
// printed and the run carries on.
Bytes package(const char* manifest, const std::vector<std::pair<std::string, Bytes>>& files) {
  rt::PackageBuilder b;
  b.setManifest(json(manifest));
  for (const auto& [name, bytes] : files) b.addFile(name, bytes);
  Bytes out;
  std::string error;
  if (!b.toBytes(out, &error)) std::cerr << "package seed: " << error << "\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_seeds <corpus folder>\n";
    return 2;
  }
  const fs::path root = argv[1];
  const Value cards = json(R"({"cards":[{"id":7,"name":"赵云","level":3},{"id":9,"name":"关羽"}],"count":2})");
  // AMF 3 integers have 29 bits and end at 268435455, so 268435456 has to be written as a double,
  // while 1 and -1 fit as integers. The empty strings, null and nested objects add further value
  // kinds.
  const Value mixed = json(R"({"a":[1,-1,268435456,0.5,true,false,null,"",""],"b":{"c":{"d":"deep"}},"e":"e"})");

  const fs::path amf = root / "amf3";
  put(amf, "cards.amf", rt::amf3::encode(cards).bytes());
  put(amf, "mixed.amf", rt::amf3::encode(mixed).bytes());
  // AMF 3 writes a repeated string as a reference to its first use, so this seed gives the decoder
  // references to resolve.
  put(amf, "strings.amf", rt::amf3::encode(json(R"(["same","same","other","same"])")).bytes());
  put(amf, "marked.amf", rt::amf3::writeMarked(cards).bytes());

  // First byte: piece size - 1; then frames as the server sends them.
  const fs::path reply = root / "reply";
  using testsupport::FakeGameServer;
  // Braces make this a single byte of value 3, not three zero bytes, so the stream is cut into
  // pieces of 4.
  put(reply, "one-reply", Bytes{3} + FakeGameServer::replyFrame(201, cards));
  // A first byte of 0 means pieces of one byte, the finest cut there is.
  put(reply, "error-reply", Bytes{0} + FakeGameServer::replyFrame(101, Value::null(), 9));
  // Three frames back to back in pieces of 32 bytes, so one piece can hold the end of one frame
  // and the start of the next.
  put(reply, "three-replies", Bytes{31} + FakeGameServer::replyFrame(201, Value::object({{"n", 1}})) +
                                  FakeGameServer::replyFrame(301, mixed) + FakeGameServer::replyFrame(1001, cards));
  // Framed directly from the encoded bytes instead of through replyFrame, which gives a frame
  // whose body is not compressed.
  put(reply, "not-deflated", Bytes{7} + FakeGameServer::frame(rt::amf3::encode(cards).bytes()));

  const fs::path pkg = root / "package";
  // One class of each of five kinds, some naming others: the panel shows the bitmap and the
  // object's field names the sound. The sheet's 2 columns and 2 rows match its count of 4, and cut
  // the 8 by 8 image into 4 by 4 cells.
  put(pkg, "classes.pkg",
      package(R"({"classes":{"png.public.ok":{"kind":"bitmap","file":"ok.png"},
                  "frame_star":{"kind":"animation","frameRate":24,"registration":[2,2],"labels":{"end":4},
                                "sheet":"ok.png","columns":2,"rows":2,"count":4},
                  "skin_panel":{"kind":"display","children":[{"class":"png.public.ok","x":4,"y":4,"name":"bg"}]},
                  "snd_click":{"kind":"sound","file":"click.mp3"},
                  "embed":{"kind":"object","fields":{"F":"snd_click"}}}})",
              {{"ok.png", assettest::twoTonePng(8, 8, 0xFFFF0000, 0x8000FF00)}, {"click.mp3", Bytes{1, 2, 3}}}));
  // The other form of animation, with its frames listed one by one: the first names an image file
  // and the second a class.
  put(pkg, "timeline.pkg",
      package(R"({"classes":{"png.a":{"kind":"bitmap","file":"a.png"},
                  "frame_fx":{"kind":"animation","frames":[[{"file":"a.png","x":0,"y":0}],[{"class":"png.a"}]]}}})",
              {{"a.png", assettest::twoTonePng(4, 6, 0xFF000000, 0xFFFFFFFF)}}));

  using testsupport::FakeUpdateServer;
  const fs::path update = root / "update";
  // Both packages hold the same path with different contents, so the patch has a change to carry.
  // The older one only serves to make the patch and is not written out.
  const Bytes before = FakeUpdateServer::signPackage({{"assets/readme.txt", "version 1"}}, "1.0.0");
  const Bytes after = FakeUpdateServer::signPackage({{"assets/readme.txt", "version 2"}}, "2.0.0");
  put(update, "patch.bin", FakeUpdateServer::makePatch(before, after));
  put(update, "package.tvk", after);
  return 0;
}
