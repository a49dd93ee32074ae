#include <gtest/gtest.h>

#include "module/alert/AlertConfig.h"
#include "orvel/core/implement/ResponseContent.h"
#include "root/WorldFixture.h"

using rt::Value;

namespace {

constexpr int kCode = 1234;  // any request; the hook looks at the errno alone

class ErrorHook : public worldtest::World {
protected:
  std::vector<std::string> queuedTexts() {
    std::vector<std::string> out;
    for (const auto& a : alerts().queue()) out.push_back(a.text);
    return out;
  }
  /// Sends one request answered with errorNo; returns the errno its callback saw.
  int replyWith(int errorNo, bool withErrno = true) {
    testsupport::FakeGameServer::Reply reply;
    reply.errorNo = errorNo;
    reply.withErrno = withErrno;
    server->answer(kCode, reply);
    int seen = -1;
    world->command()->call(kCode, rt::Handler([&](const Value& r, const Value&) {
      seen = orvel::ResponseContent::from(r)->errno_;
    }));
    EXPECT_TRUE(waitFor([&] { return seen != -1; }));
    return seen;
  }
};

}  // namespace

TEST_F(ErrorHook, RepliesQueueTheirTextOrNothingAndTheCallbackStillSeesTheErrno) {
  int purchases = 0;
  alerts().setBuyMuscleHandler(rt::Handler([&] { ++purchases; }));
  startUp();
  const size_t before = alerts().queue().size();
  const struct {
    int errorNo;
    const char* text;  // nullptr: nothing is shown
  } cases[] = {
      {501, "晶钻不足"},
      {503, "玉符不足！\n魔塔、探索、切磋均有几率获得玉符碎片"},
      {1000, nullptr},
      {3600, nullptr},
      {11, nullptr},
      {502, nullptr},
      {424242, nullptr},
      {0, nullptr},
  };
  std::vector<std::string> expected(queuedTexts());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errorNo);
    EXPECT_EQ(replyWith(c.errorNo), c.errorNo);
    if (c.text) expected.push_back(c.text);
    EXPECT_EQ(queuedTexts(), expected);
  }
  EXPECT_EQ(purchases, 1);
  EXPECT_EQ(alerts().queue().size(), before + 2);
}

TEST_F(ErrorHook, RepeatedFailuresQueueOneAlertEachAndEvery502StartsThePurchase) {
  int purchases = 0;
  alerts().setBuyMuscleHandler(rt::Handler([&] { ++purchases; }));
  startUp();
  const size_t before = alerts().queue().size();
  replyWith(501);
  replyWith(501);
  replyWith(502);
  replyWith(502);
  replyWith(0, false);  // no errno member reads as success
  ASSERT_EQ(alerts().queue().size(), before + 2);
  EXPECT_EQ(alerts().queue()[before].text, alerts().queue()[before + 1].text);
  EXPECT_EQ(purchases, 2);

  server->push(kCode, Value::null(), 2906);
  ASSERT_TRUE(waitFor([&] { return alerts().queue().size() == before + 3; }));
  EXPECT_EQ(alerts().queue().back().text, "科技等级不得超过军团等级\n请先提升军团等级");
}

TEST(ErrorTexts, ClientCodesAndCodesWithoutText) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {-1000004, "卡组编成需要至少一张卡牌!"},
      {-1000003, "COST不足,提升英雄等级可增加COST值!"},
      {-1000007, ""},
      {0, ""},
      {502, ""},
      {1000, ""},
      {10, "角色已存在"},
  };
  for (const auto& c : cases) EXPECT_EQ(tarvek::AlertConfig::getErrorContent(c.code), c.text) << c.code;
  tarvek::AlertController alerts;
  alerts.showWindow(-1000004);
  ASSERT_EQ(alerts.queue().size(), 1u);
  EXPECT_EQ(alerts.queue()[0].text, "卡组编成需要至少一张卡牌!");
  EXPECT_TRUE(alerts.queue()[0].closesOnTap());
}
