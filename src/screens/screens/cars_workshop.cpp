/*
 * Edits one car of the owner's garage in place through a modal dialog. open remembers the car's
 * place, a copy of its record and the garage's size, and draw uses these to find the car again
 * before anything is painted. Controls change the record through edit, which refreshes the copy so
 * that the workshop's own changes are not taken for someone else's. The parts that change only
 * with a choice are painted once into a picture kept with its clickable areas, and the live
 * controls are added on top in each draw.
 */
#include "screens/cars_workshop.h"

#include <array>

#include "art/race_car.h"
#include "base/text_util.h"
#include "rules/cars.h"
#include "screens/career_frame.h"
#include "screens/kit/controls.h"
#include "screens/kit/gauges.h"
#include "screens/kit/scroll.h"
#include "shell/canvas.h"
#include "shell/draw.h"

namespace kestavo {

namespace {

// Handed to the name field as its limit; rename does not check the length again.
constexpr int CAR_NAME_MAX = 14;

// Style descriptions, in CAR_STYLES order.
constexpr std::array<std::string_view, 7> STYLE_BLURB{
    "one clean coat, factory finish", "full-length racing stripe",  "two-tone over exposed carbon",
    "accent nose, attack livery",     "raw carbon, accent flashes", "accent fades into the tail",
    "twin heritage stripes",
};

const TextStyle SECTION{.size = 11, .bold = true, .tracking = 2};

void section(Surface& s, std::string_view label, int x, int y) {
    // SECTION is built once and holds no colour. The colour is read from the palette at each call,
    // so headings follow a change of theme.
    TextStyle st = SECTION;
    st.color = pal().TEXT_MUTED;
    draw_text(s, label, PointF(x, y), st);
}

// The record keeps its colours as Rgb, so a swatch is converted both when it is stored and when it
// is compared with the stored choice.
Rgb to_rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// Strips spaces and tabs at the ends and keeps those inside: for "  Red Fox " a is 2 and b is 8,
// which gives the 7 characters of "Red Fox". A blank input gives an empty string, which rename
// refuses.
std::string trimmed(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(" \t");
    return std::string(s.substr(a, b - a + 1));
}

// A TEAM LIVERY / AUTO pill: GOLD while the car follows the automatic colour.
void auto_pill(Surface& s, const Rect& r, std::string_view label, bool on) {
    const Palette& p = pal();
    if (on) {
        kit::pill(s, r, label, p.GOLD, 9);
    } else {
        draw::rect(s, p.BG_INSET, r, 0, r.h / 2);
        draw::rect(s, p.BORDER, r, 1, r.h / 2);
        draw_text(s, label, r.center(),
                  {.size = 9, .color = p.TEXT_MUTED, .bold = true, .center = true});
    }
}

}  // namespace

void Workshop::open(size_t car) {
    GameState& st = owner_.state();
    if (car >= st.cars.size()) return;
    Car& c = st.cars[car];
    // Written into the record before seen_ is copied, so the copy already has the number and
    // locate finds an exact match. From then on the car has a number of its own, even if its place
    // changes.
    if (!c.num) c.num = racing::car_number(st, car);
    car_ = car;
    seen_ = c;
    seen_count_ = st.cars.size();
    name = TextInput(Rect{LEFT_X, Y0 + 18, 250, 40}, c.name, "", CAR_NAME_MAX, 18);
    // Escape leaves the workshop even while typing; the name stays as it was.
    dialog_.open("workshop", {},
                 {.tint = Color(16, 13, 10),
                  .alpha = 165,
                  .hole = PANEL,
                  .corner = PANEL_CORNER,
                  .draw = [this](Surface& s) { draw_dialog(s); },
                  .event =
                      [this](const Event& e) {
                          // The field and the hit list both get each event, the field first, so a
                          // click on RENAME has passed through the field before rename reads its
                          // value.
                          name.handle_event(e);
                          hits.click(e);
                      },
                  .closed = [this] { forget(); }});
}

// forget is also the dialog's closed callback and may run twice on one closing. It only clears, so
// a second run changes nothing.
void Workshop::close() {
    dialog_.close();
    forget();
}

void Workshop::forget() {
    car_.reset();
    layer_.reset();
    layer_key_.clear();
    name.active = false;
}

// Tries the remembered place, then the whole garage, then the place again by size alone. Say the
// car at place 1 is open and the one at 0 is scrapped: place 1 no longer exists, the search finds
// the record at 0, and car_ becomes 0 with a garage size of 1.
bool Workshop::locate() {
    const std::vector<Car>& cars = owner_.state().cars;
    if (!car_) return false;
    // Comes before the search so that the workshop stays on its own car when another has an
    // identical record.
    if (*car_ < cars.size() && cars[*car_] == seen_) return true;
    for (size_t j = 0; j < cars.size(); ++j) {
        if (cars[j] == seen_) {
            car_ = j;
            seen_count_ = cars.size();
            return true;
        }
    }
    // The same garage with the record changed in place: still our car.
    if (*car_ < cars.size() && cars.size() == seen_count_) {
        // Taking the new record as the copy lets the next call match at once. The size test
        // matters: if the garage has also grown or shrunk, the car now at this place may be
        // another one, and the workshop gives up instead.
        seen_ = cars[*car_];
        return true;
    }
    return false;
}

// Checks the place only, not the record. The pointer goes into the garage's vector and is good
// only until that vector changes, so edit fetches it anew each time and does not keep it.
Car* Workshop::current() {
    GameState& st = owner_.state();
    return car_ && *car_ < st.cars.size() ? &st.cars[*car_] : nullptr;
}

void Workshop::rename() {
    const std::string n = trimmed(name.value);
    if (n.empty() || !current()) return;
    edit([&](Car& c) { c.name = n; });
    // Puts the trimmed text back in the field, so the input and the stored name agree.
    name.value = n;
    owner_.flash("Chassis renamed to " + n);
}

void Workshop::step_number(int delta) {
    // With no car open the rule is asked about place 0, but edit then finds no car and drops the
    // result.
    const int64_t next = racing::step_car_number(owner_.state(), car_.value_or(0), delta);
    edit([&](Car& c) { c.num = next; });
}

void Workshop::update(int dt) {
    if (is_open()) name.update(dt);
}

void Workshop::draw(Surface& s) {
    // Has to come before dialog_.draw: draw_dialog and its helpers index the garage with *car_
    // unchecked and rely on locate having just put it right.
    if (!car_ || !locate()) {
        close();
        return;
    }
    dialog_.draw(s);
}

void Workshop::draw_dialog(Surface& s) {
    GameState& st = owner_.state();
    const Car& car = st.cars[*car_];
    const Color paint = art::car_paint(car, st.team);
    const Color accent = art::car_accent(car, st.team);

    // The dialog's static parts change only with a choice, so they are kept as a picture with
    // their clickable areas; the live controls (name field, hovers) go on top in every whole draw.
    const int k = s.scale();
    const art::RaceCarLook look = art::race_car_look(car, st.team, *car_);
    // Must name everything draw_static shows, or the kept picture goes stale. The own, team and
    // auto marks are needed because a car given its team's colour by hand looks the same as one
    // following the team, yet its pill and swatches are drawn differently.
    std::string key = CURRENT_THEME() + "|" + std::to_string(k) + "|" + std::to_string(*car_) +
                      "|" + car.name + "|" + art::race_car_key(574 * k, look) + "|" +
                      (car.color ? "own" : "team") + "|" + (car.accent ? "own" : "auto");
    if (!layer_ || key != layer_key_) {
        // Opaque, so it is copied rather than blended; the rounded corners are drawn apart.
        layer_ = Canvas::make(SCREEN_W, SCREEN_H, k, false);
        hits.rebuild();
        draw_static(*layer_, paint, accent);
        // Copied before draw_live adds to the list, so the kept areas hold the static controls
        // alone.
        layer_hits_ = hits;
        layer_key_ = std::move(key);
    }
    const int r = PANEL_CORNER;
    // Three bands cover the panel except for its corners. With a radius of 14 they are 750 by 634
    // in the middle and 722 by 14 at the top and bottom, leaving four squares of 14 that the loop
    // below paints directly.
    const Rect bands[] = {{PANEL.x, PANEL.y + r, PANEL.w, PANEL.h - 2 * r},
                          {PANEL.x + r, PANEL.y, PANEL.w - 2 * r, r},
                          {PANEL.x + r, PANEL.bottom() - r, PANEL.w - 2 * r, r}};
    for (const Rect& b : bands) {
        // The picture covers the whole screen at scale k, so one rectangle in scaled pixels serves
        // as both source and destination.
        const Rect real{b.x * k, b.y * k, b.w * k, b.h * k};
        s.blit_real(*layer_, real.x, real.y, real);
    }
    for (const Point& c :
         {Point{PANEL.x, PANEL.y}, Point{PANEL.right() - r, PANEL.y},
          Point{PANEL.x, PANEL.bottom() - r}, Point{PANEL.right() - r, PANEL.bottom() - r}}) {
        kit::ClipScope clip(s, Rect{c.x, c.y, r, r});
        panel(s, paint);
    }
    // Starts again from the static areas. Without this the live controls of earlier draws would
    // pile up in the list whenever the picture is reused.
    hits = layer_hits_;
    draw_live(s, paint);
}

void Workshop::panel(Surface& s, const Color& paint) {
    // No shadow: the wash around the dialog already sets it apart.
    draw_panel(s, PANEL, {.radius = PANEL_CORNER, .shadow = false, .accent = paint});
}

void Workshop::draw_static(Surface& s, const Color& paint, const Color& accent) {
    const Palette& p = pal();
    const GameState& st = owner_.state();
    const Car& car = st.cars[*car_];
    panel(s, paint);
    // Clicks that miss every control still belong to the dialog.
    hits.add(PANEL, "panel");
    draw_text(s, "CHASSIS WORKSHOP", PointF(PANEL.centerx(), PANEL.y + 16 + 6),
              {.size = 11, .color = p.GOLD, .bold = true, .center = true, .tracking = 3});
    panel_title(s, "Customize " + car.name, PointF(PANEL.x + 28, PANEL.y + 30), 22);

    const Rect inset{PANEL.x + 28, PANEL.y + 64, 694, 124};
    draw::rect(s, p.BG_INSET, inset, 0, 10);
    draw::rect(s, p.BORDER, inset, 1, 10);
    {
        kit::ClipScope clip(s, inset);
        // 574 wide with 60 on either side fills the inset's 694. The picture's key uses the same
        // width, so the two must change together.
        art::draw_race_car(s, inset.x + 60, inset.y + 16, 574,
                           art::race_car_look(car, st.team, *car_));
    }
    draw_left(s);
    draw_right(s, paint, accent);
}

// Appends to hits, so it must run after draw_dialog has restored the static areas. What depends on
// the pointer or on typing belongs here, as the kept picture does not notice either.
void Workshop::draw_live(Surface& s, const Color& paint) {
    const Palette& p = pal();
    const Car& car = owner_.state().cars[*car_];
    const Pointer mouse = owner_.game.pointer();

    name.draw(s);
    kit::flat_button(s, RENAME, "RENAME",
                     {.fill = kit::hover_fill(paint, mouse.over(RENAME), 20),
                      .text = text_on(paint),
                      .size = 12});
    hits.add(RENAME, [this] { rename(); }).kind = "RENAME";
    hits.add(name.rect, "name");

    // The description is found by position in CAR_STYLES, which therefore must not outgrow the
    // seven entries of STYLE_BLURB. A style outside the list gets no description.
    const std::string style = car.style.value_or("SLEEK");
    for (size_t i = 0; i < art::CAR_STYLES.size(); ++i)
        if (art::CAR_STYLES[i] == style)
            draw_text(s, STYLE_BLURB[i], PointF(RIGHT_X + 302, Y0 + 2),
                      {.size = 9, .color = p.TEXT_DIM, .right = true});

    const int64_t num = racing::car_number(owner_.state(), *car_);
    // Built by appending: gcc 12 warns falsely on "#" + std::to_string(n).
    std::string label = "#";
    label += std::to_string(num);
    // The box runs from 52 to 198 between a minus that ends at 44 and a plus that starts at 206,
    // so there is a gap of 8 on both sides. draw_stepper is also given hits and the two actions.
    kit::Stepper stepper{.minus = MINUS,
                         .plus = PLUS,
                         .box = Rect{RIGHT_X + 52, NUMBER_Y + 18, 146, 36},
                         .text = label};
    stepper.radius = 8;
    stepper.sign_size = 18;
    stepper.box_radius = 8;
    stepper.box_outline = paint;
    stepper.box_fill = p.BG_INSET;
    stepper.value_size = 18;
    kit::draw_stepper(
        s, stepper, mouse, hits, [this] { step_number(-1); }, [this] { step_number(1); });

    kit::flat_button(s, DONE, "DONE",
                     {.fill = kit::hover_fill(p.ACCENT, mouse.over(DONE), 20),
                      .text = text_on(p.ACCENT),
                      .radius = 8,
                      .size = 14});
    // forget leaves hits alone, so the list that holds this running closure is not cleared under
    // it.
    hits.add(DONE, [this] { close(); }).kind = "DONE";
}

void Workshop::draw_left(Surface& s) {
    const Palette& p = pal();
    const Car& car = owner_.state().cars[*car_];
    const int x = LEFT_X;

    section(s, "CHASSIS NAME", x, Y0);

    // Paint and accent: a pill back to the automatic colour, then the sixteen team colours.
    auto swatches = [&](int label_y, std::string_view label, std::string_view pill, int pill_x,
                        int pill_w, int size, int pitch, int first_dy, int radius,
                        std::optional<Rgb> Car::*field) {
        section(s, label, x, label_y);
        const Rect pr{x + pill_x, label_y - 5, pill_w, 22};
        // An empty field means the automatic colour: the pill lights up while it is empty, and
        // clicking the pill empties it.
        auto_pill(s, pr, pill, !(car.*field));
        hits.add(pr, [this, field] { edit([&](Car& c) { (c.*field).reset(); }); }).kind =
            std::string(pill);
        for (size_t i = 0; i < TEAM_COLORS.size(); ++i) {
            const Color c = TEAM_COLORS[i].color;
            // Eight to a row. Paint swatch 10 is in column 2 of row 1, at x + 76 and label_y + 24
            // + 38.
            const Rect r{x + static_cast<int>(i % 8) * pitch,
                         label_y + first_dy + static_cast<int>(i / 8) * pitch, size, size};
            draw::rect(s, c, r, 0, radius);
            draw::rect(s, p.BORDER_HI, r, 1, radius);
            // An empty field equals no colour, so no swatch is marked while the car follows the
            // automatic one, even if that colour is among them.
            if (car.*field == to_rgb(c)) draw::rect(s, p.TEXT, r.inflate(6, 6), 2, radius + 3);
            kit::Hit& hit =
                hits.add(r, [this, field, c] { edit([&](Car& k) { k.*field = to_rgb(c); }); });
            hit.kind = std::string(label);
            hit.index = static_cast<int64_t>(i);
        }
    };
    const int paint_y = Y0 + 74;
    swatches(paint_y, "PAINT", "TEAM LIVERY", 62, 96, 32, 38, 24, 7, &Car::color);
    // The paint rows end 94 below their label (24 + 38 + 32), so an offset of 112 leaves 18 before
    // this heading.
    swatches(paint_y + 112, "ACCENT", "AUTO", 74, 62, 24, 30, 22, 6, &Car::accent);
}

void Workshop::option_button(Surface& s, const Rect& r, std::string_view label, const Color& dot,
                             bool active, const Color& paint) {
    const Palette& p = pal();
    draw::rect(s, active ? p.BG_PANEL_HI : p.BG_INSET, r, 0, 6);
    draw::rect(s, active ? paint : p.BORDER, r, 1, 6);
    const int cx = r.x + 14;
    draw::circle(s, dot, PointF(cx, r.centery()), 6);
    draw::circle(s, p.BORDER_HI, PointF(cx, r.centery()), 6, 1);
    // Centres the name between the dot and the right edge, not in the whole button: at a width of
    // 71 that is 46.5 from the left. Dividing by 2.0 keeps the half.
    draw_text(s, label, PointF((cx + 8 + r.right()) / 2.0, r.centery()),
              {.size = 9, .color = active ? p.TEXT : p.TEXT_MUTED, .bold = true, .center = true});
}

void Workshop::draw_right(Surface& s, const Color& paint, const Color& accent) {
    const Palette& p = pal();
    const Car& car = owner_.state().cars[*car_];
    const int x = RIGHT_X;

    section(s, "LIVERY STYLE", x, Y0);
    const std::string style = car.style.value_or("SLEEK");
    for (size_t i = 0; i < art::CAR_STYLES.size(); ++i) {
        const std::string_view key = art::CAR_STYLES[i];
        const bool active = key == style;
        // Two columns: style 3 goes to x + 154, Y0 + 50. Seven styles make four rows ending at Y0
        // + 140, 12 above the racing number's heading.
        const Rect r{x + static_cast<int>(i % 2) * 154, Y0 + 18 + static_cast<int>(i / 2) * 32, 148,
                     26};
        kit::flat_button(s, r, key,
                         {.fill = active ? p.BG_PANEL_HI : p.BG_INSET,
                          .text = active ? p.TEXT : p.TEXT_MUTED,
                          .border = active ? paint : p.BORDER,
                          .radius = 6,
                          .size = 11});
        kit::Hit& hit =
            hits.add(r, [this, key] { edit([&](Car& c) { c.style = std::string(key); }); });
        hit.kind = "LIVERY STYLE";
        hit.key = key;
    }

    // Only the heading belongs to the kept picture; the stepper under it comes from draw_live.
    section(s, "RACING NUMBER", x, NUMBER_Y);

    const int wheels_y = NUMBER_Y + 64;
    section(s, "WHEELS", x, wheels_y);
    const std::string rim = car.rim.value_or("SILVER");
    for (size_t i = 0; i < art::RIM_STYLES.size(); ++i) {
        const std::string_view key = art::RIM_STYLES[i];
        const Rect r{x + static_cast<int>(i) * 77, wheels_y + 18, 71, 28};
        option_button(s, r, key, art::rim_color(key, paint), key == rim, paint);
        kit::Hit& hit =
            hits.add(r, [this, key] { edit([&](Car& c) { c.rim = std::string(key); }); });
        hit.kind = "WHEELS";
        hit.key = key;
    }

    // Halo and wing share their three colours: carbon, the paint, the accent.
    auto three = [&](int label_y, std::string_view label, const auto& keys,
                     std::optional<std::string> Car::*field, std::string_view fallback) {
        section(s, label, x, label_y);
        // An unset field is shown as the fallback's choice, but nothing is written to the record
        // until a button is clicked.
        const std::string current = (car.*field).value_or(std::string(fallback));
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string_view key = keys[i];
            // Keys other than BODY and ACCENT get the carbon dot, so a new key with a colour of
            // its own needs a case here.
            const Color dot = key == "BODY" ? paint : key == "ACCENT" ? accent : art::CAR_CARBON;
            const Rect r{x + static_cast<int>(i) * 104, label_y + 18, 98, 28};
            option_button(s, r, key, dot, key == current, paint);
            kit::Hit& hit = hits.add(
                r, [this, field, key] { edit([&](Car& c) { c.*field = std::string(key); }); });
            hit.kind = std::string(label);
            hit.key = key;
        }
    };
    three(wheels_y + 56, "HALO", art::HALO_STYLES, &Car::halo, "DARK");
    three(wheels_y + 110, "WING & FIN", art::WING_STYLES, &Car::wing, "BODY");
}

}  // namespace kestavo
