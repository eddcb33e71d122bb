/*
 * Turns a finished season's standings into rewards and then rewrites the same game state for the
 * next season. Both rankings are taken as copies first, and the titles, prize, popularity and
 * headlines are worked out from them. Only then does the season number advance and the standings
 * clear, so the steps before that point see the old season and those after it see the new one.
 * Contract handling comes last because it compares against the new season number. The returned
 * summary collects names and figures along the way.
 */
#include "rules/season.h"

#include "base/brand.h"
#include "base/random.h"
#include "record/new_career.h"
#include "record/news.h"
#include "record/save.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/sim_math.h"

#include <algorithm>

namespace kestavo::racing {

// Works on a copied list, so a ranking stays usable after the standings it came from are reset.
std::vector<std::pair<std::string, int64_t>> rank_points(const OrderedMap<int64_t>& points) {
    std::vector<std::pair<std::string, int64_t>> out(points.begin(), points.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

// For example, 1 title, 10 wins, 20 podiums, 5 poles and 400 points give 1000 + 250 + 160 + 20 +
// 20 = 1450. One title weighs as much as 40 wins.
double hof_score(const DriverRecord& r) {
    return 1000.0 * static_cast<double>(r.titles) + 25.0 * static_cast<double>(r.wins) +
           8.0 * static_cast<double>(r.podiums) + 4.0 * static_cast<double>(r.poles) +
           0.05 * static_cast<double>(r.points);
}

std::optional<SeasonSummary> end_season(GameState& state) {
    if (!season_over(state)) return std::nullopt;
    SeasonSummary out;
    const std::string& team_name = state.team.name;

    // 1-3. Champions and their titles.
    const auto teams = rank_points(state.standings.teams);
    const auto drivers = rank_points(state.standings.drivers);
    if (!drivers.empty()) {
        out.champ_driver = drivers.front().first;
        DriverRecord& champ = record_of(state, out.champ_driver);
        champ.titles = sat_add(champ.titles, 1);
    }
    if (!teams.empty()) {
        out.champ_team = teams.front().first;
        int64_t& titles = state.constructor_titles[out.champ_team];
        titles = sat_add(titles, 1);
    }

    // 4. The player's place and the Constructors' prize.
    std::size_t place = CONSTRUCTOR_PRIZES.size() - 1;
    // A team missing from the standings keeps the last prize slot, index 9, and so is reported
    // tenth.
    for (std::size_t i = 0; i < teams.size(); ++i)
        if (teams[i].first == team_name) {
            place = i;
            break;
        }
    out.player_pos = static_cast<int64_t>(place) + 1;
    // The place may lie beyond the prize table when more than ten teams scored; they share the
    // last prize.
    out.prize = CONSTRUCTOR_PRIZES[std::min(place, CONSTRUCTOR_PRIZES.size() - 1)];
    state.team.earn(out.prize);

    // 5. Popularity moves straight, without the race taper.
    const bool player_champion = !teams.empty() && out.champ_team == team_name;
    // The place counts from 0 here: indexes 1 and 2 are second and third, 3 to 5 change nothing,
    // and 6 onwards is seventh or lower.
    double change = 0.0;
    if (player_champion)
        change = 5.0;
    else if (place <= 2)
        change = 2.5;
    else if (place >= 6)
        change = -2.0;
    state.popularity = std::clamp(state.popularity + change, 1.0, 99.0);

    // 6. An AI champion's fans.
    if (!teams.empty() && !player_champion) {
        // Looked up with find so that a champion without a popularity entry doesn't gain one.
        auto it = state.team_popularity.find(out.champ_team);
        if (it != state.team_popularity.end()) it->second = std::clamp(it->second + 3.5, 1.0, 99.0);
    }

    // 7. A cup for the profile from the hard tiers. A profile that cannot be written must not
    // stop the season from closing.
    if (player_champion && tier_counts_cups(state.start_tier)) {
        try {
            add_gold_cup();
        } catch (const std::exception&) {
        }
    }

    // 8. The champions' headlines.
    push_news(state, out.champ_driver + " crowned World Champion after " + GRAND_PRIX_NAME);
    push_news(state, out.champ_team + " take the Constructors' title \u2014 Season " +
                         std::to_string(state.season) + " in the books");
    push_news(state, std::string(SPONSOR_CEO) + " of " + SPONSOR_NAME +
                         " hands over the trophy at the season gala");
    cut_news(state, NEWS_KEEP_RACE);

    // 9-13. The next season.
    state.season = sat_add(state.season, 1);
    // Safe to clear only now, since the champions and the player's place were read above.
    state.standings.reset();
    for (auto& t : state.ai_teams)
        t.rating = std::clamp(t.rating + rng::randint(-4, 5), AI_RATING_MIN, AI_RATING_MAX);
    refresh_market(state);
    build_calendar(state);

    // 14. Drivers still waiting for a new deal leave.
    std::vector<Driver> stay;
    // Must run before step 15: in the other order, a driver whose contract has just run out would
    // be flagged and dropped in the same call, with no season in which to renew.
    for (auto& d : state.drivers) {
        if (d.needs_renewal.value_or(false))
            out.departures.push_back(d.name);
        else
            stay.push_back(std::move(d));
    }
    state.drivers = std::move(stay);

    // 15. Contracts that have just run out ask for a new deal at today's quote.
    for (auto& d : state.drivers) {
        // The season has already advanced: a contract until 3 expires as season 3 closes, because
        // 3 < 4. Drivers with no end season are left alone.
        if (d.contract_until && *d.contract_until < state.season) {
            d.needs_renewal = true;
            d.ask_salary = renewal_quote(state, d);
            out.renewals.push_back(d.name);
        }
    }

    // The season's comings and goings in the news.
    for (const auto& name : out.departures)
        push_news(state,
                  name + " leaves " + team_name + " \u2014 contract not renewed, now a free agent");
    for (const auto& name : out.renewals)
        push_news(state, "CONTRACT UP: " + name +
                             " wants a new deal \u2014 renew in DRIVERS or lose them next season");
    cut_news(state, NEWS_KEEP);
    return out;
}

Json to_json(const SeasonSummary& s) {
    Json j = Json::object();
    j["champ_driver"] = s.champ_driver;
    j["champ_team"] = s.champ_team;
    j["player_pos"] = s.player_pos;
    j["prize"] = s.prize;
    j["departures"] = s.departures;
    j["renewals"] = s.renewals;
    return j;
}

}  // namespace kestavo::racing
