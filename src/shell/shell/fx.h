#pragma once
// Cached effect surfaces (gradients, glows, drop shadows), easing helpers and
// the title screen's moving light streaks.

#include <cstdint>
#include <span>
#include <vector>

#include "shell/surface.h"

namespace kestavo {

// Opaque vertical gradient from `top` (first row) to `bottom` (last row); cached.
SurfacePtr v_gradient(Size size, const Color& top, const Color& bottom);
// Covers the whole surface (within its clip) with the v_gradient of its logical size, exactly
// as blitting that gradient at (0, 0) would, but writing rows directly: the screens' backdrop.
// Pixels inside `covered` (logical rectangles the caller paints opaque afterwards) are skipped.
void paint_v_gradient(Surface& surface, const Color& top, const Color& bottom,
                      std::span<const Rect> covered = {});
// Opaque black square of side 2 x radius with a soft bright disc, for additive blits; cached.
SurfacePtr glow(int radius, const Color& color, double intensity = 1.0);
// Transparent soft drop shadow for a panel of `size`; draw it at the panel's position - (18, 18).
SurfacePtr shadow_rect(Size size, int radius = 12, int alpha = 90);

inline constexpr int SHADOW_PAD = 18;

// Blits the `area` of `shade` (a shadow: black, only its alpha varies) with its top-left at `at`,
// both logical, giving exactly what a normal blit gives, several times faster.
void blit_shade(Surface& surface, const Surface& shade, Point at, const Rect& area);

// Empties the effects cache (the theme switch calls this).
void clear_fx_cache();
size_t fx_cache_size();

inline double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// Everything that moves on screen without input (an eased value stepping, a caret blinking)
// reports each step here, so the frame loop can tell a frame that may differ from a still one.
namespace motion {
// A step that may change anything on screen.
void note();
// A step that changes only what is drawn inside `area` (logical): an eased hover.
void note(const Rect& area);
// Whole-picture steps reported so far.
uint64_t count();
// The areas noted since the last `forget_areas`.
const std::vector<Rect>& areas();
void forget_areas();
}  // namespace motion

// A value that eases toward `target`, closing a share of the gap every update. It lands on
// the target once the gap is too small to show, so a settled value stops moving.
struct Animated {
    static constexpr double SETTLE = 1e-3;

    double value = 0.0;
    double target = 0.0;
    double speed = 10.0;

    explicit Animated(double start = 0.0, double speed_ = 10.0)
        : value(start), target(start), speed(speed_) {}
    // Steps by dt milliseconds and returns the new value.
    double update(int dt);
    // The same, for a value that changes only what is drawn inside `area`.
    double update(int dt, const Rect& area);

  private:
    bool step(int dt);
};

// Horizontal light streaks drifting left to right.
class SpeedStreaks {
  public:
    struct Streak {
        double x = 0, y = 0, len = 0, speed = 0;
        int thick = 1;
        Color tint;
        int alpha = 0;
        SurfacePtr strip;  // the streak's picture; fixed until it respawns
    };

    explicit SpeedStreaks(int count = 46, Size area = {SCREEN_W, SCREEN_H});
    void update(int dt);
    // Draws every streak; `origin` shifts the field (the title screen draws it at (0, 0)).
    void draw(Surface& surface, Point origin = {});

    Size area;
    std::vector<Streak> streaks;

  private:
    void spawn(Streak& s, bool anywhere);
};

// The strip picture of a streak: tint at rising alpha in six parts, not premultiplied.
SurfacePtr streak_strip(int len, int thick, const Color& tint, int alpha);

}  // namespace kestavo
