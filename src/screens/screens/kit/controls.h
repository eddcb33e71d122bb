#pragma once
// Immediate-mode controls the screens share: tab strips and segmented toggles, chip strips with
// a caption, pills, flat buttons, figure chips and the theme toggle. Every helper takes the
// layout's own coordinates; the screen keeps its layout, the kit keeps the drawing and the hit
// areas.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screens/kit/hits.h"
#include "shell/event.h"
#include "shell/hover.h"
#include "shell/surface.h"
#include "shell/text.h"

namespace kestavo::kit {

// How a tab (or a segment of a toggle) looks in each of its states.
struct TabLook {
    int size = 13;  // bold label size
    int radius = 8;
    std::optional<Color> fill_active, fill_hover, fill_idle;  // no fill when absent
    std::optional<Color> border_active, border_idle;          // no outline when absent
    int border_w_active = 1, border_w_idle = 1;
    Color text_active, text_idle;
    std::optional<Color> text_hover;  // text_idle when absent
    std::optional<Color> underline;   // a 2-pixel line at bottom - 3 on the active tab
    int underline_inset = 8;          // from each side
    std::optional<int> label_x;       // left-aligned label at this offset; centred when absent
    int label_rise = 8;               // a left-aligned label's top above the middle
};

// Tabs laid left to right from (x, y): each as wide as its label in bold `size` plus `pad`.
std::vector<Rect> measured_tabs(std::span<const std::string_view> labels, int size, int x, int y,
                                int pad, int h, int gap);
// One tab; returns the ink its label was drawn in (for icons drawn beside it).
Color draw_tab(Surface& s, const Rect& r, std::string_view label, bool active, bool hover,
               const TabLook& look);
// A whole strip over `rects`, recording each tab as an area of `kind` with its index.
void tab_strip(Surface& s, HitList& hits, std::span<const Rect> rects,
               std::span<const std::string_view> labels, int active, Pointer mouse,
               const TabLook& look, std::string_view kind);

// The x where a chip strip's first chip starts after its caption (none when `caption` is empty).
int chip_strip_start(int x, std::string_view caption);
// A chip strip: an optional caption, then chips as wide as their text + 20, 24 high, 6 apart;
// the active one in GOLD. Records each chip as an area of `kind` with its index; returns the
// strip's right edge.
int chip_strip(Surface& s, HitList& hits, int x, int y, std::string_view caption,
               std::span<const std::string_view> labels, int active, std::string_view kind);

// A pill filled `fill` with its label in `text_on(fill)` (or `text`), bold `size`, centred in `r`.
void pill(Surface& s, const Rect& r, std::string_view label, const Color& fill, int size,
          std::optional<Color> text = std::nullopt);
// The width of a pill for `label`: its bold width at `size` plus `pad`.
int pill_width(std::string_view label, int size, int pad);

// A flat button drawn as given: fill, optional outline, bold centred label.
struct FlatLook {
    Color fill;
    Color text;
    std::optional<Color> border;
    int border_w = 1;
    int radius = 8;
    int size = 13;
};
void flat_button(Surface& s, const Rect& r, std::string_view label, const FlatLook& look);
// The quiet look of a secondary button: inset, lit with a brighter outline while hovered.
FlatLook quiet_look(bool hovered, const Color& text, int radius, int size);
// `c` brightened by `amount` per channel while hovered, else `c`.
Color hover_fill(const Color& c, bool hovered, int amount);

// A figure chip: inset box with a small tracked label and a bold monospaced value.
inline const TextStyle FIGURE_LABEL{.size = 9, .bold = true, .tracking = 1};
void figure_chip(Surface& s, const Rect& r, std::string_view label, std::string_view value,
                 const Color& value_color, const Color& outline);

// The sun/moon switch between the light and dark themes: a moon in the light theme, a sun in the
// dark one. A career keeps the choice in the profile; the menus switch for the moment only.
struct ThemeToggle {
    Rect rect;
    bool persist = false;

    void draw(Surface& s, Pointer mouse) const;
    // A left press on the toggle switches the theme and returns the new theme's name; nothing for
    // every other event.
    std::optional<std::string> press(const Event& e) const;
};

}  // namespace kestavo::kit
