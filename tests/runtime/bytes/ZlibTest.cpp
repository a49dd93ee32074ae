/*
 * Checks the zlib wrapper by packing generated text and unpacking it again, then by feeding it
 * output caps that are too small and streams that are damaged. inflate returns an empty optional
 * on failure and puts the reason into an error string if the caller passes one. Its cap is part of
 * the contract: output may reach it exactly but not go past it.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "runtime/bytes/Zlib.h"

using Bytes = std::vector<uint8_t>;

namespace {
Bytes sampleText(size_t n) {
  // A fixed seed gives the same text on each run. The alphabet has 17 characters, so the modulo
  // never picks the literal's closing zero byte.
  std::mt19937 rng(7);
  Bytes b(n);
  // Compressible but not trivial: short words from a small alphabet.
  for (auto& c : b) c = static_cast<uint8_t>("abcdefgh ,:{}0123"[rng() % 17]);
  return b;
}
}  // namespace

TEST(Zlib, RoundTripsAtEveryLevelAndSize) {
  for (size_t n : {size_t(0), size_t(1), size_t(1000), size_t(300000)}) {
    Bytes plain = sampleText(n);
    for (int level : {0, 1, 6, 9}) {
      Bytes packed = rt::zlib::deflate(plain.data(), plain.size(), level);
      // A zlib stream has two header bytes and a four-byte checksum even when the input is empty.
      ASSERT_GE(packed.size(), 6u);
      EXPECT_EQ(packed[0] & 0x0F, 8) << "zlib header, deflate method";
      std::string error;
      // The cap is exactly the expected size, so this also shows that a full buffer is no error,
      // down to a cap of 0 for empty input.
      auto out = rt::zlib::inflate(packed.data(), packed.size(), plain.size(), &error);
      ASSERT_TRUE(out.has_value()) << n << "/" << level << ": " << error;
      EXPECT_EQ(*out, plain) << n << "/" << level;
    }
  }
}

TEST(Zlib, OutputPastTheCapIsRefused) {
  Bytes zeros(1 << 20, 0);  // a megabyte of zeros packs into about a kilobyte
  Bytes packed = rt::zlib::deflate(zeros.data(), zeros.size());
  ASSERT_LT(packed.size(), 4096u);
  std::string error;
  // One byte too few is enough to refuse the whole result; no shortened output is returned.
  EXPECT_FALSE(rt::zlib::inflate(packed.data(), packed.size(), zeros.size() - 1, &error).has_value());
  EXPECT_NE(error.find("limit of 1048575 bytes"), std::string::npos) << error;
  EXPECT_FALSE(rt::zlib::inflate(packed.data(), packed.size(), 0).has_value());
  EXPECT_TRUE(rt::zlib::inflate(packed.data(), packed.size(), zeros.size()).has_value());
}

TEST(Zlib, CorruptOrTruncatedStreamsAreErrors) {
  Bytes plain = sampleText(5000);
  Bytes packed = rt::zlib::deflate(plain.data(), plain.size());
  struct Case {
    const char* name;
    Bytes bytes;
    const char* errorPart;
  };
  Bytes badHeader = packed;
  badHeader[0] = 0x00;
  Bytes badChecksum = packed;
  // Damages the checksum at the end, so the fault shows only after all the data has been unpacked.
  badChecksum.back() ^= 0xFF;
  // Data bytes now stand where the header should be, and which check they fail depends on them, so
  // the table asks only for the "zlib:" prefix.
  Bytes raw(packed.begin() + 2, packed.end());  // deflate data without the zlib header
  const Case cases[] = {
      {"empty", {}, "truncated"},
      {"bad header", badHeader, "incorrect header check"},
      {"bad checksum", badChecksum, "incorrect data check"},
      {"raw deflate", raw, "zlib:"},
      {"plain text", Bytes(plain.begin(), plain.begin() + 100), "zlib:"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(rt::zlib::inflate(c.bytes.data(), c.bytes.size(), 1 << 20, &error).has_value()) << c.name;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
  }
  // Includes the cut that loses just the last checksum byte, where all the text is already there.
  for (size_t n = 0; n < packed.size(); ++n)
    EXPECT_FALSE(rt::zlib::inflate(packed.data(), n, 1 << 20).has_value()) << "cut at " << n;

  // Bytes after the end of the stream are not part of it.
  Bytes trailing = packed;
  trailing.insert(trailing.end(), {1, 2, 3});
  auto out = rt::zlib::inflate(trailing.data(), trailing.size(), 1 << 20);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, plain);
}
