/*
 * Turns a name into a closed loop of points. circuit_seed reduces the name to a number, CircuitRng
 * turns that into draws, and build_circuit places control points round an ellipse and smooths them
 * into a dense centre line, which offset_loop can shift sideways. The draws must keep their
 * present order, or the circuits of existing names change shape.
 */
#include "art/circuit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/hash.h"
#include "base/text_util.h"

namespace kestavo::art {

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

}  // namespace

uint64_t circuit_seed(std::string_view name) {
    uint64_t sum = 0, pos = 0;
    for (size_t i = 0; i < name.size();) {
        const utf8::Decoded d = utf8::decode(name, i);
        // The position factor makes letter order count: "ab" gives 97 + 2 x 98 = 293, "ba" gives
        // 98 + 2 x 97 = 292.
        sum += ++pos * d.cp;
        i += d.size;
    }
    return sum == 0 ? 7 : sum;
}

double CircuitRng::random() {
    return static_cast<double>(splitmix64(state_) >> 11) * 0x1.0p-53;
}

int64_t CircuitRng::randint(int64_t a, int64_t b) {
    const auto span = static_cast<double>(b - a + 1);
    // For randint(8, 10) the span is 3, so a draw of 0.5 gives 8 + 1 = 9; the min holds the result
    // at b should rounding reach the span.
    return a + std::min(b - a, static_cast<int64_t>(random() * span));
}

std::vector<PointF> build_circuit(std::string_view name, const Rect& area) {
    CircuitRng rng(circuit_seed(name));
    const int64_t n = rng.randint(8, 10);
    const double start = rng.uniform(0.0, TAU);
    const double cx = area.centerx(), cy = area.centery() + 6;
    const double rx = 0.37 * area.w, ry = 0.34 * area.h;
    std::vector<PointF> ctrl;
    for (int64_t i = 0; i < n; ++i) {
        const double jitter = rng.uniform(-0.1, 0.1);
        const double factor = rng.uniform(0.68, 1.0);
        // Ten points lie 0.63 radians apart, so a jitter of 0.1 either way cannot swap neighbours.
        const double a = start + TAU * static_cast<double>(i) / static_cast<double>(n) + jitter;
        ctrl.emplace_back(cx + std::cos(a) * rx * factor, cy + std::sin(a) * ry * factor);
    }
    std::vector<PointF> out;
    out.reserve(static_cast<size_t>(n) * SAMPLES_PER_SEGMENT);
    const auto un = static_cast<size_t>(n);
    for (size_t i = 0; i < un; ++i) {
        const PointF p0 = ctrl[(i + un - 1) % un], p1 = ctrl[i], p2 = ctrl[(i + 1) % un],
                     p3 = ctrl[(i + 2) % un];
        for (int s = 0; s < SAMPLES_PER_SEGMENT; ++s) {
            // t stops at 25/26, because t = 1 would repeat the first sample of the next segment.
            const double t = static_cast<double>(s) / SAMPLES_PER_SEGMENT, t2 = t * t, t3 = t2 * t;
            auto axis = [&](double a0, double a1, double a2, double a3) {
                return 0.5 * (2 * a1 + (a2 - a0) * t + (2 * a0 - 5 * a1 + 4 * a2 - a3) * t2 +
                              (3 * a1 - a0 - 3 * a2 + a3) * t3);
            };
            out.emplace_back(axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y));
        }
    }
    return out;
}

std::vector<PointF> offset_loop(const std::vector<PointF>& centre, double h) {
    const size_t n = centre.size();
    std::vector<PointF> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const PointF prev = centre[(i + n - 1) % n], next = centre[(i + 1) % n];
        const double tx = next.x - prev.x, ty = next.y - prev.y;
        double len = std::hypot(tx, ty);
        // Coinciding neighbours give a zero tangent; dividing by 1 then leaves the point where it
        // is.
        if (len == 0) len = 1;
        out.emplace_back(centre[i].x - ty / len * h, centre[i].y + tx / len * h);
    }
    return out;
}

}  // namespace kestavo::art
