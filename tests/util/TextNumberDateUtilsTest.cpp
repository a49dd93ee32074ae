// Lang.sprintf, NumUtils, DateUtils and TraceManager.
#include <gtest/gtest.h>

#include <limits>

#include "runtime/core/Trace.h"
#include "util/DateUtils.h"
#include "util/Lang.h"
#include "util/NumUtils.h"
#include "util/TraceManager.h"

using namespace tarvek;

TEST(Lang, SprintfFillsOnlyTheFirstOccurrenceOfEachPlaceholder) {
  struct Case {
    const char* name;
    std::string format;
    std::vector<rt::Value> values;
    std::string expected;
  };
  // Values go in one after another, each into the text as it stands by then. With "$<2>" and "x",
  // "$<1>-$<2>" first becomes "$<2>-$<2>", and the second value then fills only the left one:
  // "x-$<2>".
  const Case cases[] = {
      {"two values", "$<1>/$<2>", {35, 120}, "35/120"},
      {"repeated placeholder", "$<1>和$<1>", {7}, "7和$<1>"},
      {"placeholder without value", "$<2>", {1}, "$<2>"},
      {"surplus values ignored", "共$<1>", {1, 2, 3}, "共1"},
      {"placeholder carried in by a value", "$<1>!", {"$<2>"}, "$<2>!"},
      {"carried placeholder filled in its turn", "$<1>-$<2>", {"$<2>", "x"}, "x-$<2>"},
      {"texts and reals", "玉符碎片$<1>，$<2>有几率获得（$<3>）", {"A", 2.5, "B"}, "玉符碎片A，2.5有几率获得（B）"},
  };
  for (const auto& c : cases) EXPECT_EQ(Lang::sprintf(c.format, c.values), c.expected) << c.name;
  EXPECT_EQ(Lang::sprintf("$<1>/$<2>", 35, 120), "35/120");
}

TEST(NumUtils, DigitsBecomeNumeralsWithoutPlaceValues) {
  // Works on the decimal text character by character, so 10 reads "one zero" and not "ten". The
  // minus sign also comes out as 零.
  const std::pair<int, const char*> cases[] = {{0, "零"}, {105, "一零五"}, {10, "一零"}, {25, "二五"}, {-3, "零三"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(NumUtils::getNumText(n), text) << n;
}

TEST(NumUtils, ReplyNumbersBecomeWholeNumbersWithoutAnUncheckedCast) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Casting a double outside the int64_t range is undefined in C++, so NaN and the infinities
  // become 0 and finite values are held to the limits; 1e19 lies above the maximum of about
  // 9.22e18. Fractions are cut towards zero.
  const std::pair<double, int64_t> cases[] = {
      {nan, 0}, {inf, 0}, {-inf, 0}, {1.9, 1}, {-1.9, -1}, {1709596800.5, 1709596800},
      {1e19, INT64_MAX}, {-1e19, INT64_MIN}, {-9223372036854775808.0, INT64_MIN},
  };
  for (const auto& [v, whole] : cases) EXPECT_EQ(NumUtils::wholeNumber(v), whole) << v;
}

TEST(DateUtils, FormatDateIsTheUtcCalendarDateWithoutLeadingZeros) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "1970-1-1"},
      {1396252800, "2014-3-31"},           // 08:00 UTC
      {1420070340, "2014-12-31"},          // 23:59 UTC
      {951825600, "2000-2-29"},            // a leap day
      {-1, "1969-12-31"},                  // before 1970
  };
  for (const auto& [t, text] : cases) EXPECT_EQ(DateUtils::getFormatDate(t), text) << t;
}

TEST(DateUtils, LastLoginTextComparesCalendarFieldsNotElapsedTime) {
  struct Case {
    const char* name;
    int64_t time, now;
    const char* expected;
  };
  // The first field that differs, from year down to second, gives both number and unit. From 23:59
  // on 31 December to 00:01 is "1年" though two minutes passed, and 10:50 to 11:10 is "1小时". A time
  // after now gives a negative number.
  const Case cases[] = {
      {"equal", 1399373400, 1399373400, "0秒"},
      {"new year two minutes later", 1420070340, 1420070460, "1年"},
      {"twenty minutes across the hour", 1399373400, 1399374600, "1小时"},
      {"same hour", 1399374600, 1399374600 + 120, "2分"},
      {"later than now", 1399373405, 1399373400, "-5秒"},
      {"months", 1396252800, 1396252800 + 40 * 86400, "2个月"},  // 31 Mar to 10 May
      {"days", 1399373400, 1399373400 + 86400 * 3, "3天"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateUtils::getArmyGroupLastLoginTime(c.time, c.now), c.expected) << c.name;
}

TEST(TraceManager, WritesOneLineOfEveryValueFollowedByABlankOnlyWhenSwitchedOn) {
  std::vector<std::string> lines;
  rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
  // The switch is still off here, so the call must leave the sink untouched.
  TraceManager::goTrace("loader", 3);
  EXPECT_TRUE(lines.empty());
  TraceManager::isAbleTrace = true;
  TraceManager::goTrace("a.pkg", 120);
  TraceManager::isAbleTrace = false;
  // Switch and sink are global, and the sink refers to the local lines. Both are reset before the
  // ASSERT below, which could leave the test early.
  rt::setTraceSink({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "a.pkg 120 ");
}
