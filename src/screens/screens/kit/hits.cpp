/*
 * Keeps the clickable areas laid down by a draw and matches presses against them. A draw calls
 * rebuild and then the add functions; later, pressed looks up the topmost area through at and
 * Hit::contains, and click runs that area's action. Lookups walk the list backwards because later
 * areas lie on top. Rebuilt lists are also reported to two optional sinks and to the layout
 * record, which receives their areas as they are added.
 */
#include "screens/kit/hits.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "screens/kit/fit.h"
#include "shell/game.h"

namespace kestavo::kit {

bool Hit::contains(Point p) const {
    if (!rect.contains(p)) return false;
    if (polygon.empty()) return true;
    // Even-odd crossing test at the pixel's centre.
    const double px = p.x + 0.5, py = p.y + 0.5;
    // Each edge crossed to the right of the point flips the answer. An edge counts only if its
    // ends lie on different sides of py, which skips level edges and so keeps the division from
    // meeting a zero height. The edge from the last point to the first closes the shape.
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const PointF& a = polygon[i];
        const PointF& b = polygon[j];
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

namespace {
// Lists are noted by address, so an entry is good only while its HitList lives and stays in place.
// A list rebuilt twice is noted twice.
std::vector<const HitList*>* g_list_sink = nullptr;
std::vector<const HitList*>* g_list_watch = nullptr;
}  // namespace

void record_hit_lists(std::vector<const HitList*>* sink) {
    g_list_sink = sink;
}

void watch_hit_lists(std::vector<const HitList*>* sink) {
    g_list_watch = sink;
}

std::string Hit::meaning() const {
    std::string out = kind;
    // The separator keeps neighbouring fields apart: index 1 with x 23 would otherwise read the
    // same as index 12 with x 3. As the rectangle is included, a control that moved has a new
    // meaning.
    for (const std::string& part :
         {key, shows, std::to_string(index), std::to_string(rect.x), std::to_string(rect.y),
          std::to_string(rect.w), std::to_string(rect.h)}) {
        out += '\x1f';
        out += part;
    }
    return out;
}

void HitList::rebuild() {
    // The check comes before the clear, so a refused call leaves the areas as they were.
    if (!Game::drawing_layout())
        throw std::logic_error("click areas are rebuilt only by the draw that paints them");
    hits_.clear();
    if (g_list_sink) g_list_sink->push_back(this);
    if (g_list_watch) g_list_watch->push_back(this);
    if (LayoutRecord* rec = layout_record()) rec->lists.push_back(this);
}

namespace {
// Notes an area of a list a screen rebuilt (a scratch list copied into a screen's is not one).
void note(const HitList* list, const Hit& h) {
    LayoutRecord* rec = layout_record();
    // A list enters the record in rebuild, so areas added to it before that are not noted.
    if (!rec || std::find(rec->lists.begin(), rec->lists.end(), list) == rec->lists.end()) return;
    rec->controls.push_back({h.rect, h.kind, h.key});
}
}  // namespace

// The returned reference lets the caller set further fields, such as shows, but holds only until
// the next add, which may move the storage. The record copies the area here and does not see later
// changes.
Hit& HitList::add(const Rect& r, std::string kind, int64_t index, std::string key) {
    Hit& h = hits_.emplace_back(
        Hit{.rect = r, .kind = std::move(kind), .index = index, .key = std::move(key)});
    note(this, h);
    return h;
}

Hit& HitList::add(const Rect& r, std::function<void()> action) {
    Hit& h = hits_.emplace_back(Hit{.rect = r, .action = std::move(action)});
    note(this, h);
    return h;
}

Hit* HitList::add_clipped(const Rect& r, const Rect& clip, std::string kind, int64_t index,
                          std::string key) {
    const Rect visible = r.intersect(clip);
    // The caller must check for null, as a row scrolled wholly out of view adds nothing.
    if (visible.empty()) return nullptr;
    return &add(visible, std::move(kind), index, std::move(key));
}

Hit& HitList::add_polygon(std::vector<PointF> points, std::string kind, int64_t index,
                          std::string key) {
    Rect box;
    if (!points.empty()) {
        double l = points[0].x, t = points[0].y, r = l, b = t;
        for (const PointF& q : points) {
            l = std::min(l, q.x), t = std::min(t, q.y);
            r = std::max(r, q.x), b = std::max(b, q.y);
        }
        // Rounding outwards and adding one keeps the edge pixels inside the box: x from 10.2 to
        // 19.5 gives a left of 10 and a width of 20 - 10 + 1 = 11.
        const int x = static_cast<int>(std::floor(l)), y = static_cast<int>(std::floor(t));
        box = Rect{x, y, static_cast<int>(std::ceil(r)) - x + 1,
                   static_cast<int>(std::ceil(b)) - y + 1};
    }
    Hit& h = hits_.emplace_back(Hit{.rect = box,
                                    .polygon = std::move(points),
                                    .kind = std::move(kind),
                                    .index = index,
                                    .key = std::move(key)});
    note(this, h);
    return h;
}

std::vector<Hit> HitList::of_kind(std::string_view kind) const {
    std::vector<Hit> out;
    for (const Hit& h : hits_)
        if (h.kind == kind) out.push_back(h);
    return out;
}

std::optional<Hit> HitList::at(Point p) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->contains(p)) return *it;
    return std::nullopt;
}

std::vector<Hit> HitList::all_at(Point p) const {
    std::vector<Hit> out;
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->contains(p)) out.push_back(*it);
    return out;
}

std::optional<Hit> HitList::pressed(const Event& e) const {
    if (!e.is_left_press()) return std::nullopt;
    std::optional<Hit> hit = at(e.pos);
    // A refused press ends here and does not fall through to an area underneath.
    if (hit && !press_meaning::allows(e, hit->meaning())) return std::nullopt;
    return hit;
}

bool HitList::click(const Event& e) const {
    const std::optional<Hit> hit = pressed(e);
    // An area without an action still takes the press from those below it, yet the result is
    // false.
    if (!hit || !hit->action) return false;
    hit->action();  // a copy: the action may clear or rebuild this list
    return true;
}

}  // namespace kestavo::kit
