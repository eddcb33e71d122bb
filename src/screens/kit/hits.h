#pragma once
// Clickable areas a screen records while it draws and acts on after the event is dispatched.
// Immediate-mode screens rebuild the list every frame; an action may rebuild it too, so the
// list hands out copies and never runs code while it is iterating itself.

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

    bool contains(Point p) const;
};

class HitList {
public:
    void clear() { hits_.clear(); }
    bool empty() const { return hits_.empty(); }
    size_t size() const { return hits_.size(); }
    const std::vector<Hit>& items() const { return hits_; }

    // A rectangle with a kind and payload; areas added later lie on top.
    Hit& add(const Rect& r, std::string kind, int64_t index = 0, std::string key = {});
    // A rectangle that runs `action` when clicked.
    Hit& add(const Rect& r, std::function<void()> action);
    // The part of `r` inside `clip` (rows of a scrolled list); nothing when they do not meet.
    Hit* add_clipped(const Rect& r, const Rect& clip, std::string kind, int64_t index = 0, std::string key = {});
    // A polygon (even-odd rule).
    Hit& add_polygon(std::vector<PointF> points, std::string kind, int64_t index = 0, std::string key = {});

    // The areas of one kind, in the order they were added.
    std::vector<Hit> of_kind(std::string_view kind) const;

    // The topmost area under `p`, copied.
    std::optional<Hit> at(Point p) const;
    // Every area under `p`, topmost first, copied.
    std::vector<Hit> all_at(Point p) const;
    // A left press: the topmost area under the pointer, copied, or nothing.
    std::optional<Hit> pressed(const Event& e) const;
    // A left press on an area with an action runs it; true when one ran.
    bool click(const Event& e) const;

private:
    std::vector<Hit> hits_;
};

}  // namespace kestavo::kit
