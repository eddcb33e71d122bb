/*
 * Draws one landmark standing on a tile. draw_landmark builds a Frame, which turns offsets from
 * the tile centre into picture points, and a set of Inks, then passes both to the function of the
 * chosen shape. Those functions stack shared parts such as towers, frustums, masts and domes.
 * Paint order matters inside a shape, since later parts cover earlier ones, and so do heights,
 * since many parts start where the one below ends. No state is kept between calls.
 */
#include "art/landmarks.h"

#include <cmath>
#include <numbers>

#include "art/city_paint.h"
#include "shell/draw.h"

namespace kestavo::art {

// Pairs each shape with its text name. CrownTower is written crownt, so the names cannot be
// derived by lower-casing the enumerators. A new shape needs a larger array size here and a case
// in draw_landmark.
const std::array<LandmarkEntry, 26> LANDMARK_SHAPES = {{
    {LandmarkShape::Spire, "spire"},         {LandmarkShape::Clock, "clock"},
    {LandmarkShape::Lattice, "lattice"},     {LandmarkShape::Needle, "needle"},
    {LandmarkShape::NeedlePod, "needlepod"}, {LandmarkShape::Burj, "burj"},
    {LandmarkShape::Dome, "dome"},           {LandmarkShape::Casino, "casino"},
    {LandmarkShape::Fountain, "fountain"},   {LandmarkShape::Church, "church"},
    {LandmarkShape::Trident, "trident"},     {LandmarkShape::Blade, "blade"},
    {LandmarkShape::Pearl, "pearl"},         {LandmarkShape::Pearl1, "pearl1"},
    {LandmarkShape::Arch, "arch"},           {LandmarkShape::Pyramid, "pyramid"},
    {LandmarkShape::Temple, "temple"},       {LandmarkShape::CrownTower, "crownt"},
    {LandmarkShape::Antenna, "antenna"},     {LandmarkShape::Palm, "palm"},
    {LandmarkShape::Bridge, "bridge"},       {LandmarkShape::Gables, "gables"},
    {LandmarkShape::Basilica, "basilica"},   {LandmarkShape::Minarets, "minarets"},
    {LandmarkShape::Sails, "sails"},         {LandmarkShape::Mountain, "mountain"},
}};

namespace {

constexpr double PI = std::numbers::pi;

// Positions relative to the tile centre: x to the right, heights measured up from cy.
struct Frame {
    // Screen y grows downwards, so the height is subtracted: with cy = 200, at(0, 10) lies at y =
    // 190. A negative height falls below the tile centre.
    double cx, cy;
    PointF at(double dx, double up) const { return {cx + dx, cy - up}; }
    // A rectangle from `left` (relative x) whose top is `up` above cy.
    Rect box(double left, double up, int w, int h) const {
        // The box hangs down from its top, so its bottom is at height up - h: a top of 26 and a
        // height of 30 end 4 below the centre. The corner is rounded down to whole pixels.
        return {static_cast<int>(std::floor(cx + left)), static_cast<int>(std::floor(cy - up)), w,
                h};
    }
};

// The colours shared by all parts of a landmark. trim is the one that changes with gilding, and
// sky_mid paints openings.
struct Inks {
    Color left, right, hi, trim, sky_mid;
};

// Gilding swaps the accent for gold in trim and nothing else. A shape that drew no trim would look
// the same gilded or not.
Inks inks(const Color& accent, bool gilded) {
    const Palette& p = pal();
    return {p.CITY_B_LEFT, p.CITY_B_RIGHT, whiten(p.CITY_B_TOP, 35), gilded ? p.GOLD : accent,
            mix(p.CITY_SKY_TOP, p.CITY_SKY_BOT, 0.5)};
}

// A tower narrowing to k of its half-width at the top, with a highlighted roof.
void tapered_tower(Surface& s, const Frame& f, const Inks& c, int W, int H, double k = 0.75) {
    // The divisions drop fractions. For W = 46, H = 74 and k = 0.75, t is 23, kt is 17, t2 is 11
    // and t3 is 7, so the front corner stands 11 below the tile centre and the roof peaks at 81.
    const int t = W / 2, kt = static_cast<int>(k * t), t2 = t / 2, t3 = t / 3;
    draw::polygon(s, c.left, {f.at(-t, 0), f.at(0, -t2), f.at(0, H - t2), f.at(-kt, H)});
    draw::polygon(s, c.right, {f.at(t, 0), f.at(0, -t2), f.at(0, H - t2), f.at(kt, H)});
    draw::polygon(s, c.hi, {f.at(-kt, H), f.at(0, H + t3), f.at(kt, H), f.at(0, H - t3)});
}

// from and to are heights, lower end first, and the widths are given as halves. Equal halves make
// a plain rectangle.
void frustum(Surface& s, const Frame& f, const Color& c, double bottom_half, double top_half,
             double from, double to) {
    draw::polygon(s, c,
                  {f.at(-bottom_half, from), f.at(bottom_half, from), f.at(top_half, to),
                   f.at(-top_half, to)});
}

// dx moves the mast sideways, which allows a pair of them on one roof.
void mast(Surface& s, const Frame& f, const Color& c, double from, double to, double dx = 0) {
    draw::line(s, c, f.at(dx, from), f.at(dx, to), 2);
}

// A triangle `w` wide on `base` (relative x, height up) rising `rise`.
void peak(Surface& s, const Frame& f, const Color& c, double x, double base, double w,
          double rise) {
    draw::polygon(s, c, {f.at(x - w / 2, base), f.at(x + w / 2, base), f.at(x, base + rise)});
}

// The upper half of a disc centred `up` above cy.
void half_disc(Surface& s, const Frame& f, const Color& c, double x, double up, double r) {
    // The flat side lies at height up and the top at up + r, which is where a mast on the dome has
    // to start.
    draw::circle(s, c, f.at(x, up), r, 0, {.top_right = true, .top_left = true});
}

void half_ring(Surface& s, const Frame& f, const Color& c, double x, double up, double r,
               int width) {
    // The arc needs the box of the whole circle, though only the half from 0 to PI is drawn. Given
    // the same centre and radius as half_disc, it rims that dome.
    const PointF o = f.at(x, up);
    const Rect box{static_cast<int>(std::floor(o.x - r)), static_cast<int>(std::floor(o.y - r)),
                   static_cast<int>(2 * r), static_cast<int>(2 * r)};
    draw::arc(s, c, box, 0, PI, width);
}

// The ring is drawn over the filled disc, as the fill would hide its inner part.
void sphere(Surface& s, const Frame& f, const Inks& c, double up, double r) {
    draw::circle(s, c.right, f.at(0, up), r);
    draw::circle(s, c.trim, f.at(0, up), r, 2);
}

// Starts 4 below the tile centre and narrows from 16 to 6 pixels wide at height 78, where the
// masts of both needle shapes begin.
void needle_shaft(Surface& s, const Frame& f, const Inks& c) {
    frustum(s, f, c.left, 8, 3, -4, 78);
}

// The parts meet at heights 74, 100 and 118: the peak starts at 100 and rises 18, so the mast
// begins at 118. Changing one height means moving everything above it.
void shape_spire(Surface& s, const Frame& f, const Inks& c) {
    tapered_tower(s, f, c, 46, 74);
    frustum(s, f, c.right, 12, 8, 74, 100);
    peak(s, f, c.hi, 0, 100, 16, 18);
    mast(s, f, c.trim, 118, 136);
}

void shape_clock(Surface& s, const Frame& f, const Inks& c) {
    // A factor of 1.0 switches the taper off and gives straight walls.
    tapered_tower(s, f, c, 30, 88, 1.0);
    // The belfry carries the roof above the clock stage.
    frustum(s, f, c.right, 10, 10, 88, 110);
    // Repaints the left half of the belfry, from height 88 to 110, so it shows a lit and a shaded
    // side like the tower below.
    draw::rect(s, c.left, f.box(-10, 110, 10, 22));
    peak(s, f, c.trim, 0, 110, 24, 24);
    const PointF face = f.at(0, 76);
    draw::circle(s, c.hi, face, 9);
    draw::circle(s, c.trim, face, 9, 2);
    // The longer hand points up and the shorter one right, so the clock reads three o'clock.
    draw::line(s, c.trim, face, f.at(0, 82), 1);
    draw::line(s, c.trim, face, f.at(4, 76), 1);
}

void shape_lattice(Surface& s, const Frame& f, const Inks& c) {
    // One outline makes both legs: it goes down the outer right side, then up to the inner point
    // at height 44 and back, leaving a triangular opening 44 wide at the feet.
    draw::polygon(s, c.left,
                  {f.at(-34, -6), f.at(-6, 60), f.at(6, 60), f.at(34, -6), f.at(22, -6),
                   f.at(0, 44), f.at(-22, -6)});
    // The crossbars stop just inside the outer edges. At height 16 the legs reach about 24.7 to
    // each side and the bar 24; at 38 they reach about 15.3 and the bar 14.
    draw::line(s, c.left, f.at(-24, 16), f.at(24, 16), 4);
    draw::line(s, c.left, f.at(-14, 38), f.at(14, 38), 3);
    frustum(s, f, c.left, 6, 3, 60, 84);
    mast(s, f, c.trim, 84, 98);
}

void shape_needle(Surface& s, const Frame& f, const Inks& c) {
    needle_shaft(s, f, c);
    draw::line(s, c.right, f.at(-12, 52), f.at(12, 52), 4);
    mast(s, f, c.trim, 78, 96);
}

void shape_needlepod(Surface& s, const Frame& f, const Inks& c) {
    needle_shaft(s, f, c);
    mast(s, f, c.trim, 78, 96);
    // The pod spans heights 66 to 84 and is painted after the mast, so it hides the joint at 78.
    draw::ellipse(s, c.right, f.box(-14, 84, 28, 18));
    draw::ellipse(s, c.trim, f.box(-14, 84, 28, 18), 2);
}

// Three ever narrower stages meet at heights 44 and 88, and the mast continues from 116.
void shape_burj(Surface& s, const Frame& f, const Inks& c) {
    tapered_tower(s, f, c, 44, 44);
    frustum(s, f, c.right, 13, 8, 44, 88);
    frustum(s, f, c.left, 8, 3, 88, 116);
    mast(s, f, c.trim, 116, 136);
}

void shape_dome(Surface& s, const Frame& f, const Inks& c) {
    draw::rect(s, c.right, f.box(-26, 26, 52, 30));
    half_disc(s, f, c.hi, 0, 28, 22);
    half_ring(s, f, c.trim, 0, 28, 22, 2);
    // The dome is centred at 28 with a radius of 22, so the mast stands on its top at 50.
    mast(s, f, c.trim, 50, 60);
}

void shape_casino(Surface& s, const Frame& f, const Inks& c) {
    for (int x : {-22, 22}) half_disc(s, f, c.right, x, 32, 9);
    half_disc(s, f, c.trim, 0, 36, 12);
    draw::rect(s, c.hi, f.box(-32, 30, 64, 34));
    draw::rect(s, c.left, f.box(-32, 30, 64, 34), 1);
    // Each strip is 4 wide, and the shift of 2 centres it on x.
    for (int x : {-12, 0, 12}) draw::rect(s, c.left, f.box(x - 2, 24, 4, 20));
}

void shape_fountain(Surface& s, const Frame& f, const Inks& c) {
    draw::ellipse(s, mix(pal().CITY_SKY_BOT, Color(70, 130, 190), 0.55), f.box(-26, 8, 52, 18));
    // The basin's rim is the fountain's only trim, so owning it shows.
    draw::ellipse(s, c.trim, f.box(-26, 8, 52, 18), 1);
    // The wide line goes first and the white one over it, leaving a tinted edge along the jet.
    draw::line(s, c.hi, f.at(-1, 2), f.at(-1, 92), 4);
    draw::line(s, Color(255, 255, 255), f.at(0, 2), f.at(0, 92), 2);
    // Each box ends at x = 0, so an arc starts at the jet and comes down to its left, 12, 20 and
    // 26 pixels away. The lower the arc, the farther it reaches.
    const int d[] = {6, 10, 13}, tops[] = {88, 76, 62};
    for (int k = 0; k < 3; ++k)
        draw::arc(s, c.hi, f.box(-2 * d[k], tops[k], 2 * d[k], 30), 0, PI, 2);
}

void shape_church(Surface& s, const Frame& f, const Inks& c) {
    draw::rect(s, c.left, f.box(-10, 34, 20, 34));
    // The towers overlap the middle block by 2 pixels on each side and cover its edges. Their
    // roofs are 18 wide on 16-wide walls, so they overhang by 1 pixel.
    for (int x : {-16, 16}) {
        draw::rect(s, c.right, f.box(x - 8, 58, 16, 58));
        peak(s, f, c.trim, x, 58, 18, 20);
    }
}

void shape_trident(Surface& s, const Frame& f, const Inks& c) {
    for (int x : {-22, 0, 22}) draw::rect(s, x == 0 ? c.left : c.right, f.box(x - 7, 66, 14, 66));
    // The deck spans heights 62 to 74 while the towers reach 66, so it covers their tops without a
    // gap. It must be painted after them.
    draw::rect(s, c.hi, f.box(-34, 74, 68, 12), 0, 6);
    draw::rect(s, c.trim, f.box(-34, 74, 68, 12), 2, 6);
}

void shape_blade(Surface& s, const Frame& f, const Inks& c) {
    // The two faces share the edge at x = 4 from 0 to 88, so moving it means changing both
    // polygons.
    draw::polygon(s, c.left, {f.at(-16, 0), f.at(4, 0), f.at(4, 88), f.at(-16, 64)});
    draw::polygon(s, c.right, {f.at(4, 0), f.at(18, 0), f.at(18, 70), f.at(4, 88)});
    // The stripes climb 18 across the left face and are spaced 18 apart. The last runs from height
    // 44 to 62, staying below that face's lower top corner at 64.
    for (int k = 0; k < 3; ++k)
        draw::line(s, c.trim, f.at(-16, 8 + 18 * k), f.at(4, 26 + 18 * k), 1);
}

// The flag is the only difference between Pearl and Pearl1. The shaft is painted first so the
// spheres appear threaded on it.
void shape_pearl(Surface& s, const Frame& f, const Inks& c, bool upper) {
    frustum(s, f, c.left, 7, 3, 0, 92);
    sphere(s, f, c, 34, 13);
    if (upper) sphere(s, f, c, 72, 9);
    mast(s, f, c.trim, 92, 104);
}

void shape_arch(Surface& s, const Frame& f, const Inks& c) {
    draw::rect(s, c.right, f.box(-30, 56, 60, 60));
    // The opening is painted in the middle sky tone rather than cut out, so it hides whatever was
    // drawn behind it. With its round top it reaches height 50, leaving 6 pixels of wall above.
    draw::rect(s, c.sky_mid, f.box(-16, 34, 32, 38));
    half_disc(s, f, c.sky_mid, 0, 34, 16);
    draw::rect(s, c.trim, f.box(-30, 62, 6, 8));
    draw::rect(s, c.trim, f.box(24, 62, 6, 8));
}

void shape_pyramid(Surface& s, const Frame& f, const Inks& c) {
    const int widths[] = {72, 52, 32}, heights[] = {18, 16, 14};
    for (int k = 0; k < 3; ++k) {
        // Tiers start 15 apart but are 18, 16 and 14 tall, so each overlaps the one below: 0 to
        // 18, 15 to 31 and 30 to 44. The cap's bottom then sits exactly at 44.
        const double base = 15.0 * k, half = widths[k] / 2.0;
        frustum(s, f, k % 2 == 0 ? c.left : c.right, half, half / 2, base, base + heights[k]);
    }
    draw::rect(s, c.trim, f.box(-5, 52, 10, 8));
}

// The stages meet at heights 14, 40 and 78. The peak is 20 wide, matching the top of the frustum,
// whose half-width is 10.
void shape_temple(Surface& s, const Frame& f, const Inks& c) {
    draw::rect(s, c.right, f.box(-24, 14, 48, 18));
    frustum(s, f, c.trim, 20, 10, 14, 40);
    peak(s, f, c.hi, 0, 40, 20, 38);
    mast(s, f, c.trim, 78, 90);
}

void shape_crownt(Surface& s, const Frame& f, const Inks& c) {
    draw::rect(s, c.right, f.box(-14, 66, 28, 70), 0, 6);
    // Four points, each 6 wide and 8 apart, leave gaps of 2 pixels between them.
    for (int x : {-12, -4, 4, 12}) peak(s, f, c.trim, x, 66, 6, 12);
}

void shape_antenna(Surface& s, const Frame& f, const Inks& c) {
    draw::rect(s, c.left, f.box(-20, 74, 40, 78));
    // Covers the right part of the wider block, from x = 2 to 20, so the block shows two tones.
    draw::rect(s, c.right, f.box(2, 74, 18, 78));
    for (int x : {-10, 10}) mast(s, f, c.trim, 74, 96, x);
}

void shape_palm(Surface& s, const Frame& f, const Inks& c) {
    draw::rect(s, c.hi, f.box(-12, 58, 24, 62), 0, 4);
    draw::rect(s, c.trim, f.box(-12, 58, 24, 62), 1, 4);
    const Color leaf = pal().CITY_TREE, trunk = mix(leaf, Color(92, 68, 44), 0.55);
    for (int x : {-26, 26}) {
        draw::line(s, trunk, f.at(x, -4), f.at(x, 18), 3);
        const PointF top = f.at(x, 18);
        for (double d : {-140.0, -110.0, -70.0, -40.0}) {
            // Screen angles grow downwards, so these negative ones point up. At -140 degrees the
            // frond ends about 10.7 to the left and 4.5 above the crown.
            const double a = d * PI / 180;
            draw::line(s, leaf, top, PointF(top.x + 14 * std::cos(a), top.y + 7 * std::sin(a)), 2);
        }
    }
}

void shape_bridge(Surface& s, const Frame& f, const Inks& c) {
    // The two legs cross at x = 0, 31 above the tile centre; the deck is painted after them and
    // passes in front.
    draw::line(s, c.hi, f.at(30, 64), f.at(-30, -2), 6);
    draw::line(s, c.hi, f.at(-30, 64), f.at(30, -2), 6);
    draw::line(s, c.left, f.at(-44, 8), f.at(44, 8), 4);
    // The cables leave the deck 14 pixels apart and meet the centre line at heights 40, 46, 52, 46
    // and 40, so the middle one is the longest.
    for (int k = 0; k < 5; ++k)
        draw::line(s, c.trim, f.at(-28 + 14 * k, 8), f.at(0, 52 - 6 * std::abs(k - 2)), 1);
}

void shape_gables(Surface& s, const Frame& f, const Inks& c) {
    const int xs[] = {-26, -9, 8, 25};
    for (int k = 0; k < 4; ++k) {
        // Heights alternate between 34 and 42. Adding 4 to the wall's length sinks the foot 4
        // below the tile centre without moving the top.
        const int h = k % 2 == 0 ? 34 : 42;
        draw::rect(s, k % 2 == 0 ? c.right : c.hi, f.box(xs[k] - 8, h, 16, h + 4));
        // Only the second gable takes the trim colour, so it alone shows the gilding.
        peak(s, f, k == 1 ? c.trim : c.left, xs[k], h, 18, 12);
    }
}

void shape_basilica(Surface& s, const Frame& f, const Inks& c) {
    // The two arrays are read in parallel, one position and one height per tower. The tallest, at
    // x = -8, reaches 74 + 16 = 90 with its peak.
    const int xs[] = {-22, -8, 8, 22}, hs[] = {54, 74, 66, 50};
    for (int k = 0; k < 4; ++k) {
        draw::rect(s, c.right, f.box(xs[k] - 5, hs[k], 10, hs[k] + 4));
        peak(s, f, c.trim, xs[k], hs[k], 12, 16);
    }
}

void shape_minarets(Surface& s, const Frame& f, const Inks& c) {
    draw::rect(s, c.right, f.box(-22, 22, 44, 26));
    half_disc(s, f, c.hi, 0, 24, 18);
    half_ring(s, f, c.trim, 0, 24, 18, 2);
    // The minarets stand clear of the hall: its wall ends at x = 22 and the right one starts at
    // 27. Both reach 82 with their tips, well above the dome's top at 42.
    for (int x : {-30, 30}) {
        draw::rect(s, c.hi, f.box(x - 3, 70, 6, 74));
        peak(s, f, c.trim, x, 70, 8, 12);
    }
}

void shape_sails(Surface& s, const Frame& f, const Inks& c) {
    const int xs[] = {-16, 2, 20}, rs[] = {24, 28, 22};
    for (int k = 0; k < 3; ++k) {
        const int r = rs[k];
        // The top is set at 2 x r - 6, so each circle ends 6 below the tile centre whatever its
        // radius, and the sails share one footing.
        const Rect circle = f.box(xs[k] - r, 2 * r - 6, 2 * r, 2 * r);
        // The angles are radians, about 29 to 138 degrees, so only part of the circle is drawn.
        // The thin trim goes over the thick white band.
        draw::arc(s, Color(250, 248, 244), circle, 0.5, 2.4, 10);
        draw::arc(s, c.trim, circle, 0.5, 2.4, 2);
    }
    // Painted last, so the podium covers anything of the sails between heights -4 and 2.
    draw::rect(s, c.left, f.box(-40, 2, 80, 6));
}

// Despite its name this paints a short tower 40 high with a 12-pixel mast.
void shape_mountain(Surface& s, const Frame& f, const Inks& c) {
    tapered_tower(s, f, c, 40, 40);
    mast(s, f, c.trim, 40, 52);
}

}  // namespace

// (cx, cy) is the centre of the tile's ground diamond. There is no default case, so a value
// outside the listed shapes paints nothing.
void draw_landmark(Surface& s, LandmarkShape shape, double cx, double cy, const Color& accent,
                   bool gilded) {
    const Frame f{cx, cy};
    const Inks c = inks(accent, gilded);
    switch (shape) {
        case LandmarkShape::Spire:
            shape_spire(s, f, c);
            break;
        case LandmarkShape::Clock:
            shape_clock(s, f, c);
            break;
        case LandmarkShape::Lattice:
            shape_lattice(s, f, c);
            break;
        case LandmarkShape::Needle:
            shape_needle(s, f, c);
            break;
        case LandmarkShape::NeedlePod:
            shape_needlepod(s, f, c);
            break;
        case LandmarkShape::Burj:
            shape_burj(s, f, c);
            break;
        case LandmarkShape::Dome:
            shape_dome(s, f, c);
            break;
        case LandmarkShape::Casino:
            shape_casino(s, f, c);
            break;
        case LandmarkShape::Fountain:
            shape_fountain(s, f, c);
            break;
        case LandmarkShape::Church:
            shape_church(s, f, c);
            break;
        case LandmarkShape::Trident:
            shape_trident(s, f, c);
            break;
        case LandmarkShape::Blade:
            shape_blade(s, f, c);
            break;
        case LandmarkShape::Pearl:
            shape_pearl(s, f, c, true);
            break;
        case LandmarkShape::Pearl1:
            shape_pearl(s, f, c, false);
            break;
        case LandmarkShape::Arch:
            shape_arch(s, f, c);
            break;
        case LandmarkShape::Pyramid:
            shape_pyramid(s, f, c);
            break;
        case LandmarkShape::Temple:
            shape_temple(s, f, c);
            break;
        case LandmarkShape::CrownTower:
            shape_crownt(s, f, c);
            break;
        case LandmarkShape::Antenna:
            shape_antenna(s, f, c);
            break;
        case LandmarkShape::Palm:
            shape_palm(s, f, c);
            break;
        case LandmarkShape::Bridge:
            shape_bridge(s, f, c);
            break;
        case LandmarkShape::Gables:
            shape_gables(s, f, c);
            break;
        case LandmarkShape::Basilica:
            shape_basilica(s, f, c);
            break;
        case LandmarkShape::Minarets:
            shape_minarets(s, f, c);
            break;
        case LandmarkShape::Sails:
            shape_sails(s, f, c);
            break;
        case LandmarkShape::Mountain:
            shape_mountain(s, f, c);
            break;
    }
}

}  // namespace kestavo::art
