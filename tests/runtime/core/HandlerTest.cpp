/*
 * Checks how a Handler builds the arguments of a call: bound values first, then the values passed,
 * in a list that belongs to that call, while the bound list is one object shared between copies.
 */
#include <gtest/gtest.h>

#include "runtime/core/Handler.h"

using rt::Args;
using rt::Handler;
using rt::Value;

TEST(Handler, BoundListIsSharedByCopiesAndSeenByLaterCalls) {
  std::vector<Args> calls;
  Handler h([&](const Args& a) { calls.push_back(a); }, {1});
  Handler copy = h;
  h.args->emplace_back(2);
  // The 2 added through h reaches the copy, so this call gets 1, 2, 3; the 3 is not stored, so
  // h.execute() then gets 1, 2.
  copy.executeWith({3});
  h.execute();
  EXPECT_EQ(calls, (std::vector<Args>{{1, 2, 3}, {1, 2}}));
  EXPECT_EQ(*h.args, (Args{1, 2}));
}

TEST(Handler, NestedCallFormsItsOwnArgumentList) {
  std::vector<Args> calls;
  Handler h;
  h = Handler(
      [&](const Args& a) {
        calls.push_back(a);
        // The inner call carries three values, so the size test ends the recursion after one
        // level.
        if (a.size() == 2) h.executeWith({"inner", "x"});
        calls.push_back(a);
      },
      {"b"});
  h.executeWith({"outer"});
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], (Args{"b", "outer"}));
  EXPECT_EQ(calls[1], (Args{"b", "inner", "x"}));
  EXPECT_EQ(calls[3], (Args{"b", "outer"}));
}
