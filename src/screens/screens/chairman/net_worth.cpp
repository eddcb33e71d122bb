// NET WORTH: the weekly history as a chart of chosen series, the present asset mix and this
// week's flows.

#include <algorithm>
#include <array>

#include "art/picture_cache.h"
#include "base/money_text.h"
#include "rules/ledger.h"
#include "rules/sim_math.h"
#include "screens/chairman/screen.h"
#include "screens/kit/chart.h"
#include "screens/kit/controls.h"
#include "screens/kit/rows.h"
#include "screens/kit/statement.h"
#include "shell/canvas.h"
#include "shell/draw.h"

namespace kestavo::chairman {

namespace {

// A chart series: the history key, its chip, its mix-card line (none for the total) and colour.
struct Series {
    // Selects the same class in two places, history_series for the chart and class_value for the
    // mix card, so it must suit both.
    std::string_view key;
    std::string_view chip;
    std::string_view line;
    // A function and not a stored colour, so the palette is consulted at each drawing and a change
    // of theme shows at once.
    Color (*color)();
};

// The order sets the chips from left to right, the lines of the mix card from top to bottom and
// the meaning of each index in shown_. The total has to stay first, because the page's constructor
// switches on index 0.
const std::array<Series, 9> NW_SERIES = {{
    {"nw", "NET WORTH", "", [] { return pal().GOLD; }},
    {"cash", "CASH", "Cash", [] { return pal().GREEN; }},
    {"stocks", "STOCKS", "Stocks", [] { return pal().BLUE; }},
    {"re", "REAL ESTATE", "Real Estate", [] { return pal().CYAN; }},
    {"biz", "BUSINESS", "Business", [] { return pal().PURPLE; }},
    {"sports", "SPORTS", "Sports", [] { return Color(176, 96, 150); }},
    {"lux", "LIFESTYLE", "Lifestyle", [] { return Color(140, 68, 48); }},
    {"vent", "VENTURES", "Ventures", [] { return pal().ACCENT; }},
    {"motors", "MOTORS", "Motorcar Div.", [] { return Color(196, 122, 52); }},
}};

// The plot lies inside CHART_PANEL, both in page coordinates. The 70 pixels to its left leave room
// for the grid labels.
constexpr Rect CHART{98, 284, 760, 414};
constexpr Rect CHART_PANEL{28, 202, 850, 544};

// The chart's panel for each history and choice of series: stroking eight 200-week lines
// costs more than the rest of the page.
art::PictureCache& chart_pictures() {
    // One cache for the whole program, not one per page, so pictures survive when the page is made
    // anew.
    static art::PictureCache cache(4);
    return cache;
}

// Returns long double so that a class worth more than int64 can hold keeps its size for the share.
// An unlisted key gives 0; that includes the total's key, which draw_mix never asks for because it
// skips that line.
long double class_value(const economy::AssetWorth& a, std::string_view key) {
    if (key == "cash") return a.cash;
    if (key == "stocks") return a.stocks;
    if (key == "re") return a.re;
    if (key == "biz") return a.biz;
    if (key == "sports") return a.sports;
    if (key == "lux") return a.lux;
    if (key == "vent") return a.vent;
    if (key == "motors") return a.motors;
    return 0;
}

// The chips choose which history series are drawn, and that choice is the page's only state. The
// mix card and this week's flows are worked out from the career at every draw and ignore it.
class NetWorthPage : public Page {
  public:
    // Starts with one series shown; toggle never hides the last, so the chart always has at least
    // one line to draw.
    NetWorthPage() { shown_[0] = true; }

    void draw(ChairmanScreen& sc, Surface& s) override {
        draw_chart(sc, s);
        draw_mix(sc, s);
        draw_this_week(sc, s);
    }

    void event(ChairmanScreen& sc, const Event& e) override {
        if (sc.portfolio_scroll.wheel(e)) return;  // as on PORTFOLIO
        sc.rows.click(e);
    }

    // Shows or hides a series; the last one shown stays.
    void toggle(size_t i) {
        // Refuses only when the series is shown and is the only one; showing another is always
        // allowed.
        if (shown_[i] && std::count(shown_.begin(), shown_.end(), true) == 1) return;
        shown_[i] = !shown_[i];
    }

  private:
    void draw_chart(ChairmanScreen& sc, Surface& s) {
        const Palette& p = pal();
        const std::vector<HistoryEntry>& history = sc.state().history;
        kit::LineChart chart;
        chart.plot = CHART;
        // The same index reads the table and shown_, so the chosen lines are added in table order
        // whatever order they were switched on in.
        for (size_t i = 0; i < NW_SERIES.size(); ++i)
            if (shown_[i])
                chart.series.push_back(
                    {kit::history_series(history, NW_SERIES[i].key), NW_SERIES[i].color()});
        chart.range = kit::RangeRule::PaddedFromZero;
        chart.pad = 0.08;
        chart.grid_label = [](double v) { return money_axis(v); };
        chart.label_dx = -6;
        // The first and last entries may be read only when there are any. With no history the week
        // labels stay unset.
        if (!history.empty()) {
            chart.x_left = "wk " + std::to_string(history.front().w);
            chart.x_right = "wk " + std::to_string(history.back().w);
        }
        chart.x_label_dy = 6;
        chart.x_label_style = {.size = 10, .mono = true};
        chart.antialias = true;
        chart.whole_pixels = true;
        chart.dot_radius = 4;
        chart.empty_text =
            "Advance a few weeks \u2014 your empire's history will chart itself here.";
        chart.empty_size = 14;

        // The panel and the lines as a picture, keyed on every value it shows so a stale
        // chart is never drawn; the texts and chips are drawn live over it.
        const std::string key =
            CURRENT_THEME() + ":" + std::to_string(kit::series_hash(chart.series));
        // The picture is made at the surface's scale and copied in real pixels, so its position is
        // multiplied as well: at scale 2 the panel's corner (28, 202) lands at (56, 404).
        const int k = s.scale();
        const SurfacePtr picture = chart_pictures().get(key, [&] {
            auto layer = Canvas::make(CHART_PANEL.w, CHART_PANEL.h, k, false);
            layer->fill(p.BG_PANEL);  // the page's panel, under the rounded corners
            // The layer has its own origin, so the panel moves to (0, 0) and the plot by the same
            // amount, from (98, 284) to (70, 82).
            draw_panel(*layer, CHART_PANEL.move(-CHART_PANEL.x, -CHART_PANEL.y),
                       {.color = p.BG_INSET, .radius = 8, .shadow = false});
            // Only this copy is shifted. The chart itself keeps page coordinates, which the labels
            // drawn after the blit rely on.
            kit::LineChart lines = chart;
            lines.plot = CHART.move(-CHART_PANEL.x, -CHART_PANEL.y);
            kit::draw_chart_lines(*layer, lines);
            return layer;
        });
        s.blit_real(*picture, CHART_PANEL.x * k, CHART_PANEL.y * k);
        panel_title(s, "Performance Over Time", PointF(44, 212), 18);
        draw_text(s, std::to_string(history.size()) + " weeks recorded", PointF(862, 222),
                  {.size = 11, .color = p.TEXT_DIM, .right = true});
        kit::draw_chart_labels(s, chart);

        int x = 44;
        for (size_t i = 0; i < NW_SERIES.size(); ++i) {
            const Series& se = NW_SERIES[i];
            // Each chip is as wide as its text needs, and the next starts six pixels after it.
            const Rect chip{x, 244, kit::pill_width(se.chip, 11, 22), 24};
            const Color c = se.color();
            kit::flat_button(s, chip, se.chip,
                             shown_[i] ? kit::FlatLook{.fill = c,
                                                       .text = text_on(c),
                                                       .border = c,
                                                       .radius = 12,
                                                       .size = 11}
                                       : kit::FlatLook{.fill = p.BG_PANEL,
                                                       .text = p.TEXT_MUTED,
                                                       .border = p.BORDER,
                                                       .radius = 12,
                                                       .size = 11});
            // The index is captured by value because the loop variable is gone when the press
            // arrives. The page is captured too and must outlive the hit.
            sc.chips.add(chip, [this, i] { toggle(i); });
            x = chip.right() + 6;
        }
    }

    void draw_mix(ChairmanScreen& sc, Surface& s) {
        const Palette& p = pal();
        // Unsaturated, so the shares stay right where the int64 ledger ends.
        const economy::AssetWorth a = economy::asset_worth(sc.state());
        // Every class the total counts has a line, so the lines add up to it.
        const int64_t total = a.ledger().total();
        draw_panel(s, Rect{890, 202, 362, 318}, {.accent = p.GOLD});
        draw_text(s, "NET WORTH", PointF(906, 214),
                  {.size = 11, .color = p.TEXT_MUTED, .bold = true, .tracking = 2});
        draw_text(s, money_short(total), PointF(906, 230),
                  {.size = 30, .color = p.GOLD, .bold = true, .mono = true});
        int y = 280;
        for (const Series& se : NW_SERIES) {
            // The total has an empty line text. It is already the card's headline and would count
            // everything twice among its parts.
            if (se.line.empty()) continue;
            const long double v = class_value(a, se.key);
            draw_text(s, se.line, PointF(906, y), {.size = 12, .color = p.TEXT});
            draw_text(s, money_short(trunc_money_wide(v)), PointF(1236, y),
                      {.size = 12, .color = p.TEXT_MUTED, .right = true, .mono = true});
            const Rect bar{906, y + 17, 330, 6};
            draw::rect(s, p.BG_INSET, bar, 0, 3);
            // A class worth nothing or less shows only the empty track.
            if (v > 0) {
                const double share = a.share(v);
                // A share of 0.25 fills 82 of the 330 pixels. One of 0.001 would truncate to 0, so
                // at least 2 are painted to show that the class holds something.
                draw::rect(s, se.color(),
                           Rect{bar.x, bar.y, std::max(2, static_cast<int>(330 * share)), bar.h}, 0,
                           3);
            }
            // Eight lines, 29 apart, run from 280 to 483, and the last bar ends at 506, inside the
            // card's lower edge at 520.
            y += 29;
        }
    }

    void draw_this_week(ChairmanScreen& sc, Surface& s) {
        const Palette& p = pal();
        const GameState& st = sc.state();
        // The same report the FINANCE page scales, used here as it is, so these figures equal that
        // page's WEEKLY statement.
        const economy::FinanceReport f = economy::finance_report(st);
        draw_panel(s, Rect{890, 530, 362, 216});
        draw_text(s, "THIS WEEK", PointF(906, 542),
                  {.size = 11, .color = p.TEXT_MUTED, .bold = true, .tracking = 2});
        const struct {
            const char* label;
            int64_t value;
            Flow flow;
        } lines[] = {
            // With the motors division, as the week's toast and the other screens count it.
            {"Income", f.income_all, Flow::Income},
            {"Expenses", f.expenses_all, Flow::Expense},
            {"Net", f.net_all, Flow::Net},
        };
        int y = 570;
        for (const auto& l : lines) {
            // The flow travels with each amount and also marks the net row, the only one with a
            // bold label.
            kit::money_row(s, {.label_x = 906, .value_right = 1236, .y = y}, l.label, l.value,
                           l.flow,
                           {.label_size = 13,
                            .label_bold = l.flow == Flow::Net,
                            .value_size = 14,
                            .value_mono = true,
                            .text = MoneyText::Short,
                            .dash_zero = false});
            y += 30;
        }
        // The line appears only for a gain or a loss. Zero is ruled out here, so the colour test
        // needs no third case.
        if (st.realized_pl != 0)
            draw_text(
                s,
                "Realized stock P/L: " + signed_money(st.realized_pl, Flow::Net, MoneyText::Short),
                PointF(906, 718), {.size = 11, .color = st.realized_pl > 0 ? p.GREEN : p.RED});
    }

    // One flag per entry of NW_SERIES, all false until the constructor sets the first. Its size
    // comes from the table, so a new series gets its flag by itself.
    std::array<bool, NW_SERIES.size()> shown_{};
};

}  // namespace

std::unique_ptr<Page> make_net_worth_page() {
    return std::make_unique<NetWorthPage>();
}

}  // namespace kestavo::chairman
