// Sends a window manager's close request (WM_DELETE_WINDOW) to the window with
// the given title, as clicking the title bar's close button would.
// usage: close_window TITLE [TIMEOUT_SECONDS]
// Exit 0 sent, 1 no such window, 3 the window vanished (try again).

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// SDL may replace its first window while it sets up the renderer; a request
// sent to a window that has just gone must be retried, not kill the tool.
bool g_x_error = false;
int note_error(Display*, XErrorEvent*) {
    g_x_error = true;
    return 0;
}

Window find(Display* d, Window w, const char* title) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        bool match = std::strcmp(name, title) == 0;
        XFree(name);
        if (match) return w;
    }
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i) found = find(d, kids[i], title);
    if (kids) XFree(kids);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: close_window TITLE [TIMEOUT_SECONDS]\n");
        return 2;
    }
    const double timeout = argc > 2 ? std::atof(argv[2]) : 10.0;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "close_window: no X display\n");
        return 1;
    }
    XSetErrorHandler(note_error);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    Window w = 0;
    while (!(w = find(d, DefaultRootWindow(d), argv[1]))) {
        if (std::chrono::steady_clock::now() > until) {
            std::fprintf(stderr, "close_window: no window titled '%s'\n", argv[1]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", True);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
    XSync(d, False);
    const bool vanished = g_x_error;
    XCloseDisplay(d);
    if (vanished) {
        std::fprintf(stderr, "close_window: the window went away before the request\n");
        return 3;
    }
    return 0;
}
