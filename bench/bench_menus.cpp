// Frame time of the title and new-career screens: draw + downscale + present.

#include <benchmark/benchmark.h>

#include "screen_game.h"
#include "screens/main_menu.h"
#include "screens/new_game.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

void BM_TitleFrame(benchmark::State& state) {
    auto g = bench::bench_game();
    UpdateCheck check("http://127.0.0.1:1/");  // refused at once: no network in a benchmark
    g->change_screen(std::make_unique<MainMenuScreen>(*g, &check), true);
    // Ten frames run untimed, so the cost of the first draws stays out of the figures.
    for (int i = 0; i < 10; ++i) g->frame(16);
    for (auto _ : state) g->frame(16);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_NewCareerFrame(benchmark::State& state) {
    auto g = bench::bench_game();
    g->change_screen(std::make_unique<NewGameScreen>(*g), true);
    // The click comes before the text, since typed text needs a field that has the focus. Both are
    // posted ahead of the untimed frames, so the timed ones show the screen after the input.
    g->post_logical_event(Event::mouse_down({300, 270}));
    g->post_logical_event(Event::text_input("Vega Motorsport"));
    for (int i = 0; i < 10; ++i) g->frame(16);
    for (auto _ : state) g->frame(16);
}
BENCHMARK(BM_NewCareerFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
