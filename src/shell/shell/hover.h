#pragma once
// What a picture depends on about the pointer. A whole draw asks every hover question through
// a Pointer ("is the pointer over this rectangle?"); the loop keeps the questions with their
// answers, and after a motion it redraws only the areas whose answer changed, or nothing.
//
// Rules for drawing code:
// - Ask hover questions through `Pointer::over`, never of a raw position. `shows` must hold
//   everything the answer can change in the picture: the control, and a tooltip it opens.
// - A picture that follows the pointer itself (a readout of its coordinates) reads
//   `Pointer::position()`; every motion then redraws the whole picture.
// - Eased hovers (a colour fading in) report the area they move in through
//   `motion::note(area)`, so each step redraws just that area.

#include <optional>
#include <vector>

#include "shell/geometry.h"

namespace kestavo {

class HoverLog {
  public:
    // A whole draw starts: the last draw's questions go.
    void begin();
    // Records a question and the answer the picture shows.
    void note(const Rect& tested, const Rect& shows, bool answer);
    // The picture follows the pointer's exact position: no motion can be judged by rectangles.
    void follow_pointer() { tracked_ = false; }
    bool tracked() const { return tracked_; }
    // The areas a pointer at `p` shows differently from the picture drawn: the `shows` of each
    // question whose answer differs there. Nothing when the picture follows the pointer.
    std::optional<std::vector<Rect>> changed_at(Point p) const;
    size_t size() const { return questions_.size(); }

  private:
    struct Question {
        Rect tested, shows;
        bool answer;
    };
    std::vector<Question> questions_;
    bool tracked_ = true;
};

// The pointer as drawing code may ask about it. Outside a draw it asks nothing of a log.
class Pointer {
  public:
    explicit Pointer(Point at, HoverLog* log = nullptr) : at_(at), log_(log) {}
    bool over(const Rect& r) const { return over(r, r); }
    // Whether the pointer is over `tested`, whose answer changes what is drawn in `shows`.
    bool over(const Rect& tested, const Rect& shows) const;
    // The position itself, for a picture that follows it.
    Point position() const;

  private:
    Point at_;
    HoverLog* log_;
};

}  // namespace kestavo
