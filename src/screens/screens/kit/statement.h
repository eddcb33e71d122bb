#pragma once
// The empire's numbers as the screens show them: the income statement's lines and its
// sections (heading, money rows, rule, total), drawn the same way on the board report and
// the chairman's finance page, and the weekly history read as chart series.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "record/models.h"
#include "rules/ledger.h"
#include "screens/kit/rows.h"

namespace kestavo::kit {

// One line of an income statement.
struct StatementLine {
    std::string_view label;
    int64_t value = 0;
};

// Businesses, Real Estate Rent, Sports Clubs, Stock Dividends, Motorcar Sales, Sponsorship.
std::array<StatementLine, 6> income_lines(const economy::FinanceReport& f);
// Driver Wages, Staff Payroll, Executive Salaries, Vehicle Production, Equity Dividends.
std::array<StatementLine, 5> expense_lines(const economy::FinanceReport& f);
// The line scaled to a period (a month of 4 weeks, a year of 52), saturating.
StatementLine scaled(StatementLine line, int64_t factor);

// Where a section goes and how its rows look.
struct StatementSection {
    PointF heading;
    TextStyle heading_style;
    RowAt first_row;  // label x, value right edge, the first row's top, the value's rise
    int pitch = 25;
    MoneyRowStyle row;
    // The rule runs from the label to the value's right edge; it and the total sit
    // `rule_gap` and `total_gap` below the pitch after the last row.
    int rule_gap = 2;
    int total_gap = 10;
    int total_value_dy = 0;
    MoneyRowStyle total;
    // The total stands after at least this many rows, so side-by-side sections line up.
    size_t min_rows = 0;
};

// Heading, one money row per line, the rule and the total line; returns the total's top.
int statement_section(Surface& s, const StatementSection& at, std::string_view heading,
                      std::span<const StatementLine> lines, StatementLine total, Flow flow);

// A history entry's value under its key (cash, stocks, re, biz, sports, lux, vent, motors,
// nw, inc, exp); 0 for any other key.
int64_t history_value(const HistoryEntry& e, std::string_view key);
// One key of the entries, oldest first, as chart values.
std::vector<double> history_series(std::span<const HistoryEntry> entries, std::string_view key);
// The newest `n` entries (all of them when fewer are recorded).
std::span<const HistoryEntry> last_entries(const std::vector<HistoryEntry>& history, size_t n);

}  // namespace kestavo::kit
