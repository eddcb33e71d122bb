#pragma once
// Input events as screens see them: positions already in logical coordinates.

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

#include "shell/geometry.h"

namespace kestavo {

enum class EventType {
    Quit,
    KeyDown,
    KeyUp,
    MouseDown,
    MouseUp,
    MouseMotion,
    MouseWheel,
    TextInput,
    Other,
};

inline constexpr int BUTTON_LEFT = 1;
inline constexpr int BUTTON_MIDDLE = 2;
inline constexpr int BUTTON_RIGHT = 3;

struct Event {
    EventType type = EventType::Other;
    Point pos;              // mouse events
    Point rel;              // motion
    int button = 0;         // mouse button (1 left, 2 middle, 3 right)
    int clicks = 1;         // presses in a row at one spot: 2 for a double-click's second press
    bool dragging = false;  // a motion with a mouse button held
    SDL_Keycode key = SDLK_UNKNOWN;
    uint16_t mod = 0;
    bool repeat = false;  // a key held down, repeating
    int wheel_x = 0, wheel_y = 0;
    std::string text;  // UTF-8 text of a TextInput event

    bool has_pos() const {
        return type == EventType::MouseDown || type == EventType::MouseUp ||
               type == EventType::MouseMotion;
    }
    bool is_left_press() const { return type == EventType::MouseDown && button == BUTTON_LEFT; }
    // A press or a wheel notch: input that acts on the picture's layout where it lands.
    bool is_press_or_wheel() const {
        return type == EventType::MouseDown || type == EventType::MouseWheel;
    }

    static Event mouse_down(Point p, int button = BUTTON_LEFT) {
        Event e;
        e.type = EventType::MouseDown;
        e.pos = p;
        e.button = button;
        return e;
    }
    static Event mouse_up(Point p, int button = BUTTON_LEFT) {
        Event e = mouse_down(p, button);
        e.type = EventType::MouseUp;
        return e;
    }
    static Event motion(Point p, Point rel = {}) {
        Event e;
        e.type = EventType::MouseMotion;
        e.pos = p;
        e.rel = rel;
        return e;
    }
    static Event key_down(SDL_Keycode k, uint16_t mod = 0) {
        Event e;
        e.type = EventType::KeyDown;
        e.key = k;
        e.mod = mod;
        return e;
    }
    static Event text_input(std::string t) {
        Event e;
        e.type = EventType::TextInput;
        e.text = std::move(t);
        return e;
    }
    static Event wheel(int dy) {
        Event e;
        e.type = EventType::MouseWheel;
        e.wheel_y = dy;
        return e;
    }
    static Event quit() {
        Event e;
        e.type = EventType::Quit;
        return e;
    }
};

// A double-click's second press acts only on a control that still means what the first press
// acted on: a habitual double-click on BUY must not also press the SELL that took its place.
// Steppers keep their meaning, so fast repeated presses on them all act.
namespace press_meaning {
// The loop calls this with every left press before a screen sees it: a first press starts a
// new run of presses.
void begin(const Event& e);
// Whether a left press may act on the control whose meaning is `meaning`; a first press
// records it for the presses that follow it as a double-click.
bool allows(const Event& e, std::string_view meaning);
}  // namespace press_meaning

// Our event for an SDL event; nullopt for events the game does not use.
std::optional<Event> from_sdl(const SDL_Event& e);
// A key by its SDL name ("Escape", "Return", "F11", "a" ...).
SDL_Keycode key_from_name(const std::string& name);

}  // namespace kestavo
