#include "ulvar/core/managers/ResTransfer.h"

#include <gtest/gtest.h>

TEST(ResTransfer, AnErrorNamesAWebAddressByItsSchemeHostAndPathOnly) {
  struct Case {
    const char* address;
    const char* traced;
  };
  const Case cases[] = {
      {"https://cdn.example.com/files/app.tvk?token=abc&time=1", "https://cdn.example.com/files/app.tvk"},
      {"http://127.0.0.1:8701/game_server/entry.php?params=%7B%7D", "http://127.0.0.1:8701/game_server/entry.php"},
      {"https://user:pass@cdn.example.com:8443/a#frag", "https://cdn.example.com:8443/a"},
      {"https://cdn.example.com?sig=1", "https://cdn.example.com"},
      {"assets/local.pkg", "assets/local.pkg"},
  };
  for (const Case& c : cases) EXPECT_EQ(ulvar::UrlTransfer::traceableAddress(c.address), c.traced) << c.address;
}
