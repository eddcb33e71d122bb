/*
 * Turns keys, track presses and thumb drags into a list offset, and that offset back into a thumb
 * rectangle. Both handle and draw take the thumb from one method, so the thumb that is hit matches
 * the one on screen as long as the caller gives both the same content, view and offset. Offset
 * changes are clamped to the list's length before the event is reported as taken.
 */
#include "screens/kit/scroll.h"

#include "shell/draw.h"

namespace kestavo::kit {

bool ScrollList::key(const Event& e, int content, int view) {
    if (e.type != EventType::KeyDown) return false;
    // A view of 566 with a step of 52 pages by 514, so one step of the old page stays on show; a
    // very short view still moves one step.
    const int page = std::max(step, view - step);
    switch (e.key) {
        case SDLK_PAGEUP:
            offset -= page;
            break;
        case SDLK_PAGEDOWN:
            offset += page;
            break;
        case SDLK_HOME:
            offset = 0;
            break;
        case SDLK_END:
            offset = furthest(content, view);
            break;
        case SDLK_UP:
            offset -= step;
            break;
        case SDLK_DOWN:
            offset += step;
            break;
        default:
            return false;
    }
    clamp(content, view);
    return true;
}

Rect ScrollBar::thumb(int content, int view, int offset) const {
    if (content <= view || view <= 0 || track.h <= 0) return {};
    // A track of 536 with a view of 566 and content of 636 gives a thumb of 477. The minimum of 24
    // needs a track at least that tall.
    const int h = std::clamp(static_cast<int>(int64_t{track.h} * view / content), 24, track.h);
    const int room = track.h - h;
    const int far = ScrollList::furthest(content, view);
    const int y = far > 0 ? static_cast<int>(int64_t{room} * std::clamp(offset, 0, far) / far) : 0;
    return {track.x, track.y + y, track.w, h};
}

bool ScrollBar::handle(const Event& e, ScrollList& list, int content, int view) {
    const Rect t = thumb(content, view, list.offset);
    // The release ends the drag wherever the pointer is, even far from the bar.
    if (e.type == EventType::MouseUp && e.button == BUTTON_LEFT && dragging) {
        dragging = false;
        return true;
    }
    if (e.type == EventType::MouseMotion && dragging) {
        const int room = track.h - t.h;
        const int far = ScrollList::furthest(content, view);
        // The inverse of the mapping in thumb; a thumb as long as the track leaves no room to
        // divide by, so the offset stays.
        if (room > 0)
            list.offset = static_cast<int>(int64_t{e.pos.y - grab - track.y} * far / room);
        list.clamp(content, view);
        return true;
    }
    // A little wider than it looks: a thin bar is hard to hit.
    if (!e.is_left_press() || t.empty() || !track.inflate(12, 0).contains(e.pos)) return false;
    if (t.inflate(12, 0).contains(e.pos)) {
        dragging = true;
        // Keeping the grip point stops the thumb from jumping to the pointer on the first motion.
        grab = e.pos.y - t.y;
    } else {
        list.offset += (e.pos.y < t.y ? -1 : 1) * std::max(list.step, view - list.step);
        list.clamp(content, view);
    }
    return true;
}

void ScrollBar::draw(Surface& s, int content, int view, int offset, Pointer mouse) const {
    const Rect t = thumb(content, view, offset);
    const bool hover = mouse.over(t);
    if (t.empty()) return;
    const Palette& p = pal();
    draw::rect(s, p.BG_INSET, track, 0, track.w / 2);
    draw::rect(s, dragging || hover ? p.TEXT_MUTED : p.BORDER_HI, t, 0, track.w / 2);
}

}  // namespace kestavo::kit
