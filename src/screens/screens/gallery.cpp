/*
 * Shows the shared widgets, the team emblems and the drawing effects side by side on one developer
 * page. The constructor builds live buttons, text fields and sliders at fixed places, and events
 * and updates are passed on to every one of them. Until the first left press a demo mode holds
 * some widgets in chosen states, so the page looks the same without a pointer. Drawing paints the
 * background first and then the emblem, control and effect panels over it.
 */
#include "screens/gallery.h"

#include "screens/kit/controls.h"
#include "screens/kit/scroll.h"
#include "shell/draw.h"
#include "shell/logos.h"

namespace kestavo {

namespace {

// The lower panels form three columns of 400 with gaps of 16, which add up to the 1232 of this
// one; changing one width means adjusting the others.
constexpr Rect kLogoPanel{24, 112, 1232, 292};
constexpr Rect kButtonPanel{24, 420, 400, 200};
constexpr Rect kInputPanel{24, 634, 400, 146};
constexpr Rect kSliderPanel{440, 420, 400, 160};
constexpr Rect kTitlePanel{440, 594, 400, 186};
constexpr Rect kEffectPanel{856, 420, 400, 360};
// Lies inside the effect panel with a margin of 16 at the left, right and bottom, so it has to
// move along with that panel.
constexpr Rect kStreakBox{872, 690, 368, 74};

}  // namespace

// The streaks are given only the size of their box; its position comes in when they are drawn.
GalleryScreen::GalleryScreen(Game& g) : Screen(g), streaks_(46, Size{kStreakBox.w, kStreakBox.h}) {
    const Palette& p = pal();
    // Two columns of buttons 176 wide with 16 around and between them: 16 + 176 + 16 gives the
    // second column's 208, and 208 + 176 ends 16 short of the panel's right edge.
    const int x0 = kButtonPanel.x + 16, x1 = kButtonPanel.x + 208, y0 = kButtonPanel.y + 44;
    // The action keeps the bare pointer, not a copy of the text, so callers must pass strings that
    // live as long as the button, such as literals. It also captures this, which ties the buttons
    // to the screen's address.
    auto say = [this](const char* what) {
        return [this, what] { status_ = std::string("Clicked ") + what; };
    };
    buttons_[0] =
        Button({x0, y0, 176, 36}, "NEUTRAL", say("NEUTRAL"), std::nullopt, std::nullopt, 16);
    buttons_[1] =
        Button({x1, y0, 176, 36}, "HOVERED", say("HOVERED"), std::nullopt, std::nullopt, 16);
    buttons_[2] =
        Button({x0, y0 + 42, 176, 36}, "ACCENT", say("ACCENT"), p.ACCENT, std::nullopt, 16);
    buttons_[3] =
        Button({x1, y0 + 42, 176, 36}, "GOLD HOVER", say("GOLD HOVER"), p.GOLD, std::nullopt, 16);
    buttons_[4] = Button({x0, y0 + 84, 176, 36}, "DISABLED", say("DISABLED"), std::nullopt,
                         std::nullopt, 16, false);
    buttons_[5] =
        Button({x1, y0 + 84, 176, 36}, "SELL", say("SELL"), p.RED, Color(255, 255, 255), 16);
    inputs_[0] =
        TextInput({kInputPanel.x + 16, kInputPanel.y + 44, 176, 40}, "", "Team name", 20, 18);
    inputs_[1] =
        TextInput({kInputPanel.x + 208, kInputPanel.y + 44, 176, 40}, "Kestavo", "", 20, 18);
    // The field is made active directly instead of by a click, so its focus animation is set to
    // match and does not have to run up from nothing.
    inputs_[0].active = true;
    inputs_[0].focus_anim = Animated(1.0, 12.0);
    sliders_[0] = Slider({kSliderPanel.x + 24, kSliderPanel.y + 64, 280, 16}, 0, 10, 4);
    sliders_[1] = Slider({kSliderPanel.x + 24, kSliderPanel.y + 118, 280, 16}, 0, 500, 250, 25);
}

void GalleryScreen::handle_event(const Event& e) {
    if (e.is_left_press()) {
        // Any left press ends the demo, even one that hits no widget. A press on the theme toggle
        // stops there and is not passed to the widgets.
        demo_ = false;
        // A developer screen switches for the moment only, like the menus.
        if (kit::ThemeToggle{toggle_rect_}.press(e)) return;
    }
    // Escape quits only when no field is being edited; otherwise it goes on to the fields, where
    // it ends editing. As the first field starts active, it takes one Escape to leave the field
    // and a second to quit.
    if (e.type == EventType::KeyDown && e.key == SDLK_ESCAPE && !inputs_[0].active &&
        !inputs_[1].active) {
        game.quit();
        return;
    }
    // No widget stops the loop, so a press on one field also reaches the other, which can then
    // give up its focus.
    for (Button& b : buttons_) b.handle_event(e);
    for (TextInput& t : inputs_) t.handle_event(e);
    for (Slider& s : sliders_) s.handle_event(e);
}

void GalleryScreen::update(int dt) {
    if (demo_) {
        // Set again on every update, since pointer events handled in between may have cleared it.
        buttons_[1].hover = true;
        buttons_[3].hover = true;
    }
    // Colours follow the palette in force.
    buttons_[2].color = pal().ACCENT;
    buttons_[3].color = pal().GOLD;
    buttons_[5].color = pal().RED;
    // Runs after the hover flags and colours are in place, so that the buttons' own updates
    // already work with them.
    for (Button& b : buttons_) b.update(dt);
    for (TextInput& t : inputs_) t.update(dt);
    // Holds the caret at the start of its blink. It must follow the update, which would otherwise
    // move the timer on again.
    if (demo_) inputs_[0].cursor_ms = 0;
    for (Slider& s : sliders_) s.update(dt);
    streaks_.update(dt);
}

void GalleryScreen::draw(Surface& s) {
    const Palette& p = pal();
    paint_v_gradient(s, p.BG_TOP, p.BG_BOT);
    page_title(
        s, "DEVELOPER", "Widget gallery", 32, 22, 30,
        "Shared widgets, effects and the twenty team emblems in the " + CURRENT_THEME() + " theme");
    // Built anew from toggle_rect_ here and in handle_event, so the drawn switch and its clickable
    // area cannot drift apart.
    kit::ThemeToggle{toggle_rect_}.draw(s, game.pointer());
    draw_logos(s);
    draw_controls(s);
    draw_effects(s);
}

void GalleryScreen::draw_logos(Surface& s) {
    const Palette& p = pal();
    draw_panel(s, kLogoPanel, {.accent = p.GOLD});
    panel_title(s, "Team emblems", PointF(kLogoPanel.x + 16, kLogoPanel.y + 12), 18);
    draw_text(s, "r = 26, 19 and 12 in three liveries",
              PointF(kLogoPanel.right() - 16, kLogoPanel.y + 16),
              {.size = 12, .color = p.TEXT_MUTED, .right = true});
    // Ten cells of 120 fill the panel's 1232 less a margin of 16 on each side.
    const int cell_w = 120;
    for (int i = 0; i < 20; ++i) {
        const int col = i % 10, row = i / 10;
        const int x = kLogoPanel.x + 16 + col * cell_w, y = kLogoPanel.y + 44 + row * 112;
        const std::string_view key = LOGOS[i].key;
        // The offsets 0, 5 and 10, wrapped at 16, give the three sizes in a cell three different
        // liveries: cell 12 uses entries 12, 1 and 6.
        draw_logo(s, key, x + 32, y + 32, 26, TEAM_COLORS[i % 16].color, "kestavo");
        draw_logo(s, key, x + 86, y + 22, 19, TEAM_COLORS[(i + 5) % 16].color, "Vale");
        draw_logo(s, key, x + 86, y + 58, 12, TEAM_COLORS[(i + 10) % 16].color, "Orrin");
        draw_text(s, LOGOS[i].name, PointF(x + 56, y + 84),
                  {.size = 12, .color = p.TEXT_MUTED, .bold = true, .center = true});
    }
    // Picker size in the two extremes of the livery list, and an unknown key.
    const int y = kLogoPanel.bottom() - 26;
    draw_text(s, "ONYX / IVORY", PointF(kLogoPanel.x + 16, y - 6),
              {.size = 10, .color = p.GOLD, .bold = true, .tracking = 2});
    for (int i = 0; i < 20; ++i) {
        // Pairs are 52 apart and the two halves 26, so all forty emblems are evenly spaced; at
        // radius 12 that leaves 2 pixels between neighbours.
        const int x = kLogoPanel.x + 140 + i * 52;
        draw_logo(s, LOGOS[i].key, x, y, 12, TEAM_COLORS[12].color, "Onyx");
        draw_logo(s, LOGOS[i].key, x + 26, y, 12, TEAM_COLORS[13].color, "ivory");
    }
    draw_logo(s, "no-such-key", kLogoPanel.right() - 30, y, 12, TEAM_COLORS[1].color, "  zed");
}

void GalleryScreen::draw_controls(Surface& s) {
    const Palette& p = pal();
    draw_panel(s, kButtonPanel, {.accent = p.ACCENT});
    panel_title(s, "Buttons", PointF(kButtonPanel.x + 16, kButtonPanel.y + 12), 18);
    for (const Button& b : buttons_) b.draw(s);
    draw_text(s, status_, PointF(kButtonPanel.x + 16, kButtonPanel.bottom() - 26),
              {.size = 12, .color = p.TEXT_MUTED});

    draw_panel(s, kInputPanel, {.accent = p.GREEN});
    panel_title(s, "Text input", PointF(kInputPanel.x + 16, kInputPanel.y + 12), 18);
    for (const TextInput& t : inputs_) t.draw(s);
    draw_text(s, "max 20 characters; Return, Tab or Esc ends editing",
              PointF(kInputPanel.x + 16, kInputPanel.bottom() - 26),
              {.size = 12, .color = p.TEXT_DIM});

    draw_panel(s, kSliderPanel, {.accent = p.PURPLE});
    panel_title(s, "Sliders", PointF(kSliderPanel.x + 16, kSliderPanel.y + 12), 18);
    for (const Slider& sl : sliders_) {
        sl.draw(s);
        // Right-aligned to a fixed point 60 past the track, so the number grows leftwards, from
        // "4" to "500", without shifting its last digit.
        draw_text(s, std::to_string(sl.value), PointF(sl.rect.right() + 60, sl.rect.centery() - 10),
                  {.size = 16, .bold = true, .right = true, .mono = true});
    }

    draw_panel(s, kTitlePanel, {.accent = p.RED});
    page_title(s, "EYEBROW", "Page title", kTitlePanel.x + 16, kTitlePanel.y + 14, 26,
               "A sub line in muted text");
    panel_title(s, "Panel title", PointF(kTitlePanel.x + 16, kTitlePanel.y + 104), 20);
    for (int i = 0; i < 5; ++i) {
        const PointF c(kTitlePanel.x + 28 + i * 26, kTitlePanel.y + 152);
        // The first three stars are gold, which must agree with the "3 / 5" written beside them.
        draw_star(s, c, 10, i < 3 ? p.GOLD : p.BORDER_HI);
    }
    draw_star(s, PointF(kTitlePanel.right() - 60, kTitlePanel.y + 120), 34, p.GOLD);
    draw_text(s, "3 / 5", PointF(kTitlePanel.x + 160, kTitlePanel.y + 144),
              {.size = 14, .color = p.TEXT_MUTED, .bold = true});
}

void GalleryScreen::draw_effects(Surface& s) {
    const Palette& p = pal();
    draw_panel(s, kEffectPanel, {.accent = p.CYAN});
    panel_title(s, "Effects", PointF(kEffectPanel.x + 16, kEffectPanel.y + 12), 18);
    const int x = kEffectPanel.x + 16, y = kEffectPanel.y + 46;
    const TextStyle label{.size = 10, .color = p.TEXT_MUTED, .bold = true, .tracking = 2};
    draw_text(s, "GRADIENTS", PointF(x, y), label);
    s.blit(*v_gradient({110, 70}, p.BG_TOP, p.BG_BOT), Point{x, y + 16});
    s.blit(*v_gradient({110, 70}, p.GOLD, p.ACCENT), Point{x + 122, y + 16});
    s.blit(*v_gradient({110, 70}, Color(0, 0, 0), Color(255, 255, 255)), Point{x + 244, y + 16});
    // Outlines go on after the gradients, which would otherwise cover them. The step of 122 is the
    // swatch width of 110 plus a gap of 12.
    for (int k = 0; k < 3; ++k) draw::rect(s, p.BORDER, Rect{x + 122 * k, y + 16, 110, 70}, 1);

    draw_text(s, "GLOW (ADDITIVE)", PointF(x, y + 98), label);
    const Rect night{x, y + 114, 232, 70};
    // A fixed dark colour instead of one from the palette: additive light shows on a dark ground,
    // while on a pale one it would soon saturate to white.
    draw::rect(s, Color(13, 17, 23), night, 0, 4);
    {
        // The larger glow is 96 across in a box only 70 high, so it would spill 13 pixels over the
        // top and bottom. The braces end the clip before the next label is drawn.
        kit::ClipScope clip(s, night);
        // Subtracting the radius turns the wanted centre into the top-left corner that blit takes.
        s.blit(*glow(48, p.GOLD, 2.5), Point{night.x + 60 - 48, night.centery() - 48}, std::nullopt,
               Blend::Add);
        s.blit(*glow(36, p.ACCENT, 2.5), Point{night.x + 170 - 36, night.centery() - 36},
               std::nullopt, Blend::Add);
    }
    draw_text(s, "SHADOW", PointF(x + 244, y + 98), label);
    draw_panel(s, Rect{x + 252, y + 122, 100, 50}, {.accent = p.GOLD});

    draw_text(s, "SPEED STREAKS", PointF(x, kStreakBox.y - 16), label);
    draw::rect(s, p.BG, kStreakBox, 0, 4);
    {
        // Keeps streaks that cross the edge inside the box; the clip ends with the block.
        kit::ClipScope clip(s, kStreakBox);
        streaks_.draw(s, kStreakBox.topleft());
    }
    // Drawn last so that the streaks do not run over the frame.
    draw::rect(s, p.BORDER, kStreakBox, 1, 4);
}

}  // namespace kestavo
