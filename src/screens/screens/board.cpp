/*
 * Draws a one-page report on the career from the game state and offers one button, which leads
 * back to the HQ. Each draw gathers net worth, asset classes, weekly totals and the rich list into
 * one Figures value, then hands it to the panel painters in turn, so the panels of a frame agree
 * with one another. The hit list is emptied before the button is drawn and filled while drawing,
 * so a press is matched with what the last draw put on screen. Fixed rectangles place the panels,
 * and the same rectangles tell the frame which parts of the background are covered.
 */
#include "screens/board.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "base/money_text.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/giving.h"
#include "rules/league.h"
#include "rules/ledger.h"
#include "rules/listing.h"
#include "rules/sim_math.h"
#include "screens/kit/chart.h"
#include "screens/kit/controls.h"
#include "screens/kit/fit.h"
#include "screens/kit/statement.h"
#include "screens/screen_id.h"
#include "shell/draw.h"

namespace kestavo {

namespace board {

// Starts from the answer for a history with nothing to compare, so a result that is neither Beyond
// nor Known leaves pct at 0 and both flags false. Callers must look at known before they treat a
// pct of 0 as a measured change.
QuarterChange quarter_change(const std::vector<HistoryEntry>& history, long double net_worth) {
    QuarterChange q{.text = "since inception"};
    const economy::WorthChange c = economy::worth_change(history, net_worth, 13);
    if (c.kind == economy::WorthChange::Kind::Beyond) {
        q.beyond = true;
        q.text = "beyond the ledger's range";
    } else if (c.kind == economy::WorthChange::Kind::Known) {
        q.pct = c.pct;
        q.known = true;
        q.text = signed_fixed(q.pct, 1) + "% this quarter";
    }
    return q;
}

// Turns the iterator distance into a place: a player found at index 4 ranks 5. When no row is the
// player's, a list of 50 gives 50 and an empty list gives 0, so 0 is possible although places
// start at 1.
int64_t player_rank(const std::vector<economy::RichRow>& rows) {
    const auto me = std::find_if(rows.begin(), rows.end(),
                                 [](const economy::RichRow& r) { return r.is_player; });
    return me == rows.end() ? static_cast<int64_t>(rows.size()) : (me - rows.begin()) + 1;
}

// Both limits are strict: exactly 1 reads "held steady" and exactly -1 reads "softened". The pct
// of 0 that quarter_change leaves when there is no comparison also reads "held steady".
const char* trend_word(double pct) {
    if (pct > 1) return "advanced";
    if (pct > -1) return "held steady";
    return "softened";
}

}  // namespace board

namespace {

// An asset class as the allocation panel and the letter name it, at its unsaturated worth (the
// shares are taken from it; its figure is written saturated, "$9.22Qn+" past the int64 end).
struct AssetRow {
    // Points at a string literal from asset_rows, so rows can be copied and sorted without owning
    // their text.
    const char* label;
    Color color;
    long double value;
};

// The order here decides ties: the allocation panel sorts stably and the remarks keep the first of
// equal classes, so Cash wins when all are equal. Colours are read from the palette on each call,
// so the rows follow a change of theme.
std::array<AssetRow, 8> asset_rows(const economy::AssetWorth& a) {
    const Palette& p = pal();
    return {{{"Cash", p.GREEN, a.cash},
             {"Equities", p.BLUE, a.stocks},
             {"Real Estate", p.CYAN, a.re},
             {"Businesses", p.PURPLE, a.biz},
             {"Motorcar Div.", p.GOLD, a.motors},
             {"Sports", Color(190, 112, 168), a.sports},
             {"Lifestyle", Color(150, 100, 72), a.lux},
             {"Ventures", p.ACCENT, a.vent}}};
}

// The four headline cards, left to right.
constexpr Rect headline_card(int i) {
    // Cards are 299 wide with gaps of 14, so they start at x 20, 333, 646 and 959, and the last
    // ends at 1258. An index above 3 would fall off the row.
    return Rect{20 + i * (299 + 14), 214, 299, 84};
}
// The lower panels form two columns, x 20 to 804 and 820 to 1260, and two rows, y 312 to 547 and
// 559 to 764. The last row must end above the ticker, which the frame paints from y 776 over the
// content.
constexpr Rect TREND{20, 312, 784, 235};
constexpr Rect ALLOCATION{820, 312, 440, 235};
constexpr Rect STATEMENT{20, 559, 784, 205};
constexpr Rect REMARKS{820, 559, 440, 205};

void titled_panel(Surface& s, const Rect& r, std::string_view title,
                  std::optional<Color> accent = std::nullopt) {
    draw_panel(s, r, {.accent = accent});
    panel_title(s, title, PointF(r.x + 18, r.y + 12), 19);
}

}  // namespace

// Built anew by draw_content for each frame and passed on by const reference. It keeps net worth
// twice because the int64 figure is the one written out, while shares and very large changes need
// the wide one.
struct BoardScreen::Figures {
    economy::FinanceReport report;
    economy::AssetWorth classes;  // unsaturated: shares and the quarter's change
    int64_t net_worth = 0;        // as every screen writes it
    long double worth = 0;        // the same unsaturated
    board::QuarterChange quarter;
    int64_t rank = 0;
    size_t tracked = 0;
};

// The frame passes events on only after its own dialogs, ticker band, shortcuts and tabs have had
// their turn, so this needs to deal with the page's own areas alone.
void BoardScreen::content_event(const Event& e) {
    hits.click(e);
}

// The frame asks for these before it paints the background gradient and leaves them to the panels.
// They must therefore come from the same rectangles the painters use: a panel moved in one place
// only would leave a strip without background.
void BoardScreen::content_covers(std::vector<Rect>& out) const {
    for (int i = 0; i < 4; ++i) out.push_back(panel_cover(headline_card(i)));
    for (const Rect& r : {TREND, ALLOCATION, STATEMENT, REMARKS}) out.push_back(panel_cover(r));
}

void BoardScreen::draw_content(Surface& s) {
    // Must come before draw_head, which records the BACK button; the other way round the button
    // would be drawn but not react.
    hits.rebuild();
    const GameState& st = state();
    Figures f;
    f.report = economy::finance_report(st);
    f.classes = economy::asset_worth(st);
    f.net_worth = f.classes.ledger().total();
    f.worth = f.classes.total();
    // The change on the figure shown, or past the int64 end on the whole worth.
    f.quarter = board::quarter_change(st.history, money_over_range(f.net_worth)
                                                      ? f.worth
                                                      : static_cast<long double>(f.net_worth));
    // The list is built once and serves both figures, so the rank can't exceed the number of
    // fortunes it is quoted against.
    const auto rich = economy::rich_list(st);
    f.tracked = rich.size();
    f.rank = board::player_rank(rich);

    draw_head(s);
    draw_headlines(s, f);
    draw_trend(s, f);
    draw_allocation(s, f);
    draw_statement(s, f);
    draw_remarks(s, f);
}

void BoardScreen::draw_head(Surface& s) {
    const Palette& p = pal();
    GameState& st = state();
    const std::string dot = std::string("   ") + MIDDOT + "   ";
    // The team name is cut to 360 pixels before the rest of the sentence is joined on, so a long
    // name loses its own end and not the industry or the week.
    page_title(s,
               "BOARD REPORT" + dot + "SEASON " + std::to_string(st.season) + dot +
                   std::to_string(racing::season_year(st)),
               "Quarterly Review", 24, 130, 28,
               fit_text(st.team.name, {.size = 14}, 360) + " " + EMDASH + " classified " +
                   economy::player_industry(st) + " " + MIDDOT + " prepared for the board, week " +
                   std::to_string(racing::season_week(st)));

    const bool hover = game.pointer().over(BACK);
    kit::flat_button(s, BACK, "\xE2\x86\x90  BACK TO HQ",
                     {.fill = hover ? p.BG_PANEL_HI : p.BG_PANEL,
                      .text = p.TEXT,
                      .border = hover ? p.BORDER_HI : p.BORDER,
                      .radius = 6,
                      .size = 13});
    // The action holds the game pointer by value and nothing of this screen, since running it
    // replaces the very screen that recorded it.
    Game* g = &game;
    hits.add(BACK, [g] { g->change_screen(open_screen(ScreenId::Hq, *g), true); });
}

void BoardScreen::draw_headlines(Surface& s, const Figures& f) {
    const Palette& p = pal();
    struct Card {
        std::string label, value;
        Color value_color;
        std::string line;
        Color line_color;
    };
    // The colour of the net worth line tests known first, so "since inception" and "beyond the
    // ledger's range" are both muted, although their pct of 0 would otherwise count as a gain. A
    // known change of exactly 0 is green.
    const Card cards[] = {
        {"NET WORTH", money_short(f.net_worth), p.GOLD, f.quarter.text,
         !f.quarter.known     ? p.TEXT_MUTED
         : f.quarter.pct >= 0 ? p.GREEN
                              : p.RED},
        {"CASH ON HAND", money_short(state().team.cash), p.TEXT, "liquid capital", p.TEXT_MUTED},
        {"NET / WEEK", signed_money(f.report.net_all, Flow::Net, MoneyText::Short), p.TEXT,
         "recurring operations", kit::flow_color(f.report.net_all, Flow::Net)},
        {"GLOBAL RICH LIST", std::string("#").append(std::to_string(f.rank)), p.TEXT,
         std::string("of ").append(std::to_string(f.tracked)).append(" tracked fortunes"), p.GOLD},
    };
    // The loop follows the array, but content_covers lists headline cards 0 to 3 by itself, and
    // headline_card has room for four; a card added here needs changes in both.
    for (int i = 0; i < static_cast<int>(std::size(cards)); ++i) {
        const Card& c = cards[i];
        const Rect r = headline_card(i);
        const int x = r.x;
        draw_panel(s, r);
        draw_text(s, c.label, PointF(x + 18, r.y + 14),
                  {.size = 10, .color = p.TEXT_MUTED, .bold = true, .tracking = 2});
        // The figure sits a little high and its caption a little low, so the two never touch.
        draw_text(s, c.value, PointF(x + 18, r.y + 28),
                  {.size = 30, .color = c.value_color, .bold = true, .mono = true});
        draw_text(s, c.line, PointF(x + 18, r.y + 66),
                  {.size = 11, .color = c.line_color, .bold = true});
    }
}

void BoardScreen::draw_trend(Surface& s, const Figures& f) {
    const Palette& p = pal();
    const Rect& r = TREND;
    titled_panel(s, r, "Net Worth");
    draw_text(s, "TRAILING HISTORY", PointF(r.right() - 18, r.y + 22),
              {.size = 9, .color = p.TEXT_MUTED, .bold = true, .right = true, .tracking = 2});

    kit::LineChart chart;
    // The plot is inset from the panel to leave room for labels: it runs from x 94 to 784 and y
    // 358 to 513, which leaves 74 pixels at the left for money labels and 34 below for OLDEST and
    // NOW.
    chart.plot = Rect{r.x + 74, r.y + 46, r.w - 94, r.h - 80};
    // Takes at most the last 60 recorded entries; the live net worth goes on the end, so the line
    // reaches the present even when this week has no entry yet.
    std::vector<double> values = kit::history_series(kit::last_entries(state().history, 60), "nw");
    // Drawn at the int64 end when past it, as the history keeps it: the chart's scale ends there.
    values.push_back(static_cast<double>(f.net_worth));
    chart.series.push_back({std::move(values), p.ACCENT});
    chart.grid_label = [](double v) { return money_short(v); };
    chart.x_left = "OLDEST";
    chart.x_right = "NOW";
    // An opaque mix of two parts panel and one part accent, worked out per channel: 30 and 90 give
    // (60 + 90) / 3 = 50.
    chart.fill = Color((2 * p.BG_PANEL.r + p.ACCENT.r) / 3, (2 * p.BG_PANEL.g + p.ACCENT.g) / 3,
                       (2 * p.BG_PANEL.b + p.ACCENT.b) / 3);
    chart.dot_radius = 4;
    chart.frame = p.BORDER;
    chart.empty_text = "Advance a few weeks to build the chart.";
    kit::draw_line_chart(s, chart);
}

void BoardScreen::draw_allocation(Surface& s, const Figures& f) {
    const Palette& p = pal();
    const Rect& r = ALLOCATION;
    titled_panel(s, r, "Asset Allocation");

    std::vector<AssetRow> rows;
    // Classes at zero or below are dropped, overdrawn cash among them, since a bar can't show a
    // negative length. With none left the panel keeps its title and stays empty.
    for (const AssetRow& a : asset_rows(f.classes))
        if (a.value > 0) rows.push_back(a);
    if (rows.empty()) return;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const AssetRow& a, const AssetRow& b) { return a.value > b.value; });

    // A row is its line of text over its bar. Up to six classes keep the roomy row; seven or
    // eight take a tighter one, starting higher with a thinner bar closer under the text, so
    // no bar runs through the next label.
    const auto n = static_cast<double>(rows.size());
    // With the panel's foot at 547 there are 171 pixels for the rows. Six classes get 28.5 each
    // and stay roomy, as text and bar need 26; seven would get 24.4, below 27, and turn tight.
    // Eight tight rows get 179 / 8 = 22.4 each, enough for their 21.
    const bool tight = (r.bottom() - 16 - (r.y + 48)) / n < 27;
    const double first = r.y + (tight ? 44 : 48);
    // The cap of 40 keeps a short list together at the top: four classes would otherwise be spread
    // 42.75 apart.
    const double pitch = std::min(40.0, (r.bottom() - (tight ? 12 : 16) - first) / n);
    const int bar_dy = tight ? 16 : 19, bar_h = tight ? 5 : 7;
    const int track_w = r.w - 36;
    int above = r.y + 40;  // the bottom of what lies above the row: the title, the bar before
    for (size_t i = 0; i < rows.size(); ++i) {
        const AssetRow& a = rows[i];
        const double y = first + pitch * static_cast<double>(i);
        const double share = f.classes.share(a.value);
        const Rect track{r.x + 18, static_cast<int>(y + bar_dy), track_w, bar_h};
        // The row's texts lie between the bar above and their own.
        const int top = std::max(above, static_cast<int>(std::floor(y)));
        // For the first roomy row y is 360 and the bar starts at 379, so the text has a band 19
        // high. Taking the larger of above and y keeps the band from reaching into the previous
        // bar when fractions are cut off.
        const Rect band{track.x, top, track_w, track.y - top};
        above = track.bottom();
        // The value and the label are placed first because the percentage goes between them: it
        // starts 8 pixels after the label's box and must end 8 before the value's.
        const Rect value = kit::boxed_text(
            s, money_short(trunc_money_wide(a.value)), PointF(r.right() - 18, y),
            {.size = 13, .color = p.TEXT, .bold = true, .right = true, .mono = true}, band);
        const Rect label = kit::boxed_text(s, a.label, PointF(r.x + 18, y),
                                           {.size = 13, .color = p.TEXT, .bold = true}, band);
        const int pct_x = label.right() + 8;
        kit::boxed_text(s, percent(share * 100, 0), PointF(pct_x, y + 2),
                        {.size = 11, .color = p.TEXT_DIM, .bold = true},
                        Rect{pct_x, band.y, value.x - 8 - pct_x, band.h});
        draw::rect(s, p.BG_INSET, track, 0, bar_h / 2);
        // The bar is at least 3 pixels wide, so a tiny class stays visible: on the 404 pixel track
        // a share of 0.5 gives 202, while 0.001 would give 0 and is raised to 3.
        draw::rect(s, a.color,
                   Rect{track.x, track.y, std::max(3, static_cast<int>(track_w * share)), track.h},
                   0, bar_h / 2);
    }
}

void BoardScreen::draw_statement(Surface& s, const Figures& f) {
    const Palette& p = pal();
    const Rect& r = STATEMENT;
    titled_panel(s, r, "Weekly Income Statement");
    // The 54 is three gaps of 18: left, middle and right. Each column is 365 wide, so they run
    // from x 38 to 403 and from 421 to 786.
    const int col_w = (r.w - 54) / 2;
    auto column = [&](int x) {
        return kit::StatementSection{
            .heading = PointF(x, r.y + 40),
            .heading_style = {.size = 11, .color = p.TEXT_MUTED, .bold = true, .tracking = 1},
            .first_row = {.label_x = x, .value_right = x + col_w, .y = r.y + 58},
            .pitch = 18,
            .row = {.label_size = 13,
                    .value_size = 13,
                    .value_mono = true,
                    .text = MoneyText::Short},
            .total_gap = 12,
            .total_value_dy = -2,
            .total = {.label_size = 13,
                      .label_bold = true,
                      .value_size = 15,
                      .value_mono = true,
                      .text = MoneyText::Short,
                      .dash_zero = false},
            // Both totals on one line, clear of the panel's bottom edge.
            .min_rows = 6,
        };
    };
    // The lines and the totals come from the same report; the totals are its own figures and are
    // not added up from the lines shown.
    const auto income = kit::income_lines(f.report);
    const auto expenses = kit::expense_lines(f.report);
    kit::statement_section(s, column(r.x + 18), "INCOME / WK", income,
                           {"Total Income", f.report.income_all}, Flow::Income);
    kit::statement_section(s, column(r.x + 18 + col_w + 18), "EXPENSES / WK", expenses,
                           {"Total Expenses", f.report.expenses_all}, Flow::Expense);
}

void BoardScreen::draw_remarks(Surface& s, const Figures& f) {
    const Palette& p = pal();
    const GameState& st = state();
    const Rect& r = REMARKS;
    titled_panel(s, r, "Chairman's Remarks", p.GOLD);

    const auto classes = asset_rows(f.classes);
    // Starts at Cash and moves only for a strictly larger value, so there is a class to name even
    // when none is above zero.
    const AssetRow* biggest = &classes[0];
    for (const AssetRow& a : classes)
        if (a.value > biggest->value) biggest = &a;
    const double share = f.classes.share(biggest->value) * 100;
    // When only a bound is known no direction can be claimed, so the letter says "stands at".
    // Otherwise the word follows the change: 2.5 gives "advanced to".
    const std::string trend = f.quarter.beyond
                                  ? std::string("stands at ")
                                  : std::string(board::trend_word(f.quarter.pct)) + " to ";
    // The operating figure is written without its sign because "surplus" or "deficit" carries it;
    // exactly zero counts as a surplus. The size is taken after converting to double, since the
    // lowest int64 has no positive counterpart.
    const std::string letter =
        "Net worth " + trend + money_short(f.net_worth) + " this quarter. " + biggest->label +
        " is our largest position at " + percent(share, 0) + " of the book, and operations run " +
        with_article(money_short(std::fabs(static_cast<double>(f.report.net_all)))) + " weekly " +
        (f.report.net_all >= 0 ? "surplus" : "deficit") + ". " + st.manager.name + " ranks #" +
        std::to_string(f.rank) + " of " + std::to_string(f.tracked) + " on the global rich list.";
    // One style serves for wrapping, fitting and drawing; if they differed, lines would be
    // measured at one width and drawn at another.
    const TextStyle serif{.size = 14, .color = p.TEXT_MUTED, .serif = true};
    int y = r.y + 44;
    for (const std::string& line : wrap_words(letter, r.w - 36, serif)) {
        draw_text(s, fit_text(line, serif, r.w - 36), PointF(r.x + 18, y), serif);
        y += 21;
    }

    // The search starts from 0, so an empty garage or roster shows a dash, as does one where no
    // rating is above zero. A rate must return int64_t, because std::max needs both arguments of
    // one type.
    auto best = [](const auto& items, auto rate) {
        int64_t top = 0;
        for (const auto& item : items) top = std::max(top, rate(item));
        return top > 0 ? std::to_string(top) : std::string(EMDASH);
    };
    // Looked up by the team's current name. A team without an entry counts as 0, and find is used
    // because the state is const here and reading must not insert one.
    const auto cups = st.constructor_titles.find(st.team.name);
    struct Chip {
        const char* label;
        std::string value;
        Color color;
    };
    const Chip chips[] = {
        {"CONSTRUCTORS' CUPS",
         std::to_string(cups == st.constructor_titles.end() ? 0 : cups->second), p.GOLD},
        {"TOP CAR RATING", best(st.cars, [](const Car& c) { return racing::shown_rating(c); }),
         p.BLUE},
        {"TOP DRIVER OVR",
         best(st.drivers, [](const Driver& d) { return racing::driver_overall(d); }), p.GREEN},
    };
    // The 56 is two side margins of 18 and two gaps of 10, so a chip is 128 wide and the next
    // starts 138 further on: x 838, 976 and 1114, ending at 1242. The step below is written out as
    // 138 and must change with this.
    const int chip_w = (r.w - 56) / 3;
    for (int i = 0; i < 3; ++i) {
        const Rect c{r.x + 18 + 138 * i, r.bottom() - 62, chip_w, 46};
        draw::rect(s, p.BG_INSET, c, 0, 6);
        draw::rect(s, chips[i].color, Rect{c.x, c.y + 8, 3, 30});
        draw_text(s, chips[i].value, PointF(c.x + 14, c.y + 6),
                  {.size = 22, .color = p.TEXT, .bold = true, .mono = true});
        draw_text(s, chips[i].label, PointF(c.x + 14, c.y + 32),
                  {.size = 8, .color = p.TEXT_MUTED, .bold = true, .tracking = 1});
    }
}

}  // namespace kestavo
