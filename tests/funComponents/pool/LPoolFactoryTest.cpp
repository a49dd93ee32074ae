// Pools hand out in creation order, reuse last given back first, and forget everything on recycleAll.
#include "funComponents/pool/LPoolFactory.h"

#include <gtest/gtest.h>

#include "funComponents/item/LAbstractSprite.h"
#include "runtime/display/Sprite.h"

namespace {

using ulvar::LPoolFactory;

// A type of its own gives these tests a pool that no other class draws from.
struct Token : rt::Sprite {};

class LPoolFactoryTest : public ::testing::Test {
protected:
  // The factory is one instance shared by the whole process, so it is emptied before and after
  // each test; otherwise sizes would carry over from one test to the next.
  LPoolFactoryTest() { pools.recycleAll(); }
  ~LPoolFactoryTest() override { pools.recycleAll(); }
  LPoolFactory& pools = LPoolFactory::getInstance();
  ulvar::PoolClass cls = LPoolFactory::poolClass<Token>();
};

TEST_F(LPoolFactoryTest, FreshPoolInCreationOrderThenLastInFirstOut) {
  auto a = pools.getItem(cls), b = pools.getItem(cls);
  EXPECT_NE(a, b);
  // The size counts instances made, including those handed out: it is 2 here although none is
  // free.
  EXPECT_EQ(pools.getPoolSize(cls), 2);
  pools.recycleItem(a.get());
  pools.recycleItem(b.get());
  EXPECT_EQ(pools.getItem(cls), b);
  EXPECT_EQ(pools.getItem(cls), a);
  EXPECT_EQ(pools.getPoolSize(cls), 2);
}

TEST_F(LPoolFactoryTest, GivingBackTwiceOrFromNoPoolIsIgnored) {
  auto a = pools.getItem(cls);
  pools.recycleItem(a.get());
  pools.recycleItem(a.get());
  // This one lives on the stack and never came from the factory, so a pool that took it in would
  // outlive it.
  Token stranger;
  pools.recycleItem(&stranger);
  // One free instance only: the second take creates a new one.
  EXPECT_EQ(pools.getItem(cls), a);
  // The local pointer keeps the first instance alive, so a new one cannot turn up at the same
  // address and spoil the comparison.
  EXPECT_NE(pools.getItem(cls), a);
  EXPECT_EQ(pools.getPoolSize(cls), 2);
}

TEST_F(LPoolFactoryTest, GrowthBelowOneGrowsByOne) {
  pools.getItem(cls);
  // Growth takes effect at once: one instance was made above, and a growth of 0 still adds one,
  // giving 2. The next take uses that free one and the take after it makes the third, past the
  // stored maximum of 1.
  pools.setPoolGrowth(cls, 0);
  EXPECT_EQ(pools.getPoolSize(cls), 2);
  pools.setPoolMaxSize(cls, 1);  // stored only
  pools.getItem(cls);
  pools.getItem(cls);
  EXPECT_EQ(pools.getPoolSize(cls), 3);
}

TEST_F(LPoolFactoryTest, RecycleAllForgetsPoolsAndHandedOutItems) {
  auto a = pools.getItem(cls);
  pools.recycleAll();
  EXPECT_EQ(pools.getPoolSize(cls), 0);
  pools.recycleItem(a.get());  // forgotten: goes to no pool
  EXPECT_EQ(pools.getPoolSize(cls), 0);
  EXPECT_NE(pools.getItem(cls), a);
  EXPECT_EQ(pools.getPoolSize(cls), 1);
}

TEST_F(LPoolFactoryTest, RecycleAllItemsOfOneClass) {
  auto other = LPoolFactory::poolClass<ulvar::LAbstractSprite>();
  auto a = pools.getItem(cls), b = pools.getItem(cls), c = pools.getItem(other);
  pools.recycleAllItems(cls);
  // Three were out and the two of this class went back, so only the one of the other class
  // remains.
  EXPECT_EQ(pools.handedOut(), 1u);
  pools.recycleItem(c.get());
  EXPECT_EQ(pools.handedOut(), 0u);
}

TEST_F(LPoolFactoryTest, AnItemItsTakerLetGoWithoutGivingBackGoesWithItAndTheRestStillRecycle) {
  // A list dropped off the stage never gives its rows back: the pool must not keep them for good.
  std::weak_ptr<rt::DisplayObject> dropped;
  auto kept = pools.getItem(cls);
  // The returned pointer dies at the end of this statement and only the weak one is left, so it
  // expires unless the pool itself owns what it hands out.
  dropped = pools.getItem(cls);
  EXPECT_TRUE(dropped.expired());
  EXPECT_EQ(pools.handedOut(), 1u);
  pools.recycleItem(kept.get());
  EXPECT_EQ(pools.pooled(), 1u);
  EXPECT_EQ(pools.getItem(cls), kept);
  // Still 2, because the dropped instance stays in the count of those made.
  EXPECT_EQ(pools.getPoolSize(cls), 2);
}

TEST(LAbstractSpriteTest, ShowsTheExactPositionAndReadsBackWholePixels) {
  ulvar::LAbstractSprite s;
  struct Case {
    double set, read;
  };
  // Reading cuts toward zero, so -12.7 reads as -12 and not -13, while the matrix keeps the
  // fraction.
  for (Case c : {Case{-12.7, -12}, Case{12.7, 12}, Case{3, 3}}) {
    s.setX(c.set);
    s.setY(c.set);
    EXPECT_EQ(s.x(), c.read);
    EXPECT_EQ(s.y(), c.read);
    EXPECT_DOUBLE_EQ(s.matrix().tx, c.set);
  }
}

}  // namespace
