#include "shell/picture_budget.h"

#include <algorithm>

namespace kestavo {

namespace {
// The bytes of pictures the game's caches together may hold. The busiest screen's full frame
// draws a little over half of it from nothing (a chairman tab, 35 MB with its tab strip and
// shadows), so a frame never evicts its own pictures; what is left keeps the last screens
// warm for a quick return.
constexpr size_t SHARED_BYTES = 64u << 20;
}  // namespace

size_t picture_bytes(const Surface& s) {
    return static_cast<size_t>(s.stride_pixels()) * 4 * static_cast<size_t>(s.real_height());
}

PictureBudget& PictureBudget::shared() {
    // Never destroyed: caches that are statics themselves leave it during the exit.
    static PictureBudget* budget = new PictureBudget(SHARED_BYTES);
    return *budget;
}

void PictureBudget::leave(Member* m) {
    members_.erase(std::remove(members_.begin(), members_.end(), m), members_.end());
}

void PictureBudget::settle() {
    while (used_ > limit_) {
        Member* oldest = nullptr;
        uint64_t when = NEVER;
        for (Member* m : members_) {
            const uint64_t u = m->oldest_use();
            if (u < when) {
                when = u;
                oldest = m;
            }
        }
        // What is left is the picture just stored: it stays.
        if (!oldest || when >= clock_) break;
        oldest->drop_oldest();
    }
}

void PictureBudget::set_limit(size_t bytes) {
    limit_ = bytes;
    settle();
}

}  // namespace kestavo
