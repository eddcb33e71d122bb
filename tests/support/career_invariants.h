#pragma once
// What every career must satisfy after any press or click, whatever the draws.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "record/models.h"
#include "record/news.h"
#include "rules/cars.h"
#include "rules/ledger.h"
#include "rules/race.h"
#include "rules/stocks.h"
#include "rules/week.h"

namespace kestavo::testing {

// The tick trims the news; between ticks a player's action (taking the company private,
// opening a landmark ...) may put one more headline at the front. A UI driver counts the
// events sent since the last tick and checks the news against that bound.
struct NewsBound {
    size_t since_tick = 0;
    // After a frame that handled `events` events; when the week advanced, only the events of
    // that frame may have come after the trim.
    void after_frame(bool ticked, size_t events) {
        since_tick = ticked ? events : since_tick + events;
    }
    size_t cap() const { return NEWS_KEEP + since_tick; }
};

// `earned_before` is the achievements map before the step: nothing earned is ever lost or redated.
inline void check_invariants(const GameState& s, const OrderedMap<int64_t>& earned_before,
                             size_t news_cap = NEWS_KEEP) {
    ASSERT_LE(s.news.size(), news_cap);
    ASSERT_LE(s.history.size(), economy::HISTORY_KEEP);
    ASSERT_LE(s.race_history.size(), race::HISTORY_KEEP);
    ASSERT_TRUE(s.popularity >= 1.0 && s.popularity <= 99.0);
    for (const auto& [t, p] : s.team_popularity) ASSERT_TRUE(p >= 1.0 && p <= 99.0) << t;
    for (const auto& [t, p] : s.stock_prices) ASSERT_GE(p, 1.0) << t;
    for (const auto& [t, h] : s.stock_hist) ASSERT_LE(h.size(), economy::PRICE_HISTORY_LEN) << t;
    for (const auto& [t, n] : s.stocks) ASSERT_GE(n, 0) << t;
    for (const auto* store : {&s.re_meta, &s.lux_meta, &s.biz_meta, &s.sports_meta})
        for (const auto& [k, rec] : *store) ASSERT_TRUE(rec.mult >= 0.4 && rec.mult <= 6.0) << k;
    for (const auto& [id, week] : earned_before) ASSERT_EQ(s.achievements.get(id, -1), week) << id;
    if (!s.company_ticker.empty()) {
        ASSERT_TRUE(s.dyn_stocks.contains(s.company_ticker));
    }
    std::set<std::string> ventures;
    for (const auto& v : s.ventures)
        ASSERT_TRUE(ventures.insert(v.id).second) << "venture held twice: " << v.id;
    ASSERT_LE(s.cars.size(), racing::MAX_CARS);
    ASSERT_GE(s.week, 1);
    ASSERT_GE(s.season, 1);
    ASSERT_FALSE(s.calendar.empty());
}

}  // namespace kestavo::testing
