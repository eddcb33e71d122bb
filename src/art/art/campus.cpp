/*
 * Paints a campus of box-shaped buildings through a Camera, which turns grid positions and heights
 * into points on the panel, and returns an outline for each building. The ground goes down first,
 * then shadows, then buildings and trees from back to front, then the labels. One entry point
 * paints straight onto the surface; the cached one paints the same sheet into a picture, keeps it
 * under a key made from the theme, scale, size and view, and copies it. Both work out the outlines
 * afresh from the panel and the levels, so these are right even when the picture came from the
 * cache.
 */
#include "art/campus.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/campus_sheet.h"
#include "art/picture_cache.h"
#include "base/text_util.h"
#include "shell/canvas.h"
#include "shell/draw.h"
#include "shell/text.h"
#include "shell/ui.h"

namespace kestavo::art {

using namespace campus_detail;

namespace {

// Label pill offsets from the anchor, in CAMPUS_PLOTS order; the signature uses only its x.
constexpr std::array<PointF, 6> LABEL_OFF{
    {{-26, -20}, {0, -20}, {36, -22}, {-30, -16}, {-8, 4}, {70, 20}}};
constexpr double SIGNATURE_LABEL_DX = -4;

// Levels outside the range are pulled to its ends: -3 becomes 0, an empty plot. Drawing, labels,
// outlines and the cache key all go through this, which keeps them in agreement.
int64_t clamp_level(int64_t level) {
    return std::clamp<int64_t>(level, 0, CAMPUS_TOP_LEVEL);
}

// Level 0 gives the base height, not zero, so callers must treat an empty plot separately. With a
// base of 10 and 6 per level, level 3 stands 28 high.
double height(const CampusPlot& p, int64_t level) {
    return p.base + static_cast<double>(level) * p.per_level;
}

// The eight corners of a plot's box: back, right, front, left at the ground and at height h.
struct Box {
    PointF a0, b0, c0, d0, ah, bh, ch, dh;
    Box(const Camera& cam, const CampusPlot& p, double h)
        : a0(cam.at(p.gx, p.gy)),
          b0(cam.at(p.gx + p.fw, p.gy)),
          c0(cam.at(p.gx + p.fw, p.gy + p.fh)),
          d0(cam.at(p.gx, p.gy + p.fh)),
          ah(cam.at(p.gx, p.gy, h)),
          bh(cam.at(p.gx + p.fw, p.gy, h)),
          ch(cam.at(p.gx + p.fw, p.gy + p.fh, h)),
          dh(cam.at(p.gx, p.gy + p.fh, h)) {}
    std::vector<PointF> footprint() const { return {a0, b0, c0, d0}; }
    std::vector<PointF> roof() const { return {ah, bh, ch, dh}; }
    // The silhouette of the whole box. It leaves out a0, hidden behind the building, and ch, which
    // lies inside the silhouette. The points run round the edge in order, as a polygon needs.
    std::vector<PointF> outline() const { return {ah, bh, b0, c0, d0, dh}; }
};

// What the painter walks in depth order.
struct Item {
    // The sum of both grid coordinates at the front corner; a larger sum is nearer the viewer.
    double depth;
    enum Kind { Plot, Signature, Tree } kind;
    // A position in CAMPUS_PLOTS or TREES, depending on kind; the signature has only one plot and
    // ignores it.
    size_t index;
};

// Sorts from back to front so that nearer things are painted over farther ones. A plot at (2, 3)
// measuring 2 by 1 has depth 8 and is painted before a tree at (4, 5), whose depth is 9.
// campus_shapes uses the same order, so its list matches the way the buildings overlap.
std::vector<Item> painting_order() {
    std::vector<Item> items;
    for (size_t i = 0; i < CAMPUS_PLOTS.size(); ++i) {
        const CampusPlot& p = CAMPUS_PLOTS[i];
        items.push_back({p.gx + p.fw + p.gy + p.fh, Item::Plot, i});
    }
    const CampusPlot& sp = SIGNATURE_PLOT;
    items.push_back({sp.gx + sp.fw + sp.gy + sp.fh, Item::Signature, 0});
    for (size_t i = 0; i < TREES.size(); ++i)
        items.push_back({TREES[i].gx + TREES[i].gy, Item::Tree, i});
    // Ties keep plots, then the signature, then trees.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.depth < b.depth; });
    return items;
}

// A built facility is outlined by its roof alone, without the walls, and an empty one by its plot
// on the ground. The level is clamped before the height is taken, so the roof matches the painted
// one.
CampusShape facility_shape(const Camera& cam, size_t i, int64_t level) {
    const CampusPlot& p = CAMPUS_PLOTS[i];
    const int64_t l = clamp_level(level);
    const Box box(cam, p, l > 0 ? height(p, l) : 0);
    return {std::string(p.key), l > 0 ? box.roof() : box.footprint()};
}

// Unlike a facility, the built signature is outlined with its walls as well as its roof.
CampusShape signature_shape(const Camera& cam, int64_t level) {
    const int64_t l = clamp_level(level);
    const Box box(cam, SIGNATURE_PLOT, l > 0 ? height(SIGNATURE_PLOT, l) : 0);
    return {std::string(SIGNATURE_PLOT.key), l > 0 ? box.outline() : box.footprint()};
}

// ---- buildings ----

void draw_facility(Surface& s, const Camera& cam, const CampusPlot& plot, int64_t level,
                   const Color& accent) {
    const Palette& p = pal();
    // An empty plot is a flat tile with a dashed edge. Returning here matters because height would
    // give level 0 a building of the base height.
    if (level <= 0) {
        const Box box(cam, plot, 0);
        draw::polygon(s, mix(p.BG_INSET, p.BORDER, 0.35), box.footprint());
        dashed_outline(s, p.TEXT_DIM, box.footprint(), 7, 5);
        return;
    }
    const double h = height(plot, level);
    const Box b(cam, plot, h);
    // Only the two walls facing the viewer are painted; they share the front edge from c0 to ch.
    // The back walls would be hidden.
    const std::vector<PointF> right{b.b0, b.c0, b.ch, b.bh}, left{b.d0, b.c0, b.ch, b.dh};
    draw::polygon(s, p.CITY_B_RIGHT, right);
    draw::polygon(s, p.CITY_B_LEFT, left);
    const Color left_line = mix(p.CITY_B_LEFT, p.TEXT_DIM, 0.28),
                right_line = mix(p.CITY_B_RIGHT, p.TEXT_DIM, 0.22);
    // The glass suite's floors are thinner: two more bands than its level.
    const int64_t bands = plot.glass ? level + 2 : level;
    // Starting at 1 and stopping short of bands leaves out the ground and roof edges. A plain
    // building at level 3 gets lines at one and two thirds of its height, and at level 1 none; a
    // glass one at level 3 has five bands and four lines.
    for (int64_t i = 1; i < bands; ++i) {
        const double z = h * static_cast<double>(i) / static_cast<double>(bands);
        draw::line(s, left_line, up(b.d0, z), up(b.c0, z));
        draw::line(s, right_line, up(b.c0, z), up(b.b0, z));
    }
    const std::vector<double> mullions =
        plot.glass ? std::vector<double>{0.25, 0.5, 0.75} : std::vector<double>{0.34, 0.68};
    // Each fraction is a distance along a wall, so the uprights follow its slant and both walls
    // get the same division.
    for (const double t : mullions) {
        const PointF l = lerp(b.d0, b.c0, t), r = lerp(b.c0, b.b0, t);
        draw::line(s, left_line, l, up(l, h));
        draw::line(s, right_line, r, up(r, h));
    }
    const Color roof = plot.glass ? mix(p.CITY_B_TOP, p.BLUE, 0.16) : p.CITY_B_TOP;
    // The roof and outlines come after the floor lines and uprights, to cover their ends. The
    // accent line goes last because it runs along edges the border lines have just drawn.
    draw::polygon(s, roof, b.roof());
    draw::lines(s, p.BORDER_HI, true, right);
    draw::lines(s, p.BORDER_HI, true, left);
    draw::lines(s, p.BORDER_HI, true, b.roof());
    draw::lines(s, accent, false, {b.dh, b.ch, b.bh}, 2);
    if (plot.glass) {
        const PointF c = lerp(b.ah, b.ch, 0.5);
        draw::rect(s, mix(roof, p.BORDER_HI, 0.5), rect_at(c.x, c.y - 5.5, 14, 9));
    }
}

// A translucent cone of light widening upward from a lamp. The canvas is opaque, so the cone
// is drawn on a layer of its own and laid over it.
void draw_beam(Surface& s, PointF lamp) {
    // The layer is made at the target's scale, so the cone's edges are as fine as the rest of the
    // picture.
    const int k = s.scale();
    const int w = 20, h = 32;
    SurfacePtr layer = k == 1 ? Surface::make(w, h) : SurfacePtr(Canvas::make(w, h, k, true));
    draw::polygon(
        *layer, pal().GOLD.with_alpha(36),
        {PointF(w / 2.0, h - 1), PointF(w / 2.0 - 9, h - 31), PointF(w / 2.0 + 9, h - 31)});
    // blit_real takes real pixels, so the position is scaled first and rounded afterwards. The tip
    // of the cone is at row 31 of the layer and must land on the lamp: for lamp.y = 100 and k = 2
    // the top goes to (100 - 32 + 1) * 2 = 138.
    s.blit_real(*layer, static_cast<int>(std::lround((lamp.x - w / 2.0) * k)),
                static_cast<int>(std::lround((lamp.y - h + 1) * k)));
}

void draw_signature(Surface& s, const Camera& cam, const CampusSignature& sig, const Color& team) {
    const Palette& p = pal();
    const CampusPlot& plot = SIGNATURE_PLOT;
    const int64_t level = clamp_level(sig.level);
    if (level == 0) {
        const Box box(cam, plot, 0);
        draw::polygon(s, mix(p.BG_INSET, p.GOLD, 0.08), box.footprint());
        dashed_outline(s, p.GOLD, box.footprint(), 7, 5);
        return;
    }
    const Color accent = sig.accent;
    const double h = height(plot, level);
    const Box b(cam, plot, h);
    const double front = plot.gy + plot.fh;

    // The paving is laid before the walls so that the building stands over its back edge. The
    // dashes follow the outer edge, from apron[3] to apron[2].
    if (level >= 2) {  // plaza & flags
        const double x0 = plot.gx + 0.15, x1 = plot.gx + plot.fw - 0.15, y1 = front + 0.4;
        const Color paving = mix(p.BG_INSET, p.CITY_ROAD, 0.5);
        const std::vector<PointF> apron{cam.at(x0, front), cam.at(x1, front), cam.at(x1, y1),
                                        cam.at(x0, y1)};
        draw::polygon(s, paving, apron);
        draw::lines(s, mix(paving, p.TEXT_DIM, 0.4), true, apron);
        dashed(s, mix(paving, p.TEXT_DIM, 0.5), apron[3], apron[2], 3, 4);
    }

    const std::vector<PointF> right{b.b0, b.c0, b.ch, b.bh}, left{b.d0, b.c0, b.ch, b.dh};
    draw::polygon(s, p.CITY_B_RIGHT, right);
    draw::polygon(s, p.CITY_B_LEFT, left);
    const Color left_line = mix(p.CITY_B_LEFT, p.TEXT_DIM, 0.28),
                right_line = mix(p.CITY_B_RIGHT, p.TEXT_DIM, 0.22);
    // Here the number of lines equals the level, since the height is split into level + 1 parts:
    // level 2 has lines at one and two thirds. A plain facility has one line fewer.
    for (int64_t i = 1; i <= level; ++i) {
        const double z = h * static_cast<double>(i) / static_cast<double>(level + 1);
        draw::line(s, left_line, up(b.d0, z), up(b.c0, z));
        draw::line(s, right_line, up(b.c0, z), up(b.b0, z));
    }
    // Only the left wall has uprights, and they leave the middle free for the door between 0.38
    // and 0.62.
    for (const double t : {0.3, 0.7}) {
        const PointF l = lerp(b.d0, b.c0, t);
        draw::line(s, left_line, l, up(l, h));
    }
    draw::polygon(s, mix(p.CITY_B_TOP, accent, 0.1), b.roof());
    draw::lines(s, p.BORDER_HI, true, right);
    draw::lines(s, p.BORDER_HI, true, left);
    draw::lines(s, p.BORDER_HI, true, b.roof());

    // The entry pavilion: a glass door under a canopy, on every level.
    const double door_h = std::min(12.0, h - 4);
    // The door follows the slant of the left wall. Its height is 12 at most and keeps 4 clear
    // below the roof: a building 14 high gets a door of 10.
    const PointF dl = lerp(b.d0, b.c0, 0.38), dr = lerp(b.d0, b.c0, 0.62);
    const std::vector<PointF> door{dl, dr, up(dr, door_h), up(dl, door_h)};
    draw::polygon(s, mix(p.CITY_B_TOP, Color(60, 88, 126), 0.5), door);
    draw::lines(s, accent, true, door);
    // The canopy reaches 3 beyond the door on each side and must tilt with the wall. At a slope of
    // 0.5 its left end is 1.5 higher than the door's corner and its right end 1.5 lower.
    const double slope = (b.c0.y - b.d0.y) / (b.c0.x - b.d0.x);
    draw::line(s, accent, PointF(dl.x - 3, dl.y - door_h - 3 * slope),
               PointF(dr.x + 3, dr.y - door_h + 3 * slope), 2);

    // The plaza's flags stand in front of the building, so they go over its face.
    if (level >= 2) {
        draw_flag(s, cam.at(plot.gx + 0.1, front + 0.34), team);
        draw_flag(s, cam.at(plot.gx + plot.fw - 0.34, front + 0.34), team);
    }
    draw::lines(s, level >= 5 ? p.GOLD : accent, false, {b.dh, b.ch, b.bh}, 2);
    // Five studs on each front roof edge. The fractions stop short of 0 and 1, so the corner
    // shared by both edges doesn't get two studs on top of each other.
    if (level >= 5) {  // the gold crown
        for (const auto& [from, to] : {std::pair{b.dh, b.ch}, std::pair{b.ch, b.bh}})
            for (const double t : {0.12, 0.3, 0.48, 0.66, 0.84}) {
                const PointF c = lerp(from, to, t);
                draw::rect(s, p.GOLD, rect_at(c.x, c.y - 2, 4, 4));
            }
    }
    if (level >= 4) {  // light beacons on the side corners
        // The beam is laid first so that the post and the lamp stay solid in front of it.
        for (const PointF corner : {b.dh, b.bh}) {
            const PointF lamp = up(corner, 9);
            draw_beam(s, lamp);
            draw::line(s, p.BORDER_HI, corner, lamp);
            draw::circle(s, p.GOLD, lamp, 2);
        }
    }
    if (level >= 3) {  // the marquee sign floating above the roof
        const PointF c = lerp(b.ah, b.ch, 0.5);
        const std::string text(utf8::first(utf8::upper(sig.name), 14));
        const TextStyle font{.size = 9, .color = p.TEXT, .bold = true, .mono = true};
        // The board is as wide as the text measured at this surface's scale, plus 6 on each side.
        // The style used to draw the text below must match this font, or the name won't fit.
        const int w = measure_text(text, font, s.scale()).w + 12;
        for (const double dx : {-10.0, 10.0})
            draw::line(s, p.BORDER_HI, PointF(c.x + dx, c.y), PointF(c.x + dx, c.y - 44));
        // The board is 14 high and centred 51 above the roof's middle, so its lower edge meets the
        // posts' tops at 44.
        const Rect board = rect_at(c.x, c.y - 44 - 7, w, 14);
        draw::rect(s, p.BG_PANEL, board);
        draw::rect(s, accent, board, 1);
        draw_text(s, text, PointF(board.centerx(), board.y + 7.5),
                  {.size = 9, .color = p.TEXT, .bold = true, .center = true, .mono = true});
    }
}

// ---- labels ----

void draw_pips(Surface& s, double x, double cy, int64_t level, const Color& accent) {
    // Filled pips come first and the rest take the border colour. They are 6 wide and 8 apart: the
    // third covers x + 16 to x + 22.
    for (int i = 0; i < CAMPUS_TOP_LEVEL; ++i)
        draw::rect(s, i < level ? accent : pal().BORDER, rect_at(x + 8 * i + 3, cy, 6, 6), 0, 1);
}

// A label pill centred on `centre`, with a leader from `anchor` to its nearer edge.
// `tail` is the width of whatever follows the name; `draw_tail` draws it from the pill's right
// edge.
template <class Tail>
void label_pill(Surface& s, PointF anchor, PointF centre, bool leader_to_bottom,
                const std::string& name, const Color& accent, const Color& name_color,
                const Color& outline, int tail, Tail draw_tail) {
    const Palette& p = pal();
    const TextStyle font{.size = 10, .color = name_color, .bold = true};
    // The 22 holds the left margin and the dot, and the 8 separates the name from the tail. A name
    // 60 wide with a tail of 40 makes a pill of 130.
    const int w = 22 + measure_text(name, font, s.scale()).w + 8 + tail;
    const Rect pill = rect_at(centre.x, centre.y, w, 22);
    // Keeps the leader 4 away from the ends, where the corners are rounded. For a pill from 100 to
    // 230, an anchor at x = 90 joins at 104.
    const double lx = std::clamp(anchor.x, pill.x + 4.0, pill.right() - 4.0);
    draw::line(s, p.BORDER_HI, anchor, PointF(lx, leader_to_bottom ? pill.bottom() : pill.y));
    draw::circle(s, accent, anchor, 2);
    draw::rect(s, p.BG_PANEL, pill, 0, 4);
    draw::rect(s, outline, pill, 1, 4);
    const double mid = pill.y + 11;
    draw::circle(s, accent, PointF(pill.x + 12, mid), 4);
    draw_text(s, name, PointF(pill.x + 22, mid - 6), font);
    // Nothing clips the tail, so draw_tail has to stay within the width given as tail.
    draw_tail(pill.right(), mid);
}

// No colour is set here because it depends on the current theme; the label functions fill it in on
// a copy. These styles only measure the words, so size, weight and tracking must equal those used
// where the words are drawn.
const TextStyle PLANNED_FONT{.size = 9, .bold = true, .tracking = 1};
const TextStyle COMMISSION_FONT{.size = 9, .bold = true};

void draw_facility_label(Surface& s, const Camera& cam, size_t i, const CampusFacility& f) {
    const Palette& p = pal();
    const CampusPlot& plot = CAMPUS_PLOTS[i];
    const int64_t level = clamp_level(f.level);
    // The anchor is the middle of the roof, or of the bare plot when nothing is built, so it
    // climbs with the level.
    const PointF anchor =
        cam.at(plot.gx + plot.fw / 2, plot.gy + plot.fh / 2, level > 0 ? height(plot, level) : 0);
    const PointF off = LABEL_OFF[i];
    const Color accent = campus_accent(plot.key);
    TextStyle planned = PLANNED_FONT;
    planned.color = p.TEXT_DIM;
    const int tail = level > 0 ? 40 : measure_text("PLANNED", planned, s.scale()).w + 4;
    // A negative y offset puts the pill above its anchor, so the leader joins the bottom edge. The
    // two plots with offsets of 4 and 20 have it join the top.
    label_pill(
        s, anchor, PointF(anchor.x + off.x, anchor.y + off.y), off.y < 0, utf8::upper(f.name),
        accent, p.TEXT, p.BORDER, tail, [&](int right, double mid) {
            if (level > 0)
                draw_pips(s, right - 42, mid, level, accent);
            else
                draw_text(
                    s, "PLANNED", PointF(right - 6, mid - 6),
                    {.size = 9, .color = p.TEXT_DIM, .bold = true, .right = true, .tracking = 1});
        });
}

void draw_signature_label(Surface& s, const Camera& cam, const CampusSignature& sig) {
    const Palette& p = pal();
    const CampusPlot& plot = SIGNATURE_PLOT;
    const int64_t level = clamp_level(sig.level);
    const double cx = plot.gx + plot.fw / 2, cy = plot.gy + plot.fh / 2;
    const PointF anchor = cam.at(cx, cy, level > 0 ? height(plot, level) : 0);
    // The pill is placed 40 below the middle of the ground plot rather than measured from the
    // roof. It therefore stays put while the building grows and only the leader gets longer.
    const PointF ground = cam.at(cx, cy);
    const bool built = level > 0;
    // Before it is built the site shows gold, whatever accent the view carries.
    const Color accent = built ? sig.accent : p.GOLD;
    TextStyle tail_font = COMMISSION_FONT;
    tail_font.color = p.GOLD;
    const int tail = built ? 40 : measure_text("COMMISSION", tail_font, s.scale()).w + 4;
    label_pill(s, anchor, PointF(ground.x + SIGNATURE_LABEL_DX, ground.y + 40), false,
               built ? utf8::upper(sig.name) : std::string("SIGNATURE SITE"), accent,
               built ? p.GOLD : p.TEXT, built ? p.GOLD : p.BORDER, tail,
               [&](int right, double mid) {
                   if (built)
                       draw_pips(s, right - 42, mid, level, accent);
                   else
                       draw_text(s, "COMMISSION", PointF(right - 6, mid - 6),
                                 {.size = 9, .color = p.GOLD, .bold = true, .right = true});
               });
}

// Everything inside the panel's border.
void draw_sheet(Surface& s, const Rect& panel, const CampusView& v) {
    const Palette& p = pal();
    const Rect f = frame_of(panel);
    const Camera cam(panel);
    draw_frame(s, f);
    draw_ground(s, cam);
    draw_pond(s, cam);
    draw_helipad(s, cam);
    draw_hedges_and_flags(s, cam, v.team);

    const int64_t sig_level = clamp_level(v.signature.level);
    // A shadow is the footprint moved 10 right and 5 down, whatever the height. They are all
    // painted before any building, so none falls across a wall. Empty facility plots get a fainter
    // one, but an empty signature site gets none.
    auto shadow = [&](const CampusPlot& plot, bool built) {
        std::vector<PointF> pts = Box(cam, plot, 0).footprint();
        for (PointF& q : pts) q = PointF(q.x + 10, q.y + 5);
        draw::polygon(s, mix(p.BG_INSET, BLACK, built ? 0.1 : 0.04), pts);
    };
    for (size_t i = 0; i < CAMPUS_PLOTS.size(); ++i)
        shadow(CAMPUS_PLOTS[i], clamp_level(v.facilities[i].level) > 0);
    if (sig_level > 0) shadow(SIGNATURE_PLOT, true);

    // The view's facilities are read by plot index, so they must be in CAMPUS_PLOTS order with one
    // entry for each plot.
    for (const Item& it : painting_order()) {
        switch (it.kind) {
            case Item::Plot:
                draw_facility(s, cam, CAMPUS_PLOTS[it.index],
                              clamp_level(v.facilities[it.index].level),
                              campus_accent(CAMPUS_PLOTS[it.index].key));
                break;
            case Item::Signature:
                draw_signature(s, cam, v.signature, v.team);
                break;
            case Item::Tree:
                draw_tree(s, cam.at(TREES[it.index].gx, TREES[it.index].gy));
                break;
        }
    }
    // Labels wait until every building is painted; drawn inside the loop, they could be covered by
    // a nearer one.
    for (size_t i = 0; i < CAMPUS_PLOTS.size(); ++i)
        draw_facility_label(s, cam, i, v.facilities[i]);
    draw_signature_label(s, cam, v.signature);
    draw_annotations(s, f, v.team_name);
}

// The commas keep colours such as (1, 23, 4) and (12, 3, 4) from giving the same key.
std::string rgb_key(const Color& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

}  // namespace

// Apart from durability's fixed colour, the accents come from the current palette and change with
// the theme. A key that matches none of these gets gold.
Color campus_accent(std::string_view key) {
    const Palette& p = pal();
    if (key == "factory") return p.BLUE;
    if (key == "design") return p.PURPLE;
    if (key == "wind") return p.CYAN;
    if (key == "scout") return p.GREEN;
    if (key == "durability") return Color(190, 112, 168);
    return p.GOLD;  // the Commercial Suite, and the signature site before it is built
}

// Uses the same Camera as the painting, so the point falls on the drawn campus if the panel is the
// same.
PointF campus_point(const Rect& panel, double gx, double gy, double gz) {
    return Camera(panel).at(gx, gy, gz);
}

// Trees are skipped. Where two outlines overlap, the later one in the list belongs to the nearer
// building.
std::vector<CampusShape> campus_shapes(const Rect& panel, const CampusView& view) {
    const Camera cam(panel);
    std::vector<CampusShape> out;
    for (const Item& it : painting_order()) {
        if (it.kind == Item::Plot)
            out.push_back(facility_shape(cam, it.index, view.facilities[it.index].level));
        if (it.kind == Item::Signature) out.push_back(signature_shape(cam, view.signature.level));
    }
    return out;
}

std::vector<CampusShape> draw_campus(Surface& s, const Rect& panel, const CampusView& view) {
    draw_panel(s, panel);
    draw_sheet(s, panel, view);
    return campus_shapes(panel, view);
}

std::vector<CampusShape> draw_campus_cached(Surface& s, const Rect& panel, const CampusView& view) {
    // One cache serves every call, whichever surface or panel is used, so the key must tell all
    // pictures apart.
    static PictureCache cache(4);
    draw_panel(s, panel);
    // Inside the border's rounded corners the panel is plain fill, so the picture can be opaque.
    const Rect inner{panel.x + 4, panel.y + 4, panel.w - 8, panel.h - 8};
    const int k = s.scale();
    // The theme is in the key because colours come from the palette. The panel's size is included
    // but not its position, so a moved panel reuses its picture. Whatever else the sheet comes to
    // depend on must be added here, or an old picture would be shown.
    std::string key = CURRENT_THEME() + "|" + std::to_string(k) + "|" + std::to_string(panel.w) +
                      "x" + std::to_string(panel.h) + "|" + rgb_key(view.team) + "|" +
                      view.team_name + "|";
    // Clamped levels let values that look the same, such as 0 and -2, share one picture.
    for (const CampusFacility& f : view.facilities)
        key += f.name + "=" + std::to_string(clamp_level(f.level)) + "|";
    key += view.signature.name + "=" + std::to_string(clamp_level(view.signature.level)) + "@" +
           rgb_key(view.signature.accent);
    const SurfacePtr picture = cache.get(key, [&] {
        SurfacePtr pic = k == 1 ? Surface::make(inner.w, inner.h, false)
                                : SurfacePtr(Canvas::make(inner.w, inner.h, k, false));
        pic->fill(pal().BG_PANEL);
        // The panel is shifted so that the inner area starts at the picture's origin. A panel at
        // (100, 50) has its inner corner at (104, 54) and is drawn at (-4, -4).
        draw_sheet(*pic, panel.move(-inner.x, -inner.y), view);
        return pic;
    });
    // Back to real pixels: at scale 2 that inner corner is (208, 108).
    s.blit_real(*picture, inner.x * k, inner.y * k);
    // Uses the panel where it really stands, not the shifted one the picture was painted with.
    return campus_shapes(panel, view);
}

std::vector<std::pair<PointF, PointF>> dash_segments(PointF a, PointF b, double dash, double gap) {
    std::vector<std::pair<PointF, PointF>> out;
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // A line shorter than 1 yields no dashes, which also avoids dividing by a zero length below.
    if (len < 1 || dash <= 0) return out;
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    for (double t = 0; t < len; t += dash + gap) {
        // The last dash is cut at the end of the line. With dashes of 7 and gaps of 5, a length of
        // 15 gives 0 to 7 and 12 to 15.
        const double e = std::min(t + dash, len);
        out.emplace_back(PointF(a.x + ux * t, a.y + uy * t), PointF(a.x + ux * e, a.y + uy * e));
    }
    return out;
}

}  // namespace kestavo::art
