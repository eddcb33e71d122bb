/*
 * Draws the world tab, with the list of cities, the picture of one city with its property pins and
 * that city's property market, and carries out the presses on them. The city in view is kept apart
 * from the city the player is in, so a market can be looked at from afar. Each draw rebuilds the
 * hit areas, clamps both scroll offsets and stores the market list's height; content_event then
 * works with those values, so it follows what was last drawn. Flights, trades and the choice of
 * headquarters go through perform, and the next draw reads the changed state.
 */
#include "screens/world.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/hash.h"
#include "base/money_text.h"
#include "rules/property.h"
#include "screens/kit/controls.h"
#include "screens/kit/fit.h"
#include "screens/kit/scroll.h"
#include "screens/session.h"
#include "shell/draw.h"

namespace kestavo {

namespace {

using economy::City;
using economy::PropInfo;

Color accent_of(const City& c) {
    return Color(c.accent[0], c.accent[1], c.accent[2]);
}

// An unknown key falls back to the first city, so callers need no null check. This relies on the
// city table not being empty.
const City& city_or_first(std::string_view key) {
    const City* c = economy::find_city(key);
    return c ? *c : economy::CITIES.front();
}

Color tone_color(std::string_view tone) {
    const Palette& p = pal();
    if (tone == "buy") return p.GREEN;
    if (tone == "own") return p.GOLD;
    return p.TEXT_MUTED;
}

// Short names for the filter chips only; the filter itself keeps the full kind. "Commercial"
// becomes "COMM.", and a kind not listed here is shown whole in capitals.
std::string kind_chip(std::string_view kind) {
    if (kind == "Private Home") return "HOMES";
    if (kind == "Residential") return "RESID.";
    if (kind == "Commercial") return "COMM.";
    if (kind == "Hospitality") return "HOTELS";
    if (kind == "Crown Landmark") return "CROWN";
    return ascii_upper(kind);
}

// A stable string hash (FNV-1a) to spread pins over the buildings.
uint64_t pin_hash(std::string_view id) {
    // Pin positions follow from this number, so the same id has to give the same result each time;
    // another hash would move the pins to other buildings.
    return fnv1a(id);
}

void badge(Surface& s, const Rect& r, const City& city, int size) {
    const Color accent = accent_of(city);
    draw::rect(s, accent, r, 0, 5);
    draw_text(s, city.code, r.center(),
              {.size = size, .color = text_on(accent), .bold = true, .center = true});
}

// The label of a market signal without its trailing " MARKET".
std::string short_signal(std::string label) {
    constexpr std::string_view tail = " MARKET";
    // The length is tested first, because the subtraction would wrap round for a label shorter
    // than the tail. "HIGH YIELD MARKET" becomes "HIGH YIELD", and a label with another ending
    // comes back unchanged.
    if (label.size() >= tail.size() &&
        label.compare(label.size() - tail.size(), tail.size(), tail) == 0)
        label.resize(label.size() - tail.size());
    return label;
}

bool owns(const GameState& st, const std::string& id) {
    return std::find(st.real_estate.begin(), st.real_estate.end(), id) != st.real_estate.end();
}

int owned_in(const GameState& st, std::string_view city) {
    // Property ids start with the city key and a colon. The colon matters: for "rio" the prefix
    // matches "rio:wonder" but not "riot:wonder". rfind with position 0 tests the start of the id
    // only.
    const std::string prefix = std::string(city) + ":";
    return static_cast<int>(
        std::count_if(st.real_estate.begin(), st.real_estate.end(),
                      [&](const std::string& id) { return id.rfind(prefix, 0) == 0; }));
}

// Every city has a row.
int cities_height() {
    // The scroll handling needs this height when no draw is running. It has to agree with count *
    // CITY_ROW in draw_cities, or the bar and the list would disagree about where the end is.
    return static_cast<int>(economy::CITIES.size()) * WorldScreen::CITY_ROW;
}

}  // namespace

void WorldScreen::enter_content() {
    // Starts on the city the player is in, or on the first city when the state names one the table
    // lacks. Scrolling, filter and the selected pin are reset as well, so nothing carries over
    // from the last visit.
    view_city = economy::find_city(state().city) ? state().city : economy::CITIES.front().key;
    city_scroll.reset();
    scroll.reset();
    filter = "ALL";
    sel_pid.reset();
}

void WorldScreen::content_event(const Event& e) {
    // The scroll bars see the event before the rows do, so a press on a bar cannot also press
    // something under it. market_h is the height from the last draw, after filtering.
    if (city_bar.handle(e, city_scroll, cities_height(), CITY_COL.h) ||
        market_bar.handle(e, scroll, market_h, MARKET_VIEW.h))
        return;
    // The keys, like the wheel, move the list on the pointer's side.
    const bool cities = game.mouse().x < CITY_COL.right();
    if (cities ? city_scroll.key(e, cities_height(), CITY_COL.h)
               : scroll.key(e, market_h, MARKET_VIEW.h))
        return;
    if (e.type == EventType::MouseWheel) {
        if (cities)
            city_scroll.wheel(e);
        else
            scroll.wheel(e);
        // A wheel event ends here whichever list it moved, so it is never tested as a press.
        return;
    }
    if (const auto hit = hits.pressed(e)) act(*hit);
}

void WorldScreen::act(const kit::Hit& hit) {
    GameState& st = state();
    if (hit.kind == "fly") {
        const OpResult r = perform(game, "travel", {hit.key});
        // The view follows the player only after a successful flight; a refused one leaves the
        // screen where it was. Buying all in a city works the same way.
        if (r.ok) view_city = hit.key;
        flash(r);
    } else if (hit.kind == "buyall") {
        const OpResult r = perform(game, "buy_all_in_city", {hit.key});
        if (r.ok) view_city = hit.key;
        flash(r);
    } else if (hit.kind == "city") {
        view_city = hit.key;
        // The selected pin belongs to the city that was in view, so it is dropped with it.
        sel_pid.reset();
    } else if (hit.kind == "chip") {
        filter = hit.key;
        // Another filter gives another list, so it starts from the top instead of at an offset
        // that belonged to the old rows.
        scroll.reset();
    } else if (hit.kind == "sethq") {
        const OpResult r = perform(game, "set_hq", {hit.key});
        flash(r);
    } else if (hit.kind == "pin") {
        sel_pid = hit.key;
    } else if (hit.kind == "trade") {
        // Whether this is a sale or a purchase is decided from the state at the time of the press,
        // not from the label on the button.
        const OpResult r =
            perform(game, owns(st, hit.key) ? "sell_real_estate" : "buy_real_estate", {hit.key});
        flash(r);
    }
}

PointF WorldScreen::pin_top(const std::string& pid) {
    // Only one city's plan is kept. It is worked out again when view_city changes, and otherwise
    // shared by all pins and all frames.
    if (!plan_ || plan_->first != view_city) plan_.emplace(view_city, art::plan_city(view_city));
    const auto& tops = plan_->second.tops;
    const auto centre = std::find_if(tops.begin(), tops.end(), [](const art::TileTop& t) {
        return t.i == art::LANDMARK_TILE && t.j == art::LANDMARK_TILE;
    });
    // Takes what follows the first colon: "rome:wonder" gives "wonder". Without a colon find
    // returns npos, npos + 1 wraps to 0 and the whole id is used.
    const std::string tpl = pid.substr(pid.find(':') + 1);
    // The wonder stands on the landmark tile, or at a fixed tile when the plan has none. The size
    // test sends plans with fewer than two tiles the same way, since the modulo below would
    // otherwise divide by zero for a single tile.
    if (tpl == "wonder" || tops.size() < 2)
        return centre != tops.end() ? centre->top : art::tile_centre(5, 5);
    // Every other tile of the map, in (i, j) order.
    size_t n = pin_hash(pid) % (tops.size() - 1);
    // Steps over the landmark tile, which is kept for the wonder. With 10 tiles and the landmark
    // at index 4, the hash gives 0 to 8: 0 to 3 stay, and 4 to 8 become 5 to 9. Two properties can
    // still land on the same tile.
    if (centre != tops.end() && n >= static_cast<size_t>(centre - tops.begin())) ++n;
    return tops[n].top;
}

void WorldScreen::draw_content(Surface& s) {
    hits.rebuild();
    // Repaired before anything is drawn, so the parts below all look up the same existing city.
    if (!economy::find_city(view_city)) view_city = economy::CITIES.front().key;
    draw_status(s);
    draw_cities(s);
    draw_view(s);
    draw_market(s);
}

void WorldScreen::draw_status(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    panel_title(s, "World Operations", PointF(20, CONTENT_TOP + 2), 24);
    // Names the city the player is in, which need not be the one in view.
    const std::string here =
        "You are in " + std::string(city_or_first(st.city).name) + "   " + MIDDOT + "   ";
    const PointF at(262, CONTENT_TOP + 13);
    if (economy::has_private_jet(st))
        draw_text(s, here + "PRIVATE JET " + EMDASH + " flights free", at,
                  {.size = 13, .color = p.GREEN, .bold = true});
    else
        draw_text(s, here + "flights " + money(economy::TRAVEL_COST), at,
                  {.size = 13, .color = p.TEXT_MUTED});
}

void WorldScreen::draw_cities(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Pointer mouse = game.pointer();
    const int count = static_cast<int>(economy::CITIES.size());
    // Clamped before the bar and the rows use the offset, so neither is drawn past the end of the
    // list.
    city_scroll.clamp(count * CITY_ROW, CITY_COL.h);
    city_bar.draw(s, count * CITY_ROW, CITY_COL.h, city_scroll.offset, mouse);
    {
        // The clip lasts until the closing brace of this block. The scroll hint below lies under
        // the column and would be cut off if it were drawn inside.
        kit::ClipScope clip(s, CITY_COL);
        city_scroll.visible_rows(
            economy::CITIES.size(), CITY_COL.y, CITY_ROW, 70, CITY_COL, [&](size_t k, int y) {
                const City& city = economy::CITIES[k];
                const Color accent = accent_of(city);
                const Rect row{20, y, CITY_W, 70};
                const bool viewed = view_city == city.key;
                draw_panel(s, row,
                           {.color = viewed ? p.BG_PANEL_HI : p.BG_PANEL,
                            .border = viewed ? accent : p.BORDER,
                            .shadow = false});
                // The row's area goes in first, so the buttons added later lie on top of it and
                // take their own presses. Clipping it to the column keeps the hidden part of a
                // half-scrolled row from being pressed.
                hits.add_clipped(row, CITY_COL, "city", static_cast<int64_t>(k), city.key);
                badge(s, Rect{row.x + 12, row.y + 12, 34, 22}, city, 11);
                draw_text(s, city.name, PointF(row.x + 56, row.y + 8),
                          {.size = 16, .color = p.TEXT, .bold = true});

                const auto [label, tone] = economy::market_signal(city.key);
                const Rect sig =
                    draw_text(s, short_signal(label), PointF(row.x + 56, row.y + 34),
                              {.size = 10, .color = tone_color(tone), .bold = true, .tracking = 1});
                // The count runs up to the BUY ALL button beside it (placed below), never under it.
                const int buy_all_x = row.right() - (st.city == city.key ? 12 + 108 : 74 + 78);
                // Nothing is shown for a city without holdings. buy_all_x repeats the offsets of
                // the two buy_all calls below, 120 from the right edge in the player's city and
                // 152 elsewhere, so they have to change together.
                if (const int n = owned_in(st, city.key); n > 0) {
                    const std::string owned = std::to_string(n) + " owned";
                    const int from = sig.right() + 10;
                    // The room ends 4 pixels before the button. Text that does not fit can drop
                    // the dot or shrink, down to size 8.
                    kit::boxed_text(s, std::string(MIDDOT) + "  " + owned, PointF(from, row.y + 34),
                                    {.size = 10, .color = p.GOLD, .bold = true},
                                    Rect{from, row.y + 30, buy_all_x - 4 - from, 20},
                                    {.shorter = {owned}, .min_size = 8});
                }

                // Draws the button and registers its area from one rectangle, so the two cannot
                // drift apart between the two layouts.
                auto buy_all = [&](const Rect& r) {
                    kit::flat_button(s, r, "BUY ALL",
                                     kit::quiet_look(mouse.over(r), p.GOLD, 6, 11));
                    hits.add_clipped(r, CITY_COL, "buyall", static_cast<int64_t>(k), city.key);
                };
                if (st.city == city.key) {
                    const std::string_view here = "YOU'RE HERE";
                    // The 30 is the room around the text: 20 on the left for the dot and 10 on the
                    // right. The text is then centred in the remaining w - 30, starting at x + 20.
                    const int w = kit::pill_width(here, 9, 30);
                    const Rect pill{row.right() - 12 - w, row.y + 10, w, 20};
                    // Mixes two parts panel colour with one part green, channel by channel: 30 and
                    // 210 give (60 + 210) / 3 = 90. This keeps the tint readable in whichever
                    // palette is in force.
                    draw::rect(s,
                               Color((2 * p.BG_PANEL.r + p.GREEN.r) / 3,
                                     (2 * p.BG_PANEL.g + p.GREEN.g) / 3,
                                     (2 * p.BG_PANEL.b + p.GREEN.b) / 3),
                               pill, 0, 10);
                    draw::rect(s, p.GREEN, pill, 1, 10);
                    draw::circle(s, p.GREEN, PointF(pill.x + 12, pill.centery()), 3);
                    draw_text(s, here, PointF(pill.x + 20 + (w - 30) / 2.0, pill.centery()),
                              {.size = 9, .color = p.GREEN, .bold = true, .center = true});
                    // In the player's own city there is nothing to fly to, so the button goes
                    // under the pill, which ends at 30 while the button starts at 38.
                    buy_all(Rect{row.right() - 12 - 108, row.y + 38, 108, 26});
                } else {
                    // BUY ALL runs from 152 to 74 off the right edge and FLY from 66 to 12, which
                    // leaves 8 pixels between them.
                    buy_all(Rect{row.right() - 74 - 78, row.y + 21, 78, 28});
                    const Rect fly{row.right() - 12 - 54, row.y + 21, 54, 28};
                    const Color fill = kit::hover_fill(accent, mouse.over(fly), 20);
                    kit::flat_button(
                        s, fly, "FLY",
                        {.fill = fill, .text = text_on(fill), .radius = 6, .size = 12});
                    hits.add_clipped(fly, CITY_COL, "fly", static_cast<int64_t>(k), city.key);
                }
            });
    }
    // Shown while rows remain below the column. At the end of the list the offset equals the
    // difference and the hint goes; when all cities fit, the difference is zero or less and it
    // never appears.
    if (city_scroll.offset < count * CITY_ROW - CITY_COL.h)
        draw_text(s, "scroll for more cities",
                  PointF(CITY_COL.centerx(), CITY_COL.bottom() + CITY_HINT_H / 2.0),
                  {.size = 11, .color = p.TEXT_DIM, .center = true});
}

void WorldScreen::draw_view(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const City& city = city_or_first(view_city);
    const Color accent = accent_of(city);
    const std::string flagship = std::string(city.key) + ":wonder";
    const int k = s.scale();
    // The picture is asked for at the surface's scale and placed in real pixels, hence VIEW times
    // k, while the other drawing here uses unscaled coordinates. Owning the wonder is passed in,
    // so the picture can depend on it.
    s.blit_real(*art::city_picture(city.key, accent, owns(st, flagship), k), VIEW.x * k,
                VIEW.y * k);
    draw::rect(s, p.BORDER, VIEW, 1, 4);

    const Rect banner{VIEW.x + 12, VIEW.y + 12, 250, 34};
    draw::rect(s, p.BG_PANEL, banner, 0, 8);
    draw::rect(s, p.BORDER, banner, 1, 8);
    badge(s, Rect{banner.x + 6, banner.y + 6, 30, 22}, city, 11);
    draw_text(s, city.name, PointF(banner.x + 44, banner.y + 8),
              {.size = 15, .color = p.TEXT, .bold = true});

    const auto wonders = economy::wonder_keys(city.key);
    const auto landmarks = economy::landmarks_of(city.key);
    // Wonder keys lack the city part, so it is put in front before looking them up among the
    // holdings.
    const int held =
        static_cast<int>(std::count_if(wonders.begin(), wonders.end(), [&](const std::string& w) {
            return owns(st, std::string(city.key) + ":" + w);
        }));
    // A city without landmarks gets an empty name here; calling front on the empty list would be
    // undefined.
    const std::string line = std::string(landmarks.empty() ? "" : landmarks.front().name) + "   " +
                             MIDDOT + "   " + std::to_string(held) + "/" +
                             std::to_string(wonders.size()) + " landmarks owned";
    const PointF at(VIEW.x + 14, VIEW.bottom() - 24);
    const TextStyle caption{.size = 12, .color = held > 0 ? p.GOLD : p.TEXT_MUTED, .bold = true};
    // Room for the star, reserved only when one is drawn. The plate's width and the start of the
    // text both use it, so the caption stays inside its plate with or without the star.
    const int star_w = held > 0 ? 17 : 0;
    // The caption stands on a plate of its own, as the city's banner does, not on the drawing.
    const Rect plate{VIEW.x + 8, VIEW.bottom() - 30, 6 + star_w + measure_text(line, caption).w + 8,
                     24};
    draw::rect(s, p.BG_PANEL, plate, 0, 8);
    draw::rect(s, p.BORDER, plate, 1, 8);
    if (held > 0) draw_star(s, PointF(at.x + 6, at.y + 8), 6, p.GOLD);
    draw_text(s, line, PointF(at.x + star_w, at.y), caption);

    const Rect tag{VIEW.right() - 190, VIEW.y + 12, 178, 34};
    const bool away = view_city != st.city;
    // Drawn before the pins but registered after them, so the two halves of this button are
    // deliberately apart.
    if (away) {
        kit::flat_button(s, tag, "FLY HERE TO BUY",
                         {.fill = p.GOLD, .text = text_on(p.GOLD), .radius = 8, .size = 12});
    } else if (std::any_of(st.real_estate.begin(), st.real_estate.end(),
                           [&](const std::string& id) {
                               return id.starts_with(std::string(city.key) + ":");
                           })) {
        // Only true where the firm holds property in the city.
        draw_text(s, "your firm operates here", PointF(VIEW.right() - 14, VIEW.y + 20),
                  {.size = 11, .color = p.TEXT_MUTED, .right = true});
    }
    draw_pins(s);
    // A pin drawn over the tag still leaves the press to the flight: its area goes on top.
    if (away) hits.add(tag, "fly", 0, city.key);
}

void WorldScreen::draw_pins(Surface& s) {
    const Palette& p = pal();
    const Pointer mouse = game.pointer();
    const auto listing = economy::city_listings(state(), view_city);
    const TextStyle tip_style{.size = 11, .color = p.TEXT, .bold = true, .center = true};
    // Each pin with its tooltip, laid out before drawing: a pin's hover can change any tip it
    // overlaps.
    struct Pin {
        PointF foot;  // where the pin stands
        Rect area;
        std::string tip;
        Rect box;
    };
    // Entry i belongs to listing[i]. The drawing order below is a separate list of indices, so
    // this pairing must not be disturbed by sorting either one.
    std::vector<Pin> pins;
    pins.reserve(listing.size());
    for (const PropInfo& prop : listing) {
        // The point is relative to the picture, so the view's corner is added to place it on the
        // screen.
        const PointF t = pin_top(prop.id);
        const double cx = VIEW.x + t.x, cy = VIEW.y + t.y;
        std::string tip = prop.name + " " + MIDDOT + " " + money_short(prop.cost);
        const int w = measure_text(tip, tip_style).w + 14;
        // Centres the tip on the pin, then pushes it inside the view with a margin of 4. A tip 100
        // wide over a pin 20 from the left edge would start at -30 and is moved to 4. The clamp
        // needs tips no wider than the view less 8.
        const int x = std::clamp(static_cast<int>(cx) - w / 2, VIEW.x + 4, VIEW.right() - 4 - w);
        // The area is 18 by 18 around a centre 17 above the foot, the same centre the disc is
        // drawn on. Lifting the disc means changing both.
        pins.push_back({PointF(cx, cy),
                        Rect{static_cast<int>(cx) - 9, static_cast<int>(cy - 17) - 9, 18, 18},
                        std::move(tip), Rect{x, static_cast<int>(cy) - 48, w, 20}});
    }
    // Owned pins go on top, so a property the player holds is never hidden by one for sale; the
    // topmost pin also takes the press.
    std::vector<size_t> order(listing.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Moves the indices of owned properties to the end and keeps the listing's order within both
    // groups: with four entries and only number 1 owned, the order becomes 0, 2, 3, 1.
    std::stable_partition(order.begin(), order.end(),
                          [&](size_t i) { return !listing[i].owned.value_or(false); });
    // These point into pins, which stays valid because the vector does not grow any more from here
    // on.
    const Pin *selected = nullptr, *hovered = nullptr;
    kit::ClipScope clip(s, VIEW);
    for (const size_t i : order) {
        const PropInfo& prop = listing[i];
        const Pin& pin = pins[i];
        const double cx = pin.foot.x, cy = pin.foot.y;
        const bool owned = prop.owned.value_or(false);
        draw::line(s, p.TEXT_DIM, PointF(cx, cy - 8), PointF(cx, cy), 2);
        const PointF disc(cx, cy - 17);
        // A wonder's disc is gold even when it is for sale, so the ring below tells them apart:
        // gold for owned, the accent colour for the rest.
        const Color fill = owned || prop.wonder ? p.GOLD : Color(255, 255, 255);
        draw::circle(s, fill, disc, prop.wonder ? 10 : 9);
        draw::circle(s, owned ? p.GOLD : p.ACCENT, disc, prop.wonder ? 10 : 9, 2);
        if (prop.wonder) draw_star(s, disc, 6, text_on(p.GOLD));
        // Ink chosen for the disc it sits on, so the "$" reads on white in the dark theme too.
        else
            draw_text(s, "$", disc,
                      {.size = 11, .color = text_on(fill), .bold = true, .center = true});
        hits.add_clipped(pin.area, VIEW, "pin", 0, prop.id);
        if (sel_pid && *sel_pid == prop.id) selected = &pin;
        // The last pin under the pointer shows its tip.
        Rect shows;
        // Collects the area and tip of each pin that overlaps this one, itself included, since
        // moving on or off this pin can change which of their tips is showing. The result goes to
        // mouse.over along with the pin's own area.
        for (const Pin& other : pins)
            if (!other.area.intersect(pin.area).empty())
                shows = shows.unite(other.area).unite(other.box);
        if (mouse.over(pin.area, shows)) hovered = &pin;
    }
    // Tips come after all the pins, so no pin covers one. The hovered tip is drawn last and lies
    // over the selected one; when both are the same pin, it is simply painted twice in the same
    // place.
    for (const Pin* pin : {selected, hovered}) {
        if (!pin) continue;
        draw::rect(s, p.BG_PANEL, pin->box, 0, 5);
        draw::rect(s, p.BORDER, pin->box, 1, 5);
        draw_text(s, pin->tip, pin->box.center(), tip_style);
    }
}

void WorldScreen::draw_market(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Pointer mouse = game.pointer();
    const City& city = city_or_first(view_city);
    const Color accent = accent_of(city);
    const bool here = view_city == st.city;
    draw_panel(s, LIST);

    // The width of the heading decides where the signal pill starts, so a long city name pushes
    // the pill to the right.
    const Rect head =
        draw_text(s, utf8::upper(city.name) + " PROPERTY MARKET", PointF(LIST.x + 16, LIST.y + 9),
                  {.size = 13, .color = p.TEXT, .bold = true});
    const auto [label, tone] = economy::market_signal(city.key);
    kit::pill(s, Rect{head.right() + 12, LIST.y + 8, kit::pill_width(label, 10, 16), 17}, label,
              tone_color(tone), 10);
    if (!here)
        draw_text(s, std::string("viewing only ") + EMDASH + " fly here to transact",
                  PointF(LIST.right() - 16, LIST.y + 11),
                  {.size = 11, .color = p.GOLD, .bold = true, .right = true});
    else
        draw_text(s,
                  std::string("HIGH YIELD = more rent per $ invested ") + MIDDOT +
                      " TROPHY = pricey assets, thinner rent",
                  PointF(LIST.right() - 16, LIST.y + 11),
                  {.size = 10, .color = p.TEXT_DIM, .right = true});

    const auto listing = economy::city_listings(st, city.key);
    // Kinds are collected in the order they first appear, so the chips are limited to what this
    // city lists, each kind once.
    std::vector<std::string> kinds;
    for (const PropInfo& prop : listing)
        if (std::find(kinds.begin(), kinds.end(), prop.kind) == kinds.end())
            kinds.push_back(prop.kind);
    // keys holds what the filter compares and labels what the chip shows, entry for entry. Each
    // push to one needs the matching push to the other, since a chip looks up both with the same
    // index.
    std::vector<std::string> keys{"ALL"}, labels{"ALL"};
    for (const std::string& kind : kinds) {
        keys.push_back(kind);
        labels.push_back(kind_chip(kind));
    }
    keys.push_back("OWNED");
    labels.push_back("OWNED");
    // These views point into the strings of labels, so they are made only once that vector is
    // complete; a later push could move the strings and leave the views dangling.
    const std::vector<std::string_view> views(labels.begin(), labels.end());
    const auto chips = kit::measured_tabs(views, 11, LIST.x + 16, LIST.y + 32, 20, 22, 6);
    const kit::TabLook look{.size = 11,
                            .radius = 6,
                            .fill_active = accent,
                            .fill_idle = p.BG_INSET,
                            .border_idle = p.BORDER,
                            .text_active = text_on(accent),
                            .text_idle = p.TEXT_MUTED};
    for (size_t i = 0; i < chips.size(); ++i) {
        kit::draw_tab(s, chips[i], views[i], keys[i] == filter, false, look);
        hits.add(chips[i], "chip", static_cast<int64_t>(i), keys[i]);
    }

    // Holds pointers into listing, which therefore has to stay alive and unchanged until the rows
    // are drawn.
    std::vector<const PropInfo*> rows;
    for (const PropInfo& prop : listing) {
        const bool owned = prop.owned.value_or(false);
        if (filter == "ALL" || (filter == "OWNED" && owned) || prop.kind == filter)
            rows.push_back(&prop);
    }
    const Rect area = MARKET_VIEW;
    // Rows are 38 high at a step of 44, so 12 rows make 528. The value is kept in a member because
    // content_event needs it for scrolling between draws.
    market_h = static_cast<int>(rows.size()) * 44;
    // The list can shrink between frames, for example when a property is sold under the OWNED
    // filter, so the offset is brought back into range before it is used.
    scroll.clamp(market_h, area.h);
    market_bar.draw(s, market_h, area.h, scroll.offset, mouse);
    // An empty result is ordinary, such as OWNED in a city without holdings. The bar and the chips
    // are already drawn by now, so the filter can still be changed.
    if (rows.empty()) {
        draw_text(s, "No matching property.", PointF(area.centerx(), area.y + 30),
                  {.size = 13, .color = p.TEXT_DIM, .center = true});
        return;
    }
    const auto hq = economy::hq_info(st);
    kit::ClipScope clip(s, area);
    scroll.visible_rows(rows.size(), area.y, 44, 38, area, [&](size_t i, int y) {
        const PropInfo& prop = *rows[i];
        const bool owned = prop.owned.value_or(false);
        const bool selected = sel_pid && *sel_pid == prop.id;
        const Rect r{area.x + 6, y, area.w - 14, 38};  // clear of the bar
        draw::rect(s, owned || selected || prop.wonder ? p.BG_PANEL_HI : p.BG_INSET, r, 0, 6);
        // Gold for owned or unique property wins over the selection's accent outline. A selected
        // row of that sort looks the same as an unselected one.
        if (owned || prop.wonder)
            draw::rect(s, p.GOLD, r, 1, 6);
        else if (selected)
            draw::rect(s, accent, r, 1, 6);

        if (prop.wonder) {
            draw_star(s, PointF(r.x + 18, r.y + 12), 6, p.GOLD);
            draw_text(s, prop.name, PointF(r.x + 29, r.y + 4),
                      {.size = 14, .color = p.GOLD, .bold = true});
        } else {
            draw_text(s, prop.name, PointF(r.x + 12, r.y + 4),
                      {.size = 14, .color = p.TEXT, .bold = true});
        }
        // The first match decides: wonder, then office, then home, then the plain kind. A wonder
        // with office space is therefore labelled as a landmark. An office with 25 places reads
        // "+25 STAFF SPACE", with a note added when it is the headquarters.
        std::string kind_line;
        Color kind_color = p.TEXT_DIM;
        if (prop.wonder) {
            kind_line = std::string("CROWN LANDMARK ") + MIDDOT + " ONE OF ONE IN THE WORLD";
            kind_color = p.GOLD;
        } else if (prop.office > 0) {
            const bool is_hq = hq && hq->id == prop.id;
            kind_line = std::string("OFFICE ") + MIDDOT + " +" + std::to_string(prop.office) +
                        " STAFF SPACE";
            if (is_hq) kind_line += std::string("  ") + MIDDOT + " YOUR HQ";
            kind_color = is_hq ? p.GOLD : accent;
        } else if (prop.home) {
            kind_line = "PRIVATE HOME";
            kind_color = p.PURPLE;
        } else {
            kind_line = ascii_upper(prop.kind);
        }
        draw_text(s, kind_line, PointF(r.x + 12, r.y + 23),
                  {.size = 10, .color = kind_color, .bold = true});
        draw_text(s, money(prop.cost), PointF(r.x + 400, r.y + 5),
                  {.size = 13, .color = p.TEXT, .right = true, .mono = true});
        draw_text(s, "+" + money_short(prop.income) + "/wk", PointF(r.x + 530, r.y + 6),
                  {.size = 12, .color = p.GREEN, .bold = true, .right = true, .mono = true});

        const Rect act{r.right() - 128, r.y + 6, 120, 26};
        const bool hover = mouse.over(act);
        if (owned) {
            // The price on the button comes from the resale rule, so it need not equal the cost
            // shown in the row.
            const int64_t proceeds = economy::re_resale(st, prop.id);
            kit::flat_button(s, act, "SELL " + money_short(proceeds),
                             {.fill = hover ? p.BG_PANEL_HI : p.BG_PANEL,
                              .text = p.ACCENT,
                              .border = p.ACCENT,
                              .radius = 6,
                              .size = 11});
        } else {
            // Governs the look only: the button is lit when the player is in this city and has the
            // cash. A price exactly equal to the cash counts as affordable. The press area below
            // is added either way.
            const bool affordable = here && st.team.cash >= prop.cost;
            const Color base = prop.wonder ? p.GOLD : p.GREEN;
            const Color fill = affordable ? kit::hover_fill(base, hover, 20) : p.BG_PANEL;
            kit::flat_button(s, act, here ? "BUY" : "FLY TO BUY",
                             {.fill = fill,
                              .text = affordable ? text_on(fill) : p.TEXT_DIM,
                              .radius = 6,
                              .size = 11});
        }
        // The returned pointer is tested because a hit may not be there to label. shows records
        // the plain action, without the price or the hint to fly.
        if (kit::Hit* h = hits.add_clipped(act, area, "trade", static_cast<int64_t>(i), prop.id))
            h->shows = owned ? "SELL" : "BUY";
        // Only an owned office can become the headquarters. The button ends 8 pixels left of the
        // trade button: 96 across, 88 wide.
        if (owned && prop.office > 0) {
            const Rect hq_r{act.x - 96, act.y, 88, 26};
            // The present headquarters gets a gold marker without a hit area, since there is
            // nothing left to set.
            if (hq && hq->id == prop.id) {
                kit::flat_button(
                    s, hq_r, "HQ",
                    {.fill = p.GOLD, .text = text_on(p.GOLD), .radius = 6, .size = 11});
            } else {
                kit::flat_button(s, hq_r, "SET HQ",
                                 {.fill = mouse.over(hq_r) ? p.BG_PANEL_HI : p.BG_PANEL,
                                  .text = accent,
                                  .border = accent,
                                  .radius = 6,
                                  .size = 11});
                hits.add_clipped(hq_r, area, "sethq", static_cast<int64_t>(i), prop.id);
            }
        }
    });
}

}  // namespace kestavo
