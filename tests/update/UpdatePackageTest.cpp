/*
 * Tests the verification of signed update packages and the binary patches that turn one package
 * into the next. pkg() builds a correctly signed package, which the verify tests use whole or
 * damage in one place. patchOf() writes patch bytes by hand, so a test can state lengths and
 * offsets that do not fit the data. Refusals are judged by an empty result together with the error
 * text.
 */
#include "update/UpdatePackage.h"

#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "support/FakeUpdateServer.h"

using testsupport::FakeUpdateServer;
using tarvek::Bytes;
using tarvek::UpdatePackage;

namespace {

// The signature covers whatever name is passed in, so a package for another app is refused for its
// name and not for its signature.
Bytes pkg(const std::string& name = build::packageName) {
  return FakeUpdateServer::signPackage({{"assets/a.txt", "alpha"}, {"assets/b/c.txt", "gamma"}}, "2.0.0", name);
}

// Writes the most significant byte first: 20 becomes seven zero bytes followed by 0x14.
void putU64(Bytes& b, uint64_t v) {
  for (int i = 7; i >= 0; --i) b.push_back(uint8_t(v >> (i * 8)));
}

// Lays out an eight-byte mark, the announced new length, then for each step its letter and its
// numbers. The added text follows an 'A' step without being compared with the step's number, so
// {'A', {50}} with "short" claims 50 bytes and carries five.
Bytes patchOf(uint64_t size, std::initializer_list<std::pair<char, std::vector<uint64_t>>> steps, std::string added = "") {
  Bytes p = {'T', 'V', 'K', 'P', 'A', 'T', '1', '\0'};
  putU64(p, size);
  for (auto& [op, nums] : steps) {
    p.push_back(uint8_t(op));
    for (uint64_t n : nums) putU64(p, n);
    if (op == 'A') p.insert(p.end(), added.begin(), added.end());
  }
  return p;
}

}  // namespace

TEST(UpdatePackage, ASignedPackageOfThisAppVerifiesWithItsFiles) {
  std::string error;
  auto c = UpdatePackage::verify(pkg(), error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->package, build::packageName);
  EXPECT_EQ(c->version, "2.0.0");
  ASSERT_EQ(c->files.size(), 2u);
  EXPECT_EQ(std::string(c->files["assets/a.txt"]->begin(), c->files["assets/a.txt"]->end()), "alpha");
}

TEST(UpdatePackage, EveryDamageOrWrongPackageIsRefusedWithItsReason) {
  struct Case {
    const char* name;
    Bytes file;
    const char* reason;
  };
  Bytes flipped = pkg();
  flipped.back() ^= 1;
  Bytes badSig = pkg();
  badSig[10] ^= 0x40;
  Bytes cut = pkg();
  cut.resize(cut.size() - 10);
  Bytes junk = pkg();
  // Keeps a genuine header, so the file passes the format check and is refused because the
  // signature does not match the new bytes behind it.
  junk.resize(UpdatePackage::kHeaderBytes);
  junk.insert(junk.end(), {'n', 'o', 't', ' ', 'z', 'i', 'p'});
  const Case cases[] = {
      {"one payload bit changed", flipped, "signature"},
      {"signature changed", badSig, "signature"},
      {"cut short", cut, "signature"},
      {"empty", {}, "not an update package"},
      {"another format", Bytes(200, 'x'), "not an update package"},
      {"other app", pkg("com.other.app"), "is not"},
      {"unsigned junk after a header", junk, "signature"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(UpdatePackage::verify(c.file, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
  // A package signed by another key: the same bytes checked against a different public key.
  std::string error;
  EXPECT_FALSE(UpdatePackage::verify(pkg(), build::packageName, std::string(64, '1'), error));
  // A key text of the wrong length has to end in a refusal too.
  EXPECT_FALSE(UpdatePackage::verify(pkg(), build::packageName, "short", error));
}

TEST(UpdatePackage, APatchTurnsTheOldPackageIntoTheNewOne) {
  const Bytes from = pkg(), to = FakeUpdateServer::signPackage({{"assets/a.txt", "alpha 2"}}, "3.0.0");
  std::string error;
  auto out = UpdatePackage::applyPatch(from, FakeUpdateServer::makePatch(from, to), error);
  ASSERT_TRUE(out) << error;
  // Compares all bytes, header included, so the patched package still carries the new package's
  // signature.
  EXPECT_EQ(*out, to);
}

TEST(UpdatePackage, EveryLengthAndOffsetOfAPatchIsChecked) {
  const Bytes old(100, 'o');
  struct Case {
    const char* name;
    Bytes patch;
    uint64_t cap;
  };
  const uint64_t big = UpdatePackage::kMaxBytes;
  // The old data is 100 bytes long, so a copy of 20 from offset 90 would end at 110. The wrapping
  // offset is 2^64 - 6; adding 20 overflows to 14, which a plain "offset + length <= 100" test
  // would accept. The cap case announces 1000 against a limit of 999.
  const Case cases[] = {
      {"not a patch", Bytes(40, 'p'), big},
      {"copy past the old end", patchOf(20, {{'C', {90, 20}}, {'E', {}}}), big},
      {"copy offset wraps", patchOf(20, {{'C', {~uint64_t(0) - 5, 20}}, {'E', {}}}), big},
      {"copy past the new length", patchOf(10, {{'C', {0, 20}}, {'E', {}}}), big},
      {"added bytes past the patch end", patchOf(50, {{'A', {50}}, {'E', {}}}, "short"), big},
      {"added bytes past the new length", patchOf(2, {{'A', {5}}, {'E', {}}}, "hello"), big},
      {"new length over the cap", patchOf(1000, {{'E', {}}}), 999},
      {"new length over the maximum", patchOf(big + 1, {{'E', {}}}), big},
      {"result shorter than announced", patchOf(30, {{'C', {0, 20}}, {'E', {}}}), big},
      {"no end step", patchOf(20, {{'C', {0, 20}}}), big},
      {"step cut short", [] { Bytes p = patchOf(20, {{'C', {0, 20}}}); p.resize(p.size() - 3); return p; }(), big},
      {"unknown step", patchOf(20, {{'X', {}}}), big},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(UpdatePackage::applyPatch(old, c.patch, error, c.cap)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  std::string error;
  // The copy from 80 ends exactly at 100, the last offset allowed, and its 20 bytes plus the 5
  // added ones meet the announced 25.
  auto ok = UpdatePackage::applyPatch(old, patchOf(25, {{'C', {80, 20}}, {'A', {5}}, {'E', {}}}, "hello"), error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(std::string(ok->begin(), ok->end()), std::string(20, 'o') + "hello");
}
