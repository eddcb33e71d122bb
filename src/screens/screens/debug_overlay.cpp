#include "screens/debug_overlay.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screens/career_frame.h"
#include "screens/kit/hits.h"
#include "shell/draw.h"
#include "shell/game.h"
#include "shell/text.h"
#include "shell/ui.h"

namespace kestavo {

Color debug_overlay_color(std::string_view kind) {
    // The hue comes from the kind's name (FNV-1a), at full brightness: loud on either theme;
    // red to violet, never the magenta of the redrawn areas.
    uint32_t h = 2166136261u;
    for (const char c : kind) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    const double hue = (h % 270) / 60.0;
    const double x = 1.0 - std::abs(std::fmod(hue, 2.0) - 1.0);
    const int sector = static_cast<int>(hue);
    const double lo = 0.15;  // never quite black in any channel
    double r = lo, g = lo, b = lo;
    auto set = [&](double rr, double gg, double bb) {
        r = lo + (1 - lo) * rr, g = lo + (1 - lo) * gg, b = lo + (1 - lo) * bb;
    };
    switch (sector) {
        case 0:
            set(1, x, 0);
            break;
        case 1:
            set(x, 1, 0);
            break;
        case 2:
            set(0, 1, x);
            break;
        case 3:
            set(0, x, 1);
            break;
        case 4:
            set(x, 0, 1);
            break;
        default:
            set(1, 0, x);
            break;
    }
    return Color(static_cast<int>(r * 255), static_cast<int>(g * 255), static_cast<int>(b * 255));
}

namespace {

constexpr Color TINT{255, 0, 200};
constexpr TextStyle LABEL{.size = 9, .bold = true};

// A colour laid over a logical rectangle at `alpha` (the drawing helpers paint an opaque
// canvas opaquely).
void wash(Surface& s, const Color& c, int alpha, const Rect& r) {
    const int k = s.scale();
    cairo_t* cr = s.context();
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha / 255.0);
    cairo_rectangle(cr, r.x * k, r.y * k, r.w * k, r.h * k);
    cairo_fill(cr);
    cairo_restore(cr);
}

struct Area {
    Rect rect;
    std::vector<PointF> polygon;
    std::string kind;
    bool enabled = true;
};

class ClickAreaOverlay final : public FrameOverlay {
  public:
    explicit ClickAreaOverlay(Game& game) : game_(game) {}
    ~ClickAreaOverlay() override { stop_watching(); }
    ClickAreaOverlay(const ClickAreaOverlay&) = delete;
    ClickAreaOverlay& operator=(const ClickAreaOverlay&) = delete;

    void begin() override {
        lists_.clear();
        buttons_.clear();
        kit::watch_hit_lists(&lists_);
        watch_buttons(&buttons_);
    }

    void draw(Surface& s, Redraw planned, const std::vector<Rect>& areas) override {
        stop_watching();
        draw_redrawn(s, planned, areas);
        const std::vector<Area> all = collect();
        for (const Area& a : all) outline(s, a);
        // Labels after every outline, so none is crossed out by a neighbour's.
        for (const Area& a : all) label(s, a);
        lists_.clear();
        buttons_.clear();
    }

  private:
    static void stop_watching() {
        kit::watch_hit_lists(nullptr);
        watch_buttons(nullptr);
    }

    // Every click area of the picture on show, bottom first as the lists lie.
    std::vector<Area> collect() const {
        std::vector<Area> out;
        std::vector<const kit::HitList*> seen;
        auto take = [&](const kit::HitList& list) {
            if (std::find(seen.begin(), seen.end(), &list) != seen.end()) return;
            seen.push_back(&list);
            for (const kit::Hit& h : list.items())
                out.push_back({h.rect, h.polygon, h.kind.empty() ? "action" : h.kind});
        };
        // The NAV tabs are laid out once, not rebuilt by each draw.
        if (const auto* career = dynamic_cast<const CareerScreen*>(game_.current_screen()))
            take(career->tabs);
        for (const kit::HitList* list : lists_) take(*list);
        for (const DrawnButton& b : buttons_) out.push_back({b.rect, {}, "button", b.enabled});
        return out;
    }

    // A Band or Damage frame's areas tinted; a whole frame framed, with what it was.
    static void draw_redrawn(Surface& s, Redraw planned, const std::vector<Rect>& areas) {
        const char* what = "NOTHING";
        if (planned == Redraw::Full) {
            draw::rect(s, TINT, Rect{0, 0, SCREEN_W, SCREEN_H}, 3);
            what = "FULL";
        } else if (planned != Redraw::Nothing) {
            for (const Rect& r : areas) {
                wash(s, TINT, 60, r);
                draw::rect(s, TINT, r, 1);
            }
            what = planned == Redraw::Band ? "BAND" : "DAMAGE";
        }
        const std::string text = std::string("REDRAW ") + what;
        const Size size = measure_text(text, LABEL, s.scale());
        const Rect pill{SCREEN_W - size.w - 14, 4, size.w + 8, size.h + 2};
        wash(s, Color(0, 0, 0), 200, pill);
        draw_text(s, text, Point{pill.x + 4, pill.y + 1},
                  {.size = LABEL.size, .color = TINT, .bold = true});
    }

    static void outline(Surface& s, const Area& a) {
        // A disabled button's outline greyed, as the button is.
        const Color own = debug_overlay_color(a.kind);
        const Color c = a.enabled ? own : mix(own, Color(128, 128, 128), 0.6);
        if (a.polygon.size() >= 3)
            draw::aalines(s, c, true, a.polygon);
        else
            draw::rect(s, c, a.rect, 1);
    }

    static void label(Surface& s, const Area& a) {
        const Size size = measure_text(a.kind, LABEL, s.scale());
        // Only where the area has room for it inside its outline.
        if (size.w + 4 > a.rect.w || size.h + 2 > a.rect.h) return;
        const Rect back{a.rect.x + 1, a.rect.y + 1, size.w + 2, size.h};
        wash(s, Color(0, 0, 0), 170, back);
        draw_text(s, a.kind, Point{back.x + 1, back.y},
                  {.size = LABEL.size, .color = debug_overlay_color(a.kind), .bold = true});
    }

    Game& game_;
    std::vector<const kit::HitList*> lists_;
    std::vector<DrawnButton> buttons_;
};

}  // namespace

void install_debug_overlay(Game& game) {
    game.set_debug_overlay(std::make_unique<ClickAreaOverlay>(game));
}

}  // namespace kestavo
