#pragma once
// The race weekend: a plain screen (no career chrome) with a header band, a ready page
// with START, a running page that replays the result of one `simulate` call on a drawn
// circuit beside a live feed, and the final classification with CONTINUE to the season.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/circuit.h"
#include "record/models.h"
#include "rules/race.h"
#include "shell/game.h"
#include "shell/ui.h"

namespace kestavo {

inline constexpr Rect TRACK_RECT{56, 120, 590, 586};
inline constexpr Rect FEED_RECT{668, 120, 556, 586};
inline constexpr int FEED_LINE_MS = 850;
inline constexpr int LAP_MS = 4200;
inline constexpr int RACE_LAPS = 58;
inline constexpr size_t FEED_SHOWN = 11;

// The lap shown while the feed plays: the laps spread over its lines, lap 1 on the first line
// and the last lap on the last, moving on within a line as its timer runs.
int lap_number(size_t revealed, size_t lines, int timer_ms);
// How far through the race the replay is, 0 to 1, by the same clock as the lap counter.
double race_progress(size_t revealed, size_t lines, int timer_ms);
// The centre-line index of the car in classification row `k` of `rows` at a race clock.
size_t dot_index(int64_t clock_ms, size_t k, size_t rows, size_t points);

class RaceWeekendScreen : public Screen {
  public:
    enum class Phase { Ready, Running, Done };

    explicit RaceWeekendScreen(Game& g) : Screen(g) {}

    void on_enter() override;
    void handle_event(const Event& e) override;
    void update(int dt) override;
    void draw(Surface& surface) override;
    bool paints_whole_canvas() const override { return true; }
    // Nothing here is lost by closing: every press that led here, and the race, is in the
    // autosave, which a close with unsaved changes writes once more before quitting.
    bool close_requested() override;

    // START: runs the race once; the rest of the weekend replays its result.
    void start();
    // SKIP: every feed line shown, straight to the classification.
    void skip();
    // CONTINUE: to the season screen.
    void finish();
    // Puts the replay at a race clock, with the feed lines the timer would have shown by
    // then but the last held back, so the running page stays up (the screenshot tool).
    void seek(int64_t clock_ms);

    // The feed lines on show: the newest 11 revealed, oldest first.
    std::vector<std::string_view> feed_lines() const;
    // The number of cars the ready page announces, and their drivers.
    size_t entry_count() const;
    std::string entries_line() const;

    std::optional<CalendarRace> race;
    Phase phase = Phase::Ready;
    std::optional<race::RaceResult> result;
    size_t revealed = 0;
    int timer = 0;
    int64_t clock = 0;
    std::vector<PointF> circuit;
    Button start_btn, skip_btn, continue_btn;

  private:
    void draw_header(Surface& s);
    void draw_ready(Surface& s);
    void draw_running(Surface& s);
    void draw_done(Surface& s);
    const Surface& track_layer(int scale);

    SurfacePtr track_;
    std::string track_theme_;
};

}  // namespace kestavo
