#include "base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace kestavo {
namespace {

TEST(Random, SeedReplaysTheSequence) {
    auto draw = [] {
        std::vector<double> out;
        for (int i = 0; i < 5; ++i) out.push_back(rng::random());
        out.push_back(rng::gauss(0, 1));
        out.push_back(static_cast<double>(rng::randint(1, 6)));
        return out;
    };
    rng::seed(42);
    auto a = draw();
    rng::seed(42);
    EXPECT_EQ(draw(), a);
    rng::seed(43);
    EXPECT_NE(draw(), a);
}

// A saved state carries on exactly where the sequence stood; anything else is refused and the
// sequence goes on untouched. The looks' source never moves the career's sequence.
TEST(Random, StateTextContinuesTheSequence) {
    auto draw = [] {
        std::vector<double> out;
        for (int i = 0; i < 400; ++i) out.push_back(rng::gauss(0, 1));  // past one engine refill
        out.push_back(static_cast<double>(rng::randint(1, 1000000)));
        return out;
    };
    rng::seed(9);
    (void)draw();
    const std::string saved = rng::state();
    const auto ahead = draw();
    ASSERT_TRUE(rng::restore(saved));
    EXPECT_EQ(rng::state(), saved);
    EXPECT_EQ(draw(), ahead);

    const std::string part = saved.substr(0, saved.size() / 2);
    for (const std::string& bad : {std::string(), std::string("garbage"), part, saved + " " + saved,
                                   std::string("x ") + saved.substr(saved.find(' ') + 1)}) {
        const std::string before = rng::state();
        EXPECT_FALSE(rng::restore(bad)) << bad.substr(0, 40);
        EXPECT_EQ(rng::state(), before);
    }

    ASSERT_TRUE(rng::restore(saved));
    rng::looks::seed(1);
    for (int i = 0; i < 1000; ++i) (void)rng::looks::uniform(0, 1), (void)rng::looks::randint(0, 2);
    EXPECT_EQ(rng::state(), saved);
}

// mt19937_64 is fully specified by the standard and our conversions are our own, so a
// seed gives the same numbers with any standard library.
TEST(Random, DrawsFollowTheStandardEngine) {
    std::mt19937_64 ref(1);
    rng::seed(1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rng::random(), static_cast<double>(ref() >> 11) * 0x1.0p-53);
    std::mt19937_64 fresh;
    fresh.discard(9999);
    EXPECT_EQ(fresh(), 9981545732273789042ULL);  // the standard's own check value
}

TEST(Random, RangesAndMoments) {
    rng::seed(7);
    std::vector<int> counts(3, 0);
    double sum = 0, sq = 0;
    const int n = 60000;
    for (int i = 0; i < n; ++i) {
        int64_t k = rng::randint(70, 72);
        ASSERT_GE(k, 70);
        ASSERT_LE(k, 72);
        ++counts[static_cast<std::size_t>(k - 70)];
        double u = rng::uniform(5.5, 9.5);
        ASSERT_GE(u, 5.5);
        ASSERT_LT(u, 9.5);
        double g = rng::gauss(0.001, 0.012);
        sum += g;
        sq += g * g;
    }
    for (int c : counts) EXPECT_NEAR(c, n / 3, n / 30);
    double mean = sum / n;
    double sd = std::sqrt(sq / n - mean * mean);
    EXPECT_NEAR(mean, 0.001, 0.0005);
    EXPECT_NEAR(sd, 0.012, 0.0005);
    EXPECT_EQ(rng::randint(5, 5), 5);
    EXPECT_THROW(rng::randint(6, 5), std::invalid_argument);
    // Full 64-bit range must not divide by zero or loop.
    (void)rng::randint(INT64_MIN, INT64_MAX);
}

TEST(Random, ChoiceAndSample) {
    rng::seed(3);
    const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(rng::choice(names));
    EXPECT_EQ(seen.size(), names.size());
    auto s = rng::sample(names, 7);
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(std::set<std::string>(s.begin(), s.end()).size(), 7u);  // no repeats
    EXPECT_EQ(rng::sample(names, 9).size(), 9u);
    EXPECT_THROW(rng::sample(names, 10), std::invalid_argument);
    EXPECT_THROW(rng::choice(std::vector<int>{}), std::invalid_argument);
}

}  // namespace
}  // namespace kestavo
