/*
 * Draws the driver tab and turns presses on it into named career operations. Each whole draw
 * clears the shared hit list, then paints the seat cards and the market, registering a button's
 * area as it is painted, so what can be pressed matches the last draw. A press looks up its area,
 * and the area's kind and index choose the operation passed to `perform`, whose result is flashed.
 * Roster areas carry a place in `drivers` and hire areas an index into `driver_market`, not the
 * row on screen. The market's scroll offset lives in `market`, which the bar, the keys, the wheel
 * and the drawing share.
 */
#include "screens/drivers.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "base/money_text.h"
#include "base/palette.h"
#include "rules/drivers.h"
#include "screens/kit/cards.h"
#include "screens/kit/controls.h"
#include "screens/session.h"
#include "shell/draw.h"

namespace kestavo {

namespace {

// Places 0 and 1 are the race seats, in gold and silver; any later place is a reserve and gets
// blue.
Color seat_color(size_t place) {
    const Palette& p = pal();
    if (place == 0) return p.GOLD;
    if (place == 1) return medal_silver();
    return p.BLUE;
}

// An outlined button on a BG fill; the fill lights up under the pointer when `live`.
void outline_button(Surface& s, const Rect& r, std::string_view label, const Color& ink, int size,
                    bool hovered, bool live = true) {
    const Palette& p = pal();
    kit::flat_button(s, r, label,
                     {.fill = live && hovered ? p.BG_PANEL_HI : p.BG,
                      .text = ink,
                      .border = ink,
                      .radius = 7,
                      .size = size});
}

}  // namespace

// Sorts indexes rather than drivers, so the saved market keeps its order and a row can still name
// its driver by market index. Ratings of 70, 82 and 70 give the order 1, 0, 2: the stable sort
// leaves the two equal drivers as they stood.
std::vector<size_t> market_order(const GameState& state) {
    std::vector<size_t> order(state.driver_market.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Each rating is worked out once here, since the sort compares the same driver many times.
    std::vector<int64_t> overall;
    overall.reserve(order.size());
    for (const Driver& d : state.driver_market) overall.push_back(racing::driver_overall(d));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return overall[a] > overall[b]; });
    return order;
}

// The limit comes from the same height and panel size that the bar, the keys and the drawing use,
// so they agree on where the list ends. Ten drivers make 10 * 52 + 16 = 536 pixels of content.
int DriversScreen::scroll_limit(size_t rows) {
    return kit::ScrollList::furthest(market_height(rows), MARKET_PANEL.h);
}

void DriversScreen::enter_content() {
    market.reset();
}

// Scrolling gets the event first, and a press on a button is looked up only when the bar, the keys
// and the wheel have all passed on it.
void DriversScreen::content_event(const Event& e) {
    const int content = market_height(state().driver_market.size());
    if (market_bar.handle(e, market, content, MARKET_PANEL.h) ||
        market.key(e, content, MARKET_PANEL.h))
        return;
    if (market.wheel(e, scroll_limit(state().driver_market.size()))) return;
    const auto hit = hits.pressed(e);
    if (!hit) return;
    GameState& st = state();
    // The index means a market entry for "hire" and a roster place for the other kinds, so it must
    // not be used before the kind is known.
    const auto i = static_cast<size_t>(hit->index);
    OpResult r;
    // Release is the one kind that does not act at once: it returns after opening a question, and
    // the operation runs from the confirm action with the place captured at the press. Its bounds
    // check guards the name lookup for the question's text; a place past the roster falls through
    // to the final return and does nothing.
    if (hit->kind == "renew")
        r = perform(game, "renew_driver", {i});
    else if (hit->kind == "up")
        r = perform(game, "promote_driver", {hit->index});
    else if (hit->kind == "train")
        r = perform(game, "train_driver", {i});
    else if (hit->kind == "release" && i < st.drivers.size())
        return confirm({.title = "RELEASE DRIVER?",
                        .text = "Release " + st.drivers[i].name +
                                "? Severance is paid at once and the driver goes back to the "
                                "market.",
                        .confirm = "RELEASE",
                        .action = [this, i] { flash(perform(game, "release_driver", {i})); }});
    else if (hit->kind == "hire")
        r = perform(game, "hire_driver", {i});
    else
        return;
    flash(r);
}

void DriversScreen::content_covers(std::vector<Rect>& out) const {
    // Every seat has a card, empty or not.
    for (size_t place = 0; place < SEAT_LABELS.size(); ++place)
        out.push_back(panel_cover(card_rect(place)));
    out.push_back(panel_cover(MARKET_PANEL));
}

// The list must be emptied before either half draws, because both add their areas to it; clearing
// it between them would lose the roster's buttons.
void DriversScreen::draw_content(Surface& s) {
    hits.rebuild();
    draw_roster(s);
    draw_market(s);
}

void DriversScreen::draw_roster(Surface& s) {
    const Palette& p = pal();
    panel_title(s, "Your Roster", PointF(24, CONTENT_TOP + 6), 22);
    draw_text(s,
              std::string("Seats 1-2 race ") + MIDDOT + " reserves back them up " + MIDDOT +
                  " MOVE UP to change the lineup",
              PointF(200, CONTENT_TOP + 15), {.size = 13, .color = p.TEXT_MUTED});
    for (size_t place = 0; place < SEAT_LABELS.size(); ++place)
        draw_card(s, card_rect(place), place);
}

// An occupied card is laid out in fixed offsets from its top left corner: name and skills, then
// either a renewal bar or the car and contract lines, then the buttons at 120 pixels down, which
// end 10 pixels above the card's bottom edge.
void DriversScreen::draw_card(Surface& s, const Rect& card, size_t place) {
    const Palette& p = pal();
    const GameState& st = state();
    const Pointer mouse = game.pointer();
    // The roster has no gaps: drivers fill places from 0, so a place at or past its size is an
    // empty seat. It returns before any area is added, and `drivers[place]` below relies on this
    // check.
    if (place >= st.drivers.size()) {
        draw_panel(s, card, {.color = p.BG});
        draw_text(s, SEAT_LABELS[place], PointF(card.centerx(), card.centery() - 14),
                  {.size = 13, .color = p.TEXT_DIM, .bold = true, .center = true});
        draw_text(s, std::string("empty ") + EMDASH + " hire below",
                  PointF(card.centerx(), card.centery() + 10),
                  {.size = 12, .color = p.TEXT_DIM, .center = true});
        return;
    }
    const Driver& d = st.drivers[place];
    const auto index = static_cast<int64_t>(place);
    draw_panel(s, card);
    kit::card_band(s, card, 24, seat_color(place), SEAT_LABELS[place], 12);
    draw_text(s, cut_name(d.name, 19, 18), PointF(card.x + 14, card.y + 32),
              {.size = 17, .bold = true});
    draw_text(s, "OVR " + std::to_string(racing::driver_overall(d)),
              PointF(card.right() - 14, card.y + 34),
              {.size = 16, .color = p.GREEN, .bold = true, .right = true});
    const TextStyle line{.size = 12, .color = p.TEXT_MUTED};
    draw_text(s,
              "age " + std::to_string(d.age) + " " + MIDDOT + " " + money_short(d.salary) + "/wk",
              PointF(card.x + 14, card.y + 58), line);
    draw_text(s,
              "pace " + std::to_string(d.pace) + " " + MIDDOT + " cons " +
                  std::to_string(d.consistency) + " " + MIDDOT + " craft " +
                  std::to_string(d.racecraft),
              PointF(card.x + 14, card.y + 78), line);

    if (d.needs_renewal.value_or(false)) {
        // An asking salary that is absent or zero counts as not set, and the renewal quote is
        // shown instead.
        const int64_t ask = d.ask_salary.value_or(0) ? *d.ask_salary : racing::renewal_quote(st, d);
        const Rect bar{card.x + 14, card.y + 94, 274, 22};
        kit::flat_button(s, bar, std::string("RENEW ") + MIDDOT + " " + money(ask) + "/wk",
                         {.fill = kit::hover_fill(p.GOLD, mouse.over(bar), 22),
                          .text = text_on(p.GOLD),
                          .radius = 7,
                          .size = 12});
        hits.add(bar, "renew", index).shows = d.name;
    } else {
        const PointF at(card.x + 14, card.y + 98);
        // Only the two race places are matched to a car, by the same index: place 1 drives
        // `cars[1]`. With one car built, the second seat gets the warning.
        if (place >= 2) {
            draw_text(s, std::string("bench ") + EMDASH + " ready to step in", at,
                      {.size = 12, .color = p.BLUE, .bold = true});
        } else if (place < st.cars.size()) {
            draw_text(s, "Car: " + st.cars[place].name, at,
                      {.size = 12, .color = p.GREEN, .bold = true});
        } else {
            draw_text(s, "no car built!", at, {.size = 12, .color = p.ACCENT, .bold = true});
        }
        // The current season counts as one left: in season 3, a contract until 4 shows 2 seasons,
        // one until 3 shows 1, and one until 2 is held at 0. A missing end is read as the current
        // season, so it also shows 1.
        const int64_t left =
            std::max<int64_t>(0, d.contract_until.value_or(st.season) - st.season + 1);
        draw_text(s, "contract: " + count_noun(left, "season") + " left",
                  PointF(card.right() - 14, card.y + 97),
                  {.size = 11, .color = p.TEXT_DIM, .right = true});
    }

    const int by = card.y + 120;
    // Place 0 is already the top of the lineup and gets no button.
    if (place > 0) {
        const Rect up{card.x + 14, by, 86, 28};
        outline_button(s, up, "MOVE UP", p.BLUE, 11, mouse.over(up));
        hits.add(up, "up", index).shows = d.name;
    }
    const Rect train{card.x + 106, by, 84, 28};
    // The order of the checks matters: a fully trained driver reads MAXED even in a week with a
    // session. Neither greyed state adds an area, so a press there finds nothing; a driver trained
    // in an earlier week gets the button back once `total_weeks` moves on.
    if (racing::fully_trained(d)) {
        // Every skill at the top: nothing a session could teach.
        outline_button(s, train, "MAXED", p.TEXT_DIM, 10, false, false);
    } else if (d.trained_week && *d.trained_week == st.total_weeks) {
        outline_button(s, train, "TRAINED", p.TEXT_DIM, 10, false, false);
    } else {
        outline_button(s, train, "TRAIN " + money_short(racing::driver_train_cost(d)), p.GOLD, 10,
                       mouse.over(train));
        hits.add(train, "train", index).shows = d.name;
    }
    const Rect release{card.right() - 92, by, 78, 28};
    outline_button(s, release, "RELEASE", p.RED, 11, mouse.over(release));
    hits.add(release, "release", index).shows = d.name;
}

void DriversScreen::draw_market(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Pointer mouse = game.pointer();
    const int m = MARKET_TOP;
    panel_title(s, "Driver Market", PointF(24, m - 4), 22);
    draw_text(s,
              std::string("signing fee = 4 weeks salary ") + MIDDOT + " market refreshes weekly " +
                  EMDASH + " snap up talent before it's gone",
              PointF(220, m + 5), {.size = 13, .color = p.TEXT_MUTED});
    const Rect panel = MARKET_PANEL;
    draw_panel(s, panel);

    const std::vector<size_t> order = market_order(st);
    const int content = market_height(order.size());
    // The market can be shorter than when the offset was last set, after a hire for example, so
    // the offset is brought back into range before rows are placed with it.
    market.clamp(content, MARKET_PANEL.h);
    const bool seat_free = st.drivers.size() < racing::MAX_ROSTER;
    const Rect view{panel.x + 4, panel.y + 4, panel.w - 8, panel.h - 8};
    {
        // Rows partly scrolled out are cut at the view's edge. The clip ends with this block, so
        // the bar and the hint below the panel are drawn outside it.
        kit::ClipScope clip(s, view);
        market.visible_rows(order.size(), panel.y + 8, ROW_PITCH, 44, panel, [&](size_t i, int y) {
            // `i` is the position in the sorted list and `at` the driver's index in the market;
            // the hire area must carry `at`, since that is what the operation is given.
            const size_t at = order[i];
            const Driver& d = st.driver_market[at];
            const Rect row{panel.x + 12, y, panel.w - 26, 44};  // clear of the bar
            const double mid = row.y + row.h / 2.0;
            draw::rect(s, p.BG, row, 0, 8);
            const int64_t ovr = racing::driver_overall(d);
            draw_text(s, std::to_string(ovr), PointF(row.x + 34, mid),
                      {.size = 19,
                       .color = kit::grade_color(ovr, {{75, p.GREEN}, {60, p.GOLD}}, p.TEXT_MUTED),
                       .bold = true,
                       .center = true});
            draw_text(s, d.name, PointF(row.x + 70, row.y + 5), {.size = 16, .bold = true});
            draw_text(s,
                      "age " + std::to_string(d.age) + " " + MIDDOT + " pace " +
                          std::to_string(d.pace) + " " + MIDDOT + " cons " +
                          std::to_string(d.consistency) + " " + MIDDOT + " craft " +
                          std::to_string(d.racecraft),
                      PointF(row.x + 70, row.y + 25), {.size = 12, .color = p.TEXT_MUTED});
            draw_text(s, money(d.salary) + "/wk", PointF(row.right() - 250, mid - 7), {.size = 14});
            const int64_t fee = racing::signing_fee(d, st);
            // Hiring needs both a free roster place and the cash for the fee. This only decides
            // the look: the area is added in either case, so a press on a grey button still
            // reaches the operation and its answer is flashed.
            const bool possible = seat_free && st.team.cash >= fee;
            const Rect hire{row.right() - 150, row.y + 7, 134, 30};
            // The pointer is tested against the visible part of the button, so a half-hidden row
            // does not light up from outside the view.
            const bool hovered = possible && mouse.over(hire.intersect(view));
            kit::flat_button(s, hire, "HIRE " + money_short(fee),
                             {.fill = possible ? kit::hover_fill(p.GREEN, hovered, 25) : p.BG_PANEL,
                              .text = possible ? text_on(p.GREEN) : p.TEXT_DIM,
                              .radius = 8,
                              .size = 13});
            // No area comes back when the clipping leaves nothing to press, hence the check before
            // use.
            if (kit::Hit* h = hits.add_clipped(hire, view, "hire", static_cast<int64_t>(at)))
                h->shows = d.name;  // a hire shifts the next driver into this row
        });
    }
    market_bar.draw(s, content, MARKET_PANEL.h, market.offset, game.pointer());
    draw_text(s, "mouse wheel to scroll", PointF(SCREEN_W - 32, panel.bottom() + 8),
              {.size = 12, .color = p.TEXT_DIM, .right = true});
}

}  // namespace kestavo
