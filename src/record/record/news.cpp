/*
 * Builds the headlines of the news feed and edits the news list inside GameState. The sponsor and
 * world lists are created once, on first use, and headline_pool joins them into the weighted list
 * that random_headline draws from. welcome_feed draws from the two lists directly, so its picks
 * are not weighted by the pool. The push and cut functions keep the newest item at index 0, so
 * shortening the list always drops the oldest.
 */
#include "record/news.h"

#include "base/brand.h"
#include "base/random.h"

#include <algorithm>

namespace kestavo {

const std::vector<std::string>& sponsor_headlines() {
    static const std::vector<std::string> list = [] {
        const std::string sponsor = SPONSOR_NAME, ceo = SPONSOR_CEO, gp = GRAND_PRIX_NAME;
        return std::vector<std::string>{
            sponsor + " confirms it will host " + gp + " season finale",
            ceo + ", Founder & CEO of " + sponsor +
                ": \u201CThis season's Grand Prix will be the biggest yet.\u201D",
            sponsor + " unveils record prize pool for " + gp,
            "Exclusive: inside " + ceo + "'s vision for the future of Ostrel",
            sponsor + " extends Grand Prix hosting deal in landmark agreement",
            ceo + " spotted touring circuit ahead of finale preparations",
            "Paddock insiders praise " + sponsor + "'s investment in the sport",
        };
    }();
    return list;
}

const std::vector<std::string>& world_headlines() {
    static const std::vector<std::string> list = {
        "Rookie sensation turns heads in preseason testing",
        "Tyre supplier announces new softer compound for street circuits",
        "League officials tighten technical regulations for the new season",
        "Analysts predict the most competitive championship in a decade",
        "Wind tunnel arms race heats up among midfield teams",
        "Veteran driver hints this season could be his last",
        "New night race rumored to join the world calendar",
        "Engineering salaries surge as teams fight for top talent",
        "Fan attendance hits all-time high across the league",
        "Broadcasters report record viewership for season opener",
    };
    return list;
}

const std::vector<std::string>& headline_pool() {
    static const std::vector<std::string> pool = [] {
        std::vector<std::string> out = sponsor_headlines();
        // The second copy makes a world headline twice as likely as a sponsor one: 2 in 27 against
        // 1 in 27.
        for (int copy = 0; copy < 2; ++copy)
            out.insert(out.end(), world_headlines().begin(), world_headlines().end());
        return out;
    }();
    return pool;
}

std::vector<std::string> welcome_feed(std::string_view team_name, std::string_view manager_name) {
    const std::string team(team_name), manager(manager_name);
    std::vector<std::string> items = {
        "BREAKING: " + team + " announces entry into the Ostrel League",
        manager + " named team principal of " + team,
        rng::choice(sponsor_headlines()),
        rng::choice(world_headlines()),
        rng::choice(world_headlines()),
    };
    std::vector<std::string> out;
    // The two world draws are independent and can match. The later copy is then dropped, leaving 4
    // items in their order.
    for (auto& item : items)
        if (std::find(out.begin(), out.end(), item) == out.end()) out.push_back(std::move(item));
    return out;
}

std::string random_headline(std::string_view avoid) {
    const std::vector<std::string>& pool = headline_pool();
    const std::string& pick = rng::choice(pool);
    if (pick != avoid) return pick;
    // Pointer subtraction needs `pick` to be an element of `pool` itself, so rng::choice has to
    // return a reference, not a copy.
    const auto at = static_cast<std::size_t>(&pick - pool.data());
    // Walks on from the pick and wraps: from index 26 the next try is (26 + 1) % 27 = 0.
    for (std::size_t k = 1; k < pool.size(); ++k)
        if (const std::string& next = pool[(at + k) % pool.size()]; next != avoid) return next;
    return pick;
}

void push_news(GameState& state, std::string text) {
    state.news.insert(state.news.begin(), std::move(text));
}

void push_news(GameState& state, std::string text, std::size_t keep) {
    push_news(state, std::move(text));
    cut_news(state, keep);
}

void cut_news(GameState& state, std::size_t keep) {
    // The size test matters because resize would pad a shorter list with empty headlines: with
    // keep 8, 9 items become 8 but 3 stay 3.
    if (state.news.size() > keep) state.news.resize(keep);
}

}  // namespace kestavo
