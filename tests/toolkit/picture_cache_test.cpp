// The one kind of picture cache: what it keeps within its budget, and what goes first.

#include <gtest/gtest.h>

#include <string>

#include "gfx/picture_cache.h"

namespace velloran::tk {
namespace {

TEST(PictureCache, TheLeastRecentlyUsedGoFirstWhenANewPictureDoesNotFit) {
    PictureCache<std::string, int> cache(100, 10);
    cache.insert("a", 1, 40);
    cache.insert("b", 2, 40);
    ASSERT_NE(cache.find("a"), nullptr);  // "a" used again: "b" is now the oldest
    cache.insert("c", 3, 40);
    EXPECT_EQ(cache.find("b"), nullptr);
    ASSERT_NE(cache.find("a"), nullptr);
    EXPECT_EQ(*cache.find("a"), 1);
    EXPECT_EQ(*cache.find("c"), 3);
    EXPECT_EQ(cache.bytes(), 80u);
}

TEST(PictureCache, KeepsWithinItsCountAndBudgetAndReplacesAPictureUnderTheSameKey) {
    PictureCache<std::string, int> cache(100, 2);
    cache.insert("a", 1, 10);
    cache.insert("b", 2, 10);
    cache.insert("c", 3, 10);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.find("a"), nullptr);
    cache.insert("c", 4, 30);
    EXPECT_EQ(*cache.find("c"), 4);
    EXPECT_EQ(cache.bytes(), 40u);
    // A picture over the whole budget is not kept, and drives nothing else out.
    EXPECT_EQ(cache.insert("huge", 5, 101), nullptr);
    EXPECT_EQ(cache.size(), 2u);
    cache.clear();
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_EQ(cache.find("c"), nullptr);
}

TEST(PictureOwner, OwnersHaveTheirOwnIdsAndAGoneOwnerIsSeenAsGone) {
    PictureOwner one;
    std::weak_ptr<const void> token;
    {
        PictureOwner two;
        EXPECT_NE(one.id(), two.id());
        token = two.token();
        EXPECT_FALSE(token.expired());
    }
    EXPECT_TRUE(token.expired());
}

}  // namespace
}  // namespace velloran::tk
