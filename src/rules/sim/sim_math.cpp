/*
 * Writes a whole number with a comma between groups of three digits.
 */
#include "sim/sim_math.h"

namespace kestavo {

std::string commas(int64_t v) {
    bool negative = v < 0;
    // Negating as unsigned gives the right magnitude even for the most negative int64_t.
    uint64_t mag = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string digits = std::to_string(mag);
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    return negative ? "-" + out : out;
}

}  // namespace kestavo
