// FINANCE: the income statement per week, month or year, the trailing actuals recorded in
// the history, and capital gains.

#include <array>

#include "base/money_text.h"
#include "rules/ledger.h"
#include "rules/sim_math.h"
#include "screens/chairman/screen.h"
#include "screens/kit/rows.h"
#include "screens/kit/statement.h"
#include "shell/draw.h"

namespace kestavo::chairman {

namespace {

// One choice of statement period. Its factor scales the weekly report, and its texts name the
// result, so figures and captions change together.
struct Period {
    std::string_view chip;
    // Weeks in the period: a weekly 1,000 shows as 4,000 per month and 52,000 per year. A month
    // counts as four weeks, so twelve of them make 48 weeks and not a year.
    int64_t factor;
    std::string_view label;
};
constexpr std::array<Period, 3> PERIODS = {{
    {"WEEKLY", 1, "per week"},
    {"MONTHLY", 4, "per month (4 wk)"},
    {"YEARLY", 52, "per year (52 wk)"},
}};
// Must keep the order and length of PERIODS, because the chip's index is used directly as the
// index there.
constexpr std::array<std::string_view, 3> PERIOD_CHIPS = {"WEEKLY", "MONTHLY", "YEARLY"};

// Takes the array by value, so the scaling changes a copy and the caller's weekly lines stay as
// they were.
template <size_t N>
std::array<kit::StatementLine, N> scaled_lines(std::array<kit::StatementLine, N> lines,
                                               int64_t factor) {
    for (kit::StatementLine& l : lines) l = kit::scaled(l, factor);
    return lines;
}

// Nothing is cached between frames: each draw reads the career again. The chosen period is the
// page's only state and affects only the income statement, not the trailing figures or the capital
// gains.
class FinancePage : public Page {
  public:
    void draw(ChairmanScreen& sc, Surface& s) override {
        const Palette& p = pal();
        // The callback stores the new index in the page and thus must not outlive it. The
        // statement picks the index up when it is next drawn.
        sc.chip_strip(s, CONTENT.x + 16, CONTENT.y + 10, "STATEMENT", PERIOD_CHIPS, period_,
                      [this](int i) { period_ = i; });
        draw_text(
            s, std::string("recurring operations only ") + EMDASH + " race prizes land on results",
            PointF(1244, 210), {.size = 11, .color = p.TEXT_DIM, .right = true});
        draw_statement(sc, s);
        draw_trailing(sc, s);
        draw_gains(sc, s);
    }

  private:
    void draw_statement(ChairmanScreen& sc, Surface& s) {
        const Palette& p = pal();
        const Period& period = PERIODS[period_];
        // The report is in weekly amounts; every figure drawn from it below is multiplied by the
        // period's factor.
        const economy::FinanceReport f = economy::finance_report(sc.state());
        draw_panel(s, Rect{28, 240, 724, 506}, {.color = p.BG_INSET, .radius = 8, .shadow = false});
        panel_title(s, "Income Statement", PointF(50, 252), 19);
        draw_text(s, period.label, PointF(730, 260),
                  {.size = 12, .color = p.TEXT_MUTED, .right = true});

        // One layout serves both sections. Only the heading and first row move for EXPENSES, so
        // the columns and type sizes stay aligned.
        kit::StatementSection at{
            .heading = PointF(50, 292),
            .heading_style = {.size = 11, .color = p.TEXT_MUTED, .bold = true, .tracking = 2},
            .first_row = {.label_x = 68, .value_right = 726, .y = 316, .value_dy = -1},
            .pitch = 25,
            .row = {.label_size = 14, .value_size = 15, .value_mono = true},
            .total_value_dy = -4,
            .total = {.label_size = 14, .value_size = 18, .value_mono = true},
        };
        // The returned y tells where the section ended, and what follows is placed from it, so
        // more income lines push the expenses down. The total is scaled from the report's own
        // total, not added up from the scaled lines.
        int y = kit::statement_section(
            s, at, "INCOME", scaled_lines(kit::income_lines(f), period.factor),
            kit::scaled({"Total Income", f.income_all}, period.factor), Flow::Income);
        y += 32;
        at.heading = PointF(50, y);
        // Keeps the 24 pixels between heading and first row that the income section has, 292 to
        // 316.
        at.first_row.y = y + 24;
        y = kit::statement_section(
            s, at, "EXPENSES", scaled_lines(kit::expense_lines(f), period.factor),
            kit::scaled({"Total Expenses", f.expenses_all}, period.factor), Flow::Expense);
        // Tight enough that the net line clears the panel's bottom border.
        y += 28;
        draw::rect(s, p.BORDER, Rect{50, y, 680, 1});
        y += 12;
        // Net is scaled from the report's net figure, through sat_mul because a yearly factor of
        // 52 can carry a large amount past the int64 range. The label takes the chip of the same
        // Period, as in NET MONTHLY.
        kit::money_row(s, {.label_x = 50, .value_right = 726, .y = y + 4, .value_dy = -10},
                       "NET " + std::string(period.chip), sat_mul(f.net_all, period.factor),
                       Flow::Net,
                       {.label_size = 15,
                        .label_bold = true,
                        .value_size = 26,
                        .value_mono = true,
                        .dash_zero = false});
    }

    void draw_trailing(ChairmanScreen& sc, Surface& s) {
        const Palette& p = pal();
        const std::vector<HistoryEntry>& history = sc.state().history;
        const Rect card{768, 240, 484, 322};
        draw_panel(s, card, {.accent = p.GOLD});
        draw_text(s, "TRAILING ACTUALS", PointF(784, 252),
                  {.size = 11, .color = p.TEXT_MUTED, .bold = true, .tracking = 2});
        const TextStyle dim{.size = 13, .color = p.TEXT_DIM, .center = true};
        // With no recorded weeks the card shows only this hint; the return also skips the
        // footnotes.
        if (history.empty()) {
            draw_text(s, std::string("Advance a few weeks ") + EMDASH + " recorded",
                      PointF(card.centerx(), 360), dim);
            draw_text(s, "income & spending will show here.", PointF(card.centerx(), 382), dim);
            return;
        }
        // The windows overlap, so the latest four weeks count in all three blocks.
        const std::pair<const char*, size_t> blocks[] = {
            {"LAST 4 WEEKS", 4}, {"LAST 12 WEEKS", 12}, {"LAST 52 WEEKS", 52}};
        int y = 280;
        for (const auto& [label, weeks] : blocks) {
            // Early in a career a window can hold fewer weeks than its name says, which is why the
            // caption prints the number of entries found and not the number asked for.
            const auto recorded = kit::last_entries(history, weeks);
            // Summed exactly; a week at the int64 end keeps a total there.
            SatSum inc_sum, exp_sum, net_sum;
            for (const HistoryEntry& e : recorded) {
                inc_sum.add(e.inc);
                exp_sum.add(e.exp);
                // Net is gathered week by week and not taken as inc minus exp afterwards, since
                // each of those totals may already have been held at the int64 limit and their
                // difference would then be wrong. Weeks of 500 in and 300 out, then 200 in and 400
                // out, give a net of 0.
                net_sum.add(e.inc).sub(e.exp);
            }
            const int64_t inc = inc_sum.value(), exp = exp_sum.value(), net = net_sum.value();
            draw_text(s,
                      std::string(label) + "  (" + std::to_string(recorded.size()) + " recorded)",
                      PointF(784, y), {.size = 11, .color = p.TEXT_DIM, .bold = true});
            const TextStyle figure{.size = 15, .bold = true, .mono = true};
            TextStyle in = figure, out = figure, diff = figure;
            in.color = p.GREEN;
            out.color = p.RED;
            // Income and expenses have fixed colours, while the net's depends on its own value.
            diff.color = kit::flow_color(net, Flow::Net);
            diff.right = true;
            draw_text(s, signed_money(inc, Flow::Income, MoneyText::Short), PointF(784, y + 18),
                      in);
            draw_text(s, signed_money(exp, Flow::Expense, MoneyText::Short), PointF(898, y + 18),
                      out);
            draw_text(s, signed_money(net, Flow::Net, MoneyText::Short) + " net",
                      PointF(1236, y + 18), diff);
            draw::rect(s, p.BORDER, Rect{784, y + 46, 452, 1});
            // Blocks start at 280, 338 and 396, so the last rule at 442 stays clear of the
            // footnotes at 502.
            y += 58;
        }
        const TextStyle foot{.size = 11, .color = p.TEXT_DIM};
        draw_text(s, "income vs expenses actually recorded each week", PointF(784, 502), foot);
        draw_text(s, "(one-off race prizes & asset sales excluded)", PointF(784, 520), foot);
    }

    // Both figures are running amounts read straight from the career, so the period chips do not
    // scale them.
    void draw_gains(ChairmanScreen& sc, Surface& s) {
        const Palette& p = pal();
        const GameState& st = sc.state();
        draw_panel(s, Rect{768, 572, 484, 174});
        draw_text(s, "CAPITAL GAINS", PointF(784, 584),
                  {.size = 11, .color = p.TEXT_MUTED, .bold = true, .tracking = 2});
        const TextStyle label{.size = 13, .color = p.TEXT};
        draw_text(s, "Realized stock P/L", PointF(784, 610), label);
        // Text and colour come from the same amount with the same flow, so they cannot disagree
        // about a gain or a loss.
        draw_text(s, signed_money(st.realized_pl, Flow::Net, MoneyText::Short), PointF(1236, 608),
                  {.size = 16,
                   .color = kit::flow_color(st.realized_pl, Flow::Net),
                   .bold = true,
                   .right = true,
                   .mono = true});
        draw_text(s, "Lifetime giving", PointF(784, 638), label);
        draw_text(s, money_short(st.total_donated), PointF(1236, 636),
                  {.size = 16, .color = p.GOLD, .bold = true, .right = true, .mono = true});
    }

    // Index into PERIODS and PERIOD_CHIPS, starting at WEEKLY. It is used unchecked and must stay
    // between 0 and 2.
    int period_ = 0;
};

}  // namespace

std::unique_ptr<Page> make_finance_page() {
    return std::make_unique<FinancePage>();
}

}  // namespace kestavo::chairman
