#pragma once
// FNV-1a: a small hash of bytes that is the same on every run and machine, for seeds and
// picture keys (not for anything an adversary chooses).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestavo {

inline constexpr uint64_t FNV_OFFSET = 1469598103934665603ull;

// Continues `h` over `n` bytes at `data`.
inline uint64_t fnv1a(const void* data, size_t n, uint64_t h = FNV_OFFSET) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

inline uint64_t fnv1a(std::string_view text, uint64_t h = FNV_OFFSET) {
    return fnv1a(text.data(), text.size(), h);
}

// Advances `state` and answers the next value of the splitmix64 sequence: tiny, full-period
// and the same on every machine, for pictures drawn from a seed.
inline uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace kestavo
