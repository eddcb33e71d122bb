/*
 * Draws the garage page and turns presses on it into game operations. Each whole draw empties the
 * hit list and refills it while painting the cards, so a click is tested against the areas of the
 * latest draw. A press then runs a stored action, which goes through act to perform and ends in a
 * toast, except that CUSTOMIZE opens the workshop and SCRAP asks for confirmation first. While the
 * workshop is open it takes all content events, and only the page strips beside its panel are
 * painted. Actions keep a garage index, not a reference to a car.
 */
#include "screens/cars.h"

#include <cstdio>

#include "art/race_car.h"
#include "base/money_text.h"
#include "base/text_util.h"
#include "rules/cars.h"
#include "rules/facilities.h"
#include "screens/kit/controls.h"
#include "screens/kit/gauges.h"
#include "screens/kit/scroll.h"
#include "screens/session.h"
#include "shell/draw.h"

namespace kestavo {

// Arguments are positional: the garage index first, then the part key for upgrade_part. The build
// card's buttons pass none and so send the empty array. No caller checks cash beforehand; whatever
// perform answers is what the player sees.
void CarsScreen::act(std::string_view name, Json args) {
    flash(perform(game, name, std::move(args)));
}

namespace {}  // namespace

// Cards run from y 206 (128 + 78) to 672, and the columns cover x 20 to 620 and 640 to 1240. Any
// index other than 0 gets the right column, so a third slot would land on top of the second.
Rect CarsScreen::card_rect(size_t i) {
    return Rect{i == 0 ? 20 : 640, CONTENT_TOP + 78, 600, 466};
}

// The workshop is a member and lives as long as the screen, so it is closed here to make each
// visit start on the plain garage page.
void CarsScreen::enter_content() {
    workshop.close();
}

// The early return keeps a press inside the workshop from also reaching the card buttons, whose
// areas are still in the hit list underneath it.
void CarsScreen::content_event(const Event& e) {
    if (workshop.is_open()) {
        workshop.handle_event(e);
        return;
    }
    hits.click(e);
}

void CarsScreen::content_update(int dt) {
    workshop.update(dt);
}

void CarsScreen::draw_overlay(Surface& s) {
    workshop.draw(s);
}

void CarsScreen::draw_content(Surface& s) {
    // Must come before any card is drawn, because the cards add their areas as they paint. It runs
    // in both branches below, so the areas follow the current garage even under the workshop.
    hits.rebuild();
    if (!workshop.is_open()) {
        page_heading(s);
        for (size_t i = 0; i < racing::MAX_CARS; ++i) draw_card(s, i);
        return;
    }
    // The workshop hides the middle of the page: only the strips beside it are drawn, the
    // heading and first card on the left, the second card on the right.
    const Rect panel = Workshop::PANEL;
    {
        // The panel spans x 265 to 1015, so the left strip is 265 wide and the right one starts at
        // 1015. The inner braces end this clip before the next one is set.
        kit::ClipScope clip(s, Rect{0, 0, panel.x, SCREEN_H});
        page_heading(s);
        draw_card(s, 0);
    }
    kit::ClipScope clip(s, Rect{panel.right(), 0, SCREEN_W - panel.right(), SCREEN_H});
    draw_card(s, 1);
}

void CarsScreen::page_heading(Surface& s) {
    page_title(
        s, "ENGINEERING & DEVELOPMENT", "Garage", 24, CONTENT_TOP + 2, 28,
        "Build up to 2 cars. Each race entry pairs Car 1 with Driver 1, Car 2 with Driver 2.");
}

void CarsScreen::draw_card(Surface& s, size_t i) {
    // Cars fill the slots from the left without gaps: with one car, slot 0 shows it and slot 1
    // offers a build.
    if (i < state().cars.size())
        draw_car_card(s, i);
    else
        draw_build_card(s, i);
}

void CarsScreen::draw_car_card(Surface& s, size_t i) {
    const Palette& p = pal();
    const GameState& st = state();
    const Car& car = st.cars[i];
    const Rect card = card_rect(i);
    const Pointer mouse = game.pointer();
    // P is the car's paint and T a text colour chosen to read on it. Everything in the header
    // strip uses this pair, so it stays legible whatever paint the workshop sets.
    const Color P = art::car_paint(car, st.team);
    const Color T = text_on(P);

    draw_panel(s, card, {.radius = 12});
    draw::rect(s, P, Rect{card.x, card.y, card.w, 64}, 0, 0,
               {.top_left = 12, .top_right = 12, .bottom_left = 0, .bottom_right = 0});
    const Rect name = draw_text(s, car.name, PointF(card.x + 24, card.y + 14),
                                {.size = 26, .color = T, .bold = true});
    // Placed from the measured right edge of the name, so the button moves with the name's length.
    // Hovering swaps its fill and text colours.
    const Rect pill{name.right() + 14, card.y + 20, 92, 26};
    const bool over = mouse.over(pill);
    kit::flat_button(
        s, pill, "CUSTOMIZE",
        {.fill = over ? T : P, .text = over ? P : T, .border = T, .radius = 13, .size = 10});
    hits.add(pill, [this, i] { workshop.open(i); }).kind = "edit";

    draw_text(s, "RATING  " + std::to_string(racing::shown_rating(car)),
              PointF(card.right() - 24, card.y + 20),
              {.size = 20, .color = T, .bold = true, .right = true});

    art::RaceCarLook look = art::race_car_look(car, st.team, i);
    // Replaces whatever number the look came with by the one car_number gives for this garage
    // place, which it works out from the whole state and not from the car alone.
    look.number = static_cast<int>(racing::car_number(st, i));
    art::draw_race_car(s, card.x + 46, card.y + 78, 500, look);

    draw_text(s, "DEVELOPMENT", PointF(card.x + 24, card.y + 184),
              {.size = 14, .color = p.TEXT_MUTED, .bold = true});
    draw_text(s, "longevity slows wear, not pace", PointF(card.right() - 24, card.y + 186),
              {.size = 11, .color = p.TEXT_DIM, .right = true});
    // Four parts put the rows at 206, 254, 302 and 350 below the card's top. The last button ends
    // at 382, clear of the condition block at 400; a fifth row would run into it.
    int y = card.y + 206;
    for (std::string_view part : racing::CAR_PARTS) {
        draw_part_row(s, i, part, card, y);
        y += 48;
    }
    draw_condition(s, i, card);

    // Driver and car are matched by index alone, so a second car with only one driver hired shows
    // the hiring prompt.
    const bool paired = i < st.drivers.size();
    draw_text(s,
              paired ? "Driver: " + st.drivers[i].name
                     : std::string("No driver assigned ") + EMDASH + " hire one!",
              PointF(card.x + 24, card.bottom() - 34),
              {.size = 14, .color = paired ? p.GREEN : p.ACCENT, .bold = true});
}

// A row ends in one of three ways: MAXED, the facility holding the part back, or an upgrade
// button. Only the last adds a clickable area.
void CarsScreen::draw_part_row(Surface& s, size_t i, std::string_view part, const Rect& card,
                               int y) {
    const Palette& p = pal();
    const GameState& st = state();
    const Color col = racing::part_color(part);
    const int64_t level = racing::part_level(st.cars[i], part);
    draw_text(s, ascii_upper(part), PointF(card.x + 24, y + 6),
              {.size = 15, .color = p.TEXT, .bold = true});
    kit::draw_pips(s, Point{card.x + 142, y + 8}, static_cast<int>(racing::MAX_PART_LEVEL), level,
                   col);

    const Rect area{card.right() - 200, y - 2, 176, 34};
    // Tested before the facility cap, since a fully developed part may also sit at that cap and
    // would then ask for a facility instead of reading MAXED.
    if (level >= racing::MAX_PART_LEVEL) {
        draw_text(s, "MAXED", area.center(),
                  {.size = 14, .color = col, .bold = true, .center = true});
        return;
    }
    if (level >= racing::part_max_level(st, part)) {
        // The lookup can give null, in which case the label falls back to the facility's key. The
        // number after L is the part's present level, so a part held at level 3 reads L3.
        const racing::Facility* f = racing::find_facility(racing::part_facility(part));
        const std::string fac = f ? std::string(f->name) : std::string(racing::part_facility(part));
        draw_text(s, "needs " + fac + " L" + std::to_string(level), area.center(),
                  {.size = 13, .color = p.TEXT_DIM, .center = true});
        return;
    }
    const int64_t price = racing::part_upgrade_cost(st, level);
    // Affordability only changes the colours. The area is added either way, so a press without the
    // cash still goes to perform and gets its answer as a toast.
    const bool afford = st.team.cash >= price;
    const bool over = game.pointer().over(area);
    kit::flat_button(s, area, "+ LV" + std::to_string(level + 1) + "  " + money_short(price),
                     {.fill = afford ? kit::hover_fill(col, over, 25) : p.BG_PANEL,
                      .text = afford ? text_on(col) : p.TEXT_DIM,
                      .border = afford ? std::nullopt : std::optional(p.BORDER),
                      .radius = 8,
                      .size = 14});
    // The action runs after this draw has returned, so it keeps its own copy of the key instead of
    // the view passed in.
    const std::string key(part);
    kit::Hit& hit = hits.add(area, [this, i, key] { act("upgrade_part", {i, key}); });
    hit.kind = "part";
    hit.index = static_cast<int64_t>(i);
    hit.key = key;
}

void CarsScreen::draw_condition(Surface& s, size_t i, const Rect& card) {
    const Palette& p = pal();
    const GameState& st = state();
    const Car& car = st.cars[i];
    const Pointer mouse = game.pointer();
    const int y = card.y + 400;
    const double wear = racing::car_wear(car);
    const double cond = 100.0 - wear;
    // The bounds belong to the lower band: wear 45 leaves 55 and shows gold, wear 75 leaves 25 and
    // shows red. The chassis warning below uses the same limit of 25, so it appears together with
    // red.
    const Color cc = cond > 55 ? p.GREEN : cond > 25 ? p.GOLD : p.RED;

    draw_text(s, "CONDITION", PointF(card.x + 24, y),
              {.size = 11, .color = p.TEXT_MUTED, .bold = true, .tracking = 2});
    const kit::Meter bar{.track = Rect{card.x + 118, y + 1, 128, 10},
                         .radius = 5,
                         .outline = p.BORDER,
                         .min_fill = 4};
    kit::draw_meter(s, bar, cond, 100.0, cc);
    draw_text(s, fixed(cond, 0) + "%", PointF(bar.track.right() + 10, y - 3),
              {.size = 13, .color = cc, .bold = true, .mono = true});

    const bool usable = racing::car_usable(car);
    if (!usable)
        draw_text(s, std::string("WRITTEN OFF ") + EMDASH + " scrap it and build fresh",
                  PointF(card.x + 24, y + 16), {.size = 12, .color = p.RED, .bold = true});
    else if (cond <= 25)
        draw_text(s, "chassis is on borrowed time", PointF(card.x + 24, y + 16),
                  {.size = 11, .color = p.TEXT_MUTED});

    const Rect service{card.right() - 300, y - 6, 160, 30};
    const bool over = mouse.over(service);
    // One place serves two buttons: maintenance for a usable car once its wear reaches
    // SERVICE_MIN_WEAR, and a best-spec rebuild for a written-off one at any wear. A usable car
    // below the threshold gets neither button nor area.
    if (!usable || wear >= racing::SERVICE_MIN_WEAR) {
        const int64_t price =
            usable ? racing::service_cost(st, car) : racing::rebuild_best_cost(st);
        const bool afford = st.team.cash >= price;
        const Color fill = usable ? p.GREEN : p.ACCENT;
        kit::flat_button(s, service, (usable ? "MAINTAIN " : "REBUILD BEST ") + money_short(price),
                         {.fill = afford ? kit::hover_fill(fill, over, 20) : p.BG_PANEL,
                          .text = afford ? text_on(fill) : p.TEXT_DIM,
                          .border = afford ? std::nullopt : std::optional(p.BORDER),
                          .radius = 8,
                          .size = 11});
        kit::Hit& hit = usable ? hits.add(service, [this, i] { act("service_car", {i}); })
                               : hits.add(service, [this, i] { act("rebuild_best", {i}); });
        hit.kind = usable ? "service" : "rebuild";
        hit.shows = car.name;
    }

    const Rect scrap{card.right() - 130, y - 6, 106, 30};
    const bool hot = mouse.over(scrap);
    kit::flat_button(s, scrap, "SCRAP",
                     {.fill = kit::hover_fill(usable ? p.BG_PANEL : p.RED, hot, 20),
                      .text = usable ? p.TEXT_MUTED : text_on(p.RED),
                      .border = usable ? p.BORDER : p.RED,
                      .radius = 8,
                      .size = 12});
    // Pressing only opens the dialog; scrap_car runs from the dialog's own action. The name is
    // copied at draw time because the question is put together later, at the press.
    kit::Hit& scrapping = hits.add(scrap, [this, i, name = car.name] {
        confirm({.title = "SCRAP CAR?",
                 .text = "Scrap " + name +
                         "? The car and every part on it are gone for good; it cannot be undone.",
                 .confirm = "SCRAP",
                 .action = [this, i] { act("scrap_car", {i}); }});
    });
    scrapping.kind = "scrap";
    scrapping.shows = car.name;  // the next car moves into this place once it is gone
}

// Neither button sends the slot index, so with an empty garage both cards offer the same two
// operations.
void CarsScreen::draw_build_card(Surface& s, size_t i) {
    const Palette& p = pal();
    const GameState& st = state();
    const Rect card = card_rect(i);
    const Pointer mouse = game.pointer();
    const int cx = card.centerx(), cy = card.centery();

    draw_panel(s, card, {.color = p.BG, .border = p.BORDER, .radius = 12});
    draw_text(s, "CAR SLOT " + std::to_string(i + 1), PointF(cx, cy - 90),
              {.size = 20, .color = p.TEXT_DIM, .bold = true, .center = true});
    draw_text(s, "An empty bay in the garage...", PointF(cx, cy - 58),
              {.size = 15, .color = p.TEXT_DIM, .center = true});

    const Rect build{cx - 180, cy - 20, 360, 62};
    const bool afford = st.team.cash >= racing::CAR_BUILD_COST;
    kit::flat_button(
        s, build, std::string("BUILD RACE CAR  ") + MIDDOT + "  " + money(racing::CAR_BUILD_COST),
        {.fill = afford ? kit::hover_fill(p.ACCENT, mouse.over(build), 25) : p.BG_PANEL,
         .text = afford ? text_on(p.ACCENT) : p.TEXT_DIM,
         .border = afford ? p.ACCENT : p.BORDER,
         .border_w = afford ? 2 : 1,
         .radius = 12,
         .size = 18});
    // The 44 pixel gap between the two buttons leaves room for this note, centred 20 below the
    // first.
    if (!afford)
        draw_text(s, "not enough cash", PointF(cx, build.bottom() + 20),
                  {.size = 14, .color = p.RED, .center = true});
    hits.add(build, [this] { act("build_car"); }).kind = "build";

    const Rect best{cx - 180, build.bottom() + 44, 360, 46};
    const int64_t best_cost = racing::rebuild_best_cost(st);
    const bool best_ok = st.team.cash >= best_cost;
    kit::flat_button(s, best,
                     std::string("BUILD BEST SPEC  ") + MIDDOT + "  " + money_short(best_cost),
                     {.fill = best_ok ? kit::hover_fill(p.GOLD, mouse.over(best), 20) : p.BG_PANEL,
                      .text = best_ok ? text_on(p.GOLD) : p.TEXT_DIM,
                      .border = best_ok ? p.GOLD : p.BORDER,
                      .border_w = best_ok ? 2 : 1,
                      .radius = 10,
                      .size = 15});
    draw_text(s, "every part pre-developed to your facility max", PointF(cx, best.bottom() + 16),
              {.size = 11, .color = p.TEXT_DIM, .center = true});
    // Sent without an index, unlike the rebuild on a written-off car, which names the car's place.
    hits.add(best, [this] { act("rebuild_best"); }).kind = "best";
}

}  // namespace kestavo
