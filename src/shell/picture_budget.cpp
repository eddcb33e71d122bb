#include "shell/picture_budget.h"

#include <algorithm>

namespace kestavo {

size_t picture_bytes(const Surface& s) {
    return static_cast<size_t>(s.stride_pixels()) * 4 * static_cast<size_t>(s.real_height());
}

PictureBudget& PictureBudget::shared() {
    // Never destroyed: caches that are statics themselves leave it during the exit.
    static PictureBudget* budget = new PictureBudget(PICTURE_BUDGET_BYTES);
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
