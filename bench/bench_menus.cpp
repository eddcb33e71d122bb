// Frame time of the title, new-career, load and settings screens: draw + downscale + present.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "record/new_career.h"
#include "record/save.h"
#include "screen_game.h"
#include "screens/load_game.h"
#include "screens/main_menu.h"
#include "screens/new_game.h"
#include "screens/settings.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

void BM_TitleFrame(benchmark::State& state) {
    auto g = bench::bench_game();
    UpdateCheck check("http://127.0.0.1:1/");  // refused at once: no network in a benchmark
    g->change_screen(std::make_unique<MainMenuScreen>(*g, &check), true);
    // Ten untimed frames take the first draws out of the measurement, leaving the steady frame.
    for (int i = 0; i < 10; ++i) g->frame(16);
    for (auto _ : state) g->frame(16);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_NewCareerFrame(benchmark::State& state) {
    auto g = bench::bench_game();
    g->change_screen(std::make_unique<NewGameScreen>(*g), true);
    // The press is posted ahead of the text, so the click is dealt with before the typing arrives.
    // Both are posted before the untimed frames, so the timed ones show the form after this input.
    g->post_logical_event(Event::mouse_down({300, 270}));
    g->post_logical_event(Event::text_input("Vega Motorsport"));
    for (int i = 0; i < 10; ++i) g->frame(16);
    for (auto _ : state) g->frame(16);
}
BENCHMARK(BM_NewCareerFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The load screen with a dozen careers, scrolled to its middle.
void BM_LoadScreenFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id in the name keeps two benchmark runs at the same time from sharing a folder.
    const fs::path dir =
        fs::temp_directory_path() / ("kestavo-bench-load-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // This has to come before the first save, so that the twelve careers land in the temporary
    // folder. The last argument, 1, overrides a value already in the environment.
    setenv("KESTAVO_SAVE_DIR", dir.c_str(), 1);
    for (int i = 0; i < 12; ++i)
        save_game(*new_career("Team Number " + std::to_string(i), "Ada", "Balanced", "bronze", 1,
                              "star"));
    {
        // The inner block destroys the game and its load screen before the folder they read from
        // is removed.
        auto g = bench::bench_game();
        g->change_screen(std::make_unique<LoadGameScreen>(*g), true);
        for (int i = 0; i < 3; ++i) g->post_logical_event(Event::key_down(SDLK_PAGEDOWN));
        for (int i = 0; i < 10; ++i) g->frame(16);
        for (auto _ : state) g->frame(16);
    }
    // The library calls this function again for each repetition, so the setting and the folder are
    // cleared here and the next call writes its twelve careers into a new folder.
    unsetenv("KESTAVO_SAVE_DIR");
    std::error_code ec;
    // With an error code passed in, a failed delete is ignored instead of throwing.
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_LoadScreenFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SettingsFrame(benchmark::State& state) {
    auto g = bench::bench_game();
    g->change_screen(std::make_unique<SettingsScreen>(*g), true);
    for (int i = 0; i < 10; ++i) g->frame(16);
    for (auto _ : state) g->frame(16);
}
BENCHMARK(BM_SettingsFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
