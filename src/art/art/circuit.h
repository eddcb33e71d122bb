#pragma once
// The race weekend's circuit: a closed loop drawn from the race's name, the same on every
// machine, and the loops beside it (track edges, kerbs).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shell/geometry.h"

namespace kestavo::art {

inline constexpr int SAMPLES_PER_SEGMENT = 26;

// The circuit's seed: the sum of (position from 1) x code point over the name; 7 for 0.
uint64_t circuit_seed(std::string_view name);

// The private generator the circuit is drawn with; the same seed gives the same draws on
// every platform (no standard-library distributions).
class CircuitRng {
  public:
    explicit CircuitRng(uint64_t seed) : state_(seed) {}
    // Uniform real in [0, 1) from 53 bits.
    double random();
    // Uniform real in [a, b).
    double uniform(double a, double b) { return a + (b - a) * random(); }
    // Uniform whole number in [a, b], both ends included.
    int64_t randint(int64_t a, int64_t b);

  private:
    uint64_t state_;
};

// The closed centre line of the circuit named `name` inside `area`:
// 8-10 control points on a jittered ellipse, 26 Catmull-Rom samples per segment.
std::vector<PointF> build_circuit(std::string_view name, const Rect& area);
// The loop `h` away from the centre line (outer for h > 0, inner for h < 0).
std::vector<PointF> offset_loop(const std::vector<PointF>& centre, double h);

}  // namespace kestavo::art
