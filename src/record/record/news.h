#pragma once
// The news feed: headline texts, newest first. Writers insert at the front; most then cut
// the list to NEWS_KEEP, the race simulation to NEWS_KEEP_RACE.

#include "record/models.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestavo {

inline constexpr std::size_t NEWS_KEEP = 8;
inline constexpr std::size_t NEWS_KEEP_RACE = 6;

// The seven sponsor headlines, with the sponsor's names filled in.
const std::vector<std::string>& sponsor_headlines();
// The ten world headlines.
const std::vector<std::string>& world_headlines();
// The wire pool: the sponsor headlines once, the world headlines twice (27 entries).
const std::vector<std::string>& headline_pool();

// Opening headlines of a new career (4 or 5 items, the BREAKING line first).
std::vector<std::string> welcome_feed(std::string_view team_name, std::string_view manager_name);
// One uniform pick from the 27-entry wire pool; a pick equal to `avoid` (the headline on top of
// the news) gives way to the next different entry, so the wire never repeats itself in a row.
std::string random_headline(std::string_view avoid = {});

// Puts `text` at the front without cutting (the next cutting writer trims the list).
void push_news(GameState& state, std::string text);
// Puts `text` at the front, then keeps the first `keep` items.
void push_news(GameState& state, std::string text, std::size_t keep);
// Keeps the first `keep` items.
void cut_news(GameState& state, std::size_t keep);

}  // namespace kestavo
