/*
 * Checks which replies reach a store's hook by recording the codes that arrive and comparing them
 * with those sent. Replies go in through a Data registry holding two stores, or straight into one
 * store's handleData.
 */
#include <gtest/gtest.h>

#include "common/SubData.h"
#include "orvel/core/implement/Data.h"
#include "orvel/exception/UnsupportedOperationException.h"

using orvel::ResponseContent;
using rt::Value;

namespace {
struct Keeper : tarvek::SubData {
  ORVEL_CLASS_NAME("tarvek.data::Keeper")
  std::vector<int> kept;
  void _handleData(ResponseContent& rc) override { kept.push_back(rc.code); }
};
struct Other : Keeper {
  ORVEL_CLASS_NAME("tarvek.data::Other")
};
struct Forgetful : tarvek::SubData {
  ORVEL_CLASS_NAME("tarvek.data::Forgetful")
};
Value reply(int code, int errorNo) { return Value(std::make_shared<ResponseContent>(code, errorNo, Value::null())); }
}  // namespace

TEST(SubData, OnlySuccessfulRepliesReachEveryStoresHook) {
  Keeper keeper;
  Other other;
  orvel::Data data;
  data.addSubData(&keeper);
  data.addSubData(&other);
  struct Case {
    int code, errorNo;
  };
  // An errno without a name is an error like any other.
  for (auto c : std::vector<Case>{{201, 0}, {201, 501}, {-2600, 0}, {1400, 11}, {5, -1000007}, {12, 0}})
    data.handleData(c.code, reply(c.code, c.errorNo));
  // The error number decides, not the code: -2600 with 0 is kept, while 201 appears once because
  // its second reply carries 501.
  EXPECT_EQ(keeper.kept, (std::vector<int>{201, -2600, 12}));
  EXPECT_EQ(other.kept, keeper.kept);
}

TEST(SubData, StoreWithoutHookRaisesAtFirstSuccessfulReply) {
  Forgetful store;
  // The error reply stops before the hook, so the missing override shows only with error number 0.
  EXPECT_NO_THROW(store.handleData(201, reply(201, 500)));
  try {
    store.handleData(201, reply(201, 0));
    FAIL() << "did not raise";
  } catch (const orvel::UnsupportedOperationException& e) {
    EXPECT_STREQ(e.what(), "不支持的操作异常");
  }
}
