#pragma once
// A dialog's dimmed backdrop without redrawing the screen behind it every frame: the
// content band is captured once, washed once and copied back each frame; only the live
// chrome around it is washed per frame. The picture matches a full-screen wash exactly.

#include <string>

#include "base/palette.h"
#include "shell/surface.h"

namespace kestavo::kit {

class FrozenBackdrop {
  public:
    // True once a band has been captured in the current theme (until reset).
    bool ready() const { return still_ != nullptr && theme_ == CURRENT_THEME(); }
    // Forget the still (the dialog closed, or what lay behind it changed).
    void reset() { still_.reset(); }

    // Copies the logical band `band` of `s` as it is now and washes the copy with `tint` at
    // `alpha`.
    void capture(Surface& s, const Rect& band, const Color& tint, int alpha);
    // Puts the washed band back onto `s`.
    void draw(Surface& s) const;
    // Washes everything of `s` outside the band with the same tint.
    void dim_around(Surface& s) const;

  private:
    SurfacePtr still_;
    Rect real_;  // the band in real pixels
    std::string theme_;
    Color tint_;
    int alpha_ = 0;
};

}  // namespace kestavo::kit
