/*
 * Registers one secret and checks that maskSecrets hides it in plain, percent-encoded,
 * form-encoded and JSON-escaped text, and leaves other text as it was.
 */
#include "runtime/core/Trace.h"

#include <gtest/gtest.h>

TEST(Trace, ASecretIsMaskedInItsEncodedFormsToo) {
  // The slash, space, plus, ampersand, equals sign and quote are written differently by the
  // encodings below, so one secret exercises them all.
  rt::addSecret("a-sess/1 +&=\"x");
  struct Case {
    const char* name;
    const char* line;
  };
  const Case cases[] = {
      {"as it is", "code a-sess/1 +&=\"x end"},
      {"percent-encoded", "params=%7B%22sid%22%3A%22a-sess%2F1%20%2B%26%3D%22x%22%7D"},
      {"percent-encoded in lower case", "sid=a-sess%2f1%20%2b%26%3d%22x"},
      {"form-encoded", "sid=a-sess%2F1+%2B%26%3D%22x"},
      {"JSON-escaped", R"({"authCode":"a-sess/1 +&=\"x"})"},
      {"JSON-escaped with its slash", R"({"authCode":"a-sess\/1 +&=\"x"})"},
      {"JSON-escaped, then percent-encoded", "a-sess%2F1%20%2B%26%3D%5C%22x"},
  };
  for (const Case& c : cases) {
    const std::string masked = rt::maskSecrets(c.line);
    EXPECT_NE(masked.find("***"), std::string::npos) << c.name << ": " << masked;
    // "sess" has no character that an encoding changes, so finding it in any case means part of
    // the secret got through.
    EXPECT_EQ(masked.find("sess"), std::string::npos) << c.name << ": " << masked;
  }
  EXPECT_EQ(rt::maskSecrets("nothing secret here"), "nothing secret here");
}
