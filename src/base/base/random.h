#pragma once
// The game's one random source. Seeded from entropy at start; tests and tools seed it
// explicitly. The distributions are written here rather than taken from <random> so
// that a seed gives the same sequence with every standard library.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kestavo::rng {

// Restart the sequence from `seed`.
void seed(uint64_t seed);

// The sequence's whole state as one line of text, so a saved career carries on where it
// stopped: the engine's text form as the standard library writes it, exact both ways
// (libstdc++ writes the 312 state words and the position; another library's text is refused
// by this one, and such a save simply draws on from a fresh sequence).
std::string state();
// Continues the sequence from a text `state` gave; false, and the sequence untouched, for any
// other text.
bool restore(std::string_view text);

// Uniform real in [0, 1).
double random();
// Uniform real between a and b (either order).
double uniform(double a, double b);
// Normal draw with mean `mu` and standard deviation `sigma`.
double gauss(double mu, double sigma);
// Uniform whole number in [a, b], both ends included; a must not exceed b.
int64_t randint(int64_t a, int64_t b);
// Uniform index in [0, n); n must be positive.
std::size_t index(std::size_t n);
// k distinct indexes of [0, n) in random order (k <= n).
std::vector<std::size_t> sample_indexes(std::size_t n, std::size_t k);

// One element picked uniformly; the sequence must not be empty.
template <typename Seq>
const auto& choice(const Seq& seq) {
    if (std::size(seq) == 0) throw std::invalid_argument("choice from an empty sequence");
    return *(std::begin(seq) + static_cast<std::ptrdiff_t>(index(std::size(seq))));
}

// k distinct elements in random order (sampling without replacement).
template <typename Seq>
auto sample(const Seq& seq, std::size_t k) {
    using T = std::decay_t<decltype(*std::begin(seq))>;
    std::vector<T> out;
    for (std::size_t i : sample_indexes(std::size(seq), k))
        out.push_back(*(std::begin(seq) + static_cast<std::ptrdiff_t>(i)));
    return out;
}

// A source of its own for how things look (background streaks): an animation never draws from
// the career's sequence, so what the rules draw does not depend on how many frames were shown.
namespace looks {
void seed(uint64_t seed);
// Uniform real between a and b.
double uniform(double a, double b);
// Uniform whole number in [a, b]; a must not exceed b.
int64_t randint(int64_t a, int64_t b);
}  // namespace looks

}  // namespace kestavo::rng
