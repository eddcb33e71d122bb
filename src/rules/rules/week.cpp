/*
 * Moves the whole economy on by one week, in an order the steps depend on. Income is worked out
 * and banked before values and prices drift; splits and buy-outs then use the moved prices.
 * Ventures run after the buy-outs, so a startup listed this week first meets that sweep next week.
 * Once the motors division has run, the assets are valued a single time, and that result feeds the
 * company's industry label, the history entry and the achievements. The helpers change the
 * GameState in place, and the tick's figures and messages return in a WeeklyReport.
 */
#include "rules/week.h"

#include "rules/finite.h"

#include "base/money_text.h"
#include "base/random.h"
#include "base/text_util.h"
#include "record/news.h"
#include "rules/achievements.h"
#include "rules/catalogue.h"
#include "rules/facilities.h"
#include "rules/ledger.h"
#include "rules/listing.h"
#include "rules/motors.h"
#include "rules/staff.h"
#include "rules/stocks.h"
#include "rules/ventures.h"

#include <algorithm>

namespace kestavo::economy {

namespace {

void walk_values(GameState& state) {
    walk_records(state.re_meta, 0.0016, 0.008);
    walk_records(state.lux_meta, LUX_DRIFT, LUX_SIGMA);
    walk_records(state.biz_meta, BIZ_DRIFT, BIZ_SIGMA);
    // Clubs are walked by hand because drift and spread depend on each club's stage. A multiplier
    // of 5.9 with a step of +0.05 would reach 6.195 and is held at 6.0.
    for (auto& [key, rec] : state.sports_meta) {
        const SportStage& stage = stage_of_club(key);
        rec.mult = std::clamp(rec.mult * (1.0 + rng::gauss(stage.drift, stage.sigma)), 0.4, 6.0);
    }
}

double market_mood(GameState& state) {
    // One draw decides the week: 5% selloff, 5% rally, otherwise no push either way. Only the
    // selloff makes the news.
    double r = rng::random();
    if (r < 0.05) {
        double mood = rng::uniform(-0.055, -0.02);
        push_news(state, "MARKETS: a broad selloff sweeps the exchange");
        return mood;
    }
    if (r > 0.95) return rng::uniform(0.015, 0.04);
    return 0.0;
}

std::vector<Message> split_listings(GameState& state) {
    std::vector<Message> texts;
    // The keys are copied and each price is looked up afresh, so the walk does not rely on the
    // table staying still while `stock_split` works.
    const std::vector<std::string> tickers = state.stock_prices.keys();
    for (const std::string& t : tickers) {
        auto it = state.stock_prices.find(t);
        // Written as a negated >= so that a NaN price is skipped too.
        if (it == state.stock_prices.end() || !(it->second >= SPLIT_PRICE)) continue;
        if (rng::random() < SPLIT_CHANCE && split_fits(state, t))
            texts.push_back({stock_split(state, t), Tone::Neutral});
    }
    return texts;
}

std::vector<Message> buy_out_startups(GameState& state) {
    std::vector<Message> texts;
    // A late career loses several startups a week; they leave the exchange together once the
    // week's deals are done, so the listings can be walked in place. No deal reads another's
    // ticker, so the order of removal is moot.
    std::vector<std::string> taken;
    for (auto& [t, rec] : state.dyn_stocks) {
        // Passes over listings not marked as startups, the company's own ticker and listings
        // flagged `player`; these do not age here either.
        if (!rec.ipo.value_or(false) || t == state.company_ticker || rec.player.value_or(false))
            continue;
        // A missing age counts as 0. The increment comes before the test, so a listing that stood
        // at 13 can be bought out this week.
        rec.weeks = rec.weeks.value_or(0) + 1;
        if (*rec.weeks < BUYOUT_MIN_WEEKS) continue;
        if (!(rng::random() < BUYOUT_CHANCE)) continue;
        auto pit = state.stock_prices.find(t);
        // The premium is 25% to 70% over the market price, or over the listing's own price if the
        // table has none. 200 shares at 50 with a factor of 1.5 pay 15,000.
        double price =
            (pit != state.stock_prices.end() ? pit->second : rec.price) * rng::uniform(1.25, 1.7);
        int64_t payout = sat_i64(static_cast<double>(state.stocks.get(t, 0)) * price);
        if (payout != 0) state.team.cash = sat_add(state.team.cash, payout);
        std::string text = "BUYOUT: " + rec.name + " (" + t + ") taken private at $" +
                           whole_with_commas(price) + "/share";
        if (payout != 0) text += " \u2014 you received " + money_compact(payout);
        taken.push_back(t);
        push_news(state, text);
        // Cash in hand is good news; a buyout of nothing held is only news.
        texts.push_back({std::move(text), payout != 0 ? Tone::Good : Tone::Neutral});
    }
    drop_tickers(state, taken);
    return texts;
}

// `assets` is the state's ledger as it stands.
void reclassify(GameState& state, const AssetClasses& assets) {
    if (state.company_ticker.empty()) return;
    auto it = state.dyn_stocks.find(state.company_ticker);
    if (it == state.dyn_stocks.end()) return;
    std::string industry;
    {
        // The pin lasts only for this block, so it is released before the listing is written to.
        const LedgerPin pin(state, assets);
        industry = player_industry(state);
    }
    it = state.dyn_stocks.find(state.company_ticker);
    // An unchanged label stops here, so the news speaks only of real changes.
    if (industry == it->second.industry) return;
    it->second.industry = industry;
    push_news(state, state.team.name + " (" + state.company_ticker + ") reclassified as " +
                         with_article(industry) + " company by the exchange");
}

void drift_popularity(GameState& state) {
    double lift = 1.1 * static_cast<double>(racing::signature_level(state));
    double p = state.popularity;
    // Each week closes 0.4% of the gap to a resting level of 40 plus 1.1 per signature level. At
    // level 10 that level is 51, and a popularity of 26 is pulled up by 0.1, less than the random
    // part can move it.
    p = p + rng::uniform(-0.3, 0.3) + (40.0 + lift - p) * 0.004;
    state.popularity = std::clamp(p, 1.0, 99.0);
    for (auto& [team, pop] : state.team_popularity)
        pop = std::clamp(pop + rng::uniform(-0.4, 0.4) + (40.0 - pop) * 0.004, 1.0, 99.0);
}

}  // namespace

WeeklyReport advance_week(GameState& state) {
    WeeklyReport report;
    state.week = sat_add(state.week, 1);
    state.total_weeks = sat_add(state.total_weeks, 1);

    const FinanceReport fin = finance_report(state);
    state.team.cash = sat_add(state.team.cash, fin.net);
    report.biz = sat_add(fin.businesses, fin.sports);
    report.rent = fin.rent;
    report.div = fin.dividends;
    report.sponsor = fin.sponsorship;
    report.wages = fin.wages;
    report.equity = fin.emp_dividends;
    report.total = fin.net;

    walk_values(state);
    // The snapshot must come before the prices move, or last week's prices would be lost and no
    // change could be read from the pair.
    state.stock_prev = state.stock_prices;
    move_prices(state, market_mood(state));
    report.splits = split_listings(state);
    report.buyouts = buy_out_startups(state);

    for (auto& [name, fortune] : state.npc_wealth)
        fortune = std::max(FORTUNE_FLOOR, fortune * (1.0 + rng::gauss(0.001, 0.012)));

    report.ventures = ventures::advance(state);
    report.motors = motors::advance(state);
    // `motors::advance` has to leave `last` filled, because it is read here without a test.
    const MotorsWeek& motors_week = *state.motors_stats.last;
    const int64_t motors_in = motors_week.revenue.value_or(0);
    const int64_t motors_out =
        sat_add(sat_add(motors_week.cost.value_or(0), motors_week.upkeep.value_or(0)),
                motors_week.holding.value_or(0));
    report.motors_net = motors_week.net.value_or(0);
    // The motors texts are put in the news here, whereas ventures and buy-outs push their own as
    // they happen.
    for (const std::string& text : report.motors) push_news(state, text);

    // Worked out once for the exchange, the history and the achievements: the industry label, the
    // executive market and popularity that change in between are not part of the ledger.
    const AssetClasses a = asset_class_values(state);
    reclassify(state, a);
    staff::refresh_candidates(state);
    drift_popularity(state);

    HistoryEntry h;
    h.cash = a.cash;
    h.stocks = a.stocks;
    h.re = a.re;
    h.biz = a.biz;
    h.sports = a.sports;
    h.lux = a.lux;
    h.vent = a.vent;
    h.motors = a.motors;
    h.w = state.total_weeks;
    h.nw = a.total();
    // The division's sales and charges belong to the week's actuals too.
    h.inc = sat_add(fin.income, motors_in);
    h.exp = sat_add(fin.expenses, motors_out);
    h.pop = round_to(state.popularity, 1);
    state.history.push_back(std::move(h));
    // Drops as many of the oldest entries as needed, so a longer history is also cut to 400 in one
    // go.
    if (state.history.size() > HISTORY_KEEP)
        state.history.erase(state.history.begin(),
                            state.history.begin() +
                                static_cast<std::ptrdiff_t>(state.history.size() - HISTORY_KEEP));

    report.achievements = achievements::check(state, a.total());
    for (const std::string& title : report.achievements)
        push_news(state, "ACHIEVEMENT UNLOCKED: " + title);
    // Comes after the achievements, so their headlines count towards the limit as well.
    cut_news(state, NEWS_KEEP);
    keep_reals_finite(state);
    return report;
}

int64_t WeeklyReport::week_net() const {
    // Buy-out payouts go straight to cash and are not part of this sum.
    return sat_add(total, motors_net);
}

Json to_json(const WeeklyReport& r) {
    // `week_net` is not written, but both of its parts are, as `total` and `motors_net`.
    Json j = Json::object();
    j["biz"] = r.biz;
    j["rent"] = r.rent;
    j["div"] = r.div;
    j["sponsor"] = r.sponsor;
    j["wages"] = r.wages;
    j["equity"] = r.equity;
    j["total"] = r.total;
    j["motors_net"] = r.motors_net;
    j["ventures"] = texts_of(r.ventures);
    j["buyouts"] = texts_of(r.buyouts);
    j["splits"] = texts_of(r.splits);
    j["motors"] = r.motors;
    j["achievements"] = r.achievements;
    return j;
}

}  // namespace kestavo::economy
