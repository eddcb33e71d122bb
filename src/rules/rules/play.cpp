#include "rules/play.h"

#include "base/glyphs.h"

#include "base/money_text.h"
#include "base/random.h"
#include "base/text_util.h"
#include "record/news.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/league.h"
#include "rules/ledger.h"

#include <algorithm>

namespace kestavo::economy {

bool player_ready(const GameState& state) {
    // An empty garage gives false here, so a career without cars is not ready.
    const bool has_car = std::any_of(state.cars.begin(), state.cars.end(),
                                     [](const Car& c) { return racing::car_usable(c); });
    return has_car && !state.drivers.empty();
}

PressOutcome press_time(GameState& state) {
    if (racing::season_over(state)) return pressed::Season{racing::end_season(state).value()};
    if (racing::race_due(state)) {
        if (player_ready(state)) return pressed::RaceDue{};
        // The round is run all the same, without the player.
        pressed::RaceWithoutPlayer out{*racing::next_race(state), std::nullopt};
        out.result = race::simulate(state, out.race);
        return out;
    }
    pressed::Week out{advance_week(state)};
    racing::recycle_market(state);
    if (rng::random() < 0.4)
        push_news(state, random_headline(state.news.empty() ? "" : state.news.front()), NEWS_KEEP);
    return out;
}

namespace {

// The season number is read after end_season has run, while position, prize and champion come from
// the summary of the season just closed.
Message season_message(const GameState& state, const racing::SeasonSummary& summary) {
    std::string extra;
    // Only the first departure is named, and any departure hides the renewals: two drivers gone
    // and one contract up shows just the first name.
    if (!summary.departures.empty()) {
        extra = std::string("  ") + MIDDOT + "  " + summary.departures.front() +
                " LEFT (contract not renewed)";
    } else if (!summary.renewals.empty()) {
        extra = std::string("  ") + MIDDOT + "  " +
                count_noun(static_cast<int64_t>(summary.renewals.size()), "driver contract") +
                " up for renewal " + EMDASH + " see DRIVERS";
    }
    // A driver lost is the news that matters most.
    return {"Season " + std::to_string(state.season) +
                " begins! Champion: " + summary.champ_driver + " " + EMDASH + " you finished P" +
                std::to_string(summary.player_pos) + " (+" + money(summary.prize) + ")" + extra,
            summary.departures.empty() ? Tone::Good : Tone::Bad};
}

// The week's figures, with the parts in `form`.
std::string week_figures(const GameState& state, const WeeklyReport& r, MoneyText form) {
    // The motors division banks its own week; a career with a division hears about it here too.
    const bool motors =
        r.motors_net != 0 || !state.motor_factories.empty() || !state.motor_models.empty();
    auto amount = [form](int64_t v) { return form == MoneyText::Full ? money(v) : money_short(v); };
    const std::string dot = std::string(" ") + MIDDOT + " ";
    // Built by appending: gcc 12 warns falsely on a literal + a temporary string.
    std::string out = "Week ";
    out += std::to_string(racing::season_week(state));
    out += ":  " + signed_money(r.week_net(), Flow::Net);
    // Every part the total holds, each under its own name, so the parts add up to it.
    out += " (biz " + amount(r.biz);
    if (r.rent != 0) out += dot + "rent " + amount(r.rent);
    out += dot + "div " + amount(r.div);
    out += dot + "sponsor " + amount(r.sponsor);
    out += dot + "wages " + (r.wages != 0 ? "-" : "") + amount(r.wages);
    if (r.equity != 0) out += dot + "equity " + signed_money(-r.equity, Flow::Net, form);
    if (motors) out += dot + "motors " + signed_money(r.motors_net, Flow::Net, form);
    out += ")";
    return out;
}

// The week's market events, which are in the news, counted: "2 buyouts, 1 split".
std::string event_count(const WeeklyReport& r) {
    std::string out;
    auto add = [&out](std::size_t n, std::string_view noun) {
        if (n == 0) return;
        if (!out.empty()) out += ", ";
        out += count_noun(static_cast<int64_t>(n), noun);
    };
    add(r.buyouts.size(), "buyout");
    add(r.ventures.size(), "venture headline");
    add(r.splits.size(), "split");
    return out;
}

std::string week_summary(const GameState& state, const WeeklyReport& r) {
    // A long line takes the short money form for its parts, so the toast stays on the screen.
    constexpr std::size_t LONG = 130;
    std::string out = week_figures(state, r, MoneyText::Full);
    const std::string events = event_count(r);
    const std::size_t tail = events.empty() ? 0 : events.size() + 20;
    if (utf8::length(out) + tail > LONG) out = week_figures(state, r, MoneyText::Short);
    if (!events.empty())
        out += std::string("  ") + MIDDOT + "  " + events + " " + EMDASH + " see NEWS";
    return out;
}

Message week_message(const GameState& state, const WeeklyReport& r) {
    if (!r.achievements.empty()) {
        const size_t n = r.achievements.size();
        return {"ACHIEVEMENT UNLOCKED " + std::string(EMDASH) + " " + r.achievements.front() +
                    (n > 1 ? "  (+" + std::to_string(n - 1) + " more)" : std::string()),
                Tone::Good};
    }
    // The week's figures every week; its market events are in the news and counted here, and
    // a bad one (a venture shut down) makes the week read as bad news.
    bool bad = r.week_net() < 0;
    for (const std::vector<Message>* events : {&r.buyouts, &r.ventures, &r.splits})
        for (const Message& m : *events) bad = bad || m.tone == Tone::Bad;
    return {week_summary(state, r), bad ? Tone::Bad : Tone::Good};
}

}  // namespace

std::optional<Message> press_message(const GameState& state, const PressOutcome& outcome) {
    if (const auto* season = std::get_if<pressed::Season>(&outcome))
        return season_message(state, season->summary);
    if (const auto* raced = std::get_if<pressed::RaceWithoutPlayer>(&outcome)) {
        if (!raced->result) return std::nullopt;
        const auto& classification = raced->result->classification;
        const std::string winner =
            classification.empty() ? "nobody" : classification.front().driver;
        return Message{raced->race.name + " run without you (no car/driver) " + EMDASH +
                           " winner " + winner + ". Build a car & hire drivers to compete.",
                       Tone::Bad};
    }
    if (const auto* week = std::get_if<pressed::Week>(&outcome))
        return week_message(state, week->report);
    // Only RaceDue gets this far, as the other three outcomes have returned above.
    return std::nullopt;
}

// Zero or negative presses leave the career untouched and return an empty summary.
PlaySummary play(GameState& state, int64_t presses) {
    PlaySummary out;
    for (int64_t i = 0; i < presses; ++i) {
        PressOutcome p = press_time(state);
        if (auto* week = std::get_if<pressed::Week>(&p)) {
            ++out.weeks;
            const auto& titles = week->report.achievements;
            out.achievements.insert(out.achievements.end(), titles.begin(), titles.end());
        } else if (std::holds_alternative<pressed::Season>(p)) {
            ++out.seasons;
        } else {
            // RaceDue left the round unraced, so without this call every remaining press would
            // stop at the same round. RaceWithoutPlayer has already been simulated and is only
            // counted.
            if (std::holds_alternative<pressed::RaceDue>(p)) race::simulate(state);
            ++out.races;
        }
    }
    return out;
}

}  // namespace kestavo::economy
