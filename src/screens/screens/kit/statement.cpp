/*
 * Turns a finance report into labelled lines, draws such lines as a section and reads history
 * entries by key. The order inside income_lines and expense_lines is the order statement_section
 * draws them in, from the heading down to the total. For charts, last_entries picks the newest
 * stretch and history_series converts a span to doubles.
 */
#include "screens/kit/statement.h"

#include <algorithm>

#include "rules/sim_math.h"
#include "shell/draw.h"

namespace kestavo::kit {

std::array<StatementLine, 6> income_lines(const economy::FinanceReport& f) {
    return {{{"Businesses", f.businesses},
             {"Real Estate Rent", f.rent},
             {"Sports Clubs", f.sports},
             {"Stock Dividends", f.dividends},
             {"Motorcar Sales", f.motors_rev},
             {"Sponsorship", f.sponsorship}}};
}

std::array<StatementLine, 5> expense_lines(const economy::FinanceReport& f) {
    return {{{"Driver Wages", f.driver_wages},
             {"Staff Payroll", f.staff_wages},
             {"Executive Salaries", f.exec_wages},
             {"Vehicle Production", f.motors_cost},
             {"Equity Dividends", f.emp_dividends}}};
}

StatementLine scaled(StatementLine line, int64_t factor) {
    return {line.label, sat_mul(line.value, factor)};
}

int statement_section(Surface& s, const StatementSection& at, std::string_view heading,
                      std::span<const StatementLine> lines, StatementLine total, Flow flow) {
    draw_text(s, heading, at.heading, at.heading_style);
    RowAt row = at.first_row;
    for (const StatementLine& line : lines) {
        money_row(s, row, line.label, line.value, flow, at.row);
        row.y += at.pitch;
    }
    // Blank pitches stand in for missing rows: five lines with min_rows 6 move the total down one
    // more pitch, level with a six-line section. A longer list is never cut.
    for (size_t i = lines.size(); i < at.min_rows; ++i) row.y += at.pitch;
    draw::rect(s, pal().BORDER,
               Rect{row.label_x, row.y + at.rule_gap, row.value_right - row.label_x, 1});
    // row.y is already one pitch below the last row, so both gaps count from there: at 250 the
    // default rule lies at 252 and the total at 260.
    row.y += at.total_gap;
    row.value_dy = at.total_value_dy;
    money_row(s, row, total.label, total.value, flow, at.total);
    return row.y;
}

int64_t history_value(const HistoryEntry& e, std::string_view key) {
    if (key == "cash") return e.cash;
    if (key == "stocks") return e.stocks;
    if (key == "re") return e.re;
    if (key == "biz") return e.biz;
    if (key == "sports") return e.sports;
    if (key == "lux") return e.lux;
    if (key == "vent") return e.vent;
    if (key == "motors") return e.motors;
    if (key == "nw") return e.nw;
    if (key == "inc") return e.inc;
    if (key == "exp") return e.exp;
    return 0;
}

std::vector<double> history_series(std::span<const HistoryEntry> entries, std::string_view key) {
    std::vector<double> out;
    // The extra place lets a caller append one more value without a reallocation.
    out.reserve(entries.size() + 1);
    for (const HistoryEntry& e : entries) out.push_back(static_cast<double>(history_value(e, key)));
    return out;
}

std::span<const HistoryEntry> last_entries(const std::vector<HistoryEntry>& history, size_t n) {
    // The smaller count keeps the unsigned subtraction below from wrapping. Ten entries and n = 4
    // start at index 6; the span views `history` itself, so it must not outlive the vector or a
    // change to its size.
    const size_t k = std::min(n, history.size());
    return std::span<const HistoryEntry>(history).subspan(history.size() - k);
}

}  // namespace kestavo::kit
