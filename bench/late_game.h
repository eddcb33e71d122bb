/*
 * Builds one large GameState by seeding the generator and then calling the game's own rule
 * functions, rather than filling in holdings by hand. Cash is set before the purchases that need
 * it, and the weeks are played last so that they run over everything bought. The state is returned
 * by value, so each caller owns its career and may change it.
 */
#pragma once
// A late-game career for benchmarks: holdings in every class, about fifty tickers, ventures,
// six model lines and a listed company, twenty weeks in.

#include "base/random.h"
#include "record/models.h"
#include "rules/catalogue.h"
#include "rules/league.h"
#include "rules/ledger.h"
#include "rules/listing.h"
#include "rules/motors.h"
#include "rules/play.h"
#include "rules/property.h"
#include "rules/stocks.h"
#include "rules/ventures.h"
#include "rules/week.h"

#include <string>
#include <vector>

namespace kestavo::bench {

inline GameState late_game() {
    rng::seed(99);
    GameState s;
    s.team.cash = 900'000'000'000;
    economy::enter_career(s);
    for (const auto& row : economy::STOCKS) economy::buy_stock(s, row.ticker, 20000);
    for (const auto& city : economy::CITIES)
        for (const char* tpl : {"office_small", "apts", "shop"})
            economy::buy_real_estate(s, std::string(city.key) + ":" + tpl);
    // Takes entries by position, so the table must hold at least 30; the next loop needs 25.
    for (std::size_t i = 0; i < 30; ++i) economy::buy_asset(s, economy::LUXURY[i].key);
    for (std::size_t i = 0; i < 25; ++i) economy::buy_business(s, economy::BUSINESSES[i].key);
    for (const auto& club : economy::SPORTS_TEAMS) economy::buy_sports_team(s, club.key);
    for (int i = 0; i < 12; ++i) {
        ventures::refresh_market(s);
        // Walks a copy of the offers, so invest may change the market without invalidating the
        // loop.
        for (const auto& offer : std::vector<VentureOffer>(s.venture_market))
            ventures::invest(s, offer);
    }
    for (auto type : motors::FACTORY_ORDER) motors::buy_factory(s, type);
    for (auto key : motors::MODEL_ORDER) motors::develop_model(s, key);
    // Startups listed by their ventures bring the exchange to about fifty tickers.
    for (int i = 0; s.stock_prices.size() < 50 && i < 200; ++i) {
        // The size is tested again before each listing because one pass can reach 50 halfway
        // through. The outer limit of 200 rounds ends the loop even if too few ventures can be
        // listed.
        for (const auto& v : std::vector<VentureHolding>(s.ventures))
            if (v.status == "Private" && s.stock_prices.size() < 50) ventures::list_on_market(s, v);
        ventures::refresh_market(s);
        for (const auto& offer : std::vector<VentureOffer>(s.venture_market))
            ventures::invest(s, offer);
    }
    economy::ipo_company(s, "apex", 50.0, 2.0, 0.3);
    for (int i = 0; i < 20; ++i) economy::advance_week(s);
    return s;
}

}  // namespace kestavo::bench
