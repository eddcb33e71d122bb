/*
 * Draws and runs the road car page: a factories panel with last week's figures, a scrolling column
 * of model cards, and a market panel. Each draw reads the game state afresh, rebuilds the hit list
 * and stores a closure with the rectangle of each control it paints. A later click is looked up in
 * that list, and its closure either passes a named operation to perform or opens a confirmation,
 * the rename box or the number box. Input therefore acts on the layout of the last draw, and the
 * closures must own what they capture, because they run after the drawing function has returned.
 */
#include "screens/sales.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/road_car.h"
#include "base/money_text.h"
#include "base/text_util.h"
#include "rules/motors.h"
#include "rules/sim_math.h"
#include "rules/stocks.h"
#include "screens/kit/controls.h"
#include "screens/kit/fit.h"
#include "screens/kit/gauges.h"
#include "screens/kit/rows.h"
#include "screens/session.h"
#include "shell/draw.h"

namespace kestavo {

namespace {

// Written as UTF-8 bytes and kept as a std::string, so that literals can be joined to it with + on
// either side.
const std::string APPROX = "\xE2\x89\x88";  // ≈
// Least room between a model card's body chip and the blurb column.
constexpr int CHIP_TO_BLURB = 16;

Color accent_of(const motors::MotorModel& m) {
    return Color(m.accent[0], m.accent[1], m.accent[2]);
}

// A colour name the palette does not know gives the fallback instead of an empty optional, so a
// status or climate pill can still be drawn.
Color palette_or(std::string_view name, const Color& fallback) {
    return palette_color(name).value_or(fallback);
}

// A small bold-labelled flat button that lights up under the pointer.
void small_button(Surface& s, const Rect& r, std::string_view label, Pointer mouse, int radius,
                  const Color& border, const Color& text, int size = 10) {
    const Palette& p = pal();
    kit::flat_button(s, r, label,
                     {.fill = mouse.over(r) ? p.BG_PANEL_HI : p.BG_INSET,
                      .text = text,
                      .border = border,
                      .radius = radius,
                      .size = size});
}

// A button filled `on` when it can be afforded (brighter under the pointer), else a quiet one.
void money_button(Surface& s, const Rect& r, std::string_view label, bool affordable,
                  const Color& on, const Color& off, Pointer mouse, int radius, int size) {
    const Palette& p = pal();
    // Only an affordable button reacts to the pointer; the quiet one keeps its `off` fill even
    // when hovered. The flag changes the look alone, since the click area is registered by the
    // caller.
    const Color fill = affordable ? kit::hover_fill(on, mouse.over(r), 20) : off;
    kit::flat_button(s, r, label,
                     {.fill = fill,
                      .text = affordable ? text_on(fill) : p.TEXT_DIM,  // the ink of the fill shown
                      .radius = radius,
                      .size = size});
}

// Drops trailing blanks, commas, hyphens and dashes, so the "…" never follows punctuation.
void strip_trailing(std::string& s) {
    for (;;) {
        if (!s.empty() && (is_space(s.back()) || s.back() == ',' || s.back() == '-')) {
            s.pop_back();
        } else if (s.ends_with("\u2014") || s.ends_with("\xE2\x80\x93")) {
            s.resize(s.size() - 3);
        } else {
            return;
        }
    }
}

}  // namespace

// Returns the text unchanged when it fits, and otherwise drops characters from the end until the
// rest fits together with the ellipsis. Each try measures the joined string, so the ellipsis is
// already paid for. If not even the ellipsis fits, or room is negative, the loop ends on an empty
// string and the ellipsis is returned alone, wider than the room.
std::string shorten_to_fit(std::string_view text, int room, const TextStyle& font) {
    if (measure_text(text, font).w <= room) return std::string(text);
    std::string cut(text);
    while (!cut.empty() && measure_text(cut + std::string(ELLIPSIS), font).w > room)
        utf8::pop_back(cut);
    // Done after the fitting loop: it can only make the text shorter, so the result still fits.
    strip_trailing(cut);
    return cut + std::string(ELLIPSIS);
}

// Entering the page puts the card column back at its start and drops any overlay left open from an
// earlier visit.
void SalesScreen::enter_content() {
    scroll.reset();
    close_overlay();
}

// Offers the event to one handler after another, and the first to take it ends the chain. The
// dialog comes first, so an event it handles cannot also scroll the cards or press a button
// beneath it.
void SalesScreen::content_event(const Event& e) {
    if (dialog.handle_event(e)) return;
    // The screen's one list: the keys move it wherever the pointer is.
    const int content = static_cast<int>(motors::MOTOR_MODELS.size()) * CARD_PITCH;
    if (bar.handle(e, scroll, content, MODELS.h) || scroll.key(e, content, MODELS.h)) return;
    // Unlike the keys, the wheel depends on the pointer: it scrolls only strictly between
    // WHEEL_LEFT and WHEEL_RIGHT. The return is outside that test, so a wheel event elsewhere is
    // dropped and never reaches the click lookup.
    if (e.type == EventType::MouseWheel) {
        const Point m = game.mouse();
        if (m.x > WHEEL_LEFT && m.x < WHEEL_RIGHT) scroll.wheel(e);
        return;
    }
    hits.click(e);
}

// A non-empty key marks its text box as open and names the model being edited; a closed box gets
// no time.
void SalesScreen::content_update(int dt) {
    if (!rename_key.empty()) name_in.update(dt);
    if (!num_key.empty()) num_in.update(dt);
}

// Reports the areas the panels will paint, using the same rectangles as the drawing code. A change
// to the card layout in draw_models has to be made here too, or the reported areas and the painted
// ones will differ.
void SalesScreen::content_covers(std::vector<Rect>& out) const {
    out.push_back(panel_cover(FACTORIES));
    out.push_back(panel_cover(MARKET));
    // The model cards where drawing will put them: at the offset clamped as draw_models clamps it.
    kit::ScrollList at = scroll;
    // Clamps a copy, because this method is const and the real offset is clamped only when the
    // cards are drawn.
    at.clamp(static_cast<int>(motors::MOTOR_MODELS.size()) * CARD_PITCH, MODELS.h);
    at.visible_rows(
        motors::MOTOR_MODELS.size(), MODELS.y, CARD_PITCH, CARD_H, MODELS, [&](size_t, int y) {
            // A card scrolled partly out of the column is cut to MODELS, since drawing clips it
            // there as well.
            out.push_back(panel_cover(Rect{MODELS.x, y, MODELS.w, CARD_H}).intersect(MODELS));
        });
}

void SalesScreen::draw_content(Surface& s) {
    // Has to come before the panels are drawn: they add their controls to this list as they paint,
    // and without the rebuild the old rectangles and closures would pile up from draw to draw.
    hits.rebuild();
    page_title(s, "MANUFACTURING & SALES", "Motorcar Division", 24, CONTENT_TOP + 2, 26,
               "Develop road cars, build factories, set price & production \u2014 "
               "then out-sell the automakers on the exchange.");
    draw_factories(s);
    draw_models(s);
    draw_market(s);
}

// ---- factories ----

void SalesScreen::draw_factories(Surface& s) {
    const Palette& p = pal();
    GameState& st = state();
    const Pointer mouse = game.pointer();
    const Rect r = FACTORIES;
    draw_panel(s, r);
    panel_title(s, "Factories", PointF(r.x + 18, r.y + 12), 19);

    draw_text(s, "PRODUCTION CAPACITY", PointF(r.x + 18, r.y + 44),
              {.size = 10, .color = p.TEXT_MUTED, .bold = true, .tracking = 1});
    const int64_t cap = motors::capacity(st);
    // Planned builds can exceed what the factories can make, so the figure is capped: with a
    // capacity of 500 and 700 planned, the panel reads 500 / 500.
    const int64_t used = std::min(cap, motors::planned_units(st));
    kit::draw_meter(s,
                    {.track = Rect{r.x + 18, r.y + 60, r.w - 36, 12},
                     .radius = 6,
                     .outline = p.BORDER,
                     .min_fill = 4,
                     .min_rule = kit::MinFill::Always},
                    static_cast<double>(used), static_cast<double>(cap), p.ACCENT);
    draw_text(s, commas(used) + " / " + commas(cap) + " units/wk", PointF(r.x + 18, r.y + 76),
              {.size = 12, .color = p.TEXT, .bold = true, .mono = true});

    int y = r.y + 104;
    for (const motors::FactoryType& f : motors::FACTORY_TYPES) {
        // Looked up with find and not [], which would add an empty entry to the game state merely
        // by drawing. A type with no entry counts as zero owned.
        const auto it = st.motor_factories.find(std::string(f.key));
        const int64_t count = it != st.motor_factories.end() ? it->second : 0;
        const Rect row{r.x + 12, y, r.w - 24, 74};
        draw::rect(s, count > 0 ? p.BG_PANEL_HI : p.BG_INSET, row, 0, 8);
        if (count > 0) draw::rect(s, p.ACCENT, row, 1, 8);
        draw_text(s, f.name, PointF(row.x + 12, row.y + 8),
                  {.size = 15, .color = p.TEXT, .bold = true});
        if (count > 0)
            kit::pill(s, Rect{row.right() - 44, row.y + 8, 32, 18},
                      std::string("x").append(std::to_string(count)), p.GOLD, 10);
        draw_text(s,
                  std::string("+").append(commas(f.capacity)) + " units/wk  " + MIDDOT +
                      "  upkeep " + money_short(f.upkeep) + "/wk",
                  PointF(row.x + 12, row.y + 30), {.size = 11, .color = p.TEXT_MUTED});

        const Rect build{row.x + 12, row.y + 46, 128, 22};
        // Too little cash greys the button but leaves it clickable. The click still goes to
        // perform, and flash shows the result that comes back.
        money_button(s, build, "BUILD  " + money_short(f.cost), st.team.cash >= f.cost, p.GREEN,
                     p.BG_PANEL, mouse, 6, 11);
        // An owned copy for the closures below, which outlive this pass of the loop.
        const std::string key(f.key);
        hits.add(build, [this, key] {
            const OpResult res = perform(game, "motors.buy_factory", {key});
            flash(res);
        });
        if (count > 0) {
            const Rect sell{row.x + 148, row.y + 46, 60, 22};
            kit::flat_button(s, sell, "SELL",
                             {.fill = mouse.over(sell) ? p.BG_PANEL_HI : p.BG_PANEL,
                              .text = p.TEXT_MUTED,
                              .border = p.BORDER,
                              .radius = 6,
                              .size = 11});
            hits.add(sell, [this, key, name = std::string(f.name)] {
                // Selling goes through a confirmation, so the operation sits in a second closure
                // that runs only on SELL. It captures the key by value again, because the outer
                // closure may be gone by then.
                confirm({.title = "SELL FACTORY?",
                         .text = "Sell one " + name + "? Its production capacity goes with it.",
                         .confirm = "SELL",
                         .action = [this, key] {
                             flash(perform(game, "motors.sell_factory", {key}));
                         }});
            });
        }
        // Rows are 74 high and 82 apart, which leaves an 8 pixel gap. The final y places the
        // last-week block, so that block moves down if a factory type is added.
        y += 82;
    }
    draw_last_week(s, y);
}

void SalesScreen::draw_last_week(Surface& s, int y) {
    const Palette& p = pal();
    const GameState& st = state();
    const Rect r = FACTORIES;
    draw::rect(s, p.BORDER, Rect{r.x + 18, y + 2, r.w - 36, 1});
    draw_text(s, "LAST WEEK", PointF(r.x + 18, y + 14),
              {.size = 10, .color = p.TEXT_MUTED, .bold = true, .tracking = 2});
    // Before any week has been recorded an empty one stands in, and value_or turns each absent
    // figure into 0, so the table keeps its five rows.
    const MotorsWeek last = st.motors_stats.last.value_or(MotorsWeek{});
    const int64_t net = last.net.value_or(0);
    const struct {
        const char* label;
        std::string value;
        Color color;
    } rows[] = {
        {"Cars sold", commas(last.sold.value_or(0)), p.TEXT},
        {"Revenue", money_short(last.revenue.value_or(0)), p.GREEN},
        {"Production", signed_money(last.cost.value_or(0), Flow::Expense, MoneyText::Short), p.RED},
        {"Upkeep", signed_money(last.upkeep.value_or(0), Flow::Expense, MoneyText::Short), p.RED},
        {"Net", signed_money(net, Flow::Net, MoneyText::Short), kit::flow_color(net, Flow::Net)},
    };
    y += 36;
    for (const auto& row : rows) {
        kit::label_value_row(
            s, {.label_x = r.x + 18, .value_right = r.right() - 18, .y = y, .value_dy = -1},
            row.label, row.value, {.size = 12, .color = p.TEXT_MUTED},
            {.size = 13, .color = row.color, .bold = true, .mono = true});
        y += 22;
    }
    char brand[64];
    // Follows the rows: they start 36 below the y passed in and take 5 x 22 = 110, so this line
    // lands at that y + 154.
    std::snprintf(brand, sizeof brand, "Brand strength  %.2f", motors::brand(st));
    draw_text(s, brand, PointF(r.x + 18, y + 8), {.size = 12, .color = p.GOLD, .bold = true});
}

// ---- models ----

void SalesScreen::draw_models(Surface& s) {
    const Rect col = MODELS;
    const int content = static_cast<int>(motors::MOTOR_MODELS.size()) * CARD_PITCH;
    // Clamped before anything uses the offset, so the bar, the visible cards and their click areas
    // all work from the same value.
    scroll.clamp(content, col.h);
    // Drawn before the clip scope opens, so the column's clip does not apply to the bar.
    bar.draw(s, content, col.h, scroll.offset, game.pointer());
    kit::ClipScope clip(s, col);
    // The cards register their controls in a list of their own first, because the clip affects
    // only painting. A button scrolled out of the column would otherwise still take clicks over
    // whatever is drawn there.
    kit::HitList card_hits;
    scroll.visible_rows(motors::MOTOR_MODELS.size(), col.y, CARD_PITCH, CARD_H, col,
                        [&](size_t i, int y) { draw_card(s, i, y, card_hits); });
    // Only the part of a control inside the column, above the ticker, can be clicked.
    const Rect reach = col.intersect(Rect{0, 0, SCREEN_W, TICKER_BAND.y});
    for (const kit::Hit& h : card_hits.items())
        if (kit::Hit* kept = hits.add_clipped(h.rect, reach, h.kind, h.index, h.key)) {
            kept->action = h.action;
            kept->shows = h.shows;
        }
}

// Paints one card with its top at y, which can lie outside the column while scrolling. Title,
// picture and stats are common to all models; an undeveloped one then ends with its DEVELOP
// button, and a developed one goes on to freshness, price and build controls, and market lines.
// Controls go into card_hits, not straight into hits, so that draw_models can clip them.
void SalesScreen::draw_card(Surface& s, size_t index, int y, kit::HitList& card_hits) {
    const Palette& p = pal();
    GameState& st = state();
    const Pointer mouse = game.pointer();
    const motors::MotorModel& m = motors::MOTOR_MODELS[index];
    const std::string key(m.key);
    const bool developed = motors::developed(st, key);
    const Color accent = accent_of(m);
    const int x = MODELS.x, w = MODELS.w;
    PanelStyle look;
    if (developed) look.accent = accent;
    draw_panel(s, Rect{x, y, w, CARD_H}, look);

    // A long name gives way before its chip would come near the blurb.
    const int chip_w = kit::pill_width(m.body, 10, 16);
    const TextStyle name_font{.size = 20, .color = p.TEXT, .bold = true, .serif = true};
    const Rect name = draw_text(s,
                                shorten_to_fit(motors::model_name(st, key),
                                               250 - CHIP_TO_BLURB - 18 - 12 - chip_w, name_font),
                                PointF(x + 18, y + 12), name_font);
    kit::pill(s, Rect{name.right() + 12, y + 15, chip_w, 18}, m.body, accent, 10);
    if (developed) {
        const Rect rename{x + w - 92, y + 13, 76, 22};
        small_button(s, rename, "RENAME", mouse, 7, p.BORDER_HI, p.TEXT_MUTED);
        card_hits.add(rename, [this, key] { open_rename(key); });
    }
    art::draw_car(s, x + 14, y + 40, 220, m.body, accent, text_on(accent));

    const int sx = x + 250;
    const TextStyle blurb{.size = 11, .color = p.TEXT_MUTED};
    // The blurb stops 10 pixels before the RENAME button, which starts 92 from the card's right
    // edge, or before the 16 pixel margin when there is no button.
    const int room = x + w - (developed ? 92 : 16) - 10 - sx;
    draw_text(s, shorten_to_fit(m.blurb, room, blurb), PointF(sx, y + 12), blurb);
    const std::pair<const char*, int> stats[] = {{"PERF", m.performance},
                                                 {"COMF", m.comfort},
                                                 {"EFFI", m.efficiency},
                                                 {"PRAC", m.practicality},
                                                 {"PRES", m.prestige}};
    for (size_t i = 0; i < std::size(stats); ++i) {
        // Fills two columns row by row: the fifth stat, at index 4, goes to column 0 and row 2, so
        // its y is y + 34 + 40.
        const int ix = sx + static_cast<int>(i % 2) * 172,
                  iy = y + 34 + static_cast<int>(i / 2) * 20;
        draw_text(s, stats[i].first, PointF(ix, iy),
                  {.size = 9, .color = p.TEXT_DIM, .bold = true});
        kit::draw_meter(s, {.track = Rect{ix + 42, iy + 2, 92, 7}, .radius = 3}, stats[i].second,
                        100, accent);
    }

    if (!developed) {
        draw_text(s,
                  "Segment " + APPROX + " " + commas(m.segment) + " buyers/wk  " + MIDDOT +
                      "  MSRP " + money_short(m.msrp) + "  " + MIDDOT + "  unit cost " +
                      money_short(motors::unit_cost(st, key)),
                  PointF(sx, y + 134), {.size = 11, .color = p.TEXT_DIM});
        const Rect develop{sx, y + 152, 300, 32};
        money_button(s, develop,
                     std::string("DEVELOP  ") + MIDDOT + "  R&D " + money_short(m.dev_cost),
                     st.team.cash >= m.dev_cost, p.GOLD, p.BG_PANEL, mouse, 8, 14);
        card_hits.add(develop, [this, key] {
            const OpResult res = perform(game, "motors.develop_model", {key});
            flash(res);
        });
        // The code below reads st.motor_models.at(key), which throws when the key has no entry, so
        // an undeveloped model must not get that far.
        return;
    }

    // Freshness, and the refresh once the model has aged.
    const int fy = y + 134;
    draw_text(s, "FRESHNESS", PointF(x + 16, fy),
              {.size = 9, .color = p.TEXT_MUTED, .bold = true, .tracking = 1});
    const double fresh = motors::model_freshness(st, key);
    const Color fresh_color = fresh >= 0.85 ? p.GREEN : fresh >= 0.7 ? p.GOLD : p.RED;
    // The meter shows only the upper half of the scale, so that ageing is easier to see. A
    // freshness of 0.85, where green begins, fills 0.35 of 0.5 or 70%, and 0.7, where gold begins,
    // fills 40%.
    kit::draw_meter(s,
                    {.track = Rect{x + 16, fy + 14, 118, 7},
                     .radius = 3,
                     .min_fill = 3,
                     .min_rule = kit::MinFill::Always},
                    fresh - 0.5, 0.5, fresh_color);
    if (st.motor_models.at(key).age >= motors::REFRESH_AGE) {
        const Rect refresh{x + 144, fy + 2, 90, 24};
        const int64_t cost = motors::refresh_cost(st, key);
        money_button(s, refresh, "REFRESH " + money_short(cost), st.team.cash >= cost, p.GOLD,
                     p.BG_INSET, mouse, 7, 10);
        card_hits.add(refresh, [this, key] {
            const OpResult res = perform(game, "motors.refresh_model", {key});
            flash(res);
        });
    }
    draw_card_controls(s, key, sx, y, card_hits);

    // Market status and last week's line.
    const int by = y + 170;
    const motors::Status status = motors::market_status(st, key);
    const Color status_color = palette_or(status.colour, p.TEXT_DIM);
    const Rect pill{x + 18, by, kit::pill_width(status.label, 10, 20), 20};
    kit::pill(s, pill, status.label, status_color, 10);
    const ModelLine& line = st.motor_models.at(key);
    // Last week's figures keep the card's right margin; the model's line gives way before them.
    const int from = pill.right() + 10;
    int line_end = x + w - 18;
    const auto& last = st.motors_stats.last;
    // The week, its per-model table and this model's row can each be absent, for instance before a
    // first week is recorded. The line is then left out and line_end stays at the card's margin.
    if (last && last->by_model && last->by_model->contains(key)) {
        const ModelWeek& wk = last->by_model->at(key);
        // Charges for cars built, not cars sold, so unsold stock lowers the figure. Revenue of
        // 900,000 with 10 cars built at 80,000 each gives 100,000. The unit cost is the one at
        // drawing time, and factory upkeep is not included.
        const int64_t profit = wk.rev - wk.built * motors::unit_cost(st, key);
        const std::string gain = "  (" + signed_money(profit, Flow::Net, MoneyText::Short) + ")";
        const Rect drawn = kit::boxed_text(
            s, "last wk: sold " + commas(wk.sold) + gain, PointF(x + w - 18, by + 1),
            {.size = 12,
             .color = kit::flow_color(profit, Flow::Net),
             .bold = true,
             .right = true,
             .mono = true},
            Rect{from, by - 2, x + w - 18 - from, 24},
            {.shorter = {"last wk: sold " + count_short(wk.sold) + gain}, .min_size = 10});
        // The model's line ends 12 pixels left of the text as drawn, so it gains room when the
        // week's figures are short.
        line_end = drawn.x - 12;
    }
    // The running total gives way first, then the week's demand, then the font.
    const std::string sep = std::string("  ") + MIDDOT + "  ";
    const int64_t demand = motors::demand(st, key);
    // Builds the full wording and both shorter ones, so they differ only in how the two numbers
    // are written.
    auto model_line = [&](const std::string& wk, const std::string& sold) {
        return "demand " + APPROX + " " + wk + "/wk" + sep + "inv " + commas(line.inv) + sep +
               "sold " + sold;
    };
    kit::boxed_text(s, model_line(commas(demand), commas(line.sold)), PointF(from, by + 3),
                    {.size = 11, .color = p.TEXT_MUTED}, Rect{from, by - 2, line_end - from, 24},
                    {.shorter = {model_line(commas(demand), count_short(line.sold)),
                                 model_line(count_short(demand), count_short(line.sold))},
                     .min_size = 10});
}

// Draws the price and build rows of a developed card. The key must name a known model with an
// entry in the game state: the find_model result is dereferenced unchecked, and at() throws if the
// entry is missing.
void SalesScreen::draw_card_controls(Surface& s, std::string_view key_view, int sx, int y,
                                     kit::HitList& card_hits) {
    const Palette& p = pal();
    GameState& st = state();
    const Pointer mouse = game.pointer();
    const std::string key(key_view);
    const motors::MotorModel& m = *motors::find_model(key);
    const ModelLine& line = st.motor_models.at(key);
    const int cy = y + 100;
    const TextStyle label{.size = 10, .color = p.TEXT_MUTED, .bold = true, .tracking = 1};
    // Serves both rows. Any field other than "price" is treated as units by the two step buttons,
    // while a click on the number box passes the field name on to open_number. The control is 160
    // wide from sx + 48, so it ends at sx + 208, 8 pixels before MAX.
    auto stepper = [&](int at_y, const std::string& text, const std::string& field, int64_t step) {
        const int at_x = sx + 48;
        kit::Stepper st_look{.minus = Rect{at_x, at_y, 24, 24},
                             .plus = Rect{at_x + 136, at_y, 24, 24},
                             .box = Rect{at_x + 26, at_y, 108, 24},
                             .text = text};
        const bool price = field == "price";
        kit::draw_stepper(
            s, st_look, mouse, card_hits,
            [this, key, price, step] {
                // The current value is read at the moment of the click and not captured while
                // drawing, so two clicks between draws move it by two steps.
                const GameState& g = state();
                if (price)
                    perform(game, "motors.set_price", {key, motors::price(g, key) - step});
                else
                    perform(game, "motors.set_units", {key, g.motor_models.at(key).units - step});
            },
            [this, key, price, step] {
                const GameState& g = state();
                if (price)
                    perform(game, "motors.set_price", {key, motors::price(g, key) + step});
                else
                    perform(game, "motors.set_units", {key, g.motor_models.at(key).units + step});
            },
            [this, key, field] { open_number(key, field); });
    };

    // Price: the stepper, the margin and how far it sits from the list price.
    const int64_t price = motors::price(st, key);
    draw_text(s, "PRICE", PointF(sx, cy + 3), label);
    stepper(cy, money(price), "price", kit::price_step(m.msrp));
    const int64_t margin = motors::margin(st, key);
    draw_text(s, "margin " + money(margin) + "/car", PointF(sx + 244, cy - 1),
              {.size = 11, .color = margin > 0 ? p.GREEN : p.RED, .bold = true});
    const auto pct =
        static_cast<int64_t>(kit::round_half_even((static_cast<double>(price) / m.msrp - 1) * 100));
    draw_text(s,
              std::string(pct >= 0 ? "+" : "").append(std::to_string(pct)) + "% vs MSRP " +
                  money_short(m.msrp),
              PointF(sx + 244, cy + 14), {.size = 10, .color = p.TEXT_DIM});

    // Weekly build: the stepper, MAX (the capacity the other lines leave) and the unit.
    draw_text(s, "BUILD", PointF(sx, cy + 43), label);
    stepper(cy + 40, commas(line.units), "units", kit::build_step(motors::capacity(st)));
    const Rect max{sx + 216, cy + 40, 44, 24};
    small_button(s, max, "MAX", mouse, 6, p.BORDER, p.TEXT_MUTED);
    card_hits.add(max, [this, key] {
        const GameState& g = state();
        // This model's own units are taken out of the plan to find what the other models use. With
        // a capacity of 500 and 420 planned, 120 of them here, the others use 300 and MAX asks for
        // 200. If the others already fill the capacity, the outer max makes it 0.
        const int64_t others =
            motors::planned_units(g) - std::max<int64_t>(0, g.motor_models.at(key).units);
        perform(game, "motors.set_units",
                {key, std::max<int64_t>(0, motors::capacity(g) - others)});
    });
    draw_text(s, "units / week", PointF(sx + 268, cy + 43), {.size = 10, .color = p.TEXT_DIM});
}

// ---- market ----

void SalesScreen::draw_market(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Rect r = MARKET;
    draw_panel(s, r);
    panel_title(s, "The Market", PointF(r.x + 18, r.y + 12), 19);
    const motors::Climate climate = motors::market_climate(st);
    // The pill's width is measured first because it is placed from the right, keeping 18 pixels to
    // the panel edge whatever the label's length.
    const int cw = kit::pill_width(climate.label, 10, 22);
    kit::pill(s, Rect{r.right() - 18 - cw, r.y + 14, cw, 20}, climate.label,
              palette_or(climate.colour, p.TEXT), 10);

    const motors::MarketShare share = motors::market_share(st);
    draw_text(s, "YOUR SHARE", PointF(r.x + 18, r.y + 52),
              {.size = 10, .color = p.TEXT_MUTED, .bold = true, .tracking = 2});
    draw_text(s, percent(share.your_share * 100, 1), PointF(r.right() - 18, r.y + 42),
              {.size = 20, .color = p.GOLD, .bold = true, .right = true});
    draw::rect(s, p.BORDER, Rect{r.x + 18, r.y + 76, r.w - 36, 1});

    // Bars are scaled to the biggest seller, not to the whole market, so the leader's bar is full
    // and a maker with a quarter of its revenue gets a quarter. When nobody has revenue the scale
    // becomes 1, so the bars never divide by zero.
    double largest = 0;
    for (const auto& row : share.rows) largest = std::max(largest, row.revenue);
    if (!(largest > 0)) largest = 1;
    int y = r.y + 84;
    for (const auto& row : share.rows) {
        const Rect box{r.x + 14, y, r.w - 28, 46};
        draw::rect(s, row.is_player ? p.BG_PANEL_HI : p.BG_INSET, box, 0, 8);
        if (row.is_player) draw::rect(s, p.GOLD, box, 1, 8);
        draw_text(s, cut_name(row.label, 16, 15), PointF(box.x + 10, box.y + 6),
                  {.size = 14, .color = row.is_player ? p.GOLD : p.TEXT, .bold = true});
        draw_text(s, percent(row.share * 100, 1), PointF(box.right() - 10, box.y + 7),
                  {.size = 13, .color = p.TEXT, .bold = true, .right = true, .mono = true});
        // Inside this loop the name hides the scroll bar member that the model column uses.
        const Rect bar{box.x + 10, box.y + 28, box.w - 20, 8};
        draw::rect(s, p.BG, bar, 0, 4);
        // At least 3 pixels are filled, so a maker with little or no revenue still shows a mark.
        const int fill = std::max(3, kit::meter_fill(bar.w, row.revenue, largest));
        draw::rect(s, row.is_player ? p.GOLD : p.BLUE, Rect{bar.x, bar.y, fill, bar.h}, 0, 4);
        y += 52;
    }

    draw::rect(s, p.BORDER, Rect{r.x + 18, y + 2, r.w - 36, 1});
    draw_text(s, "LISTED AUTOMAKERS", PointF(r.x + 18, y + 12),
              {.size = 10, .color = p.TEXT_MUTED, .bold = true, .tracking = 2});
    y += 32;
    // This list starts below the share rows, so its position depends on how many there are. Name,
    // market value and live price are looked up by ticker on each draw; the focus text comes from
    // the fixed rival table.
    for (const motors::Rival& rival : motors::MOTOR_RIVALS) {
        const Rect box{r.x + 14, y, r.w - 28, 50};
        draw::rect(s, p.BG_INSET, box, 0, 8);
        draw_text(s, rival.ticker, PointF(box.x + 10, box.y + 7),
                  {.size = 15, .color = p.TEXT, .bold = true, .mono = true});
        draw_text(s, economy::stock_meta(st, rival.ticker).name, PointF(box.x + 54, box.y + 8),
                  {.size = 12, .color = p.TEXT_MUTED});
        draw_text(s, rival.focus, PointF(box.x + 10, box.y + 28),
                  {.size = 10, .color = p.TEXT_DIM});
        draw_text(s, money_short(economy::market_cap(st, rival.ticker)),
                  PointF(box.right() - 10, box.y + 8),
                  {.size = 13, .color = p.GOLD, .bold = true, .right = true, .mono = true});
        draw_text(s, money(economy::live_price(st, rival.ticker)),
                  PointF(box.right() - 10, box.y + 27),
                  {.size = 11, .color = p.TEXT_MUTED, .right = true, .mono = true});
        y += 56;
    }
}

}  // namespace kestavo
