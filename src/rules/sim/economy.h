#pragma once
// The wealth economy's rules in one include: money text and value records, the stock
// exchange, the lifestyle, business and club catalogues, and cities and property.

#include "sim/catalogue.h"
#include "sim/economy_money.h"
#include "sim/property.h"
#include "sim/stocks.h"
