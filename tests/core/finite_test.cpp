// A career whose reals sit near the largest double (a doctored save) stays writable: the
// rules keep every real finite, so a week's drift never makes an Infinity a save cannot hold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/random.h"
#include "record/new_career.h"
#include "record/save.h"
#include "rules/finite.h"
#include "rules/normalise.h"
#include "rules/week.h"

using namespace kestavo;

TEST(Finite, HugeRealsStayWritableThroughTheWeeks) {
    rng::seed(5);
    GameState st = *new_career("Edge Racing", "Ann", "Balanced", "bronze", 1, "star");
    economy::normalise(st);
    ASSERT_FALSE(st.npc_wealth.empty());
    ASSERT_FALSE(st.stock_prices.empty());
    const double huge = std::numeric_limits<double>::max();
    st.npc_wealth.begin()->second = huge;
    st.stock_prices.begin()->second = huge * 0.9;
    st.popularity = huge;
    for (auto& [key, rec] : st.biz_meta) rec.mult = huge;
    // Loading completes the career, and that alone brings them within range.
    GameState loaded = st;
    economy::normalise(loaded);
    EXPECT_LE(loaded.npc_wealth.begin()->second, economy::MAX_REAL);
    for (int week = 0; week < 8; ++week) economy::advance_week(loaded);
    auto finite = [](double x) { return std::isfinite(x) && std::fabs(x) <= economy::MAX_REAL; };
    for (const auto& [name, w] : loaded.npc_wealth) EXPECT_TRUE(finite(w)) << name;
    for (const auto& [t, p] : loaded.stock_prices) EXPECT_TRUE(finite(p)) << t;
    for (const auto& [t, h] : loaded.stock_hist)
        for (double p : h) EXPECT_TRUE(finite(p)) << t;
    EXPECT_TRUE(finite(loaded.popularity));
    const std::string text = save_file_text(loaded, "2027-01-01 00:00");
    EXPECT_EQ(text.find("Infinity"), std::string::npos);
    EXPECT_EQ(text.find("NaN"), std::string::npos);
}

TEST(Finite, NothingChangesInAnOrdinaryCareer) {
    rng::seed(6);
    GameState st = *new_career("Calm Racing", "Ann", "Balanced", "bronze", 1, "star");
    economy::normalise(st);
    for (int week = 0; week < 4; ++week) economy::advance_week(st);
    GameState kept = st;
    economy::keep_reals_finite(kept);
    EXPECT_EQ(to_dict(kept), to_dict(st));
    EXPECT_EQ(economy::finite_or(std::nan(""), 1.0), 1.0);
    EXPECT_EQ(economy::finite_or(-INFINITY, 1.0), -economy::MAX_REAL);
}
