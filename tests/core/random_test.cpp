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
    // Mixes three kinds of draw. A value that gauss kept back across a new seed would show up in
    // the second pass and break the match.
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
    // The shift keeps the top 53 bits, as many as a double holds exactly, and the factor scales
    // them into the range from 0 up to but not including 1.
    std::mt19937_64 ref(1);
    rng::seed(1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rng::random(), static_cast<double>(ref() >> 11) * 0x1.0p-53);
    std::mt19937_64 fresh;
    // Skipping 9999 values makes the next call the 10000th, the one for which the standard gives a
    // value.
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
    // Each of the three values is expected 20000 times, give or take 2000.
    for (int c : counts) EXPECT_NEAR(c, n / 3, n / 30);
    double mean = sum / n;
    // The spread is the root of the mean square less the squared mean, so only two running sums
    // are needed.
    double sd = std::sqrt(sq / n - mean * mean);
    EXPECT_NEAR(mean, 0.001, 0.0005);
    EXPECT_NEAR(sd, 0.012, 0.0005);
    EXPECT_EQ(rng::randint(5, 5), 5);
    // Equal bounds are a valid range of one value, but reversed bounds throw.
    EXPECT_THROW(rng::randint(6, 5), std::invalid_argument);
    // Full 64-bit range must not divide by zero or loop.
    (void)rng::randint(INT64_MIN, INT64_MAX);
}

// The normal's shape, not only its moments: counts in bins of width 0.25 out to ±4.5 and in the
// two tails beyond match the normal's probabilities, so a wrong layer, sliver or tail shows.
TEST(Random, NormalDrawsFollowTheBellCurve) {
    rng::seed(11);
    const int n = 2000000;
    const double width = 0.25;
    const int half_bins = 18;                            // out to 4.5 sigma
    std::vector<double> counts(2 * half_bins + 2, 0.0);  // the two ends are the tails
    for (int i = 0; i < n; ++i) {
        const double z = (rng::gauss(3.0, 2.0) - 3.0) / 2.0;
        const double b = std::floor(z / width) + half_bins + 1;
        ++counts[static_cast<std::size_t>(std::clamp(b, 0.0, 2.0 * half_bins + 1))];
    }
    auto below = [](double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); };
    double chi2 = 0.0;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        const double lo = k == 0 ? -INFINITY : (static_cast<double>(k) - half_bins - 1) * width;
        const double hi =
            k + 1 == counts.size() ? INFINITY : (static_cast<double>(k) - half_bins) * width;
        const double expected = n * (below(hi) - below(lo));
        chi2 += (counts[k] - expected) * (counts[k] - expected) / expected;
    }
    // 37 degrees of freedom: 80 is far beyond any honest sample's reach.
    EXPECT_LT(chi2, 80.0);
    // Symmetric about the mean, tails included.
    EXPECT_NEAR(counts.front(), counts.back(), 5.0 * std::sqrt(counts.front() + 1.0));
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
    // Taking all nine is still allowed; asking for a tenth throws, because a sample never repeats
    // an element.
    EXPECT_EQ(rng::sample(names, 9).size(), 9u);
    EXPECT_THROW(rng::sample(names, 10), std::invalid_argument);
    EXPECT_THROW(rng::choice(std::vector<int>{}), std::invalid_argument);
}

}  // namespace
}  // namespace kestavo
