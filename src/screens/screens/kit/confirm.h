#pragma once
// The question asked before anything is destroyed (a save, a car, a driver, a hire, a
// factory): one dialog that names what is lost, with the destroying button in red and CANCEL.

#include <functional>
#include <string>

#include "screens/kit/modal.h"

namespace kestavo::kit {

struct Confirmation {
    std::string title;    // "DELETE CAREER?"
    std::string text;     // "Delete the career 'Vega Motorsport' (Season 4)? It cannot be undone."
    std::string confirm;  // the red button: "DELETE"
    std::function<void()> action;
};

// The dialog's panel and buttons.
inline constexpr Rect CONFIRM_PANEL{390, 290, 500, 230};
inline constexpr Rect CONFIRM_BUTTON{420, 446, 210, 46};
inline constexpr Rect CONFIRM_CANCEL{650, 446, 210, 46};

// Opens `modal` as the question; the red button closes it and then acts, CANCEL and Escape
// only close it.
void open_confirmation(Modal& modal, Confirmation c);

}  // namespace kestavo::kit
