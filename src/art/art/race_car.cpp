/*
 * Paints the side view of a race car from flat shapes and keeps finished pictures for reuse.
 * draw_race_car turns a logical width into real pixels, builds a text key from the look and the
 * theme, and on a miss has render_race_car make a surface and run one Painter over it. Painter
 * derives its colours once, then lays the parts down back to front, in design units that CarScale
 * turns into pixels. Whatever changes the picture must also be in the key, or a picture of another
 * look is shown.
 */
#include "art/race_car.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "art/picture_cache.h"
#include "shell/draw.h"
#include "shell/fx.h"
#include "shell/logos.h"
#include "shell/text.h"
#include "shell/ui.h"

namespace kestavo::art {

namespace {

constexpr Color GLASS(56, 88, 128);

// The near-black parts: carbon, tyres, their sidewalls and the outlines. On the dark theme's
// panels they would all but vanish, so there they are drawn a few shades lighter, tyres still
// the darkest.
struct Blacks {
    Color carbon, tyre, sidewall, outline;
};
// Read again for each Painter, so the shades follow the theme at drawing time. A theme name other
// than "dark" gets the second set.
Blacks blacks() {
    if (CURRENT_THEME() == "dark")
        return {Color(84, 90, 102), Color(56, 60, 68), Color(96, 100, 108), Color(98, 106, 120)};
    return {CAR_CARBON, Color(24, 26, 31), Color(58, 60, 66), Color(40, 44, 53)};
}

Color from_rgb(const Rgb& c) {
    // Clamped while still 64 bits wide, so narrowing to int cannot wrap: 300 becomes 255 and -5
    // becomes 0.
    auto ch = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, 255)); };
    return Color(ch(c[0]), ch(c[1]), ch(c[2]));
}

// One car being drawn: the scale, the surface and the derived colours.
class Painter {
  public:
    // Members are initialised in the order they are declared, not the order written here, and
    // later ones read earlier ones: acc needs on, wing and halo need acc and carbon, hull needs
    // carbon_style. Keep the declarations in that order. The scale and the look are held by
    // reference and must outlive the Painter.
    Painter(Surface& s, const CarScale& k, const RaceCarLook& look)
        : s_(s),
          k_(k),
          look_(look),
          carbon(blacks().carbon),
          tyre(blacks().tyre),
          sidewall(blacks().sidewall),
          outline(blacks().outline),
          P(look.paint),
          dark(dim(P, 55)),
          hi(brighten(P, 46)),
          on(text_on(P)),
          acc(look.accent.value_or(on)),
          rim(rim_color(look.rim, P)),
          wing(look.wing == "ACCENT" ? acc
               : look.wing == "DARK" ? carbon
                                     : P),
          halo(look.halo == "BODY"     ? P
               : look.halo == "ACCENT" ? acc
                                       : carbon),
          carbon_style(look.style == "CARBON"),
          hull(carbon_style ? carbon : P) {}

    void draw();

  private:
    PointF pt(double u, double v) const { return PointF(k_.coord(u), k_.coord(v)); }
    std::vector<PointF> pts(std::initializer_list<std::pair<double, double>> uv) const {
        std::vector<PointF> out;
        out.reserve(uv.size());
        for (const auto& [u, v] : uv) out.push_back(pt(u, v));
        return out;
    }
    // Takes two corners, not a size. Both corners are truncated first and then subtracted, so
    // boxes that share a design edge meet on the same pixel; a thin box still gets one pixel each
    // way.
    Rect box(double u0, double v0, double u1, double v1) const {
        const int x0 = k_.coord(u0), y0 = k_.coord(v0);
        return Rect{x0, y0, std::max(1, k_.coord(u1) - x0), std::max(1, k_.coord(v1) - y0)};
    }
    // Width 0 fills the shape. Outlines take their width from k_.line(), which never returns 0, so
    // a small car cannot have an outline turn into a fill.
    void poly(const Color& c, std::initializer_list<std::pair<double, double>> uv, int width = 0) {
        draw::polygon(s_, c, pts(uv), width);
    }
    void line(const Color& c, double u0, double v0, double u1, double v1, double d) {
        draw::line(s_, c, pt(u0, v0), pt(u1, v1), k_.line(d));
    }
    void disc(const Color& c, double u, double v, int r, int width = 0) {
        draw::circle(s_, c, pt(u, v), r, width);
    }

    void shadow();
    void rear_wing();
    void floor_and_body();
    void livery();
    void sidepod_and_fin();
    void cockpit();
    void front();
    void wheel(double u, double v, double turn);
    void badges();

    Surface& s_;
    const CarScale& k_;
    const RaceCarLook& look_;
    const Color carbon, tyre, sidewall, outline;
    const Color P, dark, hi, on, acc, rim, wing, halo;
    const bool carbon_style;
    const Color hull;
};

// Two translucent ellipses overlap so that the middle is darker. At scale 1 the outer one is 470
// by 20 at (26, 86) and the core 376 by 12 at (73, 91).
void Painter::shadow() {
    const Rect area{k_.coord(26), k_.coord(86), k_.coord(470), std::max(6, k_.coord(20))};
    draw::ellipse(s_, Color(10, 8, 6, 46), area);
    const Rect core{area.x + area.w / 10, area.y + area.h / 4, area.w * 8 / 10, area.h * 6 / 10};
    draw::ellipse(s_, Color(10, 8, 6, 60), core);
}

void Painter::rear_wing() {
    poly(carbon, {{8, 6}, {17, 6}, {26, 64}, {18, 64}});
    const Rect plane = box(6, 9, 54, 16);
    draw::rect(s_, wing, plane);
    draw::rect(s_, outline, plane, k_.line(1));
    draw::rect(s_, dim(wing, 40), box(8, 20, 56, 26));
    line(carbon, 36, 20, 44, 34, 2);
    draw::rect(s_, carbon, box(14, 56, 58, 61));
    disc(Color(216, 60, 54), 13, 60, k_.radius(3));
}

void Painter::floor_and_body() {
    poly(carbon, {{64, 74}, {446, 74}, {430, 82}, {82, 82}});
    line(mix(carbon, acc, 0.35), 238, 75, 352, 75, 2);
    line(carbon, 150, 52, 108, 62, 3);
    line(carbon, 150, 60, 108, 68, 3);
    const std::initializer_list<std::pair<double, double>> body = {
        {34, 62},  {42, 36},  {88, 28},  {150, 24}, {196, 28}, {240, 40},
        {330, 48}, {400, 54}, {478, 60}, {478, 70}, {60, 74},  {38, 70}};
    poly(hull, body);
    poly(outline, body, k_.line(1.8));
    // The lower flank follows the hull's own bottom points, so the shade ends on the outline. The
    // light strip after it is left out for CARBON because livery() fills that same shape with the
    // accent.
    poly(dim(hull, 32), {{40, 66}, {474, 65}, {474, 70}, {60, 74}, {38, 70}});
    if (look_.style != "GT" && !carbon_style)
        poly(hi, {{92, 30}, {150, 26}, {192, 30}, {190, 34}, {94, 34}});
}

void Painter::livery() {
    // SLEEK and unknown styles match no branch and keep the plain hull. The long bands may run the
    // whole length because the sidepod, drawn next, covers their middle.
    const std::string& st = look_.style;
    if (st == "STRIPE") {
        poly(acc, {{40, 52}, {240, 50}, {474, 62}, {474, 66}, {240, 56}, {40, 58}});
    } else if (st == "GT") {
        poly(carbon, {{38, 60}, {478, 62}, {478, 70}, {60, 74}, {38, 70}});
        line(acc, 42, 58, 476, 61, 2);
    } else if (st == "APEX") {
        poly(acc, {{330, 48}, {400, 54}, {478, 60}, {478, 70}, {330, 72}});
        poly(acc, {{60, 70}, {240, 60}, {330, 62}, {330, 66}, {240, 66}, {64, 74}});
    } else if (st == "CARBON") {
        poly(acc, {{92, 30}, {150, 26}, {192, 30}, {190, 34}, {94, 34}});
        line(acc, 46, 64, 474, 64, 2);
    } else if (st == "FADE") {
        // The accent is strongest at the tail and melts into the hull towards the nose.
        const double spans[3][2] = {{40, 130}, {130, 220}, {220, 310}};
        const double t[3] = {0.0, 0.45, 0.75};
        // The third argument is the hull's share: 0 gives pure accent, 0.75 leaves a quarter of
        // it. Setting the lower left corner 12 units in slants the rear edge of each band.
        for (int i = 0; i < 3; ++i) {
            const double x0 = spans[i][0], x1 = spans[i][1];
            poly(mix(acc, hull, t[i]), {{x0, 50}, {x1, 52}, {x1, 70}, {x0 + 12, 72}});
        }
    } else if (st == "RETRO") {
        poly(acc, {{40, 50}, {240, 48}, {474, 60}, {474, 63}, {240, 52}, {40, 54}});
        poly(on, {{40, 57}, {240, 55}, {474, 67}, {474, 70}, {240, 59}, {40, 61}});
    }
}

void Painter::sidepod_and_fin() {
    // The sidepod, like the nose and the front wing, takes its colour from the paint even in the
    // CARBON style, where just the hull turns to carbon.
    poly(dark, {{196, 46}, {320, 50}, {348, 58}, {348, 72}, {196, 72}});
    poly(carbon, {{200, 48}, {232, 48}, {228, 58}, {200, 58}});
    const Color gill = mix(carbon, dark, 0.6);
    for (double gx : {238.0, 248.0, 258.0}) line(gill, gx, 52, gx + 5, 60, 2);
    poly(carbon, {{356, 58}, {368, 56}, {364, 72}, {354, 72}});

    poly(dim(wing, 22), {{56, 38}, {128, 24}, {128, 38}, {66, 46}});
    line(mix(carbon, wing, 0.5), 58, 38, 126, 25, 2);

    poly(carbon, {{150, 24}, {166, 10}, {178, 12}, {178, 28}});
    draw::rect(s_, carbon, box(58, 28, 84, 31));
    draw::rect(s_, Color(120, 124, 132), box(30, 56, 40, 60));
}

void Painter::cockpit() {
    const int helmet = k_.radius(11);
    // The helmet is filled with the ink that reads on the paint and then ringed in the paint, so
    // it stands out from the hull around it.
    disc(on, 190, 30, helmet);
    disc(P, 190, 30, helmet, k_.line(3));
    draw::rect(s_, GLASS, box(192, 25, 201, 31), 0, k_.radius(2));

    const int hw = k_.halo_width();
    draw::arc(s_, halo, box(172, 14, 218, 48), 0.2, 2.9, hw);
    draw::line(s_, halo, pt(214, 30), pt(220, 42), hw);
    draw::rect(s_, carbon, box(224, 26, 232, 29));
}

void Painter::front() {
    poly(dark, {{400, 56}, {474, 60}, {474, 64}, {400, 64}});
    // The three planes are stacked with one unit between them, each shorter than the one below:
    // they end at 500, 494 and 488. The end plate from 496 to 504 is painted after them and covers
    // the tips it meets.
    draw::rect(s_, carbon, box(452, 66, 500, 70));
    draw::rect(s_, P, box(452, 61, 494, 65));
    draw::rect(s_, dark, box(452, 56, 488, 60));
    draw::rect(s_, carbon, box(496, 50, 504, 72));
    draw::rect(s_, acc, box(497, 50, 504, 53));
    line(carbon, 362, 56, 398, 62, 3);
    line(carbon, 362, 62, 398, 68, 3);
}

void Painter::wheel(double u, double v, double turn) {
    const int r = k_.radius(26);
    disc(tyre, u, v, r);
    disc(sidewall, u, v, r, k_.line(2));
    const int tread = k_.radius(26 * 0.82);
    disc(mix(Color(150, 150, 155), tyre, 0.35), u, v, tread + k_.line(1), k_.line(1));
    // Shares its radius with the sidewall ring, so it paints over it. At scale 0.5 both are one
    // pixel wide and just the paint colour is left.
    disc(P, u, v, r, std::max(1, static_cast<int>(1.6 * k_.s)));
    disc(rim, u, v, k_.radius(13));
    const PointF c = pt(u, v);
    // Spokes reach 11 units, inside the rim disc of 13, and keep fractional ends so that the six
    // angles, 60 degrees apart, stay even at small sizes.
    const double spoke = 11 * k_.s;
    for (int i = 0; i < 6; ++i) {
        const double a = turn + i * std::numbers::pi / 3;
        draw::line(s_, carbon, c, PointF(c.x + std::cos(a) * spoke, c.y + std::sin(a) * spoke),
                   k_.line(2));
    }
    disc(dim(rim, 40), u, v, k_.radius(13), k_.line(1));
    disc(carbon, u, v, k_.radius(4));
    disc(Color(200, 74, 60), u, v, std::max(1, k_.radius(2)));
    const int guard = k_.radius(30);
    // The arc needs the square around its circle: with a guard radius of 30 that is 60 by 60,
    // starting 30 left of and above the hub.
    const Rect arc{static_cast<int>(c.x) - guard, static_cast<int>(c.y) - guard, 2 * guard,
                   2 * guard};
    draw::arc(s_, carbon, arc, 2.2, 2.9, k_.line(3));
}

void Painter::badges() {
    // The usual ink is chosen to read on the paint, but a CARBON hull is not painted, so the
    // accent is used there. Without an accent of its own the car gets the same ink either way.
    const Color ink = carbon_style ? acc : on;
    if (look_.number != 0) {
        const int r = k_.roundel();
        disc(ink, 300, 58, r);
        disc(carbon, 300, 58, r, k_.line(1));
        SurfacePtr digits =
            render_text(std::to_string(look_.number), k_.number_font(), carbon, true, false, false);
        // Centred by the real size of the rendered digits, because blit_real places pictures in
        // real pixels.
        const PointF c = pt(300, 58);
        s_.blit_real(*digits, static_cast<int>(c.x) - digits->real_width() / 2,
                     static_cast<int>(c.y) - digits->real_height() / 2);
    }
    if (!look_.logo.empty()) {
        const PointF c = pt(118, 44);
        draw_logo(s_, look_.logo, c.x, c.y, k_.roundel(), ink, look_.initial);
    }
}

// The order decides what covers what. The emblem's centre (118, 44) is about 25 units from the
// rear hub (106, 66), inside the tyre's radius of 26, so badges() has to come after the wheels or
// the tyre would hide most of it.
void Painter::draw() {
    shadow();
    rear_wing();
    floor_and_body();
    livery();
    sidepod_and_fin();
    cockpit();
    front();
    wheel(106, 66, 0.5);
    wheel(396, 66, 0.0);
    badges();
}

// Created on first use and shared by all race cars, whatever their size; past 32 pictures the
// least recently used goes first.
PictureCache& cache() {
    static PictureCache pictures(32);
    return pictures;
}

}  // namespace

// At a width of 104 the scale is 0.2, so a 2-unit line comes to 0.4 and is raised to 1.
int CarScale::line(double d) const {
    return std::max(1, static_cast<int>(d * s));
}
// The floor holds up to a width of 330; from 331 on, 11 * s passes 7 and the badge grows with the
// car.
int CarScale::roundel() const {
    return std::max(6, static_cast<int>(11 * s));
}
// Stays at 8 below a width of 360, where 13 * s first reaches 9.
int CarScale::number_font() const {
    return std::max(8, static_cast<int>(13 * s));
}
int CarScale::halo_width() const {
    return std::max(2, static_cast<int>(4 * s));
}

Color car_paint(const Car& car, const Team& team) {
    return from_rgb(car.color.value_or(team.color));
}

// Falls back to the same ink Painter uses when a look has no accent, so the two agree.
Color car_accent(const Car& car, const Team& team) {
    return car.accent ? from_rgb(*car.accent) : text_on(car_paint(car, team));
}

Color rim_color(std::string_view rim, const Color& paint) {
    if (rim == "SILVER") return Color(170, 174, 184);
    if (rim == "DARK") return Color(66, 68, 76);
    if (rim == "GOLD") return Color(206, 168, 92);
    return paint;
}

// Options the car does not set keep the defaults of RaceCarLook. The accent is also left unset,
// and Painter then works it out from the paint.
RaceCarLook race_car_look(const Car& car, const Team& team, size_t place) {
    RaceCarLook look;
    look.paint = car_paint(car, team);
    if (car.style) look.style = *car.style;
    look.logo = team.logo.empty() ? "shield" : team.logo;
    look.initial = team.name;
    if (car.accent) look.accent = from_rgb(*car.accent);
    // The garage place counts from 0, so the first car without a number shows 1. A stored number
    // of 0 is kept and means no roundel.
    look.number = static_cast<int>(car.num.value_or(static_cast<int64_t>(place) + 1));
    if (car.rim) look.rim = *car.rim;
    if (car.halo) look.halo = *car.halo;
    if (car.wing) look.wing = *car.wing;
    return look;
}

// The team's letter goes in just when the emblem is drawn as a monogram, so teams with the same
// paint, options and logo share one picture. "-" marks a missing accent and cannot be mistaken for
// six hex digits. A new look field that affects the drawing must be added here.
std::string race_car_key(int width, const RaceCarLook& look) {
    std::string key =
        std::to_string(width) + "|" + colour_key(look.paint) + "|" + look.style + "|" + look.logo +
        "|" +
        (look.logo == "mono" || !is_logo_key(look.logo) ? monogram_letter(look.initial) : "") +
        "|" + (look.accent ? colour_key(*look.accent) : "-") + "|" + std::to_string(look.number) +
        "|" + look.rim + "|" + look.halo + "|" + look.wing;
    return key;
}

SurfacePtr render_race_car(int width, const RaceCarLook& look) {
    const CarScale k(width);
    // Surfaces are kept at least one pixel each way, while the scale still uses the width as
    // given.
    SurfacePtr pic = Surface::make(std::max(1, width), std::max(1, k.height()));
    Painter(*pic, k, look).draw();
    return pic;
}

void draw_race_car(Surface& surface, double x, double y, int width, const RaceCarLook& look) {
    const int scale = surface.scale();
    // Keyed by real width: 260 logical pixels on a canvas of scale 2 use the same 520-pixel
    // picture as 520 on a canvas of scale 1.
    const int real_w = width * scale;
    // The near-black parts follow the theme.
    SurfacePtr pic = cache().get(race_car_key(real_w, look) + "|" + CURRENT_THEME(),
                                 [&] { return render_race_car(real_w, look); });
    surface.blit_real(*pic, static_cast<int>(x * scale), static_cast<int>(y * scale));
}

}  // namespace kestavo::art
