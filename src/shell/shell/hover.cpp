/*
 * Keeps the hover questions of a draw with the answers it painted, so a later pointer position can
 * be tested against them to find the areas to redraw.
 */
#include "shell/hover.h"

namespace kestavo {

void HoverLog::begin() {
    questions_.clear();
    tracked_ = true;
}

void HoverLog::note(const Rect& tested, const Rect& shows, bool answer) {
    // Controls drawn in layers often ask the same question twice in a row.
    if (!questions_.empty() && questions_.back().tested == tested &&
        questions_.back().shows == shows)
        return;
    questions_.push_back({tested, shows, answer});
}

std::optional<std::vector<Rect>> HoverLog::changed_at(Point p) const {
    // No list at all means rectangles can't tell what changed; an empty list means nothing did.
    if (!tracked_) return std::nullopt;
    std::vector<Rect> out;
    for (const Question& q : questions_)
        if (q.tested.contains(p) != q.answer && !q.shows.empty()) out.push_back(q.shows);
    return out;
}

bool Pointer::over(const Rect& tested, const Rect& shows) const {
    const bool answer = tested.contains(at_);
    if (log_) log_->note(tested, shows, answer);
    return answer;
}

Point Pointer::position() const {
    if (log_) log_->follow_pointer();
    return at_;
}

}  // namespace kestavo
