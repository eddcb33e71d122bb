#include "base/random.h"

#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <sstream>

namespace kestavo::rng {
namespace {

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

void seed_from_entropy() {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd()};
    engine().seed(seq);
}

double random() {
    return static_cast<double>(engine()() >> 11) * 0x1.0p-53;
}

double uniform(double a, double b) {
    return a + (b - a) * random();
}

double gauss(double mu, double sigma) {
    // Box-Muller; 1 - u keeps the logarithm finite.
    double u1 = 1.0 - random();
    double u2 = random();
    double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    return mu + sigma * z;
}

int64_t randint(int64_t a, int64_t b) {
    if (a > b) throw std::invalid_argument("randint: empty range");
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
