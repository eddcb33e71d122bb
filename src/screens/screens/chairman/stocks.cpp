/*
 * Shows the stock exchange: a scrolling list of tickers grouped by sector, and a trade card for
 * the selected ticker with its price, figures, position and order ticket. update() rebuilds the
 * list from the game state, keeps the selection on a listed ticker and measures the list's height;
 * event() and draw() then use that height for scrolling. Drawing the list records a hit rectangle
 * for each visible row, and a press looks the ticker up there. BUY and SELL pass the selected
 * ticker and the number in the order field on as actions, and the ticket prices that same number.
 */
#include "screens/chairman/stocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

#include "art/picture_cache.h"
#include "base/money_text.h"
#include "rules/stocks.h"
#include "screens/chairman/catalog.h"
#include "screens/kit/chart.h"
#include "screens/kit/controls.h"
#include "screens/kit/fit.h"
#include "screens/kit/scroll.h"
#include "shell/canvas.h"
#include "shell/draw.h"

namespace kestavo::chairman {

namespace {

using namespace std::string_literals;

constexpr int PX = TRADE_RECT.x + 20;  // the card's left edge
constexpr int PW = 472;                // and its inner width
constexpr int PR = PX + PW;
// Room the sparkline keeps from the card's names and figures, and the least width worth a line.
constexpr int SPARK_GAP = 16;
constexpr int SPARK_MIN_W = 60;
// The order matters: quantity() switches on the index, so 3 must stay MAX, and OWNED is reached
// through its default case.
constexpr std::array<const char*, 5> QTY = {"100", "1K", "10K", "MAX", "OWNED"};

// Sparklines by colour and history: a history changes once a week, the card is drawn every frame.
art::PictureCache& spark_pictures() {
    static art::PictureCache cache(16);
    return cache;
}

// A ticker without an entry counts as zero shares, so callers need not tell it from an entry of
// zero.
int64_t held(const GameState& st, std::string_view ticker) {
    auto it = st.stocks.find(ticker);
    return it == st.stocks.end() ? 0 : it->second;
}

// (live price / previous price - 1) x 100; the previous price is the live one when absent.
double week_change(const GameState& st, std::string_view ticker) {
    const double live = economy::live_price(st, ticker);
    auto it = st.stock_prev.find(ticker);
    const double prev = it == st.stock_prev.end() ? live : it->second;
    // Avoids a division by zero; the week then reads as flat. Otherwise a live price of 110
    // against 100 gives (1.1 - 1) x 100 = 10.
    if (prev == 0.0) return 0.0;
    return (live / prev - 1.0) * 100.0;
}

// Returns a reference into the state, or to one shared empty vector when the ticker has no
// history, so there is no copy per frame. Do not keep it past a change to the state.
const std::vector<double>& history(const GameState& st, std::string_view ticker) {
    static const std::vector<double> none;
    auto it = st.stock_hist.find(ticker);
    return it == st.stock_hist.end() ? none : it->second;
}

// Falls back to the float when shares_out is not positive. The result can still be zero, so test
// it before dividing by it.
int64_t outstanding(const Listing& l) {
    return l.shares_out > 0 ? l.shares_out : l.float_;
}

// No change counts as a gain and is drawn green.
Color change_color(double change) {
    return change >= 0 ? pal().GREEN : pal().RED;
}

}  // namespace

// Reads the digits and skips every other character, so "1,250" gives 1250 and a text without
// digits gives 0. The result is not negative and stops at INT64_MAX.
int64_t order_size(std::string_view text) {
    int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        // A field holds at most ten characters; saturate rather than wrap all the same.
        if (n > (INT64_MAX - 9) / 10) return INT64_MAX;
        // The test above leaves room for the largest digit: n x 10 + 9 still fits in 64 bits.
        n = n * 10 + (c - '0');
    }
    return n;
}

// Flattens the stocks into one list: a header for each sector, followed by its tickers from the
// largest market cap down. DIVERSIFIED comes first when it exists, the other sectors follow
// alphabetically. A sector is created by its first stock, so no header stands without rows.
std::vector<TerminalEntry> terminal_list(const GameState& state) {
    struct Item {
        std::string ticker;
        double cap;  // unsaturated, so caps past the int64 end still order
    };
    std::map<std::string, std::vector<Item>> sectors;  // sorted A to Z
    for (const auto& [ticker, listing] : economy::all_stocks(state))
        sectors[economy::sector_of(listing.industry)].push_back(
            {ticker, economy::market_cap_wide(state, ticker)});
    std::vector<std::string> order;
    if (sectors.contains("DIVERSIFIED")) order.push_back("DIVERSIFIED");
    for (const auto& [sector, items] : sectors)
        if (sector != "DIVERSIFIED") order.push_back(sector);

    std::vector<TerminalEntry> out;
    for (const std::string& sector : order) {
        auto& items = sectors[sector];
        // The sort is stable, so stocks with equal caps keep the order in which all_stocks() gave
        // them.
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.cap > b.cap; });
        out.push_back({true, sector});
        for (const Item& i : items) out.push_back({false, i.ticker});
    }
    return out;
}

// Both button rows fill the card's inner width: BUY and SELL take 231 + 10 + 231 = 472, and the
// five quantity buttons, 96 apart and 88 wide, end at 4 x 96 + 88 = 472. The buttons get empty
// callbacks, since event() acts on what their handle_event() returns.
StocksPage::StocksPage()
    : field_(Rect{PX, 566, PW, 46}, "100", "number of shares", 10, 22),
      buy_(Rect{PX, 672, 231, 54}, "BUY", {}, pal().GREEN, Color(10, 30, 20), 18),
      sell_(Rect{PX + 241, 672, 231, 54}, "SELL", {}, pal().RED, std::nullopt, 18) {
    for (size_t i = 0; i < QTY.size(); ++i)
        qty_.emplace_back(Rect{PX + static_cast<int>(i) * 96, 624, 88, 38}, QTY[i],
                          std::function<void()>{}, std::nullopt, std::nullopt, 13);
}

// Searches list_, so it has to run after the list is rebuilt for the current state. The drawing
// code looks up the selected ticker's listing without checking that it is still there.
void StocksPage::select_present() {
    // A startup bought out (or the company taken private) while it was shown leaves no
    // price to read: fall back to the flagship, which never leaves.
    const bool listed = std::any_of(list_.begin(), list_.end(), [&](const TerminalEntry& e) {
        // A header's text is a sector name, so it does not count as a match for a ticker.
        return !e.header && e.text == selected_;
    });
    if (!listed) selected_ = "VRB";
}

// Puts a share count into the order field, replacing what was typed. Nothing is traded until BUY
// or SELL is pressed. `which` is an index into QTY.
void StocksPage::quantity(ChairmanScreen& screen, size_t which) {
    const GameState& st = screen.state();
    int64_t n = 0;
    switch (which) {
        case 0:
            n = 100;
            break;
        case 1:
            n = 1000;
            break;
        case 2:
            n = 10000;
            break;
        case 3: {
            const double price = economy::live_price(st, selected_);
            // MAX is the smaller of the shares still available and the whole shares that cash can
            // buy. Cash of 1,050 at a price of 100 gives floor(10.5) = 10, or less if fewer shares
            // are available. Negative cash counts as zero, and a price that is not positive gives
            // 0 instead of a division by it.
            const int64_t affordable =
                price > 0 ? economy::sat_i64(std::floor(
                                static_cast<double>(std::max<int64_t>(0, st.team.cash)) / price))
                          : 0;
            n = std::min(economy::stock_available(st, selected_), affordable);
            break;
        }
        default:
            n = held(st, selected_);
            break;
    }
    field_.value = std::to_string(n);
}

// The scroll bar is asked first, then the list's keys; an event either of them takes goes no
// further, so dragging the bar does not also press a row or button. The remaining event is offered
// to the field and to every button.
void StocksPage::event(ChairmanScreen& screen, const Event& e) {
    // The exchange's fifty-odd tickers, crossed by the bar and, unless typing, the keys.
    if (bar_.handle(e, screen.scroll(), list_h_, LIST_RECT.h)) return;
    if (!field_.active && screen.scroll().key(e, list_h_, LIST_RECT.h)) return;
    field_.handle_event(e);
    for (size_t i = 0; i < qty_.size(); ++i) {
        if (qty_[i].handle_event(e)) quantity(screen, i);
        qty_[i].hover = false;  // the quantity buttons do not light up
    }
    // The order is parsed from the field at the moment of the click, so it carries whatever typing
    // or a quantity button last left there.
    if (buy_.handle_event(e)) act(screen, "buy_stock", {selected_, order_size(field_.value)});
    if (sell_.handle_event(e)) act(screen, "sell_stock", {selected_, order_size(field_.value)});
    if (e.is_left_press()) {
        // The rectangles are those recorded by the last draw, and the hit's key is the ticker
        // itself. The new selection shows on the card at the next draw.
        if (auto hit = screen.rows.pressed(e); hit && hit->kind == "ticker") selected_ = hit->key;
    } else {
        screen.scroll().wheel(e);
    }
}

// The steps depend on each other: select_present() searches the new list, and the scroll can be
// clamped only once the new height is known, because the list may have become shorter since the
// last update.
void StocksPage::update(ChairmanScreen& screen, int dt) {
    const GameState& st = screen.state();
    list_ = terminal_list(st);
    select_present();
    field_.update(dt);
    for (Button& b : qty_) b.update(dt);
    buy_.update(dt);
    sell_.update(dt);

    // The 12 is the list's padding: draw_list() starts 6 below the top edge, which leaves 6 under
    // the last row. The heights added here must match those draw_list() steps by, or the scroll
    // range no longer fits the picture.
    list_h_ = 12;
    for (const TerminalEntry& entry : list_) list_h_ += entry.header ? SECTOR_HDR_H : STOCK_ROW_H;
    screen.scroll().clamp(list_h_, LIST_RECT.h);
}

// The list goes first so that the bar lies over it. All three list calls use the height from the
// last update.
void StocksPage::draw(ChairmanScreen& screen, Surface& s) {
    screen.list_extent(list_h_, LIST_RECT.h);
    draw_list(screen, s);
    const int offset = screen.scroll().offset;
    bar_.draw(s, list_h_, LIST_RECT.h, offset, screen.pointer());
    draw_card(screen, s);
}

void StocksPage::draw_list(ChairmanScreen& screen, Surface& s) const {
    const Palette& p = pal();
    // Rows that cross the top or bottom edge are drawn whole and cut here.
    kit::ClipScope clip(s, LIST_RECT);
    int y = LIST_RECT.y + 6 - screen.scroll().offset;
    for (const TerminalEntry& entry : list_) {
        const int h = entry.header ? SECTOR_HDR_H : STOCK_ROW_H;
        // Skips rows wholly outside the list, for drawing and for hits alike; one whose bottom
        // just touches the top edge is already out. y still advances below, so the rows that
        // follow keep their places.
        if (y + h > LIST_RECT.y && y < LIST_RECT.bottom()) {
            if (entry.header) {
                draw_text(s, entry.text, PointF(LIST_RECT.x + 16, y + 10),
                          {.size = 10, .color = p.GOLD, .bold = true, .tracking = 3});
                draw::rect(s, p.BORDER, Rect{LIST_RECT.x + 16, y + 25, 668, 1});
            } else {
                draw_row(screen, s, entry.text, y);
                // The same 688 by 50 box that draw_row() paints, limited to the list so that the
                // hidden part of a row takes no clicks. Change both together.
                screen.rows.add_clipped(Rect{LIST_RECT.x + 6, y, 688, 50}, LIST_RECT, "ticker", 0,
                                        entry.text);
            }
        }
        y += h;
    }
}

void StocksPage::draw_row(ChairmanScreen& screen, Surface& s, const std::string& ticker,
                          int y) const {
    const Palette& p = pal();
    const GameState& st = screen.state();
    const Listing& meta = economy::stock_meta(st, ticker);
    const Rect card{LIST_RECT.x + 6, y, 688, 50};
    const bool selected = ticker == selected_;
    draw::rect(s, selected ? p.BG_PANEL_HI : p.BG, card, 0, 8);
    // The selected row keeps its gold frame even under the pointer. Hover is tested against the
    // visible part of the card only, so a pointer outside the list does not light a half-scrolled
    // row.
    if (selected)
        draw::rect(s, p.GOLD, card, 2, 8);
    else if (screen.pointer().over(card.intersect(LIST_RECT)))
        draw::rect(s, p.BORDER, card, 1, 8);

    draw_text(s, ticker, PointF(card.x + 16, card.y + 7),
              {.size = 18, .color = p.TEXT, .bold = true});
    draw_text(s, cut_name(meta.name, 24, 23), PointF(card.x + 76, card.y + 10),
              {.size = 14, .color = p.TEXT_MUTED});
    std::string second = meta.industry.empty() ? "" : meta.industry + "  " + MIDDOT + "  ";
    second += "div " + fixed(meta.yield * 100, 1) + "%";
    // The drawn text's rectangle is kept because the badge is placed 10 to the right of it.
    const Rect line = draw_text(s, second, PointF(card.x + 76, card.y + 30),
                                {.size = 12, .color = meta.yield != 0.0 ? p.GOLD : p.TEXT_DIM});
    std::string badge;
    Color fill;
    // A row carries at most one badge and the first match wins: a new listing with a growth of
    // 0.01 shows IPO, not HOT. A yield of 0.08 reads "div 8.0%" and earns HI-DIV only if neither
    // earlier test held. An absent ipo flag counts as false.
    if (meta.ipo.value_or(false)) {
        badge = "IPO", fill = p.CYAN;
    } else if (meta.growth_or_default() >= 0.007) {
        badge = "HOT", fill = p.ACCENT;
    } else if (meta.yield >= 0.07) {
        badge = "HI-DIV", fill = p.GOLD;
    }
    if (!badge.empty()) {
        const Rect r{line.right() + 10, card.y + 29, kit::pill_width(badge, 10, 12), 15};
        draw::rect(s, fill, r, 0, 7);
        draw_text(s, badge, r.center(),
                  {.size = 10, .color = text_on(fill), .bold = true, .center = true});
    }

    const double change = week_change(st, ticker);
    draw_text(s, money(economy::live_price(st, ticker)), PointF(card.right() - 190, card.y + 8),
              {.size = 16, .color = p.TEXT, .bold = true, .right = true, .mono = true});
    draw_text(s, signed_pct(change, 1), PointF(card.right() - 190, card.y + 32),
              {.size = 12, .color = change_color(change), .right = true, .mono = true});

    // Rows without shares leave this column blank. It starts 8 right of the price's right edge
    // (190 against 182 from the card's edge) and, being 166 wide, ends 16 short of that edge,
    // where its texts are aligned.
    if (const int64_t shares = held(st, ticker); shares > 0) {
        // The holding's column, between the price and the card's edge.
        const Rect held_col{card.right() - 182, card.y + 4, 166, card.h - 6};
        kit::boxed_text(s, commas(shares) + " sh", PointF(card.right() - 16, card.y + 8),
                        {.size = 12, .color = p.GOLD, .bold = true, .right = true, .mono = true},
                        held_col, {.shorter = {count_short(shares) + " sh"}});
        const auto [pl, pct] = economy::position_pl(st, ticker);
        kit::boxed_text(
            s, signed_money(pl, Flow::Net, MoneyText::Short) + " (" + signed_pct(pct, 0) + ")",
            PointF(card.right() - 16, card.y + 30),
            {.size = 11,
             .color = pl >= 0 ? p.GREEN : p.RED,
             .bold = true,
             .right = true,
             .mono = true},
            held_col, {.min_size = 9});
    }
}

// Draws the panel and its header, then hands over to the figures, the position and the ticket,
// from top to bottom. The header's texts are measured before they are drawn, because the sparkline
// gets only the room they leave.
void StocksPage::draw_card(ChairmanScreen& screen, Surface& s) {
    const Palette& p = pal();
    const GameState& st = screen.state();
    const Listing& meta = economy::stock_meta(st, selected_);
    const int y = TRADE_RECT.y;
    draw_panel(s, TRADE_RECT, {.color = p.BG, .shadow = false});

    const double live = economy::live_price(st, selected_);
    const double change = week_change(st, selected_);
    const TextStyle ticker_font{.size = 30, .color = p.TEXT, .bold = true};
    const TextStyle name_font{.size = 14, .color = p.TEXT_MUTED};
    const TextStyle price_font{.size = 24, .color = p.TEXT, .bold = true, .right = true};
    const TextStyle change_font{.size = 13, .color = change_color(change), .right = true};
    const std::string price = money(live);
    const std::string change_text = signed_pct(change, 2) + " this week";

    // The sparkline runs between the names on the left and the price on the right, never
    // through them.
    const int spark_x =
        PX +
        std::max(measure_text(selected_, ticker_font).w, measure_text(meta.name, name_font).w) +
        SPARK_GAP;
    const int spark_r =
        PR - std::max(measure_text(price, price_font).w, measure_text(change_text, change_font).w) -
        SPARK_GAP;
    const int spark_w = spark_r - spark_x;
    const std::vector<double>& hist = history(st, selected_);
    // A line needs two points. A long name beside a wide price can make the width small or even
    // negative; the sparkline is then left out and the texts stay as they are.
    if (hist.size() >= 2 && spark_w >= SPARK_MIN_W) {
        // The colour compares the ends of the whole history, so it can differ from that of the
        // weekly change beside it.
        const Color c = hist.back() >= hist.front() ? p.GREEN : p.RED;
        const int k = s.scale();
        constexpr int M = 3;  // room for the line's smoothing round the plot
        // The key holds what varies in the picture: scale, width, colour and the raw bytes of the
        // history. A new price therefore gives a new key, while an unchanged history finds its
        // picture again. Anything else the drawing comes to depend on must be added here, or an
        // outdated picture would be shown.
        std::string key = "spark:" + std::to_string(k) + ":" + std::to_string(spark_w) + ":" +
                          art::colour_key(c) + ":";
        key.append(reinterpret_cast<const char*>(hist.data()), hist.size() * sizeof(double));
        const SurfacePtr spark = spark_pictures().get(key, [&] {
            auto layer = Canvas::make(spark_w + 2 * M, 66 + 2 * M, k, true);
            kit::LineChart chart{.plot = Rect{M, M, spark_w, 66},
                                 .series = {{hist, c.with_alpha(110)}},
                                 .grid_lines = 0,
                                 .line_width = 0,
                                 .antialias = true};
            // Two points are drawn as a bare line; the faint area under it needs at least three.
            if (hist.size() >= 3) chart.fill = c.with_alpha(22);
            kit::draw_line_chart(*layer, chart);
            return layer;
        });
        // The position is scaled by hand to match the layer, which was made at scale k. Taking M
        // off puts the plot, not its padding, at spark_x: with k = 2 and spark_x = 900 the blit
        // starts at (900 - 3) x 2 = 1794.
        s.blit_real(*spark, (spark_x - M) * k, (y + 10 - M) * k);
    }

    draw_text(s, selected_, PointF(PX, y + 16), ticker_font);
    draw_text(s, meta.name, PointF(PX, y + 54), name_font);
    draw_text(s, price, PointF(PR, y + 18), price_font);
    draw_text(s, change_text, PointF(PR, y + 55), change_font);
    draw::rect(s, p.BORDER, Rect{PX, y + 82, PW, 1});

    draw_figures(screen, s);
    draw_position(screen, s);
    draw_ticket(screen, s);
}

void StocksPage::draw_figures(ChairmanScreen& screen, Surface& s) const {
    const Palette& p = pal();
    const GameState& st = screen.state();
    const Listing& meta = economy::stock_meta(st, selected_);
    const double live = economy::live_price(st, selected_);
    const int64_t shares = held(st, selected_);
    const int64_t out = outstanding(meta);

    const double g = meta.growth_or_default();
    // The first threshold met decides, and each includes its own value: a growth of 0.003 is
    // Strong, 0.0008 is Steady and 0.0005 falls through to Income play. EXPLOSIVE starts at the
    // same 0.007 as the list's HOT badge.
    const auto [outlook, outlook_color] = g >= 0.007    ? std::pair{"EXPLOSIVE", p.ACCENT}
                                          : g >= 0.0025 ? std::pair{"Strong", p.GREEN}
                                          : g >= 0.0008 ? std::pair{"Steady", p.TEXT}
                                                        : std::pair{"Income play", p.GOLD};
    std::string holder;
    const std::string& manager = st.manager.name;
    // The first claim wins: the player's own company, then a tycoon's recorded stake, then the
    // player from 4% of the shares up, and otherwise Institutions. With 1,000,000 shares
    // outstanding the player needs 40,000, and is still not named where a tycoon holds a stake.
    if (meta.player.value_or(false)) {
        holder = manager + " (founder)";
    } else if (const economy::TycoonHolding* h = economy::stake_holder(selected_)) {
        holder = std::string(h->tycoon) + " " + fixed(h->fraction * 100, 0) + "%";
    } else if (out > 0 && static_cast<double>(shares) >= 0.04 * static_cast<double>(out)) {
        holder = manager + " (you)";
    } else {
        holder = "Institutions";
    }
    std::string stake = EMDASH;
    if (shares > 0 && out > 0) {
        const double pct = static_cast<double>(shares) / static_cast<double>(out) * 100;
        // Two decimals would show a tiny stake as nothing: 40 shares of 1,000,000 are 0.004%,
        // which would read 0.00%.
        stake = pct < 0.01 ? "<0.01%" : fixed(pct, 2) + "%";
    }

    const std::vector<double>& hist = history(st, selected_);
    // At most the last 60 entries count, and the label tells how many there were: 25 entries read
    // "25W high", 200 read "60W high". Limiting n to the size also keeps hist.end() - n inside the
    // vector. An empty history shows the live price as both high and low.
    const size_t n = std::min<size_t>(hist.size(), 60);
    const double hi = hist.empty() ? live : *std::max_element(hist.end() - n, hist.end());
    const double lo = hist.empty() ? live : *std::min_element(hist.end() - n, hist.end());
    const std::optional<double> pe = economy::stock_pe(st, selected_);
    const std::string weeks = std::to_string(n) + "W ";

    struct Figure {
        std::string label, value;
        Color color;
        kit::Fit fit = {};
    };
    const std::array<std::pair<Figure, Figure>, 5> rows = {{
        {{"Industry", meta.industry.empty() ? EMDASH : meta.industry, p.TEXT},
         {"Mkt cap", money_short(economy::market_cap(st, selected_)), p.GOLD}},
        {{"Dividend", fixed(meta.yield * 100, 1) + "%/yr", meta.yield != 0.0 ? p.GOLD : p.TEXT_DIM},
         {"P/E ratio", pe ? fixed(*pe, 1) : EMDASH, pe ? p.TEXT : p.TEXT_DIM}},
        {{"Outlook", outlook, outlook_color},
         {"Float left",
          count_short(economy::stock_available(st, selected_)) + "/" + count_short(meta.float_) +
              " sh",
          p.CYAN}},
        {{weeks + "high", money(hi), p.TEXT, {.shorter = {money_short(hi)}}},
         {weeks + "low", money(lo), p.TEXT, {.shorter = {money_short(lo)}}}},
        {{"Top holder", cut_name(holder, 26, 25), p.GOLD},
         {"Your stake", stake, shares > 0 ? p.TEXT : p.TEXT_DIM}},
    }};
    int y = TRADE_RECT.y + 94;
    // Each value right-aligned at its column's edge, clear of its label.
    auto figure = [&](const Figure& f, int x, int right) {
        // y is captured by reference, so the loop below moves both columns down together. The
        // label's drawn width decides where the value's box may begin.
        const Rect label = draw_text(s, f.label, PointF(x, y), {.size = 12, .color = p.TEXT_MUTED});
        const int from = label.right() + 8;
        kit::boxed_text(s, f.value, PointF(right, y),
                        {.size = 13, .color = f.color, .bold = true, .right = true},
                        Rect{from, y - 2, right - from, 22}, f.fit);
    };
    // Left values end at 990 and right labels start at 1002, which keeps the columns 12 apart. The
    // fifth row lies at 94 + 4 x 25 = 194 below the card's top, clear of the position box at 223.
    for (const auto& [left, right] : rows) {
        figure(left, PX, 990);
        figure(right, 1002, PR);
        y += 25;
    }
}

void StocksPage::draw_position(ChairmanScreen& screen, Surface& s) const {
    const Palette& p = pal();
    const GameState& st = screen.state();
    const Rect box{PX, TRADE_RECT.y + 223, PW, 104};
    draw::rect(s, p.BG_PANEL, box, 0, 10);
    const int64_t shares = held(st, selected_);
    // Without shares there is no cost or profit to show, so the box gets a plain frame and a hint,
    // and the rest is skipped.
    if (shares <= 0) {
        draw::rect(s, p.BORDER, box, 1, 10);
        draw_text(s, "You don't own any shares yet.", PointF(box.centerx(), box.centery() - 16),
                  {.size = 14, .color = p.TEXT_MUTED, .center = true});
        draw_text(s, "Buy some "s + EMDASH + " cost basis, market value and total P&L land here.",
                  PointF(box.centerx(), box.centery() + 8),
                  {.size = 12, .color = p.TEXT_DIM, .center = true});
        return;
    }
    const auto [pl, pct] = economy::position_pl(st, selected_);
    // Breaking even counts as a gain. The same colour is used for the frame and the total P/L.
    const Color tone = pl >= 0 ? p.GREEN : p.RED;
    draw::rect(s, tone, box, 2, 10);
    draw_text(s, "YOUR POSITION", PointF(box.x + 14, box.y + 8),
              {.size = 11, .color = p.TEXT_MUTED, .bold = true});

    // Three columns 148 apart, each value within its column (the last within the box's margin).
    auto column = [&](int i, int top, std::string_view label, const std::string& value,
                      const Color& c, int size, const kit::Fit& fit = {}) {
        // The columns start 14, 162 and 310 into the box. The first two are 138 wide, leaving a
        // gap of 10; the last runs to 472 - 14 = 458 and so is 148 wide.
        const int x = box.x + 14 + i * 148;
        const int right = i < 2 ? x + 138 : box.right() - 14;
        draw_text(s, label, PointF(x, box.y + top),
                  {.size = 10, .color = p.TEXT_DIM, .bold = true});
        kit::boxed_text(s, value, PointF(x, box.y + top + 12),
                        {.size = size, .color = c, .bold = true},
                        Rect{x, box.y + top + 10, right - x, 22}, fit);
    };
    // A holding without a recorded cost is shown with a basis of zero.
    const int64_t cost = [&] {
        auto it = st.stock_cost.find(selected_);
        return it == st.stock_cost.end() ? 0 : it->second;
    }();
    const int64_t avg = economy::sat_i64(economy::avg_cost(st, selected_));
    const int64_t now = economy::sat_i64(economy::live_price(st, selected_));
    column(0, 24, "SHARES", commas(shares), p.TEXT, 14,
           {.shorter = {count_short(shares)}, .min_size = 12});
    column(1, 24, "AVG COST", money(avg), p.GOLD, 14, {.shorter = {money_short(avg)}});
    column(2, 24, "NOW @", money(now), p.TEXT, 14, {.shorter = {money_short(now)}});
    draw::rect(s, p.BORDER, Rect{box.x + 12, box.y + 56, box.w - 24, 1});
    column(0, 62, "COST BASIS", money_short(cost), p.TEXT_MUTED, 15, {.min_size = 12});
    column(1, 62, "MKT VALUE", money_short(economy::stock_value(st, selected_)), p.TEXT, 15,
           {.min_size = 12});
    // A long-held winner's gain runs to five digits of percent: the whole percent, then a
    // smaller font, before anything is cut.
    const std::string pl_text = signed_money(pl, Flow::Net, MoneyText::Short);
    column(2, 62, "TOTAL P/L", pl_text + " (" + signed_pct(pct, 1) + ")", tone, 15,
           {.shorter = {pl_text + " (" + signed_pct(pct, 0) + ")"}, .min_size = 12});
}

void StocksPage::draw_ticket(ChairmanScreen& screen, Surface& s) {
    const Palette& p = pal();
    const GameState& st = screen.state();
    // Parsed just as event() does on a click, so the size previewed here is the size that is sent.
    const int64_t order = order_size(field_.value);
    // Multiplied as doubles: order_size() can return INT64_MAX, and an integer product could
    // overflow.
    const int64_t cost =
        economy::sat_i64(static_cast<double>(order) * economy::live_price(st, selected_));
    const Rect label = draw_text(s, "ORDER SIZE", PointF(PX, 540),
                                 {.size = 12, .color = p.TEXT_MUTED, .bold = true});
    // The total turns red once it exceeds the cash, with negative cash counted as zero; a cost
    // equal to the cash still passes. The shorter forms first abbreviate the money and then the
    // share count too.
    kit::boxed_text(s, commas(order) + " sh = " + money(cost), PointF(PR, 538),
                    {.size = 14,
                     .color = cost <= std::max<int64_t>(0, st.team.cash) ? p.TEXT : p.RED,
                     .bold = true,
                     .right = true},
                    Rect{label.right() + 12, 534, PR - label.right() - 12, 24},
                    {.shorter = {commas(order) + " sh = " + money_short(cost),
                                 count_short(order) + " sh = " + money_short(cost)}});
    field_.draw(s);
    for (const Button& b : qty_) b.draw(s);
    // Colours are read when drawing, so a theme switch shows at once.
    buy_.color = p.GREEN;
    sell_.color = p.RED;
    buy_.draw(s);
    sell_.draw(s);
}

std::unique_ptr<Page> make_stocks_page() {
    return std::make_unique<StocksPage>();
}

}  // namespace kestavo::chairman
