/*
 * Lays out a city on a grid and paints it in isometric view. plan_city looks up the style, decides
 * the kind and height of the tiles and records where pins stand; paint_city paints the sky and
 * backdrop, asks for the same plan again and draws it tile by tile; city_picture wraps that in a
 * shared cache. Plan and scenery use separate generators, so a new boat or tree draw leaves the
 * streets alone. Within each generator the order of draws is part of the result: an added or moved
 * draw changes what follows it.
 */
#include "art/city.h"

#include <algorithm>
#include <cstdlib>

#include "art/picture_cache.h"
#include "shell/canvas.h"

namespace kestavo::art {

namespace {

using B = Backdrop;
using H = Heights;
using L = LandmarkShape;
using T = TreeKind;
using W = Water;

// Repeated entries are weights: 3 appears twice among the eight tower heights, so it comes up a
// quarter of the time. These pools are the source of building heights, so the tallest possible is
// 8 storeys.
constexpr int POOL_TOWERS[] = {2, 3, 3, 4, 5, 6, 7, 8};
constexpr int POOL_MIXED[] = {1, 1, 2, 2, 3, 3, 4, 5, 6};
constexpr int POOL_LOW[] = {1, 1, 1, 2, 2, 2, 3};

// Uses one draw per call whatever the pool. Low leaves the switch and shares the final return,
// which also gives the function a result on the path after the switch.
int storeys_from(Heights h, SeededRandom& rng) {
    auto pick = [&](const auto& pool) {
        return pool[rng.randint(0, static_cast<int>(std::size(pool)) - 1)];
    };
    switch (h) {
        case Heights::Towers:
            return pick(POOL_TOWERS);
        case Heights::Mixed:
            return pick(POOL_MIXED);
        case Heights::Low:
            break;
    }
    return pick(POOL_LOW);
}

// Painting order: back to front by i + j, ties in planning order.
std::vector<std::pair<int, int>> paint_order() {
    std::vector<std::pair<int, int>> order;
    for (int i = 0; i < GRID_N; ++i)
        for (int j = 0; j < GRID_N; ++j) order.emplace_back(i, j);
    // The sort has to be stable. plan_city hands out glass and ripples in this order, so if ties
    // such as (0, 1) and (1, 0) could swap, the same key might give different buildings glass.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first + a.second < b.first + b.second;
    });
    return order;
}

// Pictures are big (1760 x 660 on the canvas): keep the few last viewed.
PictureCache& cache() {
    static PictureCache pictures(12);
    return pictures;
}

}  // namespace

// Rows are filled by position, so their columns must follow the field order of CityStyle, and the
// count of 27 is repeated in the header. The first number is the road spacing: 4 puts roads on
// rows and columns 2, 6 and 10. The beach flag has an effect only together with Water::Edge.
const std::array<CityStyle, 27> CITY_STYLES = {{
    {"newyork", L::Spire, H::Towers, 4, 0.1, W::None, B::None, T::Round, false, false},
    {"london", L::Clock, H::Mixed, 3, 0.1, W::None, B::None, T::Round, false, false},
    {"paris", L::Lattice, H::Low, 4, 0.16, W::None, B::None, T::Round, false, false},
    {"tokyo", L::Needle, H::Towers, 3, 0.1, W::None, B::Fuji, T::Cherry, false, false},
    {"dubai", L::Burj, H::Towers, 4, 0.1, W::Edge, B::Dunes, T::Palm, true, true},
    {"abudhabi", L::Dome, H::Mixed, 4, 0.1, W::Edge, B::Dunes, T::Palm, true, false},
    {"monaco", L::Casino, H::Low, 4, 0.1, W::Edge, B::Hills, T::Palm, true, true},
    {"geneva", L::Fountain, H::Low, 4, 0.18, W::Edge, B::Alps, T::Conifer, false, true},
    {"zurich", L::Church, H::Low, 4, 0.14, W::None, B::Alps, T::Conifer, false, false},
    {"singapore", L::Trident, H::Towers, 4, 0.14, W::Edge, B::None, T::Palm, true, true},
    {"hongkong", L::Blade, H::Towers, 4, 0.1, W::Edge, B::Peaks, T::Round, false, true},
    {"seoul", L::Needle, H::Towers, 4, 0.1, W::None, B::Peaks, T::Round, false, false},
    {"shanghai", L::Pearl, H::Towers, 4, 0.1, W::None, B::None, T::Round, false, false},
    {"mumbai", L::Arch, H::Mixed, 4, 0.1, W::Edge, B::None, T::Palm, true, true},
    {"bangkok", L::Temple, H::Mixed, 4, 0.1, W::None, B::None, T::Palm, false, false},
    {"losangeles", L::CrownTower, H::Mixed, 5, 0.13, W::None, B::Hills, T::Palm, false, false},
    {"chicago", L::Antenna, H::Towers, 4, 0.1, W::None, B::None, T::Round, false, false},
    {"miami", L::Palm, H::Mixed, 4, 0.1, W::Edge, B::None, T::Palm, true, true},
    {"toronto", L::NeedlePod, H::Towers, 4, 0.1, W::Edge, B::None, T::Round, false, true},
    {"mexicocity", L::Pyramid, H::Mixed, 3, 0.1, W::None, B::Volcano, T::Round, false, false},
    {"saopaulo", L::Bridge, H::Towers, 4, 0.1, W::None, B::Hills, T::Round, false, false},
    {"berlin", L::Pearl1, H::Mixed, 4, 0.15, W::None, B::None, T::Round, false, false},
    {"amsterdam", L::Gables, H::Low, 4, 0.13, W::Canals, B::None, T::Round, false, true},
    {"barcelona", L::Basilica, H::Mixed, 4, 0.12, W::None, B::Hills, T::Palm, false, false},
    {"istanbul", L::Minarets, H::Mixed, 4, 0.1, W::Edge, B::None, T::Cypress, false, true},
    {"sydney", L::Sails, H::Mixed, 4, 0.1, W::Edge, B::None, T::Round, true, true},
    {"capetown", L::Mountain, H::Low, 4, 0.16, W::Edge, B::None, T::Round, true, true},
}};

// Exact, case-sensitive match by linear search. The pointer refers into the static table, so
// callers don't own it.
const CityStyle* city_style(std::string_view key) {
    for (const CityStyle& c : CITY_STYLES)
        if (c.key == key) return &c;
    return nullptr;
}

// i runs down to the right and j down to the left: (0, 0) is at (440, 74), (1, 0) at (468, 88) and
// the landmark tile (5, 5) at (440, 214).
PointF tile_centre(int i, int j) {
    return {440.0 + (i - j) * 28, 74.0 + (i + j) * 14};
}

CityPlan plan_city(std::string_view key) {
    CityPlan plan;
    const CityStyle* style = city_style(key);
    if (!style) return plan;
    SeededRandom rng(key);
    for (int i = 0; i < GRID_N; ++i) {
        for (int j = 0; j < GRID_N; ++j) {
            Tile& t = plan.tiles[i][j];
            // Distance in rings round the landmark, diagonals included: 1 is the eight tiles
            // touching it.
            const int near = std::max(std::abs(i - LANDMARK_TILE), std::abs(j - LANDMARK_TILE));
            // The order of the tests below matters. Water and sand win over roads, so streets stop
            // at the shore, and roads win over the park ring. Only tiles that pass all of these
            // use the generator, once for the park share and once more for a height.
            const bool road_i = i % style->block == 2, road_j = j % style->block == 2;
            if (style->water == Water::Edge && i + j >= 18)
                t.kind = TileKind::Water;
            else if (style->beach && style->water == Water::Edge && i + j == 17)
                t.kind = TileKind::Sand;
            else if (road_i || road_j)
                t.kind = style->water == Water::Canals && road_j ? TileKind::Water : TileKind::Road;
            else if (near <= 1)
                t.kind = TileKind::Park;
            else if (rng.uniform() < style->park_share)
                t.kind = TileKind::Park;
            else {
                t.kind = TileKind::Building;
                t.storeys = storeys_from(style->heights, rng);
                // The second ring is kept to 3 storeys so that the landmark stands clear of its
                // surroundings.
                if (near == 2) t.storeys = std::min(t.storeys, 3);
            }
        }
    }
    // Replaces whatever the loop chose for the centre, which may be a road: with a spacing of 3,
    // row and column 5 are both roads.
    plan.tiles[LANDMARK_TILE][LANDMARK_TILE] = Tile{.kind = TileKind::Landmark};
    // The plan generator also decides, in painting order, the glass and the ripples.
    for (auto [i, j] : paint_order()) {
        Tile& t = plan.tiles[i][j];
        if (t.kind == TileKind::Water) t.ripple = rng.uniform() < 0.35;
        if (t.kind == TileKind::Building) t.glass = rng.uniform() < 0.35;
    }
    for (int i = 0; i < GRID_N; ++i)
        for (int j = 0; j < GRID_N; ++j) {
            Tile& t = plan.tiles[i][j];
            // In the back corner c.y is 74, so the limit is 34 / 13, cut to 2 storeys. From i + j
            // = 5 on, c.y is at least 144 and the limit at least 8, so it no longer bites.
            const PointF c = tile_centre(i, j);
            // A roof and the pin over it must stay inside the picture: the back rows, whose
            // ground lies near its top edge, are kept lower.
            if (t.kind == TileKind::Building)
                t.storeys = std::max(1, std::min(t.storeys, static_cast<int>((c.y - 40) / 13)));
            if (t.kind == TileKind::Landmark)
                plan.tops.push_back({i, j, PointF(c.x, c.y - LANDMARK_TOP)});
            // Uses the height after the limit above, and the same 13 units per storey as
            // paint_city; change both together or pins float off their roofs. The row-by-row loop
            // keeps tops sorted.
            if (t.kind == TileKind::Building)
                plan.tops.push_back({i, j, PointF(c.x, c.y - t.storeys * 13 - 14)});
        }
    return plan;
}

void paint_city(Surface& s, std::string_view key, const Color& accent, bool flagship_owned) {
    const Palette& p = pal();
    for (int y = 0; y < CITY_H; ++y) {
        auto ch = [y](int top, int bot) {
            // The cast makes the division a real one; whole numbers would give 0 for each row.
            // From 200 to 100, row 165 of 330 gets 150.
            return static_cast<int>(top + (bot - top) * static_cast<double>(y) / CITY_H);
        };
        s.fill(Color(ch(p.CITY_SKY_TOP.r, p.CITY_SKY_BOT.r), ch(p.CITY_SKY_TOP.g, p.CITY_SKY_BOT.g),
                     ch(p.CITY_SKY_TOP.b, p.CITY_SKY_BOT.b)),
               Rect{0, y, CITY_W, 1});
    }
    const CityStyle* style = city_style(key);
    // An unknown city ends up as plain sky.
    if (!style) return;
    SeededRandom scenery(std::string(key) + ":scenery");
    // The backdrop takes its draws from scenery before the tiles do, so changing its draw count
    // also moves boats and trees.
    backdrop(s, style->backdrop, CITY_W, scenery);
    if (style->key == "capetown") table_mountain(s, CITY_W);

    const CityPlan plan = plan_city(key);
    for (auto [i, j] : paint_order()) {
        const Tile& t = plan.tiles[i][j];
        const PointF c = tile_centre(i, j);
        switch (t.kind) {
            case TileKind::Road:
                flat_tile(s, c.x, c.y, p.CITY_ROAD, p.CITY_ROAD_EDGE);
                break;
            case TileKind::Water: {
                water_tile(s, c.x, c.y, t.ripple);
                const bool canals = style->water == Water::Canals;
                // Cities without boats skip the draw altogether, so turning boats on for a style
                // shifts its later scenery as well.
                if (style->boats && scenery.uniform() < (canals ? 0.1 : 0.16))
                    boat(s, c.x + scenery.randint(-8, 8), c.y - 3, canals);
                break;
            }
            case TileKind::Sand: {
                sand_tile(s, c.x, c.y);
                // One draw picks among three outcomes: a palm for 30%, a parasol for 25% and bare
                // sand for the rest.
                const double r = scenery.uniform();
                if (r < 0.3)
                    tree(s, TreeKind::Palm, c.x - 4, c.y - 2);
                else if (r < 0.55)
                    parasol(s, c.x + 4, c.y - 1, accent);
                break;
            }
            case TileKind::Park:
                park_tile(s, c.x, c.y);
                tree(s, style->trees, c.x, c.y);
                // The second tree stands 12 left and 3 lower, thus nearer the viewer, and is
                // painted after the first to overlap it.
                if (scenery.uniform() < 0.3) tree(s, style->trees, c.x - 12, c.y + 3);
                break;
            case TileKind::Landmark:
                flat_tile(s, c.x, c.y, mix(p.CITY_ROAD, accent, 0.25), p.CITY_ROAD_EDGE);
                draw_landmark(s, style->landmark, c.x, c.y, accent, flagship_owned);
                break;
            case TileKind::Building: {
                const Faces f = t.glass ? glass_faces(accent) : plain_faces();
                building_block(s, c.x, c.y, t.storeys * 13, f.top, f.left, f.right);
                break;
            }
        }
    }
}

SurfacePtr city_picture(std::string_view key, const Color& accent, bool flagship_owned, int scale) {
    const std::string id = std::string(key) + "|" + (flagship_owned ? "gilded" : "plain") + "|" +
                           CURRENT_THEME() + "|" + std::to_string(scale);
    // The lambda captures by reference, so it has to run before this function returns.
    return cache().get(id, [&]() -> SurfacePtr {
        auto canvas = Canvas::make(CITY_W, CITY_H, scale, false);
        paint_city(*canvas, key, accent, flagship_owned);
        return canvas;
    });
}

}  // namespace kestavo::art
