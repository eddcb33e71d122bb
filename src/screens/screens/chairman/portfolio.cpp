// PORTFOLIO: the stock ledger with one-click trades, the dividend total, the company card
// that opens the company screen, and the other income assets.

#include <algorithm>
#include <cstdio>

#include "base/money_text.h"
#include "rules/ledger.h"
#include "rules/sim_math.h"
#include "rules/stocks.h"
#include "rules/ventures.h"
#include "screens/chairman/screen.h"
#include "screens/kit/controls.h"
#include "screens/kit/rows.h"
#include "screens/kit/scroll.h"
#include "screens/screen_id.h"
#include "screens/session.h"
#include "shell/draw.h"

namespace kestavo::chairman {

namespace {

// The values double as chip indexes: draw_ledger casts its loop index to Sort and back, so this
// order, SORT_LABELS and the loop's bound of 3 have to change together.
enum class Sort { Value, PlPct, Div };
constexpr std::string_view SORT_LABELS[] = {"VALUE", "P&L %", "DIV/WK"};

constexpr Rect LEDGER{28, 202, 748, 544};
constexpr Rect ROWS{34, 264, 736, 476};
// A 40-pixel card plus a 6-pixel gap. Ten holdings take 460 pixels and fit the 476 of ROWS; eleven
// take 506 and need the scroll.
constexpr int PITCH = 46;
// In the ledger's margin right of the rows.
constexpr Rect TRACK{767, ROWS.y, 6, ROWS.h - 6};
// Least room between a row's name line and the average cost right of it.
constexpr int NAME_GAP = 8;

// One held position as the ledger shows it.
struct Holding {
    std::string ticker;
    int64_t shares = 0;
    int64_t value = 0;
    // Zero when the career holds no cost for the ticker.
    int64_t cost = 0;
    int64_t pl = 0;
    double pl_pct = 0;
    int64_t div = 0;
    // Marks the player's own listed company: gold name and border, and the mark on the name line.
    bool own = false;
};

// Builds the ledger anew from the career on each draw, so a trade or a weekly tick shows in the
// next frame without any cache to refresh.
std::vector<Holding> holdings(const GameState& st, Sort sort) {
    std::vector<Holding> out;
    for (const auto& [ticker, shares] : st.stocks) {
        // A ticker with no shares left gets no row, and so counts neither in the totals nor
        // against the empty-ledger message.
        if (shares <= 0) continue;
        Holding h{.ticker = ticker, .shares = shares};
        h.value = economy::stock_value(st, ticker);
        h.cost = st.stock_cost.get(ticker, 0);
        std::tie(h.pl, h.pl_pct) = economy::position_pl(st, ticker);
        h.div = economy::stock_weekly_div(st, ticker);
        // Without the emptiness test, a holding under an empty ticker would pass for the player's
        // company while company_ticker is empty.
        h.own = !st.company_ticker.empty() && ticker == st.company_ticker;
        out.push_back(std::move(h));
    }
    // Largest first in all three orders. The sort is stable, so equal rows keep the order of
    // st.stocks instead of swapping places between frames.
    std::stable_sort(out.begin(), out.end(), [sort](const Holding& a, const Holding& b) {
        switch (sort) {
            case Sort::Value:
                return a.value > b.value;
            case Sort::PlPct:
                return a.pl_pct > b.pl_pct;
            case Sort::Div:
                return a.div > b.div;
        }
        // Reached only by a value outside the enum; calling all elements equal leaves the list in
        // its incoming order.
        return false;
    });
    return out;
}

// The page keeps the sort, the bar and the last drawn length, while the scroll offset lives in the
// screen's portfolio_scroll. Drawing fills the screen's chip and row lists with actions, and a
// later press runs them.
class PortfolioPage : public Page {
  public:
    void draw(ChairmanScreen& sc, Surface& s) override {
        // One list serves both the ledger and the dividend panel, so the totals cover exactly the
        // rows that can be scrolled to.
        const std::vector<Holding> held = holdings(sc.state(), sort_);
        draw_ledger(sc, s, held);
        draw_dividends(s, held);
        draw_company(sc, s);
        draw_other_income(sc, s);
    }

    void event(ChairmanScreen& sc, const Event& e) override {
        // A late career holds every stock: the ledger is crossed by the bar and the keys too.
        kit::ScrollList& list = sc.portfolio_scroll;
        // The bar and the keys come before the rows: an event they take ends here and can't also
        // press a trade button. Both measure against content_, the length the player last saw
        // drawn, which is 0 before the first draw.
        if (bar_.handle(e, list, content_, ROWS.h) || list.key(e, content_, ROWS.h)) return;
        if (list.wheel(e)) return;
        sc.rows.click(e);
    }

  private:
    void draw_ledger(ChairmanScreen& sc, Surface& s, const std::vector<Holding>& held) {
        const Palette& p = pal();
        const GameState& st = sc.state();
        const Pointer mouse = sc.pointer();
        draw_panel(s, LEDGER, {.color = p.BG_INSET, .radius = 8, .shadow = false});
        panel_title(s, "Stock Holdings", PointF(44, 212), 18);

        // The sort keeps the scroll: these chips change only the order.
        int x = 228;
        for (int i = 0; i < 3; ++i) {
            // The chip is as wide as its label needs, so x moves on from its real right edge plus
            // 6 rather than by a fixed step.
            const Rect chip{x, 212, kit::pill_width(SORT_LABELS[i], 10, 18), 22};
            const bool active = static_cast<int>(sort_) == i;
            kit::flat_button(s, chip, SORT_LABELS[i],
                             {.fill = active ? p.GOLD : p.BG_PANEL,
                              .text = active ? text_on(p.GOLD) : p.TEXT_MUTED,
                              .border = active ? std::nullopt : std::optional<Color>(p.BORDER),
                              .radius = 11,
                              .size = 10});
            // The action only stores the new order; the next draw passes it to holdings(). The
            // index is captured by value because the loop variable is gone by the time of the
            // press.
            sc.chips.add(chip, [this, i] { sort_ = static_cast<Sort>(i); });
            x = chip.right() + 6;
        }
        draw_text(s,
                  "quick trade = \xC2\xB1"
                  "25% of position",
                  PointF(760, 222), {.size = 11, .color = p.TEXT_DIM, .right = true});

        const TextStyle caption{.size = 10, .color = p.TEXT_DIM, .bold = true};
        draw_text(s, "TICKER", PointF(44, 240), caption);
        // Each number is the right edge of a column. The row code below repeats 278, 408, 528 and
        // 636, so a column moves only if both places change.
        const std::pair<const char*, int> right_captions[] = {
            {"SHARES", 278}, {"VALUE", 408}, {"P/L", 528}, {"DIV / WK", 636}};
        for (const auto& [label, rx] : right_captions) {
            TextStyle c = caption;
            c.right = true;
            draw_text(s, label, PointF(rx, 240), c);
        }
        draw::rect(s, p.BORDER, Rect{40, 258, 724, 1});

        // Set before the empty check, so that an emptied ledger leaves 0 here and the events don't
        // go on scrolling by the old length.
        content_ = static_cast<int>(held.size()) * PITCH;
        if (held.empty()) {
            draw_text(s, "You don't own any stocks yet.", PointF(402, 322),
                      {.size = 14, .color = p.TEXT_DIM, .center = true});
            // Leaving here skips list_extent as well, so the screen's flags stay cleared and no
            // wheel hint appears under an empty ledger.
            return;
        }
        kit::ScrollList& scroll = sc.portfolio_scroll;
        const int content = content_;
        // The list may have become shorter since the last frame, for instance when a holding was
        // sold out, so the offset is brought into range before the bar and the rows use it.
        scroll.clamp(content, ROWS.h);
        // Tells the screen how long the list is against its window, from which it decides on the
        // wheel hint.
        sc.list_extent(content, ROWS.h);
        bar_.draw(s, content, ROWS.h, scroll.offset, mouse);
        // Cards cut by the top or bottom edge would otherwise paint over the captions and the
        // panel's border.
        kit::ClipScope clip(s, ROWS);
        scroll.visible_rows(held.size(), ROWS.y, PITCH, 40, ROWS, [&](size_t i, int y) {
            const Holding& h = held[i];
            const Rect card{40, y, 724, 40};
            draw::rect(s, p.BG_PANEL, card, 0, 6);
            if (h.own) draw::rect(s, p.GOLD, card, 1, 6);
            draw_text(s, h.ticker, PointF(card.x + 10, y + 5),
                      {.size = 16, .color = h.own ? p.GOLD : p.TEXT, .bold = true, .mono = true});

            // Draws a text that ends at rx, dy below the card's top, and returns the rectangle it
            // covered; the average cost uses that result to limit the name beside it.
            const auto right = [&](std::string_view text, int rx, int dy, TextStyle style) {
                style.right = true;
                return draw_text(s, text, PointF(rx, y + dy), style);
            };
            right(commas(h.shares), 278, 6, {.size = 13, .color = p.TEXT, .mono = true});
            // Drawn ahead of the name line, because its left edge decides how much room the name
            // gets.
            const Rect avg =
                right(std::string("@").append(money(trunc_money(economy::avg_cost(st, h.ticker)))),
                      278, 27, {.size = 10, .color = p.TEXT_DIM, .mono = true});
            // The name line ends short of the average cost beside it: the name gives way, the
            // company mark stays whole.
            const std::string& name = economy::stock_meta(st, h.ticker).name;
            // Counted in characters, not bytes, so a multi-byte letter is never split. This is the
            // first cut, to 20 characters; fit_text below may shorten the name again by pixels.
            std::string shown(utf8::first(name, 20));
            if (utf8::length(name) > 20) shown += "\u2026";
            const TextStyle name_font{.size = 11, .color = h.own ? p.GOLD : p.TEXT_MUTED};
            const std::string mark = h.own ? "   \u00B7 YOUR COMPANY" : "";
            const int mark_w = mark.empty() ? 0 : measure_text(mark, name_font).w;
            // The name starts at x 50. If the average cost begins at 230 and there is no mark, 230
            // - 8 - 50 leaves 172 pixels; a mark 90 wide would reduce that to 82.
            const int room = avg.x - NAME_GAP - (card.x + 10) - mark_w;
            draw_text(s, fit_text(shown, name_font, room) + mark, PointF(card.x + 10, y + 26),
                      name_font);
            right(money_short(h.value), 408, 6,
                  {.size = 14, .color = p.TEXT, .bold = true, .mono = true});
            right("cost " + money_short(h.cost), 408, 27,
                  {.size = 10, .color = p.TEXT_DIM, .mono = true});
            // Breaking even counts as a gain and shows green. The percentage below takes the same
            // colour, so the two lines can't disagree.
            const Color pl_color = h.pl >= 0 ? p.GREEN : p.RED;
            right(signed_money(h.pl, Flow::Net, MoneyText::Short), 528, 6,
                  {.size = 13, .color = pl_color, .bold = true, .mono = true});
            right(signed_pct(h.pl_pct, 0), 528, 27, {.size = 10, .color = pl_color, .mono = true});
            right(
                h.div > 0 ? money_short(h.div) : std::string(EMDASH), 636, 14,
                {.size = 13, .color = h.div > 0 ? p.GOLD : p.TEXT_DIM, .bold = true, .mono = true});

            // A quarter of the position, never less than one share.
            const int64_t lot = std::max<int64_t>(1, h.shares / 4);
            // The card ends at 764, which puts BUY at 646 to 698 and SELL at 704 to 756, 10 pixels
            // clear of the dividend column's right edge at 636.
            const Rect buy{card.right() - 118, y + 7, 52, 26};
            const Rect sell{card.right() - 60, y + 7, 52, 26};
            // Only the part of a button inside ROWS can light up, matching the clipped hit areas
            // added below.
            const bool buy_hover = mouse.over(buy.intersect(ROWS));
            const bool sell_hover = mouse.over(sell.intersect(ROWS));
            const Color buy_fill = kit::hover_fill(p.GREEN, buy_hover, 25);
            kit::flat_button(
                s, buy, "BUY",
                {.fill = buy_fill, .text = text_on(buy_fill), .radius = 6, .size = 11});
            kit::flat_button(s, sell, "SELL",
                             {.fill = sell_hover ? p.BG_PANEL_HI : p.BG_PANEL,
                              .text = p.RED,
                              .border = p.RED,
                              .radius = 6,
                              .size = 11});
            // The actions run after this draw has ended and its list of holdings is gone, so they
            // take a copy of the ticker and a pointer to the screen, not the row h.
            ChairmanScreen* screen = &sc;
            const std::string ticker = h.ticker;
            // The lot is fixed when the row is drawn. With 100 shares both buttons trade 25; after
            // selling those, the next draw offers 75 / 4 = 18. Three shares give 0, raised to 1,
            // so a small position can still be sold down to nothing.
            if (kit::Hit* hit = sc.rows.add_clipped(buy, ROWS, "buy", lot, ticker))
                hit->action = [screen, ticker, lot] {
                    // The result goes to flash whether the trade went through or not, so a refusal
                    // takes the same path as a success.
                    const OpResult r = perform(screen->game, "buy_stock", {ticker, lot});
                    screen->flash(r);
                };
            if (kit::Hit* hit = sc.rows.add_clipped(sell, ROWS, "sell", lot, ticker))
                hit->action = [screen, ticker, lot] {
                    const OpResult r = perform(screen->game, "sell_stock", {ticker, lot});
                    screen->flash(r);
                };
        });
    }

    // Sums the rows in hand instead of asking the career again, so an empty ledger simply shows
    // zeros, with the zero P/L in green.
    void draw_dividends(Surface& s, const std::vector<Holding>& held) {
        const Palette& p = pal();
        // A holding at the int64 end keeps its total there, however the others add up.
        SatSum div_sum, value_sum, pl_sum;
        for (const Holding& h : held) {
            div_sum.add(h.div);
            value_sum.add(h.value);
            pl_sum.add(h.pl);
        }
        const int64_t div = div_sum.value(), value = value_sum.value(), pl = pl_sum.value();
        draw_panel(s, Rect{788, 202, 464, 118}, {.accent = p.GOLD});
        draw_text(s, "STOCK DIVIDENDS / WEEK", PointF(804, 214),
                  {.size = 11, .color = p.TEXT_MUTED, .bold = true});
        draw_text(s, money(div), PointF(804, 232),
                  {.size = 30, .color = p.GOLD, .bold = true, .mono = true});
        draw_text(s, "Portfolio value " + money_short(value), PointF(804, 274),
                  {.size = 12, .color = p.TEXT_MUTED});
        draw_text(s, "Unrealized P/L " + signed_money(pl, Flow::Net, MoneyText::Short),
                  PointF(804, 294), {.size = 12, .color = pl >= 0 ? p.GREEN : p.RED, .bold = true});
    }

    // Shows the market figures once the company is listed and an invitation to go public until
    // then. The button stays in both cases and opens the same screen under a different label.
    void draw_company(ChairmanScreen& sc, Surface& s) {
        const Palette& p = pal();
        const GameState& st = sc.state();
        const Color team = livery(st);
        draw_panel(s, Rect{788, 330, 464, 150}, {.accent = team});
        draw_text(s, "MY COMPANY", PointF(804, 342),
                  {.size = 11, .color = p.TEXT_MUTED, .bold = true});
        const TextStyle name_font{.size = 20, .color = p.TEXT, .bold = true};
        draw_text(s, fit_text(st.team.name, name_font, 464 - 32), PointF(804, 360), name_font);

        const TextStyle line{.size = 12, .color = p.TEXT_MUTED};
        const std::string sep = std::string("  ") + MIDDOT + "  ";
        // Both tests are needed: at() below throws for a ticker that dyn_stocks doesn't hold.
        const bool listed = !st.company_ticker.empty() && st.dyn_stocks.contains(st.company_ticker);
        if (listed) {
            const std::string& ticker = st.company_ticker;
            const Listing& listing = st.dyn_stocks.at(ticker);
            const double price = economy::live_price(st, ticker);
            draw_text(s, std::string("PUBLIC ") + MIDDOT + " " + ticker, PointF(1236, 362),
                      {.size = 14, .color = p.GOLD, .bold = true, .right = true, .mono = true});
            // The market cap multiplies the untruncated price and is cut to whole money only at
            // the end, so it can differ from the share count times the price printed beside it. A
            // million shares at 12.5 make 12,500,000.
            draw_text(s,
                      "Share price " + money(trunc_money(price)) + sep + "Mkt cap " +
                          money_short(trunc_money(static_cast<double>(listing.float_) * price)),
                      PointF(804, 392), line);
            // A player who holds none of the company's shares reads as 0. The yield is stored as a
            // fraction: 0.035 prints as 3.5%.
            draw_text(s,
                      "Your stake: " + commas(st.stocks.get(ticker, 0)) + " sh" + sep +
                          "Dividend " + percent(listing.yield * 100, 1) + "/yr",
                      PointF(804, 414), line);
        } else {
            draw_text(s, "PRIVATE", PointF(1236, 362),
                      {.size = 14, .color = p.TEXT_MUTED, .bold = true, .right = true});
            draw_text(s, "Take your company public to raise capital", PointF(804, 394), line);
            draw_text(s, "and pay yourself dividends per share.", PointF(804, 414), line);
        }

        const Rect button{804, 434, 432, 34};
        const Color fill = kit::hover_fill(team, sc.pointer().over(button), 20);
        kit::flat_button(s, button, listed ? "MANAGE COMPANY & DIVIDEND" : "IPO / RENAME COMPANY",
                         {.fill = fill, .text = text_on(fill), .radius = 4, .size = 14});
        Game* g = &sc.game;
        // Added unclipped, since the button lies outside the scrolling rows. It shares their hit
        // list, so the page's event() reaches it through the same rows.click.
        sc.rows.add(button, [g] { g->change_screen(open_screen(ScreenId::Company, *g), true); });
    }

    // Businesses, property and clubs show the weekly amounts of the finance report. Ventures show
    // what they are worth instead, hence "val" in place of "/wk".
    void draw_other_income(ChairmanScreen& sc, Surface& s) {
        const Palette& p = pal();
        const GameState& st = sc.state();
        const economy::FinanceReport f = economy::finance_report(st);
        draw_panel(s, Rect{788, 490, 464, 256});
        draw_text(s, "OTHER INCOME ASSETS", PointF(804, 502),
                  {.size = 11, .color = p.TEXT_MUTED, .bold = true});
        struct Line {
            const char* label;
            size_t count;
            std::string amount;
            Color color;
        };
        const Line lines[] = {
            {"Businesses", st.businesses.size(), money_short(f.businesses) + "/wk", p.PURPLE},
            {"Real Estate", st.real_estate.size(), money_short(f.rent) + "/wk", p.CYAN},
            {"Sports Clubs", st.sports_teams.size(), money_short(f.sports) + "/wk", p.BLUE},
            {"Ventures (private)", st.ventures.size(),
             money_short(ventures::portfolio_value(st)) + " val", p.GREEN},
        };
        int y = 528;
        for (const Line& l : lines) {
            draw_text(s, l.label, PointF(804, y), {.size = 13, .color = p.TEXT});
            draw_text(s, std::to_string(l.count), PointF(988, y + 8),
                      {.size = 13, .color = l.color, .bold = true, .center = true, .mono = true});
            draw_text(s, l.amount, PointF(1236, y),
                      {.size = 13, .color = p.TEXT_MUTED, .right = true, .mono = true});
            y += 30;
        }
    }

    Sort sort_ = Sort::Value;
    int content_ = 0;  // the ledger's length as last drawn
    kit::ScrollBar bar_{TRACK};
};

}  // namespace

std::unique_ptr<Page> make_portfolio_page() {
    return std::make_unique<PortfolioPage>();
}

}  // namespace kestavo::chairman
