#pragma once
// A stand-in for the HQ screen until the career frame exists: names the
// career in play and leads back to the title.

#include "shell/game.h"
#include "shell/ui.h"

namespace kestavo {

class CareerPlaceholderScreen : public Screen {
public:
    explicit CareerPlaceholderScreen(Game& g) : Screen(g) {}
    void on_enter() override;
    void handle_event(const Event& e) override;
    void update(int dt) override;
    void draw(Surface& surface) override;

    Button back;
};

// The HQ screen when one is registered, else the placeholder.
std::unique_ptr<Screen> make_hq_screen(Game& g);

}  // namespace kestavo
