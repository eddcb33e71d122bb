#pragma once
// The steps of economy::normalise, each defined beside the records it knows. Only
// normalise.cpp and the modules defining them include this: a career is completed by
// normalise alone, all of it, in its order.

#include "record/models.h"

namespace kestavo::racing {
// Repairs what old or edited saves carry: the missing Durability Center, a racing number out
// of 1-99, drivers without a contract, a title table without Quellmarsh Racing.
void migrate(GameState& state);
// Fills in every missing piece of the league, in a fixed order.
void fill_in(GameState& state);
}  // namespace kestavo::racing

namespace kestavo::economy {
// Repairs old saves: cost bases of holdings bought before they were kept, bare New York
// property ids (with the HQ and value records), an empty city, a dividend above the cap.
void migrate_world(GameState& state);
// Fills in live prices, price histories, tycoon fortunes and the value record of every holding.
void fill_world(GameState& state);
}  // namespace kestavo::economy

namespace kestavo::staff {
// Repairs edited saves: a pay tier out of range, a candidate asking nothing.
void migrate(GameState& state);
// Completes the department maps and the candidate pools.
void fill_in(GameState& state);
}  // namespace kestavo::staff

namespace kestavo::motors {
// Drops lines of models this version does not make.
void migrate(GameState& state);
// Fills in whatever the division lacks: a line's price and name, the market's statistics.
void fill_in(GameState& state);
}  // namespace kestavo::motors
