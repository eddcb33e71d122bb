// Erasing many keys at once leaves the map exactly as erasing them one by one would: the same
// survivors in the same order, every one still found, the erased ones gone for good.
#include "base/ordered_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestavo {
namespace {

std::string key(int i) {
    std::string k = "K";
    k += std::to_string(i);
    return k;
}

OrderedMap<int> numbered(int n) {
    OrderedMap<int> m;
    for (int i = 0; i < n; ++i) m[key(i)] = i;
    return m;
}

TEST(OrderedMap, ErasingKeysTogetherMatchesErasingThemInTurn) {
    struct Case {
        const char* what;
        int size;
        std::vector<std::string> keys;
        std::size_t removed;
    };
    const std::vector<Case> cases = {
        {"nothing asked", 5, {}, 0},
        {"only absent keys", 5, {"K9", "", "k1"}, 0},
        {"the first", 5, {"K0"}, 1},
        {"the last", 5, {"K4"}, 1},
        {"scattered, out of order", 40, {"K31", "K2", "K17", "K3", "K39"}, 5},
        {"a key named twice", 6, {"K2", "K2", "K5"}, 2},
        {"every key", 9, {"K8", "K7", "K6", "K5", "K4", "K3", "K2", "K1", "K0"}, 9},
        {"from an empty map", 0, {"K0"}, 0},
    };
    for (const Case& c : cases) {
        OrderedMap<int> together = numbered(c.size);
        OrderedMap<int> in_turn = numbered(c.size);
        EXPECT_EQ(together.erase_keys(c.keys), c.removed) << c.what;
        for (const std::string& k : c.keys) in_turn.erase(k);
        EXPECT_EQ(together, in_turn) << c.what;
        // The index follows the moved entries: every survivor is found at its new place.
        for (int i = 0; i < c.size; ++i) {
            const std::string k = key(i);
            auto it = together.find(k);
            if (in_turn.contains(k)) {
                ASSERT_NE(it, together.end()) << c.what << " " << k;
                EXPECT_EQ(it->second, i) << c.what;
            } else {
                EXPECT_EQ(it, together.end()) << c.what << " " << k;
            }
        }
        // A key erased and added again goes to the end.
        if (c.removed > 0) {
            together[c.keys.front()] = -1;
            EXPECT_EQ(together.keys().back(), c.keys.front()) << c.what;
            EXPECT_EQ(together.size(), static_cast<std::size_t>(c.size) - c.removed + 1) << c.what;
        }
    }
}

}  // namespace
}  // namespace kestavo
