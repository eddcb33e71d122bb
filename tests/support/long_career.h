#pragma once
// An ambitious career played through the rules alone, the same for every run of a seed: every
// stock, lifestyle item, business and club, every property of all 27 cities, ventures, six
// road-car lines in up to 80 factories, staff and executives, a listing in season 2 (then a
// 20 % dividend, none, a trip private and back), and every round raced with two cars. The
// tests check it season by season; the benchmarks take its season-50 career as their late game.

#include "base/random.h"
#include "record/models.h"
#include "record/new_career.h"
#include "rules/cars.h"
#include "rules/catalogue.h"
#include "rules/drivers.h"
#include "rules/facilities.h"
#include "rules/giving.h"
#include "rules/hiring.h"
#include "rules/league.h"
#include "rules/ledger.h"
#include "rules/listing.h"
#include "rules/motors.h"
#include "rules/normalise.h"
#include "rules/play.h"
#include "rules/property.h"
#include "rules/race.h"
#include "rules/staff.h"
#include "rules/stocks.h"
#include "rules/ventures.h"
#include "rules/week.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kestavo::career {

// What one listing operation did to the player's money.
struct ListingStep {
    std::string what;  // "list", "private" or "relist"
    int64_t season = 0;
    int64_t cash_before = 0;
    int64_t cash_after = 0;
    int64_t worth_before = 0;
    int64_t worth_after = 0;
    int64_t raised = 0;  // shares sold x price on a listing, the buyback's cost going private
};

class LongCareer {
  public:
    static constexpr int64_t LIST_SEASON = 2;
    static constexpr int64_t FULL_DIVIDEND_SEASON = 4;
    static constexpr int64_t NO_DIVIDEND_SEASON = 6;
    static constexpr int64_t PRIVATE_SEASON = 9;
    static constexpr int64_t RELIST_SEASON = 10;
    static constexpr int64_t MAX_FACTORIES = 80;

    explicit LongCareer(uint64_t seed = 2026) {
        rng::seed(seed);
        s_ = *new_career("Apex Racing", "Ada", "Balanced", "bronze", 0, "shield");
        economy::normalise(s_);
    }

    GameState& state() { return s_; }
    const GameState& state() const { return s_; }
    const std::vector<ListingStep>& listings() const { return listings_; }
    int64_t rounds_raced() const { return rounds_raced_; }
    // Rounds run without the player (no usable car or no driver).
    int64_t rounds_missed() const { return rounds_missed_; }

    // One round of decisions, then one press of the time button (the race run when it is due).
    economy::PressOutcome press() {
        act();
        economy::PressOutcome out = economy::press_time(s_);
        if (std::holds_alternative<economy::pressed::RaceDue>(out)) {
            race::simulate(s_);
            ++rounds_raced_;
        } else if (std::holds_alternative<economy::pressed::RaceWithoutPlayer>(out)) {
            ++rounds_missed_;
        }
        return out;
    }

    // Presses until the season has rolled over once.
    void play_season() {
        const int64_t season = s_.season;
        while (s_.season == season) press();
    }

    void play_to_season(int64_t season) {
        while (s_.season < season) play_season();
    }

  private:
    int64_t cash() const { return s_.team.cash; }

    void act() {
        racing_team();
        drivers();
        company();
        motors_division();
        chairman();
        ++presses_;
    }

    // Two usable cars, every part and facility raised as money allows.
    void racing_team() {
        for (std::size_t i = 0; i < s_.cars.size();) {
            if (!racing::car_usable(s_.cars[i])) {
                racing::scrap_car(s_, i);
                continue;
            }
            if (racing::car_wear(s_.cars[i]) >= 40.0) racing::service_car(s_, i);
            ++i;
        }
        while (s_.cars.size() < racing::MAX_CARS && racing::build_car(s_).ok) {
        }
        for (std::size_t c = 0; c < s_.cars.size(); ++c)
            for (auto part : racing::CAR_PARTS) {
                const int64_t level = racing::part_level(s_.cars[c], part);
                if (level < racing::part_max_level(s_, part) &&
                    cash() > 20 * racing::part_upgrade_cost(s_, level))
                    racing::upgrade_part(s_, c, part);
            }
        for (const auto& f : racing::FACILITIES) {
            const int64_t level = racing::facility_level(s_, f.key);
            if (cash() > 20 * racing::facility_upgrade_cost(level, s_, f.key))
                racing::upgrade_facility(s_, f.key);
        }
        if (cash() > 20 * racing::signature_cost(s_)) {
            if (racing::signature_level(s_) == 0)
                racing::build_signature(s_, "museum", "");
            else
                racing::upgrade_signature(s_);
        }
    }

    // Two race seats and a reserve from the best of the market.
    void drivers() {
        for (std::size_t i = 0; i < s_.drivers.size(); ++i)
            if (s_.drivers[i].needs_renewal.value_or(false)) racing::renew_driver(s_, i);
        // Every season the second seat goes to a newcomer: new names keep reaching the records.
        if (s_.season != last_scouted_ && s_.drivers.size() >= 3) {
            last_scouted_ = s_.season;
            released_ = s_.drivers[1].name;
            racing::release_driver(s_, 1);
        }
        while (s_.drivers.size() < 3) {
            std::optional<std::size_t> pick;
            for (std::size_t i = 0; i < s_.driver_market.size(); ++i)
                if (s_.driver_market[i].name != released_ &&
                    (!pick || racing::driver_overall(s_.driver_market[i]) >
                                  racing::driver_overall(s_.driver_market[*pick])))
                    pick = i;
            if (!pick || !racing::hire_driver(s_, *pick).ok) break;
        }
        // The reserve races when stronger than the second seat.
        if (s_.drivers.size() >= 3 &&
            racing::driver_overall(s_.drivers[2]) > racing::driver_overall(s_.drivers[1]))
            racing::promote_driver(s_, 2);
        for (std::size_t i = 0; i < s_.drivers.size(); ++i)
            if (cash() > 50 * racing::driver_train_cost(s_.drivers[i])) racing::train_driver(s_, i);
    }

    // Listed in season 2, a 20 % dividend for a while, then none; private once and back.
    void company() {
        const bool listed = !s_.company_ticker.empty();
        if (!listed && (s_.season == LIST_SEASON || s_.season == RELIST_SEASON)) {
            ListingStep step = before(s_.season == LIST_SEASON ? "list" : "relist");
            if (economy::ipo_company(s_, "apex", 40.0, 2.0, 0.3).ok) {
                const Listing& rec = s_.dyn_stocks.at(s_.company_ticker);
                step.raised = trunc_money(
                    static_cast<double>(rec.float_ - s_.stocks.get(s_.company_ticker, 0)) *
                    rec.price);
                after(step);
            }
        } else if (listed && s_.season == FULL_DIVIDEND_SEASON) {
            economy::set_dividend(s_, economy::MAX_DIVIDEND_PCT);
        } else if (listed && s_.season == NO_DIVIDEND_SEASON) {
            economy::set_dividend(s_, 0.0);
        } else if (listed && s_.season == PRIVATE_SEASON) {
            ListingStep step = before("private");
            step.raised = economy::buyback_cost(s_);
            if (economy::take_private(s_).ok) after(step);
        } else if (listed && s_.season > RELIST_SEASON) {
            economy::set_dividend(s_, 2.0);
        }
    }

    ListingStep before(std::string what) const {
        ListingStep step;
        step.what = std::move(what);
        step.season = s_.season;
        step.cash_before = cash();
        step.worth_before = economy::net_worth(s_);
        return step;
    }
    void after(ListingStep step) {
        step.cash_after = cash();
        step.worth_after = economy::net_worth(s_);
        listings_.push_back(std::move(step));
    }

    // Every line developed as money allows, factories bought while the lines are short of
    // them, production at demand and prices pushed up wherever the cars sell out.
    void motors_division() {
        for (auto key : motors::MODEL_ORDER)
            if (!motors::developed(s_, key) && cash() > 3 * motors::find_model(key)->dev_cost) {
                motors::develop_model(s_, key);
                break;  // one a week
            }
        int64_t wanted = 0;
        for (auto key : motors::MODEL_ORDER)
            if (motors::developed(s_, key)) wanted += motors::demand(s_, key);
        int64_t factories = 0;
        for (const auto& [type, count] : s_.motor_factories) factories += count;
        if (!s_.motor_models.empty() && factories < MAX_FACTORIES &&
            motors::capacity(s_) < wanted + wanted / 10)
            for (auto type : {"giga", "plant", "assembly"})
                if (cash() > 3 * motors::find_factory(type)->cost) {
                    motors::buy_factory(s_, type);
                    break;
                }
        const bool short_of_cars = motors::capacity(s_) < wanted;
        const MotorsWeek* last = s_.motors_stats.last ? &*s_.motors_stats.last : nullptr;
        for (auto key : motors::MODEL_ORDER) {
            if (!motors::developed(s_, key)) continue;
            const ModelLine& line = s_.motor_models.at(key);
            const int64_t d = motors::demand(s_, key);
            const bool starved = last && last->by_model && last->by_model->contains(key) &&
                                 last->by_model->at(key).built < line.units;
            motors::set_units(s_, key, static_cast<double>(std::max<int64_t>(0, d - line.inv)));
            // The margin-maximising price, unless the factories cannot keep up: then whatever
            // the cars fetch.
            const double e = motors::find_model(key)->elasticity;
            const double best = static_cast<double>(motors::unit_cost(s_, key)) * e / (e - 1.0);
            const double p = static_cast<double>(motors::price(s_, key));
            if (short_of_cars && starved)
                motors::set_price(s_, key, p * 1.04);
            else if (p > best)
                motors::set_price(s_, key, std::max(best, p * 0.97));
            else
                motors::set_price(s_, key, std::min(best, p * 1.03));
            if (line.age >= 80 && cash() > 5 * motors::refresh_cost(s_, key))
                motors::refresh_model(s_, key);
        }
    }

    // One purchase of each kind a week, in catalogue order, once it is cheap next to the cash.
    void chairman() {
        if (!economy::hq_info(s_)) {
            economy::travel(s_, "newyork");
            economy::buy_real_estate(s_, "newyork:office_small");
        }
        const auto& dept = staff::DEPARTMENTS[presses_ % staff::DEPARTMENTS.size()];
        if (s_.staff.get(dept.key, 0) < 12 && cash() > 400 * dept.wage)
            staff::set_headcount(s_, dept.key, 2);
        if (presses_ % 17 == 0 && cash() > 200'000'000) {
            staff::train_dept(s_, dept.key);
            if (staff::dept_tier(s_, dept.key) != 2) staff::cycle_dept_tier(s_, dept.key);
        }
        for (const auto& role : staff::EXEC_ROLES) {
            auto pool = s_.exec_market.find(role.key);
            if (s_.execs.contains(role.key) || pool == s_.exec_market.end() || pool->second.empty())
                continue;
            const Candidate cand = pool->second.front();
            if (cash() > 400 * cand.salary)
                staff::hire_exec(s_, role.key, cand, std::nullopt, 0.005);
        }

        if (cash() > 1'000'000'000) {
            const OrderedMap<Listing> listed = economy::all_stocks(s_);
            const std::vector<std::string> tickers = listed.keys();
            const std::string& t = tickers[presses_ % tickers.size()];
            const double p = economy::live_price(s_, t);
            if (t != s_.company_ticker && p > 0.0) {
                const int64_t shares =
                    std::min(economy::stock_available(s_, t),
                             trunc_money(static_cast<double>(cash()) * 0.004 / p));
                if (shares > 0) economy::buy_stock(s_, t, shares);
            }
            if (presses_ % 23 == 0 && !s_.stocks.empty()) {
                const std::string first = s_.stocks.begin()->first;
                if (first != s_.company_ticker)
                    economy::sell_stock(s_, first, s_.stocks.begin()->second / 4);
            }
        }
        if (lux_ < economy::LUXURY.size() && cash() > 20 * economy::LUXURY[lux_].price &&
            economy::buy_asset(s_, economy::LUXURY[lux_].key).ok)
            ++lux_;
        if (biz_ < economy::BUSINESSES.size() && cash() > 20 * economy::BUSINESSES[biz_].cost &&
            economy::buy_business(s_, economy::BUSINESSES[biz_].key).ok)
            ++biz_;
        if (club_ < economy::SPORTS_TEAMS.size() &&
            cash() > 20 * economy::SPORTS_TEAMS[club_].cost &&
            economy::buy_sports_team(s_, economy::SPORTS_TEAMS[club_].key).ok)
            ++club_;
        if (city_ < economy::CITIES.size() && presses_ % 3 == 0) {
            const std::string key = economy::CITIES[city_].key;
            int64_t left = 0;
            for (const auto& p : economy::city_listings(s_, key))
                if (!*p.owned) left += p.cost;
            if (left == 0)
                ++city_;
            else if (cash() > 3 * left)
                economy::buy_all_in_city(s_, key);
        }
        for (const VentureOffer& offer : std::vector<VentureOffer>(s_.venture_market))
            if (cash() > 40 * offer.ask) ventures::invest(s_, offer);
        if (s_.season != last_gift_ && cash() > 2'000'000'000) {
            last_gift_ = s_.season;
            const auto& cause =
                economy::CHARITIES[static_cast<std::size_t>(s_.season) % economy::CHARITIES.size()];
            economy::donate(s_, "charity", cause.key, static_cast<double>(cash()) * 0.002);
        }
    }

    GameState s_;
    std::vector<ListingStep> listings_;
    std::size_t presses_ = 0;
    int64_t rounds_raced_ = 0, rounds_missed_ = 0;
    std::size_t lux_ = 0, biz_ = 0, club_ = 0, city_ = 0;
    int64_t last_scouted_ = 0;
    std::string released_;
    int64_t last_gift_ = 0;
};

// The career after `seasons` whole seasons (season `seasons` + 1 just begun).
inline GameState long_career(int64_t seasons, uint64_t seed = 2026) {
    LongCareer c(seed);
    c.play_to_season(seasons + 1);
    return c.state();
}

}  // namespace kestavo::career
