/*
 * Checks that a cache renders a picture on the first request for a key, returns the same pointer
 * afterwards and stays within its size bound, and that one global call empties the caches still
 * alive.
 */
#include "art/picture_cache.h"

#include <gtest/gtest.h>

namespace kestavo::art {
namespace {

// Each call makes a new surface, so equal pointers in the tests mean the stored picture came back.
SurfacePtr picture() {
    return Surface::make(2, 2);
}

TEST(PictureCache, RendersOnceAndDropsTheLeastRecentlyUsedBeyondItsBound) {
    PictureCache cache(2);
    int renders = 0;
    auto render = [&] {
        ++renders;
        return picture();
    };
    SurfacePtr a = cache.get("a", render);
    EXPECT_EQ(cache.get("a", render), a);
    EXPECT_EQ(renders, 1);

    cache.get("b", render);
    cache.get("a", render);  // "a" is now the most recent, so "b" goes first
    cache.get("c", render);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_EQ(cache.find("a"), a);
    EXPECT_NE(cache.find("c"), nullptr);
}

TEST(PictureCache, TheThemeSwitchEmptiesEveryLiveCache) {
    PictureCache cars, cities;
    cars.put("car", picture());
    cities.put("city", picture());
    {
        PictureCache gone;  // a destroyed cache is no longer reached
        gone.put("x", picture());
    }
    clear_picture_caches();
    EXPECT_EQ(cars.size(), 0u);
    EXPECT_EQ(cities.size(), 0u);
}

}  // namespace
}  // namespace kestavo::art
