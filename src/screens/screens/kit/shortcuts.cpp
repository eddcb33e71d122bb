/*
 * Decides which key events count as shortcut presses: each test builds on first_press, which drops
 * held-key repeats, and then checks the modifiers.
 */
#include "screens/kit/shortcuts.h"

namespace kestavo::kit {

namespace {

constexpr uint16_t OTHER_MODS = KMOD_ALT | KMOD_GUI;

bool first_press(const Event& e) {
    return e.type == EventType::KeyDown && !e.repeat;
}

}  // namespace

bool plain_press(const Event& e, SDL_Keycode key) {
    return first_press(e) && e.key == key && !(e.mod & (KMOD_CTRL | OTHER_MODS));
}

bool ctrl_press(const Event& e, SDL_Keycode key) {
    return first_press(e) && e.key == key && (e.mod & KMOD_CTRL) && !(e.mod & OTHER_MODS);
}

int digit_press(const Event& e) {
    if (!first_press(e) || (e.mod & (KMOD_CTRL | OTHER_MODS))) return 0;
    if (e.key >= SDLK_1 && e.key <= SDLK_9) return e.key - SDLK_0;
    // SDL numbers keypad 0 after keypad 9, so counting starts at SDLK_KP_1: keypad 3 gives 2 + 1.
    if (e.key >= SDLK_KP_1 && e.key <= SDLK_KP_9) return e.key - SDLK_KP_1 + 1;
    return 0;
}

}  // namespace kestavo::kit
