// The chairman's VENTURES and AWARDS tabs and the company screen: one whole frame each (draw +
// downscale + present) on a late-game career, window 1574x984.

#include <benchmark/benchmark.h>

#include "late_game.h"
#include "rules/achievements.h"
#include "rules/ventures.h"
#include "screen_game.h"
#include "screens/chairman/screen.h"
#include "screens/registry.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

// A late-game career with 8 offers on the market and 8 stakes of every status held.
GameState venture_career() {
    GameState s = bench::late_game();
    s.venture_market.clear();
    s.ventures.clear();
    static const char* const statuses[] = {"Private", "Private", "IPO'd", "Failed"};
    for (int i = 0; i < 8; ++i) {
        s.venture_market.push_back(ventures::gen_startup());
        VentureHolding h;
        static_cast<VentureOffer&>(h) = ventures::gen_startup();
        h.invested = h.ask;
        h.status = statuses[i % 4];
        h.weeks = 4 * i;
        h.peak = h.valuation;
        s.ventures.push_back(h);
    }
    // Half the cabinet earned.
    for (size_t i = 0; i < achievements::ACHIEVEMENTS.size(); i += 2)
        s.achievements.insert_or_assign(std::string(achievements::ACHIEVEMENTS[i].id),
                                        static_cast<int64_t>(i));
    return s;
}

void run_tab(benchmark::State& st, const char* tab) {
    auto g = bench::screen_game(venture_career(), "chairman");
    dynamic_cast<ChairmanScreen*>(g->current_screen())->select_tab(tab);
    for (int i = 0; i < 10; ++i) g->frame(16);
    for (auto _ : st) g->frame(16);
}

void BM_VenturesTab(benchmark::State& st) {
    run_tab(st, "VENTURES");
}
BENCHMARK(BM_VenturesTab)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_AwardsTab(benchmark::State& st) {
    run_tab(st, "AWARDS");
}
BENCHMARK(BM_AwardsTab)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The late-game career is listed: the listed figures and the buyback line.
void BM_CompanyScreen(benchmark::State& st) {
    auto g = bench::screen_game(bench::late_game(), "company");
    for (int i = 0; i < 10; ++i) g->frame(16);
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_CompanyScreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
