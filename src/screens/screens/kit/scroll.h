#pragma once
// Clipped, scrolled lists: a clip that restores itself and a scroll offset with its rules.

#include <algorithm>
#include <cstddef>
#include <limits>

#include "shell/event.h"
#include "shell/geometry.h"
#include "shell/hover.h"
#include "shell/surface.h"

namespace kestavo::kit {

// Narrows the surface's clip to `r` (within the current clip) and puts the previous one back when
// done.
class ClipScope {
  public:
    ClipScope(Surface& s, const Rect& r) : s_(s), previous_(s.get_clip()) {
        s.set_clip(r.intersect(previous_));
    }
    ~ClipScope() { s_.set_clip(previous_); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

  private:
    Surface& s_;
    Rect previous_;
};

// A list's scroll offset: `step` pixels a wheel notch, wheel up towards the top, never above 0.
// Every scrolled list keeps its offset in one of these (a screen with tabs keeps one a tab).
struct ScrollList {
    int offset = 0;
    int step = 40;

    // The furthest a list `content` pixels long scrolls in a view `view` high.
    static int furthest(int content, int view) { return std::max(0, content - view); }

    // A wheel event moves the offset, never past `limit` (a list that knows its length at once;
    // otherwise the bottom is kept by `clamp` when the list is laid out); false for every other
    // event.
    bool wheel(const Event& e, int limit = std::numeric_limits<int>::max()) {
        if (e.type != EventType::MouseWheel) return false;
        offset = std::clamp(offset - e.wheel_y * step, 0, std::max(0, limit));
        return true;
    }
    // Keeps the offset within [0, furthest(content, view)].
    void clamp(int content, int view) { offset = std::clamp(offset, 0, furthest(content, view)); }
    // Page Up / Page Down move a view's height less one step, Home and End to either end, the
    // arrow keys one step; false for every other event.
    bool key(const Event& e, int content, int view);
    void reset() { offset = 0; }

    // Calls f(i, y) for each of `count` rows, row i at top + i * pitch - offset and `row_h` high,
    // that reaches into `view` (rows wholly outside are skipped).
    template <class F>
    void visible_rows(size_t count, int top, int pitch, int row_h, const Rect& view, F&& f) const {
        for (size_t i = 0; i < count; ++i) {
            const int y = top + static_cast<int>(i) * pitch - offset;
            if (y + row_h <= view.y) continue;
            if (y >= view.bottom()) break;
            f(i, y);
        }
    }
};

// The bar beside a scrolled list: a track, a thumb as long as the share of the list on show,
// dragged to scroll, and presses on the track above or below it that page.
struct ScrollBar {
    Rect track;
    bool dragging = false;
    int grab = 0;  // where in the thumb the drag took hold

    // The thumb for a list `content` long in a view `view` high scrolled to `offset`; empty when
    // the whole list is on show.
    Rect thumb(int content, int view, int offset) const;
    // Presses on the track, drags of the thumb and their release; true when it took the event.
    bool handle(const Event& e, ScrollList& list, int content, int view);
    // Nothing when the whole list is on show; the thumb lights under the pointer.
    void draw(Surface& s, int content, int view, int offset, Pointer mouse) const;
};

}  // namespace kestavo::kit
