#pragma once
// The wealth economy's rules in one include: money text and value records, the stock
// exchange, the lifestyle, business and club catalogues, and cities and property.

#include "rules/catalogue.h"
#include "rules/economy_money.h"
#include "rules/property.h"
#include "rules/stocks.h"
