/*
 * Builds the HQ screen, or a plain substitute showing the team's logo, name, manager and cash when
 * the registry gives none. The substitute acts only through its button, which on_enter makes and
 * the event, update and draw calls then feed.
 */
#include "screens/career_placeholder.h"

#include "career/models.h"
#include "screens/registry.h"
#include "shell/logos.h"

namespace kestavo {

std::unique_ptr<Screen> make_hq_screen(Game& g) {
    if (auto s = make_screen("hq", g)) return s;
    return std::make_unique<CareerPlaceholderScreen>(g);
}

void CareerPlaceholderScreen::on_enter() {
    // The callback keeps a pointer to the Game rather than to this screen, and a null main_menu
    // leaves the current screen up.
    Game* g = &game;
    back = Button({80, 726, 260, 52}, "EXIT TO TITLE",
                  [g] { if (auto s = make_screen("main_menu", *g)) g->change_screen(std::move(s)); },
                  std::nullopt, std::nullopt, 20);
}

void CareerPlaceholderScreen::handle_event(const Event& e) { back.handle_event(e); }
void CareerPlaceholderScreen::update(int dt) { back.update(dt); }

void CareerPlaceholderScreen::draw(Surface& s) {
    const Palette& p = pal();
    s.blit(*v_gradient({SCREEN_W, SCREEN_H}, p.BG_TOP, p.BG_BOT), Point{0, 0});
    if (const GameState* st = game.state.get()) {
        const Team& t = st->team;
        draw_logo(s, t.logo, 120, 120, 40, Color(int(t.color[0]), int(t.color[1]), int(t.color[2])), t.name);
        page_title(s, "HEADQUARTERS", t.name, 180, 86, 40,
                   st->manager.name + "  \xC2\xB7  " + st->manager.trait + "  \xC2\xB7  " + money(t.cash));
    } else {
        page_title(s, "HEADQUARTERS", "No career in play", 80, 86, 40);
    }
    back.draw(s);
}

}  // namespace kestavo
