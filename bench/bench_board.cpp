// The empire's number pages: the board report on a late-game career, and the chairman's
// NET WORTH page with all eight series over 200 weeks of history (draw + downscale + present).

#include <benchmark/benchmark.h>

#include "late_game.h"
#include "screen_game.h"
#include "screens/career_frame.h"
#include "screens/chairman/screen.h"
#include "screens/registry.h"
#include "shell/game.h"
#include "shell/text.h"

using namespace kestavo;

namespace {

void BM_BoardReportLateGame(benchmark::State& st) {
    auto g = bench::screen_game(bench::late_game(), "board");
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_BoardReportLateGame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_NetWorthAllSeries(benchmark::State& st) {
    GameState s = bench::late_game();
    while (s.history.size() < 200) economy::advance_week(s);
    auto g = bench::screen_game(std::move(s), "chairman");
    auto* chairman = dynamic_cast<ChairmanScreen*>(g->current_screen());
    chairman->select_tab("NET WORTH");
    g->frame(16);
    // Every series chip but NET WORTH, which is shown already.
    std::vector<DrawnText> texts;
    record_text(&texts);
    g->frame(16);
    record_text(nullptr);
    int shown = 1;
    for (const DrawnText& t : texts)
        if (t.rect.y >= 244 && t.rect.y < 268 && t.text != "NET WORTH") {
            bench::click(*g, {t.rect.centerx(), t.rect.centery()});
            ++shown;
        }
    if (shown != 8) st.SkipWithError("the series chips were not all found");
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_NetWorthAllSeries)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
