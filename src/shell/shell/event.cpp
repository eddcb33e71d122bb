/*
 * Turns SDL events into the Event that screens use, and decides whether the later presses of a
 * double-click may act. from_sdl fills just the fields its kind of event has and returns nullopt
 * for kinds it does not handle. press_meaning keeps one string for the whole process: begin
 * empties it at a first left press, allows fills it and compares later presses with it, so begin
 * has to run before allows.
 */
#include "shell/event.h"

#include <algorithm>

namespace kestavo {

std::optional<Event> from_sdl(const SDL_Event& e) {
    Event out;
    switch (e.type) {
        case SDL_QUIT:
            out.type = EventType::Quit;
            return out;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                out.type = EventType::Quit;
                return out;
            }
            return std::nullopt;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
            out.key = e.key.keysym.sym;
            out.mod = e.key.keysym.mod;
            out.repeat = e.key.repeat != 0;
            return out;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
            out.pos = {e.button.x, e.button.y};
            out.button = e.button.button;
            out.clicks = std::max<int>(1, e.button.clicks);
            return out;
        case SDL_MOUSEMOTION:
            out.type = EventType::MouseMotion;
            out.pos = {e.motion.x, e.motion.y};
            out.rel = {e.motion.xrel, e.motion.yrel};
            out.dragging = e.motion.state != 0;
            return out;
        case SDL_MOUSEWHEEL:
            out.type = EventType::MouseWheel;
            out.wheel_x = e.wheel.x;
            // A flipped wheel reports reversed values; negating them gives the same sign as an
            // ordinary wheel.
            out.wheel_y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            return out;
        case SDL_TEXTINPUT:
            out.type = EventType::TextInput;
            out.text = e.text.text;
            return out;
        default:
            return std::nullopt;
    }
}

namespace press_meaning {

namespace {
// What the first press of the current run acted on; empty when it acted on nothing.
std::string first;
}  // namespace

void begin(const Event& e) {
    if (e.is_left_press() && e.clicks <= 1) first.clear();
}

bool allows(const Event& e, std::string_view meaning) {
    if (!e.is_left_press()) return true;
    if (e.clicks <= 1) {
        // Recorded as soon as it is asked, so ask only for the control the press hit.
        first = meaning;
        return true;
    }
    // When the first press hit nothing, first is still empty and the follow-up is refused.
    return !first.empty() && first == meaning;
}

}  // namespace press_meaning

SDL_Keycode key_from_name(const std::string& name) {
    return SDL_GetKeyFromName(name.c_str());
}

}  // namespace kestavo
