// ObjectPool: capacity rules and taking objects out.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>

#include "engine/core/Random.h"
#include "shell/utility/ObjectPool.h"

namespace {

using Item = std::shared_ptr<int>;

Item Make(int v) { return std::make_shared<int>(v); }

TEST(ObjectPool, CapacityAndForcedAdds) {
    ObjectPool<Item> pool;
    // PoolSize begins below MaxSpawn and an object is already in the list, so both effects of
    // Start show: the size rises to 3 and the list is emptied.
    pool.PoolSize = 1;
    pool.MaxSpawn = 3;
    pool.InactiveList.push_back(Make(0));
    pool.Start();
    EXPECT_EQ(pool.PoolSize, 3);
    EXPECT_TRUE(pool.InactiveList.empty());

    EXPECT_FALSE(pool.AddToPool(Make(1)));  // added, not yet full
    EXPECT_FALSE(pool.AddToPool(Make(2)));
    EXPECT_TRUE(pool.AddToPool(Make(3)));  // added, now full
    EXPECT_FALSE(pool.CanAdd());
    EXPECT_FALSE(pool.AddToPool(Make(4)));  // full: not added
    // False from AddToPool means either added with room left or refused, so the count is what
    // tells the two apart.
    EXPECT_EQ(pool.inPool, 3);
    EXPECT_EQ(pool.InactiveList.size(), 3u);

    // A forced add to a full pool raises PoolSize along with the count, here from 3 to 4.
    pool.ForceAddToPool(Make(5));
    EXPECT_EQ(pool.PoolSize, 4);
    EXPECT_EQ(pool.inPool, 4);
    EXPECT_EQ(*pool.InactiveList.back(), 5);

    // Taking one out makes room again.
    EXPECT_EQ(*pool.GetFromPool(1), 2);
    EXPECT_EQ(pool.inPool, 3);
    EXPECT_TRUE(pool.CanAdd());
    EXPECT_EQ(*pool.GetNextFromPool(), 1);
    // The list held 1, 2, 3, 5. Taking 2 and then 1 leaves 3 and 5, so index 2 is just past the
    // end.
    EXPECT_THROW(pool.GetFromPool(2), std::out_of_range);
    EXPECT_THROW(pool.GetFromPool(-1), std::out_of_range);
}

TEST(ObjectPool, EmptyPoolAnswersNone) {
    ObjectPool<Item> pool;
    pool.Start();
    EXPECT_EQ(pool.GetNextFromPool(), nullptr);
    EXPECT_EQ(pool.GetRandomFromPool(), nullptr);
    ObjectPool<int*> raw;
    raw.Start();
    EXPECT_EQ(raw.GetRandomFromPool(), nullptr);
}

TEST(ObjectPool, RandomTakesEachObjectOnce) {
    ew::Random::InitState(42);
    ObjectPool<Item> pool;
    pool.MaxSpawn = 5;
    pool.Start();
    for (int i = 0; i < 5; ++i) pool.AddToPool(Make(i));
    std::set<int> seen;
    // Five draws can give five different values only if each draw removes its object.
    for (int i = 0; i < 5; ++i) seen.insert(*pool.GetRandomFromPool());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(pool.inPool, 0);
    EXPECT_EQ(pool.GetRandomFromPool(), nullptr);
}

}  // namespace
