#pragma once
// The wealth economy's rules in one include: money text and value records, the stock
// exchange, the lifestyle, business and club catalogues, and cities and property.

#include "sim/catalogue.h"
#include "sim/economy_money.h"
#include "sim/property.h"
#include "sim/stocks.h"

namespace kestavo {

class Registry;

// Economy queries and operations for kestavo-sim (the money text as fmt_money).
void register_economy_ops(Registry& registry);
// Venture queries and operations for kestavo-sim (ventures.ensure, ventures.advance, ...).
void register_ventures_ops(Registry& registry);

}  // namespace kestavo
