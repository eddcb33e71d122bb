#include "base/random.h"

#include <cmath>
#include <numeric>
#include <random>
#include <sstream>

namespace kestavo::rng {
namespace {

// Built and seeded from entropy on first use, so no start-up call is needed.
std::mt19937_64& engine() {
    static std::mt19937_64 gen = [] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }();
    return gen;
}

// Uniform 64-bit value in [0, bound) without modulo bias.
uint64_t below(uint64_t bound) {
    if (bound == 0) return engine()();  // whole 64-bit range
    // The largest multiple of bound that fits. For bound 10 it ends in ...610, and the six values
    // from there up are drawn again.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % bound);
    for (;;) {
        uint64_t v = engine()();
        if (v < limit) return v % bound;
    }
}

}  // namespace

void seed(uint64_t s) {
    engine().seed(s);
}

double random() {
    // Keeps the top 53 bits, as many as a double holds exactly, so the result stays below 1.
    return static_cast<double>(engine()() >> 11) * 0x1.0p-53;
}

double uniform(double a, double b) {
    return a + (b - a) * random();
}

namespace {

// The ziggurat (Marsaglia and Tsang): the right half of exp(-x²/2) covered by 256 layers of equal
// area, the bottom one a rectangle with the tail beyond R. A draw takes a layer and a point across
// it from one engine output; about 99 % of points lie inside the curve and cost a multiply and a
// compare, where Box-Muller paid a logarithm, a cosine and a root. Points in the sliver between a
// layer and the curve are tested against the curve itself and the tail is drawn exactly, so the
// result is exactly normal. The tables are constants of the method: no draw is kept between calls.
struct Ziggurat {
    // R and AREA are the pair for which 256 layers stacked from R close at the curve's peak.
    static constexpr std::size_t LAYERS = 256;
    static constexpr double R = 3.6541528853610088;       // where the tail begins
    static constexpr double AREA = 4.928673233974655e-3;  // of each layer, tail included

    // Layer i is [0, x[i]] wide and lies between the heights y[i] and y[i + 1] (x falls, y rises);
    // the bottom layer's x[0] is the width a rectangle of its area would need.
    double x[LAYERS + 1];
    double y[LAYERS + 1];

    static double curve(double v) { return std::exp(-0.5 * v * v); }

    Ziggurat() {
        x[0] = AREA / curve(R);
        x[1] = R;
        for (std::size_t i = 1; i + 1 < LAYERS; ++i)
            x[i + 1] = std::sqrt(-2.0 * std::log(curve(x[i]) + AREA / x[i]));
        x[LAYERS] = 0.0;
        for (std::size_t i = 0; i <= LAYERS; ++i) y[i] = curve(x[i]);
    }
};

const Ziggurat& ziggurat() {
    static const Ziggurat z;
    return z;
}

// A point of layer i beyond the layer above it, `v` across: the draw's magnitude when it stands
// (the tail draws its own), or -1 when it fell above the curve. Out of line, so the common path
// of standard_normal keeps its few values in registers.
[[gnu::noinline]] double edge_point(std::size_t i, double v) {
    if (i == 0) {
        // Beyond R the tail is an exponential proposal thinned to the curve's shape;
        // 1 - u keeps the logarithms finite.
        double a = 0.0;
        double b = 0.0;
        do {
            a = -std::log(1.0 - random()) / Ziggurat::R;
            b = -std::log(1.0 - random());
        } while (b + b < a * a);
        return Ziggurat::R + a;
    }
    const Ziggurat& z = ziggurat();
    return z.y[i] + random() * (z.y[i + 1] - z.y[i]) < Ziggurat::curve(v) ? v : -1.0;
}

double standard_normal() {
    const Ziggurat& z = ziggurat();
    for (;;) {
        // Bits 0-7 pick the layer, bit 8 the sign and bits 11-63 the point across the layer.
        const uint64_t bits = engine()();
        const std::size_t i = bits & (Ziggurat::LAYERS - 1);
        // Looked up rather than chosen: a coin flip is the one branch no predictor can learn.
        static constexpr double SIGN[2] = {1.0, -1.0};
        const double sign = SIGN[(bits >> 8) & 1];
        const double v = static_cast<double>(bits >> 11) * 0x1.0p-53 * z.x[i];
        // Under the layer above is inside the curve; past it, the curve decides.
        if (v < z.x[i + 1]) return sign * v;
        if (const double edge = edge_point(i, v); edge >= 0.0) return sign * edge;
    }
}

}  // namespace

double gauss(double mu, double sigma) {
    return mu + sigma * standard_normal();
}

int64_t randint(int64_t a, int64_t b) {
    if (a > b) throw std::invalid_argument("randint: empty range");
    // Unsigned arithmetic wraps where signed would overflow; -3 to 3 gives 7.
    uint64_t span =
        static_cast<uint64_t>(b) - static_cast<uint64_t>(a) + 1;  // 0 means all 2^64 values
    return static_cast<int64_t>(static_cast<uint64_t>(a) + below(span));
}

std::size_t index(std::size_t n) {
    if (n == 0) throw std::invalid_argument("index: empty range");
    return static_cast<std::size_t>(below(n));
}

std::vector<std::size_t> sample_indexes(std::size_t n, std::size_t k) {
    if (k > n) throw std::invalid_argument("sample larger than population");
    // Partial Fisher-Yates: the first k slots end up a random ordered sample.
    std::vector<std::size_t> pool(n);
    std::iota(pool.begin(), pool.end(), std::size_t{0});
    for (std::size_t i = 0; i < k; ++i) {
        // Picks only from slots not yet settled, so no index repeats.
        std::size_t j = i + index(n - i);
        std::swap(pool[i], pool[j]);
    }
    pool.resize(k);
    return pool;
}

std::string state() {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << engine();
    return out.str();
}

bool restore(std::string_view text) {
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    std::mt19937_64 e;
    in >> e;
    if (in.fail()) return false;
    in >> std::ws;
    if (!in.eof()) return false;  // more than one state
    engine() = e;
    return true;
}

namespace looks {
namespace {

std::mt19937_64& engine() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}

}  // namespace

void seed(uint64_t s) {
    engine().seed(s);
}

double uniform(double a, double b) {
    return a + (b - a) * (static_cast<double>(engine()() >> 11) * 0x1.0p-53);
}

int64_t randint(int64_t a, int64_t b) {
    if (a > b) throw std::invalid_argument("randint: empty range");
    // Looks need no perfect evenness: the bias of a modulo over 2^64 is far below a pixel.
    const uint64_t span = static_cast<uint64_t>(b) - static_cast<uint64_t>(a) + 1;
    const uint64_t v = engine()();
    return static_cast<int64_t>(static_cast<uint64_t>(a) + (span == 0 ? v : v % span));
}

}  // namespace looks

}  // namespace kestavo::rng
