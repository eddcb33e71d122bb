#pragma once
// Keyboard shortcuts for on-screen buttons: which key presses count, and pressing a
// button from the keyboard exactly as a click on it would.

#include "shell/event.h"

namespace kestavo::kit {

// A first press of `key` without Ctrl, Alt or the system key (Shift and lock keys are fine).
// Held keys repeat; a repeat never counts, as a held mouse button never clicks twice.
bool plain_press(const Event& e, SDL_Keycode key);
// A first press of `key` with Ctrl held (and neither Alt nor the system key).
bool ctrl_press(const Event& e, SDL_Keycode key);
// 1 to 9 for a plain first press of that digit on the top row or the keypad, else 0.
int digit_press(const Event& e);

}  // namespace kestavo::kit
