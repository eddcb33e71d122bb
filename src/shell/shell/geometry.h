/*
 * Holds the integer value types that layout and hover testing share. A Rect is a corner plus a
 * size, and its pixels run up to but not including right() and bottom(), so two touching
 * rectangles share none. The operations return new values and leave their operands alone.
 */
#pragma once
// Integer rectangles and points in the style screens lay out with.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kestavo {

struct Point {
    int x = 0, y = 0;
    constexpr bool operator==(const Point&) const = default;
};

struct PointF {
    double x = 0, y = 0;
    constexpr PointF() = default;
    constexpr PointF(double x_, double y_) : x(x_), y(y_) {}
    constexpr PointF(Point p) : x(p.x), y(p.y) {}
    constexpr bool operator==(const PointF&) const = default;
};

struct Size {
    int w = 0, h = 0;
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;

    constexpr Rect() = default;
    constexpr Rect(int x_, int y_, int w_, int h_) : x(x_), y(y_), w(w_), h(h_) {}

    constexpr int left() const { return x; }
    constexpr int top() const { return y; }
    constexpr int right() const { return x + w; }
    constexpr int bottom() const { return y + h; }
    // Integer halving: x 10 with w 5 gives 12, the middle pixel; w 4 also gives 12, the right one
    // of the middle two.
    constexpr int centerx() const { return x + w / 2; }
    constexpr int centery() const { return y + h / 2; }
    constexpr Point center() const { return {centerx(), centery()}; }
    constexpr Point topleft() const { return {x, y}; }
    constexpr Size size() const { return {w, h}; }

    // Half-open containment, as hit areas use it.
    constexpr bool contains(Point p) const {
        return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
    }
    constexpr bool contains(int px, int py) const { return contains(Point{px, py}); }
    // An odd amount puts its extra pixel on the right or bottom: x 10, w 20 inflated by 5 gives x
    // 8, w 25, two pixels more on the left and three on the right.
    constexpr Rect inflate(int dx, int dy) const {
        return {x - dx / 2, y - dy / 2, w + dx, h + dy};
    }
    constexpr Rect move(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
    constexpr Rect intersect(const Rect& o) const {
        int l = std::max(x, o.x), t = std::max(y, o.y);
        int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Without a common pixel the size is zeroed, never negative, so empty() holds and unite
        // ignores the result.
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
    constexpr bool empty() const { return w <= 0 || h <= 0; }
    // The smallest rectangle holding both (an empty one adds nothing).
    constexpr Rect unite(const Rect& o) const {
        if (o.empty()) return *this;
        if (empty()) return o;
        const int l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    // Widened before multiplying, so a large w * h can't overflow int.
    constexpr int64_t area() const { return empty() ? 0 : static_cast<int64_t>(w) * h; }
    constexpr bool operator==(const Rect&) const = default;

    static constexpr Rect centered_at(Point c, int w, int h) {
        return {c.x - w / 2, c.y - h / 2, w, h};
    }
};

}  // namespace kestavo
