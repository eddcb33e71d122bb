// Saving on a late-game career: the save itself, the autosave written after every press of the
// time button, the press with its autosave (within one frame), loading, and the copy of the
// saved career a close compares with to tell whether anything would be lost.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "late_game.h"
#include "protocol/session_log.h"
#include "record/save.h"
#include "rules/week.h"

namespace {

using namespace kestavo;
namespace fs = std::filesystem;

// A save folder of the benchmark's own, removed at the end.
struct Folder {
    fs::path dir = fs::temp_directory_path() / ("kestavo-bench-save-" + std::to_string(getpid()));
    Folder() {
        fs::create_directories(dir);
        setenv("KESTAVO_SAVE_DIR", dir.c_str(), 1);
    }
    ~Folder() {
        unsetenv("KESTAVO_SAVE_DIR");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const GameState& career() {
    static const GameState s = bench::late_game();
    return s;
}

void BM_SaveLateGame(benchmark::State& st) {
    Folder folder;
    const GameState& s = career();
    for (auto _ : st) benchmark::DoNotOptimize(save_game(s, std::string("late")));
    st.counters["bytes"] = static_cast<double>(fs::file_size(slot_path("late")));
}
BENCHMARK(BM_SaveLateGame)->Unit(benchmark::kMillisecond);

void BM_AutosaveLateGame(benchmark::State& st) {
    Folder folder;
    const GameState& s = career();
    for (auto _ : st) write_autosave(s, "late");
}
BENCHMARK(BM_AutosaveLateGame)->Unit(benchmark::kMillisecond);

// What ADVANCE WEEK costs the player: the week and its autosave (budget: one frame, 16.7 ms).
void BM_PressWithAutosaveLateGame(benchmark::State& st) {
    Folder folder;
    GameState s = career();
    int64_t n = 0;
    for (auto _ : st) {
        if (++n % 50 == 0) {
            st.PauseTiming();
            s = career();
            st.ResumeTiming();
        }
        benchmark::DoNotOptimize(economy::advance_week(s));
        write_autosave(s, "late");
    }
}
BENCHMARK(BM_PressWithAutosaveLateGame)->Unit(benchmark::kMillisecond);

// The session log as SAVE and a career coming into play begin it (the whole career in one
// line) and as every autosave writes it.
void BM_SessionLogLateGame(benchmark::State& st) {
    Folder folder;
    const GameState& s = career();
    for (auto _ : st) write_session_log("late", begin_line(s) + "\n");
    st.counters["bytes"] = static_cast<double>(fs::file_size(session_log_path("late")));
}
BENCHMARK(BM_SessionLogLateGame)->Unit(benchmark::kMillisecond);

void BM_LoadLateGame(benchmark::State& st) {
    Folder folder;
    save_game(career(), std::string("late"));
    for (auto _ : st) benchmark::DoNotOptimize(load_game("late"));
}
BENCHMARK(BM_LoadLateGame)->Unit(benchmark::kMillisecond);

// What SAVE keeps to tell a later close whether anything is unsaved, and that comparison.
void BM_KeepSavedCopyLateGame(benchmark::State& st) {
    const GameState& s = career();
    for (auto _ : st) benchmark::DoNotOptimize(std::make_shared<const GameState>(s));
}
BENCHMARK(BM_KeepSavedCopyLateGame)->Unit(benchmark::kMillisecond);

void BM_CompareWithSavedLateGame(benchmark::State& st) {
    const GameState& s = career();
    const GameState copy = s;
    for (auto _ : st) benchmark::DoNotOptimize(copy == s);
}
BENCHMARK(BM_CompareWithSavedLateGame)->Unit(benchmark::kMillisecond);

}  // namespace
