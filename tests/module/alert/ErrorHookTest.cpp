/*
 * Checks what happens when a reply carries an error number: its text is queued as an alert, or
 * nothing is shown, and errno 502 starts a purchase. The fixture tests send real requests to a
 * fake server and wait for the callback, then compare the whole queue. The other two look up texts
 * directly and compare the table in both directions. Alerts are not tapped away here, so queue
 * lengths are counted from the value taken after start-up.
 */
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
    // None of the codes used here is -1, so this value means the callback has not run yet.
    int seen = -1;
    world->command()->call(kCode, rt::Handler([&](const Value& r, const Value&) {
      seen = orvel::ResponseContent::from(r)->errno_;
    }));
    // The reply comes later, and its callback writes to a local variable of this function, so the
    // function has to wait here before it returns.
    EXPECT_TRUE(waitFor([&] { return seen != -1; }));
    return seen;
  }
};

}  // namespace

TEST_F(ErrorHook, RepliesQueueTheirTextOrNothingAndTheCallbackStillSeesTheErrno) {
  int purchases = 0;
  // Stands in for the purchase and counts how often errno 502 starts it.
  alerts().setBuyMuscleHandler(rt::Handler([&] { ++purchases; }));
  startUp();
  // Start-up may leave alerts of its own in the queue, so the test counts from here.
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
  // Grows by one text for each code that has one. Comparing the full list after every reply also
  // catches an alert added by a code that should stay silent.
  std::vector<std::string> expected(queuedTexts());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errorNo);
    EXPECT_EQ(replyWith(c.errorNo), c.errorNo);
    if (c.text) expected.push_back(c.text);
    EXPECT_EQ(queuedTexts(), expected);
  }
  // 502 queues no alert but starts the purchase, once for its one reply.
  EXPECT_EQ(purchases, 1);
  EXPECT_EQ(alerts().queue().size(), before + 2);
}

TEST_F(ErrorHook, RepeatedFailuresQueueTheirAlertOnceAndEvery502StartsThePurchase) {
  int purchases = 0;
  alerts().setBuyMuscleHandler(rt::Handler([&] { ++purchases; }));
  startUp();
  const size_t before = alerts().queue().size();
  replyWith(501);
  // The alert from the first 501 is still in the queue, so this equal one is dropped.
  replyWith(501);
  replyWith(502);
  replyWith(502);
  replyWith(0, false);  // no errno member reads as success
  // The same text twice while the first is still up: one alert to tap away.
  ASSERT_EQ(alerts().queue().size(), before + 1);
  // Purchases are not merged as equal alerts are: two replies with 502 start two.
  EXPECT_EQ(purchases, 2);

  // A push answers no request and has no callback, yet its error number still queues a text. With
  // no callback to wait for, the test waits for the queue to grow.
  server->push(kCode, Value::null(), 2906);
  ASSERT_TRUE(waitFor([&] { return alerts().queue().size() == before + 2; }));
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
  // A code without a text gives an empty string, not an error.
  for (const auto& c : cases) EXPECT_EQ(tarvek::AlertConfig::getErrorContent(c.code), c.text) << c.code;
  tarvek::AlertController alerts;
  // Looks up the text by its code and queues it as a plain alert, which is why a tap closes it.
  alerts.showWindow(-1000004);
  ASSERT_EQ(alerts.queue().size(), 1u);
  EXPECT_EQ(alerts.queue()[0].text, "卡组编成需要至少一张卡牌!");
  EXPECT_TRUE(alerts.queue()[0].closesOnTap());
}

TEST(ErrorTexts, EveryCodeOfTheTableShowsItsTextAndTheTableHoldsNoOther) {
  const struct {
    int code;
    const char* text;
  } table[] = {
      {10, "角色已存在"},
      {100, "已达当前潜力上限，升级武将可提升潜力空间。"},
      {500, "金币不足"},
      {501, "晶钻不足"},
      {503, "玉符不足！\n魔塔、探索、切磋均有几率获得玉符碎片"},
      {504, "培养丹不足"},
      {505, "鲜花不足"},
      {506, "战功不足"},
      {507, "积分不足!"},
      {508, "贡献不足"},
      {509, "荣誉不足"},
      {510, "行动力达到上限"},
      {600, "碎片不足"},
      {700, "达到今日最大删除好友数量"},
      {703, "好友已经存在!"},
      {704, "不能加自己为好友!"},
      {705, "好友达到数量上限"},
      {800, "卡牌已满级，请换一张卡牌"},
      {801, "锦囊已满级，请换一张锦囊"},
      {900, "英雄等级不够"},
      {1700, "每天只有5次宠幸机会\n请明日再来！"},
      {1800, "今日挑战次数已用完，请购买更多次数。"},
      {1810, "清除战斗CD失败"},
      {2300, "冷却时间未结束"},
      {2301, "已被抓获"},
      {2302, "已逃跑"},
      {2303, "冷却时间已结束"},
      {2400, "魔神入侵结束!"},
      {2401, "冷却时间未结束!"},
      {2402, "已被抓获!"},
      {2403, "已逃跑!"},
      {2701, "挑战次数不足!"},
      {2900, "达到成员个数上限"},
      {2902, "不是此军团成员"},
      {2903, "军团资产不足"},
      {2904, "团长不可以退团"},
      {2905, "达到捐献上限"},
      {2906, "科技等级不得超过军团等级\n请先提升军团等级"},
      {2907, "军团名称已经被使用"},
      {2908, "他已经被纳入别的军团,你迟了一步。"},
      {2909, "你已经被纳入别的军团。"},
      {3000, "强化卡未上阵"},
      {3001, "卡组还有空位"},
      {3002, "强化卡未上阵且卡组还有空位"},
      {3003, "请点击保存按钮，你的武将才会上阵"},
      {3004, "您的出价不能低于最低价"},
      {3005, "您的军团已有军团战，暂时不能报名。"},
      {3006, "领地非争夺等待状态"},
      {3400, "达到最大转动次数"},
      {3900, "此邀请码不符合当前服务器"},
      {4100, "激活码输入错误请重新输入"},
      {4101, "该激活码已被使用"},
      {4102, "该激活码已过期"},
      {4103, "该类激活码已使用过，请勿重复"},
      {-1000001, "没有多余的空间了，请先处理一下吧！"},
      {-1000002, "锦囊兑换成功"},
      {-1000003, "COST不足,提升英雄等级可增加COST值!"},
      {-1000004, "卡组编成需要至少一张卡牌!"},
      {-1000005, "好友申请成功!"},
      {-1000006, "兑换成功!"},
      {-1000008, "名称输入最少不低于2个汉字"},
  };
  for (const auto& e : table) EXPECT_EQ(tarvek::AlertConfig::getErrorContent(e.code), e.text) << e.code;
  // Filled in by errorTexts() with the number of entries.
  size_t count = 0;
  const auto* entries = tarvek::AlertConfig::errorTexts(count);
  for (size_t i = 0; i < count; ++i) {
    bool listed = false;
    for (const auto& e : table) listed = listed || e.code == entries[i].code;
    EXPECT_TRUE(listed) << entries[i].code << " has a text the table does not give";
  }
  // An entry listed twice, say a second 500, would pass the loop above but make the count one too
  // large.
  EXPECT_EQ(count, std::size(table));
}
