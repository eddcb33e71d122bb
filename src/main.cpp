// Kestavo: the game's entry point.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "core/settings.h"
#include "screens/registry.h"
#include "shell/game.h"

int main(int argc, char** argv) {
    using namespace kestavo;
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("kestavo %s\n", VERSION);
        return 0;
    }
    // Smooth platform scaling unless the player's environment says otherwise.
    setenv("SDL_RENDER_SCALE_QUALITY", "best", 0);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, SDL_getenv("SDL_RENDER_SCALE_QUALITY"));
    apply_theme("dark");
    try {
        Game game;
        game.run(make_start_screen(game));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestavo: %s\n", e.what());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, TITLE, e.what(), nullptr);
        return 1;
    }
    SDL_Quit();
    return 0;
}
