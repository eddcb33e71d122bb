#pragma once
// One rule for every text drawn into a box: it fits. A text that fits is drawn exactly as
// draw_text draws it; one that would overrun gives way as its place chooses: a shorter form of
// the same figure (the short money form), a smaller step of the font, and at last a cut with
// an ellipsis. While a test records the layout, every boxed text notes its box, and the click
// areas and buttons of the frame note theirs, so "runs outside its box" and "runs over a
// control" can be checked on every screen.

#include <string>
#include <string_view>
#include <vector>

#include "shell/surface.h"
#include "shell/text.h"

namespace kestavo::kit {

// How a text that would not fit its box is made to, tried in this order.
struct Fit {
    // Shorter forms of the same text, each tried in turn at the text's own size (a figure's
    // short money or count form).
    std::vector<std::string> shorter;
    // The smallest font size to step down to, one size at a time, the text keeping its middle
    // line; 0 keeps the size. Each step tries the text and then its shorter forms.
    int min_size = 0;
    // Every smaller size of the text itself before any shorter form (an exact count that had
    // better stay exact while it can).
    bool shrink_first = false;
    // The last resort at the smallest size: cut with "…" at the end, or at the start with
    // `cut_front` (a figure whose last digits matter more than its first).
    bool cut_front = false;
};

// Draws `text` at `pos` in `style` (its anchor as draw_text reads it) so it lies within `box`
// across; returns the rectangle drawn.
Rect boxed_text(Surface& s, std::string_view text, PointF pos, const TextStyle& style,
                const Rect& box, const Fit& fit = {});

// The text boxed_text would draw, its style and position: the first choice of `fit` whose
// rectangle lies within `box` across.
struct Fitted {
    std::string text;
    TextStyle style;
    PointF pos;
    Rect rect;
};
Fitted fit_in_box(std::string_view text, PointF pos, const TextStyle& style, const Rect& box,
                  const Fit& fit = {}, int scale = 2);

// ---- the layout record (tests) ----

// A text drawn with boxed_text: what it shows, where, its box and the clip it was drawn under.
struct BoxedText {
    std::string text;
    std::string wanted;  // the text before any fitting
    Rect rect;
    Rect box;
    Rect clip;
    const Surface* surface = nullptr;
};
// A control the player can press: a click area of a list some screen rebuilt, or a button.
struct Control {
    Rect rect;
    std::string kind;   // the area's kind, or "button"
    std::string label;  // the area's key, or the button's text
};

class HitList;
struct LayoutRecord {
    std::vector<BoxedText> boxed;
    std::vector<Control> controls;
    std::vector<DrawnText> texts;       // every text drawn, boxed or not
    std::vector<const HitList*> lists;  // the click-area lists rebuilt while recording
};

// Starts (a record) or stops (nullptr) recording on this thread. While recording, boxed_text
// notes each text, each click-area list rebuilt notes its areas, and every button and text
// drawn is noted too (through the shell's recorders, which this takes over for the time).
// Nothing is noted, and nothing costs anything, while no record is set.
void record_layout(LayoutRecord* record);
// The record being kept on this thread, if any (the kit's own drawing calls read it).
LayoutRecord* layout_record();

}  // namespace kestavo::kit
