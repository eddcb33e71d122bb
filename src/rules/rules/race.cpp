/*
 * Turns one open calendar round into a finished race. Entrants are built from the AI teams and the
 * player's garage, ranked by a qualifying draw, then split into finishers and retirements by
 * further draws. The classification that follows is the source for money, points, popularity,
 * driver records, history and news, which are written straight into the career state. Car wear and
 * closing the round come near the end, after the entrants' figures have been taken. The remaining
 * functions are pure helpers: lookups for points and prizes, an interpolated running order for
 * showing the race, and JSON conversion of a result.
 */
#include "rules/race.h"

#include "base/brand.h"
#include "base/random.h"
#include "record/news.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/sim_math.h"
#include "rules/staff.h"

#include <algorithm>

namespace kestavo::race {

// Positions count from 1, so the table index is pos - 1, and a place outside the table scores 0.
int64_t points_for(int64_t pos, bool is_gp) {
    if (pos < 1 || pos > static_cast<int64_t>(POINTS.size())) return 0;
    int64_t pts = POINTS[static_cast<std::size_t>(pos - 1)];
    return is_gp ? pts * 2 : pts;
}

int64_t prize_for(int64_t pos, bool finished, bool is_gp) {
    int64_t base = PARTICIPATION_PRIZE;
    // A retired car, or a finisher below the paid places, keeps the participation prize. The Grand
    // Prix factor applies to that amount too, and the cast drops any fraction.
    if (finished && pos >= 1 && pos <= static_cast<int64_t>(PRIZES.size()))
        base = PRIZES[static_cast<std::size_t>(pos - 1)];
    return is_gp ? static_cast<int64_t>(static_cast<double>(base) * GP_PRIZE_FACTOR) : base;
}

// The position only matters for a finisher: a retirement gives -0.9 wherever it is classified. The
// caller doubles the swing for a Grand Prix and scales it down to a share for AI teams.
double result_swing(int64_t pos, bool finished) {
    if (!finished) return -0.9;
    if (pos == 1) return 2.2;
    if (pos <= 3) return 1.4;
    if (pos <= 6) return 0.7;
    if (pos <= 10) return 0.3;
    if (pos <= 14) return -0.1;
    return -0.6;
}

// With popularity 40 a swing of 2.2 has factor 55/55 and gives 42.2. At 90 the factor would be
// 5/55, so the 0.12 floor applies and the same win adds only 0.264. Far from the limit the factor
// exceeds 1, so a low team climbs faster than the raw swing.
double apply_popularity(double current, double swing) {
    // Gains shrink near the top, losses near the bottom.
    double factor = swing >= 0 ? std::max(0.12, (95.0 - current) / 55.0)
                               : std::max(0.12, (current - 5.0) / 55.0);
    return std::clamp(current + swing * factor, 1.0, 99.0);
}

namespace {

// The player's usable cars (garage indexes) paired with roster drivers, at most two pairs.
std::vector<std::pair<std::size_t, std::size_t>> player_pairs(const GameState& state) {
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::size_t driver = 0;
    for (std::size_t c = 0; c < state.cars.size(); ++c) {
        if (pairs.size() >= racing::MAX_CARS || driver >= state.drivers.size()) break;
        // A skipped car does not use up a driver. With usable, unusable and usable cars and two
        // drivers, the pairs are (0,0) and (2,1).
        if (!racing::car_usable(state.cars[c])) continue;
        pairs.emplace_back(c, driver++);
    }
    return pairs;
}

Entrant player_entrant(const GameState& state, const Car& car, const Driver& d) {
    Entrant e;
    e.driver = d.name;
    e.team = state.team.name;
    e.color = state.team.color;
    // The 0.6 car and 0.5 driver weights match those simulate gives AI teams, so change both
    // together. A car at 80 with a staff bonus of 5, a driver at 70, a race bonus of 1 and a
    // Motivator manager make 51 + 35 + 1 + 2 = 89.
    e.base = 0.6 * (racing::effective_rating(car) + static_cast<double>(staff::car_bonus(state))) +
             0.5 * static_cast<double>(racing::driver_overall(d)) + staff::race_bonus(state) +
             (state.manager.trait == "Motivator" ? 2.0 : 0.0);
    e.cons = d.consistency;
    // Chassis level and staff lower the chance of retiring, wear raises it, and it stays at 2% or
    // more. Chassis 4 alone gives 0.15 - 0.06 = 0.09.
    e.dnf_p = std::max(0.02, 0.15 - 0.015 * static_cast<double>(car.chassis) -
                                 staff::dnf_reduction(state) +
                                 racing::WEAR_DNF_RISK * racing::car_wear(car));
    e.is_player = true;
    e.car = car.name;
    e.quali_bonus = staff::quali_bonus(state);
    return e;
}

// Points and prize are left for classify to fill in, since they depend on the kind of race.
ClassRow class_row(const Entrant& e, int64_t pos, bool finished) {
    ClassRow r;
    r.pos = pos;
    r.driver = e.driver;
    r.team = e.team;
    r.color = e.color;
    r.status = finished ? "Finished" : "DNF";
    r.is_player = e.is_player;
    return r;
}

// Matches by address first, for a caller passing the calendar's own element, then by round and
// name, for a caller holding a copy. The address match can return a round already done, which
// simulate turns away itself.
CalendarRace* find_round(GameState& state, const CalendarRace& race) {
    for (auto& r : state.calendar)
        if (&r == &race) return &r;
    for (auto& r : state.calendar)
        if (!r.done && r.round == race.round && r.name == race.name) return &r;
    return nullptr;
}

}  // namespace

// Uses the same pairing and figures as simulate, but with no qualifying or race score drawn yet.
std::vector<Entrant> player_entrants(const GameState& state) {
    std::vector<Entrant> out;
    for (auto [c, d] : player_pairs(state))
        out.push_back(player_entrant(state, state.cars[c], state.drivers[d]));
    return out;
}

std::optional<RaceResult> simulate(GameState& state) {
    CalendarRace* next = racing::next_race(state);
    if (!next) return std::nullopt;
    return simulate(state, *next);
}

// Returns indexes into the classification, leader first, blending from grid order at progress 0 to
// the final order at 1. If the winner started at grid index 4 and the runner-up at 0, halfway
// their keys are 2.0 and 0.5, so the runner-up still leads.
std::vector<std::size_t> running_order(const RaceResult& result, double progress) {
    const auto& rows = result.classification;
    const double t = std::clamp(progress, 0.0, 1.0);
    std::vector<double> key(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::size_t start = i;  // an entrant missing from the grid starts where it ends
        for (std::size_t g = 0; g < result.grid.size(); ++g)
            if (result.grid[g].driver == rows[i].driver && result.grid[g].team == rows[i].team) {
                start = g;
                break;
            }
        key[i] = (1.0 - t) * static_cast<double>(start) + t * static_cast<double>(i);
    }
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // On equal keys the stable sort puts the better finisher ahead, because the indexes start in
    // classification order.
    std::stable_sort(order.begin(), order.end(),
                     [&key](std::size_t a, std::size_t b) { return key[a] < key[b]; });
    return order;
}

std::optional<RaceResult> simulate(GameState& state, const CalendarRace& race) {
    // This pointer into state.calendar is used until the round is closed, so nothing in between
    // may add or remove calendar entries. The returns without a result all come before the first
    // random draw and the first change to the career.
    CalendarRace* round = find_round(state, race);
    if (!round || round->done) return std::nullopt;
    const bool gp = round->is_gp;
    const std::string race_name = round->name;

    // 1. Entrants: AI teams in league order, then the player's pairs.
    std::vector<Entrant> entrants;
    entrants.reserve(state.ai_teams.size() * 2 + racing::MAX_CARS);
    for (const auto& team : state.ai_teams) {
        for (const auto& d : team.drivers) {
            Entrant e;
            e.driver = d.name;
            e.team = team.name;
            e.color = team.color;
            e.base = 0.6 * static_cast<double>(team.rating) + 0.5 * static_cast<double>(d.rating);
            entrants.push_back(std::move(e));
        }
    }
    // Kept for the wear step as well. The pairs hold garage indexes, so the garage must keep its
    // order until then, and pairing again after wear could select different cars.
    const auto pairs = player_pairs(state);
    for (auto [c, d] : pairs)
        entrants.push_back(player_entrant(state, state.cars[c], state.drivers[d]));

    // The pole sitter is read from the front of this list later, which needs at least one entrant.
    if (entrants.empty()) return std::nullopt;  // a league without teams cannot race

    RaceResult result;
    result.player_raced = !pairs.empty();

    // 2. Qualifying.
    for (auto& e : entrants) e.quali = e.base + e.quali_bonus + rng::gauss(0.0, 5.0);
    // From here an index into entrants is a grid slot, and the finisher and retired lists store
    // such indexes, so the vector must not be reordered again. Ties leave AI teams ahead of the
    // player.
    std::stable_sort(entrants.begin(), entrants.end(),
                     [](const Entrant& a, const Entrant& b) { return a.quali > b.quali; });

    // 3. The race, in grid order.
    std::vector<std::size_t> finishers, retired;
    for (std::size_t i = 0; i < entrants.size(); ++i) {
        Entrant& e = entrants[i];
        if (rng::random() < e.dnf_p) {
            retired.push_back(i);
        } else {
            // The score starts afresh from base: neither the grid slot nor the qualifying bonus
            // carries over. Consistency narrows the spread, from 8.0 at 50 to 4.0 at 100. Retired
            // cars draw no score, so the number of draws varies from race to race.
            e.score = e.base + rng::gauss(0.0, 4.0 + 0.08 * (100.0 - static_cast<double>(e.cons)));
            finishers.push_back(i);
        }
    }
    // Only finishers have a score set, which is what makes the dereference valid.
    std::stable_sort(finishers.begin(), finishers.end(), [&](std::size_t a, std::size_t b) {
        return *entrants[a].score > *entrants[b].score;
    });
    // Sampling the whole list shuffles it; otherwise retirements would be classified in grid
    // order.
    retired = rng::sample(retired, retired.size());

    // 4. Classification, points, prizes, popularity and standings.
    if (!state.standings.present) state.standings.reset();
    auto& cls = result.classification;
    cls.reserve(entrants.size());
    // The position is the number of rows so far plus one, so calls must come in final order,
    // finishers first. With 18 finishers and 2 retirements, the retired cars take places 19 and
    // 20.
    auto classify = [&](std::size_t idx, bool finished) {
        const Entrant& e = entrants[idx];
        const int64_t pos = static_cast<int64_t>(cls.size()) + 1;
        ClassRow row = class_row(e, pos, finished);
        row.pts = finished ? points_for(pos, gp) : 0;
        const double swing = result_swing(pos, finished) * (gp ? 2.0 : 1.0);
        if (e.is_player) {
            row.prize = prize_for(pos, finished, gp);
            state.team.earn(row.prize);
            result.player_points += row.pts;
            result.player_prize += row.prize;
            // Applied once per car, each time from the updated value. From 40, a win gives 42.2
            // and an eighth place by the second car then adds 0.3 x 0.96, about 0.29.
            state.popularity = apply_popularity(state.popularity, swing);
        } else {
            // A team without a popularity entry starts from the default before its first swing is
            // applied.
            auto it = state.team_popularity.find(e.team);
            if (it == state.team_popularity.end()) {
                state.team_popularity.insert_or_assign(e.team, racing::AI_POP_DEFAULT);
                it = state.team_popularity.find(e.team);
            }
            it->second = apply_popularity(it->second, AI_POP_SHARE * swing);
        }
        int64_t& driver_pts = state.standings.drivers[e.driver];
        driver_pts = sat_add(driver_pts, row.pts);
        int64_t& team_pts = state.standings.teams[e.team];
        team_pts = sat_add(team_pts, row.pts);
        state.standings.driver_team.insert_or_assign(e.driver, e.team);
        cls.push_back(std::move(row));
    };
    for (std::size_t i : finishers) classify(i, true);
    for (std::size_t i : retired) classify(i, false);

    // 6. Pole, winner, fastest lap. A race nobody finishes has no winner and no fastest lap.
    const Entrant& pole = entrants.front();
    // The pointers and the pole reference point into entrants, so it has to stay in place until
    // the headline is written.
    const Entrant* winner = finishers.empty() ? nullptr : &entrants[finishers.front()];
    const Entrant* fastest = nullptr;
    if (!finishers.empty()) {
        // The fastest lap is a random pick among the first eight finishers, regardless of their
        // scores.
        std::size_t n = std::min<std::size_t>(8, finishers.size());
        fastest = &entrants[finishers[rng::index(n)]];
    }

    // 7. Career records.
    for (const auto& row : cls) {
        DriverRecord& rec = racing::record_of(state, row.driver);
        rec.races = sat_add(rec.races, 1);
        rec.points = sat_add(rec.points, row.pts);
        rec.team = row.team;
        if (row.status == "DNF") {
            rec.dnfs = sat_add(rec.dnfs, 1);
        } else {
            // A best of 0 means no classified finish yet, so the first finish replaces it; after
            // that only a lower position does. Retirements leave it alone.
            if (rec.best == 0 || rec.best > row.pos) rec.best = row.pos;
            if (row.pos == 1) rec.wins = sat_add(rec.wins, 1);
            if (row.pos <= 3) rec.podiums = sat_add(rec.podiums, 1);
        }
    }
    // Pole counts even if the driver went on to retire.
    DriverRecord& pole_rec = racing::record_of(state, pole.driver);
    pole_rec.poles = sat_add(pole_rec.poles, 1);
    if (fastest) {
        DriverRecord& fast_rec = racing::record_of(state, fastest->driver);
        fast_rec.fastest_laps = sat_add(fast_rec.fastest_laps, 1);
    }

    // 8. The feed.
    auto& ev = result.events;
    if (gp)
        ev.push_back(std::string(SPONSOR_NAME) + " presents " + GRAND_PRIX_NAME + " \u2014 " +
                     SPONSOR_CEO + " waves the ceremonial flag!");
    ev.push_back("Pole position: " + pole.driver + " (" + pole.team + ")");
    ev.push_back("LIGHTS OUT at " + race_name + "! " + pole.driver +
                 " leads the field into Turn 1");
    {
        std::vector<std::size_t> top(
            finishers.begin(), finishers.begin() + static_cast<std::ptrdiff_t>(
                                                       std::min<std::size_t>(6, finishers.size())));
        if (top.size() >= 2) {
            // These passes are only for the feed and do not affect the classification. Two
            // finishers give one line, three give two, and four or more give three.
            std::size_t lines = std::min<std::size_t>(3, top.size() - 1);
            for (std::size_t k = 0; k < lines; ++k) {
                auto pick = rng::sample_indexes(top.size(), 2);
                std::string line = entrants[top[pick[0]]].driver + " pulls a stunning move on " +
                                   entrants[top[pick[1]]].driver + "!";
                // The same pass twice in a row reads as a stutter: the other one passes back.
                if (line == ev.back())
                    line = entrants[top[pick[1]]].driver + " pulls a stunning move on " +
                           entrants[top[pick[0]]].driver + "!";
                ev.push_back(std::move(line));
            }
        }
    }
    for (std::size_t k = 0; k < std::min<std::size_t>(3, retired.size()); ++k) {
        const Entrant& e = entrants[retired[k]];
        ev.push_back("DISASTER for " + e.driver + " \u2014 " + e.team +
                     " car grinds to a halt. DNF.");
    }
    if (fastest) ev.push_back("Fastest lap: " + fastest->driver + " (" + fastest->team + ")");
    if (winner)
        ev.push_back(winner->driver + " WINS " + race_name + " for " + winner->team + "!");
    else
        ev.push_back("Not a single car sees the chequered flag at " + race_name + "!");

    // 9. History, newest first.
    {
        RaceHistoryEntry h;
        h.season = state.season;
        h.round = round->round;
        h.name = race_name;
        h.is_gp = gp;
        h.pole = pole.driver;
        h.fastest = fastest ? fastest->driver : std::string();
        h.winner = winner ? winner->driver : std::string();
        h.winner_team = winner ? winner->team : std::string();
        for (const auto& row : cls) {
            // Finishers come first in the classification, so the first retirement ends the podium,
            // which is shorter when fewer than three cars finish.
            if (h.podium.size() >= 3 || row.status != "Finished") break;
            PodiumEntry p;
            p.pos = row.pos;
            p.driver = row.driver;
            p.team = row.team;
            p.color = row.color;
            h.podium.push_back(std::move(p));
        }
        h.dnfs = static_cast<int64_t>(retired.size());
        // Rows run from best to worst, so stopping at the first player row records the better
        // placed car.
        for (const auto& row : cls) {
            if (!row.is_player) continue;
            HistoryPlayerEntry p;
            p.pos = row.pos;
            p.driver = row.driver;
            p.status = row.status;
            h.player = std::move(p);
            break;
        }
        // Copied before the wear step, so the lines about written-off cars appear in the returned
        // result but not in the history.
        h.events = ev;
        auto& hist = state.race_history;
        hist.insert(hist.begin(), std::move(h));
        if (hist.size() > HISTORY_KEEP) hist.resize(HISTORY_KEEP);
    }

    // 10. Wear on every car that raced.
    for (auto [c, d] : pairs) {
        Car& car = state.cars[c];
        if (racing::apply_race_wear(state, car)) {
            push_news(
                state,
                car.name +
                    " is worn out \u2014 the chassis is written off. Scrap it and build fresh.");
            ev.push_back(car.name + " limps home \u2014 that chassis has run its last race.");
        }
    }

    // 11. Close the round.
    round->done = true;
    round->winner = winner ? winner->driver : std::string();
    state.race_index = sat_add(state.race_index, 1);

    // 12. The headline.
    if (!winner)
        push_news(state, race_name + " ends without a finisher \u2014 every car retired",
                  NEWS_KEEP_RACE);
    else if (gp)
        push_news(state,
                  winner->driver + " conquers " + GRAND_PRIX_NAME + " \u2014 " + SPONSOR_CEO +
                      " presents the trophy",
                  NEWS_KEEP_RACE);
    else
        push_news(state, winner->driver + " wins " + race_name + " for " + winner->team,
                  NEWS_KEEP_RACE);

    // Moved last, because the headline still reads the winner through entrants. The grid keeps
    // qualifying order, which running_order relies on for starting places.
    result.grid = std::move(entrants);
    return result;
}

Json to_json(const Entrant& e) {
    Json j = Json::object();
    j["driver"] = e.driver;
    j["team"] = e.team;
    j["color"] = Json::array({e.color[0], e.color[1], e.color[2]});
    j["base"] = e.base;
    j["cons"] = e.cons;
    j["dnf_p"] = e.dnf_p;
    j["is_player"] = e.is_player;
    if (e.is_player) {
        j["car"] = e.car;
        j["quali_bonus"] = e.quali_bonus;
    }
    j["quali"] = e.quali;
    // The key is missing for a car that retired, as it has no race score.
    if (e.score) j["score"] = *e.score;
    return j;
}

Json to_json(const ClassRow& r) {
    Json j = Json::object();
    j["pos"] = r.pos;
    j["driver"] = r.driver;
    j["team"] = r.team;
    j["color"] = Json::array({r.color[0], r.color[1], r.color[2]});
    j["pts"] = r.pts;
    j["prize"] = r.prize;
    j["status"] = r.status;
    j["is_player"] = r.is_player;
    return j;
}

// Array order carries meaning: the grid is in qualifying order, the classification in finishing
// order and the events in feed order.
Json to_json(const RaceResult& r) {
    Json j = Json::object();
    Json grid = Json::array(), cls = Json::array(), events = Json::array();
    for (const auto& e : r.grid) grid.push_back(to_json(e));
    for (const auto& row : r.classification) cls.push_back(to_json(row));
    for (const auto& line : r.events) events.push_back(line);
    j["grid"] = std::move(grid);
    j["classification"] = std::move(cls);
    j["events"] = std::move(events);
    j["player_points"] = r.player_points;
    j["player_prize"] = r.player_prize;
    j["player_raced"] = r.player_raced;
    return j;
}

}  // namespace kestavo::race
