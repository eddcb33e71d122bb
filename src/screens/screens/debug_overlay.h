#pragma once
// The maintainers' debug overlay: every click area of the picture on show outlined in a colour
// by its kind, with the kind as a tiny label where it fits (the lists a whole draw rebuilt, the
// NAV tabs and the buttons), and what the frame would have redrawn without the overlay tinted.
// F12 shows and hides it in a development build; `kestavo-shot --debug` draws with it.

#include <string_view>

#include "base/palette.h"

namespace kestavo {

class Game;

// Installs the overlay on `game`, hidden.
void install_debug_overlay(Game& game);
// The outline colour of a kind of click area ("button" for buttons, "action" for an area with
// only an action): the same kind always has the same colour.
Color debug_overlay_color(std::string_view kind);

}  // namespace kestavo
