#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <string>

#include "shell/canvas.h"
#include "shell/picture_budget.h"

using namespace kestavo;

namespace {

// Resident pages of the process, in bytes (second field of statm).
long resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// A picture of exactly `kb` KB (opaque, so every byte is a pixel).
SurfacePtr picture_of(int kb) {
    return Surface::make(256, kb, false);
}

}  // namespace

// A freed big surface gives its memory back to the system, whatever was freed before it: the
// allocator's heap kept freed big buffers once a bigger one had come and gone.
TEST(SurfaceMemory, ABigSurfaceFreedLeavesTheProcess) {
    struct Case {
        int w, h;
        bool alpha;
    };
    const Case cases[] = {
        {2560, 1600, false},  // the canvas
        {1760, 660, false},   // a city picture: not a whole number of 2 MB pages
        {1400, 900, true},
        {1024, 1024, true},  // exactly 4 MB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const long bytes = static_cast<long>(c.w) * c.h * 4;
        const long before = resident_bytes();
        SurfacePtr s = Surface::make(c.w, c.h, c.alpha);
        s->fill(Color(9, 8, 7));
        EXPECT_EQ(s->pixel(c.w - 1, c.h - 1) & 0xffffffu, 0x090807u);
        const long used = resident_bytes();
        EXPECT_GE(used - before, bytes * 9 / 10);
        // Huge-page aligned, so drawing down a column stays in few address translations.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(s->pixels()) % (2u << 20), 0u);
        s.reset();
        // Kept in the heap, all of it would stay; the slack allows for a sanitizer's shadow of
        // the pages (an eighth of them) and the allocator's small change.
        EXPECT_LE(resident_bytes(), before + bytes / 4);
    }
}

TEST(SurfaceMemory, BigSurfacesStartClearOrOpaqueBlack) {
    SurfacePtr clear = Surface::make(2048, 1024, true);
    SurfacePtr black = Surface::make(2048, 1024, false);
    for (const Point p : {Point{0, 0}, Point{2047, 1023}, Point{1000, 517}}) {
        EXPECT_EQ(clear->pixel(p.x, p.y), 0u);
        EXPECT_EQ(black->pixel(p.x, p.y), 0xff000000u);
    }
}

TEST(PictureBudget, OverBudgetDropsTheLeastRecentlyUsedAcrossCaches) {
    PictureBudget budget(300 << 10);
    PictureLru<std::string> texts(budget), logos(budget);
    SurfacePtr a = picture_of(100), b = picture_of(100), c = picture_of(100);
    texts.put("a", a);
    logos.put("b", b);
    texts.put("c", c);
    EXPECT_EQ(budget.used(), 300u << 10);
    EXPECT_EQ(texts.find("a"), a);  // "a" is now more recent than "b"

    texts.put("d", picture_of(100));
    EXPECT_FALSE(logos.contains("b"));  // the other cache's picture was the oldest
    EXPECT_TRUE(texts.contains("a"));
    EXPECT_TRUE(texts.contains("c"));
    EXPECT_EQ(budget.used(), 300u << 10);
    EXPECT_EQ(logos.bytes() + texts.bytes(), budget.used());

    // A dropped picture still in use stays whole: the cache only forgets it.
    b->fill(Color(1, 2, 3));
    EXPECT_EQ(b->pixel(255, 99) & 0xffffffu, 0x010203u);

    // Two pictures over the budget at once: the oldest go until it fits.
    logos.put("e", picture_of(200));
    EXPECT_FALSE(texts.contains("a"));
    EXPECT_FALSE(texts.contains("c"));
    EXPECT_TRUE(texts.contains("d"));
    EXPECT_EQ(budget.used(), 300u << 10);
}

TEST(PictureBudget, APictureOverTheWholeBudgetIsHeldAlone) {
    PictureBudget budget(100 << 10);
    PictureLru<int> cache(budget);
    cache.put(1, picture_of(40));
    cache.put(2, picture_of(40));
    SurfacePtr big = picture_of(150);
    cache.put(3, big);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.find(3), big);
    EXPECT_EQ(budget.used(), 150u << 10);
    // Lowering the limit settles at once; clearing and leaving refund everything.
    budget.set_limit(0);
    EXPECT_EQ(cache.size(), 1u);
    cache.put(4, picture_of(1));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.contains(4));
    cache.clear();
    EXPECT_EQ(budget.used(), 0u);
}

TEST(PictureBudget, ACacheGoneLeavesTheBudget) {
    PictureBudget budget(100 << 10);
    PictureLru<int> stays(budget);
    {
        PictureLru<int> gone(budget);
        gone.put(1, picture_of(60));
        EXPECT_EQ(budget.used(), 60u << 10);
    }
    EXPECT_EQ(budget.used(), 0u);
    stays.put(1, picture_of(60));
    stays.put(2, picture_of(60));  // settling must not reach the cache that is gone
    EXPECT_EQ(stays.size(), 1u);
}

TEST(ScaledCopyCache, ACopyGoesWithItsSource) {
    auto& cache = ScaledCopyCache::instance();
    cache.clear();
    auto keep = Surface::make(64, 64);
    auto gone = Surface::make(100, 50);
    cache.get(*keep, 2);
    cache.get(*gone, 2);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.pixels(), 128 * 128 + 200 * 100);
    const size_t with_both = PictureBudget::shared().used();
    gone.reset();
    cache.get(*keep, 2);  // the next copy asked for drops the orphan
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.contains(*keep));
    EXPECT_EQ(cache.pixels(), 128 * 128);
    EXPECT_EQ(PictureBudget::shared().used(), with_both - 200u * 100 * 4);
    clear_cache();
}
