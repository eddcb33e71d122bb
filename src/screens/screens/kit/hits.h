#pragma once
// Clickable areas a screen records while it draws and acts on after the event is dispatched.
//
// The rules for click areas, for every screen:
// - A press is matched against the areas of the picture the player is looking at. So a list is
//   rebuilt by the screen's whole draw that paints its areas, and by nothing else: `rebuild()`
//   at the top of the drawing code, `add` while drawing. The loop runs that whole draw for a
//   full frame, and clipped to the areas a hover changed; the layout is the same either way.
//   (A dialog that keeps a picture of its static parts keeps their areas with it and copies
//   them back in each whole draw.) Nothing clears a list in `update`, on entry or in an action;
//   a frame that draws nothing or only the ticker's band keeps the areas of the picture still
//   on show. The loop does its part: a press or wheel notch that follows another one in the
//   same frame waits for the next frame, which is drawn first, so no press is matched against
//   positions an earlier press moved. `rebuild()` outside a whole draw throws, so a screen
//   cannot break the rule unseen.
// - Where areas overlap, the topmost, the one added last, takes the press, and only it. A screen
//   that wants one area to win over another adds it later, whatever order it paints them in.
//
// An action may change the career or switch screens, so the list hands out copies and never
// runs code while it is iterating itself.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/event.h"
#include "shell/geometry.h"

namespace kestavo::kit {

struct Hit {
    Rect rect;                     // the area, or the bounding box of `polygon`
    std::vector<PointF> polygon;   // empty for a plain rectangle
    std::string kind;              // what the area is ("tab", "part", "hire" ...)
    int64_t index = 0;             // numeric payload (a row, a place, a tab)
    std::string key;               // text payload (a ticker, a city, a part)
    std::function<void()> action;  // run by HitList::click when set
    // What the control shows or acts on beyond its kind and payload, where a press can change it
    // under a still pointer: its text (BUY, then SELL), the item of a row that a removal shifts.
    std::string shows;

    bool contains(Point p) const;
    // What pressing the area does, for telling a double-click's second press on the same
    // control from one on a control that took its place: kind, payload, `shows` and place.
    std::string meaning() const;
};

class HitList;
// While a sink is set, every list a full draw rebuilds is noted in it (tests walk the areas of
// the picture on show).
void record_hit_lists(std::vector<const HitList*>* sink);
// A second sink, apart from record_hit_lists so the two never take each other's place: the
// debug overlay's.
void watch_hit_lists(std::vector<const HitList*>* sink);

class HitList {
  public:
    // Empties the list for the full draw about to paint its areas again; throws when called
    // anywhere else.
    void rebuild();
    bool empty() const { return hits_.empty(); }
    size_t size() const { return hits_.size(); }
    const std::vector<Hit>& items() const { return hits_; }

    // A rectangle with a kind and payload; areas added later lie on top.
    Hit& add(const Rect& r, std::string kind, int64_t index = 0, std::string key = {});
    // A rectangle that runs `action` when clicked.
    Hit& add(const Rect& r, std::function<void()> action);
    // The part of `r` inside `clip` (rows of a scrolled list); nothing when they do not meet.
    Hit* add_clipped(const Rect& r, const Rect& clip, std::string kind, int64_t index = 0,
                     std::string key = {});
    // A polygon (even-odd rule).
    Hit& add_polygon(std::vector<PointF> points, std::string kind, int64_t index = 0,
                     std::string key = {});

    // The areas of one kind, in the order they were added.
    std::vector<Hit> of_kind(std::string_view kind) const;

    // The topmost area under `p`, copied.
    std::optional<Hit> at(Point p) const;
    // Every area under `p`, topmost first, copied.
    std::vector<Hit> all_at(Point p) const;
    // A left press: the topmost area under the pointer, copied, or nothing. Nothing, too, for a
    // double-click's second press on an area that does not mean what the first press acted on.
    std::optional<Hit> pressed(const Event& e) const;
    // A left press on an area with an action runs it; true when one ran.
    bool click(const Event& e) const;

  private:
    std::vector<Hit> hits_;
};

}  // namespace kestavo::kit
