#pragma once
// Developer aid: palette swatches, every drawing primitive and the money texts.

#include "shell/game.h"

namespace kestavo {

class DiagnosticScreen : public Screen {
  public:
    using Screen::Screen;
    void handle_event(const Event& e) override;
    void draw(Surface& surface) override;
};

}  // namespace kestavo
