/*
 * Picks a form, size and position for a text so that it stays within a box's left and right edges,
 * and draws the result. boxed_text asks fit_in_box for the choice, draws it, and notes it if a
 * record is set. fit_in_box measures each candidate in turn and cuts the text only when none fits.
 * record_layout switches the noting on and off; the record belongs to the caller and must stay
 * alive until recording stops.
 */
#include "screens/kit/fit.h"

#include <algorithm>
#include <optional>

#include "shell/ui.h"

namespace kestavo::kit {

namespace {

thread_local LayoutRecord* t_record = nullptr;
// The buttons drawn while recording, handed to the record's controls when it stops.
std::vector<DrawnButton> g_buttons;

// Only the horizontal extent counts, so a text taller than its box still passes. Touching either
// edge is a fit.
bool across(const Rect& r, const Rect& box) {
    return r.x >= box.x && r.right() <= box.right();
}

}  // namespace

Fitted fit_in_box(std::string_view text, PointF pos, const TextStyle& style, const Rect& box,
                  const Fit& fit, int scale) {
    const Rect full = text_rect(text, pos, style, scale);
    if (across(full, box)) return {std::string(text), style, pos, full};

    // A smaller size keeps the line's middle where the full size had it.
    auto at_size = [&](int size) {
        TextStyle st = style;
        st.size = size;
        PointF p = pos;
        // A centred text already has its middle at pos. Otherwise y moves down by half the height
        // lost: from 20 to 16 pixels high, by 2.
        if (!style.center && size != style.size) {
            const Rect small = text_rect(text, pos, st, scale);
            p.y += (full.h - small.h) / 2.0;
        }
        return std::pair{st, p};
    };
    // A min_size above the style's own size is capped to it, so fitting never enlarges a text.
    const int smallest = fit.min_size > 0 ? std::min(fit.min_size, style.size) : style.size;
    auto try_size = [&](int size, bool own, bool forms) -> std::optional<Fitted> {
        const auto [st, p] = at_size(size);
        // The text at its own size was measured and rejected at the top, so it is not tried again.
        if (own && size != style.size)
            if (const Rect r = text_rect(text, p, st, scale); across(r, box))
                return Fitted{std::string(text), st, p, r};
        if (forms)
            for (const std::string& form : fit.shorter)
                if (const Rect r = text_rect(form, p, st, scale); across(r, box))
                    return Fitted{form, st, p, r};
        return std::nullopt;
    };
    if (fit.shrink_first) {
        for (int size = style.size - 1; size >= smallest; --size)
            if (auto f = try_size(size, true, false)) return *f;
        // The shorter forms start over at the full size, so a short form is drawn as large as it
        // can be.
        for (int size = style.size; size >= smallest; --size)
            if (auto f = try_size(size, false, true)) return *f;
    } else {
        for (int size = style.size; size >= smallest; --size)
            if (auto f = try_size(size, true, true)) return *f;
    }

    // The cut: the room is what lies between the anchor and the box's edges.
    const auto [st, p] = at_size(smallest);
    // The last shorter form is the one cut, so list the forms with the most compact at the end.
    const std::string_view source = fit.shorter.empty() ? text : fit.shorter.back();
    const double anchor = p.x;
    // A centred text grows both ways, so its nearer edge sets the limit: with the anchor 30 from
    // the left edge and 70 from the right, room is 60, not 100.
    int room = box.w;
    if (st.center)
        room = static_cast<int>(2 * std::min(anchor - box.x, box.right() - anchor));
    else if (st.right)
        room = static_cast<int>(anchor - box.x);
    else
        room = static_cast<int>(box.right() - anchor);
    // An anchor beyond the box's edge gives a negative width, which becomes no room at all.
    room = std::max(0, room);
    std::string cut =
        fit.cut_front ? fit_text_end(source, st, room, scale) : fit_text(source, st, room, scale);
    // The width counts whole logical pixels: shave a character more while rounding still
    // leaves the cut a pixel over.
    Rect r = text_rect(cut, p, st, scale);
    for (int tries = 0; tries < 4 && !across(r, box) && room > 0; ++tries) {
        room -= 1;
        cut = fit.cut_front ? fit_text_end(source, st, room, scale)
                            : fit_text(source, st, room, scale);
        r = text_rect(cut, p, st, scale);
    }
    // A box narrower than the ellipsis itself shows nothing.
    if (!across(r, box)) {
        cut.clear();
        r = text_rect(cut, p, st, scale);
    }
    return {std::move(cut), st, p, r};
}

Rect boxed_text(Surface& s, std::string_view text, PointF pos, const TextStyle& style,
                const Rect& box, const Fit& fit) {
    // Measuring at the surface's own scale keeps the fit in step with what draw_text puts down.
    const Fitted f = fit_in_box(text, pos, style, box, fit, s.scale());
    const Rect drawn = draw_text(s, f.text, f.pos, f.style);
    if (t_record)
        t_record->boxed.push_back(BoxedText{.text = f.text,
                                            .wanted = std::string(text),
                                            .rect = drawn,
                                            .box = box,
                                            .clip = s.get_clip(),
                                            .surface = &s});
    return drawn;
}

void record_layout(LayoutRecord* record) {
    if (record) {
        g_buttons.clear();
        record_buttons(&g_buttons);
        record_text(&record->texts);
    } else {
        record_buttons(nullptr);
        record_text(nullptr);
        // Runs before t_record changes below, since the buttons belong to the record that is
        // ending. That record has no button controls until this point.
        if (t_record)
            for (const DrawnButton& b : g_buttons)
                t_record->controls.push_back({b.rect, "button", b.text});
        g_buttons.clear();
    }
    t_record = record;
}

LayoutRecord* layout_record() {
    return t_record;
}

}  // namespace kestavo::kit
