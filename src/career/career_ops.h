#pragma once
// The career module's calls for kestavo-sim: news, save slots, profile and money texts.

namespace kestavo {

class Registry;

// welcome_feed, random_headline, save_game, list_saves, gold_cups, add_gold_cup, money, money_short.
void register_career_ops(Registry& registry);

}  // namespace kestavo
