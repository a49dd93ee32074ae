/*
 * Pins the texts and the zero errorID of the two exception types, including that a message passed
 * to IllegalStateException replaces its default.
 */
#include <gtest/gtest.h>

#include "orvel/exception/IllegalStateException.h"
#include "orvel/exception/UnsupportedOperationException.h"

TEST(Exceptions, CarryTheirFixedMessagesAndErrorNumberZero) {
  orvel::IllegalStateException byDefault;
  orvel::IllegalStateException given("回调函数已存在");
  orvel::UnsupportedOperationException unsupported;
  EXPECT_STREQ(byDefault.what(), "不正确的状态异常");
  EXPECT_STREQ(given.what(), "回调函数已存在");
  EXPECT_STREQ(unsupported.what(), "不支持的操作异常");
  EXPECT_EQ(byDefault.errorID(), 0);
  EXPECT_EQ(unsupported.errorID(), 0);
}
