// The long-career player's seasons as text, one fact per line, for the golden transcripts:
// standings, money, holdings and the company after every season it plays.
//   usage: golden_long_career [SEASONS [SEED]]   (6 seasons of seed 2026 by default: the
//   listing, both dividend policies and the first factories)

#include "support/long_career.h"

#include "rules/season.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

namespace kestavo {
namespace {

// Joins the first entries in ranked order as "name points, name points". The counter is compared
// before it is incremented: with a limit of 3, the fourth entry finds n at 3 and stops the loop.
// Empty points give an empty string.
std::string ranked(const OrderedMap<int64_t>& points, std::size_t limit) {
    std::ostringstream out;
    std::size_t n = 0;
    for (const auto& [name, pts] : racing::rank_points(points)) {
        if (n++ == limit) break;
        out << (n > 1 ? ", " : "") << name << ' ' << pts;
    }
    return out.str();
}

// Walks the FACILITIES table rather than the map in the state, so a key that is not in the table
// adds nothing.
int64_t facility_levels(const GameState& s) {
    int64_t sum = 0;
    for (const auto& f : racing::FACILITIES) sum += racing::facility_level(s, f.key);
    return sum;
}

int64_t factory_count(const GameState& s) {
    int64_t n = 0;
    // Adds up the counts, not the types: two of one type and three of another give 5, where the
    // map's size would give 2.
    for (const auto& [type, count] : s.motor_factories) n += count;
    return n;
}

// Fixes two decimals, since a stream's default format would vary the number of digits with the
// value and make the transcript harder to compare. snprintf cuts longer text to 31 characters, so
// the buffer can't overflow.
std::string price_text(double p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", p);
    return buf;
}

// Called once the state has moved on to the next season. Money and holdings are therefore read
// after the rollover, while the season number, rankings and summary must be passed in by the
// caller.
void print_season(const career::LongCareer& c, int64_t season, const std::string& teams,
                  const std::string& drivers, const racing::SeasonSummary& summary) {
    const GameState& s = c.state();
    const std::string tag = "season " + std::to_string(season) + " ";
    std::cout << tag << "standings: P" << summary.player_pos << ", champion "
              << summary.champ_driver << " (" << summary.champ_team << "), prize " << summary.prize
              << ", rounds raced " << c.rounds_raced() << ", missed " << c.rounds_missed() << '\n';
    std::cout << tag << "teams: " << teams << '\n';
    std::cout << tag << "drivers: " << drivers << '\n';

    const economy::AssetClasses a = economy::asset_class_values(s);
    std::cout << tag << "worth: " << economy::net_worth(s) << " = cash " << a.cash << ", stocks "
              << a.stocks << ", property " << a.re << ", businesses " << a.biz << ", clubs "
              << a.sports << ", luxury " << a.lux << ", ventures " << a.vent << ", motors "
              << a.motors << '\n';
    const economy::FinanceReport f = economy::finance_report(s);
    std::cout << tag << "week: income " << f.income_all << ", expenses " << f.expenses_all
              << ", net " << f.net_all << ", dividends " << f.dividends << ", rent " << f.rent
              << ", wages " << f.wages << ", motors net " << f.motors_net << '\n';
    std::cout << tag << "holdings: cars " << s.cars.size() << ", drivers " << s.drivers.size()
              << ", facility levels " << facility_levels(s) << ", signature "
              << racing::signature_level(s) << ", tickers " << s.stocks.size() << ", properties "
              << s.real_estate.size() << ", businesses " << s.businesses.size() << ", clubs "
              << s.sports_teams.size() << ", luxury " << s.assets.size() << ", ventures "
              << s.ventures.size() << ", factories " << factory_count(s) << ", road-car lines "
              << s.motor_models.size() << ", staff " << staff::headcount(s) << ", executives "
              << s.execs.size() << ", achievements " << s.achievements.size() << ", donated "
              << s.total_donated << '\n';
    std::cout << tag << "company: ";
    // An empty ticker marks a company that isn't listed, and it must be ruled out before the
    // listing is looked up.
    if (s.company_ticker.empty()) {
        std::cout << "private";
    } else {
        const Listing& rec = s.dyn_stocks.at(s.company_ticker);
        std::cout << s.company_ticker << " at "
                  << price_text(economy::live_price(s, s.company_ticker)) << ", yield "
                  << price_text(rec.yield * 100.0) << "%, float " << rec.float_ << ", own shares "
                  << s.stocks.get(s.company_ticker, 0) << ", valuation "
                  << economy::company_valuation(s);
    }
    std::cout << '\n';
}

}  // namespace
}  // namespace kestavo

int main(int argc, char** argv) {
    using namespace kestavo;
    // Text that isn't a number reads as 0, and with 0 or a negative count no season is played.
    const int64_t seasons = argc > 1 ? std::atoll(argv[1]) : 6;
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 2026;
    career::LongCareer c(seed);
    for (int64_t season = 1; season <= seasons; ++season) {
        // The standings are read on the last press of the season, before the rollover clears
        // them; the press's own summary says where the team finished.
        std::string teams, drivers;
        // Declared inside the loop, so one season's result can't be printed for the next.
        std::optional<racing::SeasonSummary> summary;
        // A season takes many presses; the loop ends only when a press changes the season number
        // in the state.
        while (c.state().season == season) {
            // Checked before each press. If it holds for several presses in a row, each one
            // overwrites the strings and the last reading stays.
            if (racing::season_over(c.state())) {
                teams = ranked(c.state().standings.teams, 10);
                drivers = ranked(c.state().standings.drivers, 3);
            }
            economy::PressOutcome out = c.press();
            // get_if gives null for every other kind of outcome. The summary is copied out because
            // the outcome is gone after this pass of the loop.
            if (auto* end = std::get_if<economy::pressed::Season>(&out)) summary = end->summary;
        }
        // A default summary is printed if no press returned a season outcome.
        print_season(c, season, teams, drivers, summary.value_or(racing::SeasonSummary{}));
    }
    // Listing steps carry their own season number and are printed together after the last season,
    // each with cash and worth before and after.
    for (const career::ListingStep& step : c.listings())
        std::cout << "listing " << step.what << " in season " << step.season << ": cash "
                  << step.cash_before << " -> " << step.cash_after << ", worth "
                  << step.worth_before << " -> " << step.worth_after << ", raised " << step.raised
                  << '\n';
    return 0;
}
