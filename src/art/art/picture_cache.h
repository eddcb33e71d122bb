#pragma once
// Rendered pictures (cars, cities, the campus) kept between frames. A picture is keyed by
// a text naming everything it depends on, theme included, so a stale picture is never
// shown; the theme switch empties every cache at once through clear_picture_caches().
// Their bytes count against the shared picture budget (shell/picture_budget.h).

#include <cstddef>
#include <string>
#include <utility>

#include "shell/picture_budget.h"
#include "shell/surface.h"

namespace kestavo::art {

// A colour as six hex digits, for picture keys.
std::string colour_key(const Color& c);

class PictureCache {
  public:
    // At most `capacity` pictures are kept (least recently used dropped first); 0 = no bound
    // but the budget's.
    explicit PictureCache(size_t capacity = 0, PictureBudget& budget = PictureBudget::shared());
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture stored under `key`, or null; a hit counts as a use.
    SurfacePtr find(const std::string& key);
    void put(const std::string& key, SurfacePtr picture);

    // The picture under `key`, rendered by `render()` and stored on a miss.
    template <class Render>
    SurfacePtr get(const std::string& key, Render&& render) {
        if (SurfacePtr hit = find(key)) return hit;
        SurfacePtr made = std::forward<Render>(render)();
        put(key, made);
        return made;
    }

    void clear();
    size_t size() const { return pictures_.size(); }
    size_t capacity() const { return capacity_; }
    // Bytes of the pictures held.
    size_t bytes() const { return pictures_.bytes(); }

  private:
    size_t capacity_;
    PictureLru<std::string> pictures_;
};

// Empties every PictureCache of the run (the theme switch calls this).
void clear_picture_caches();

}  // namespace kestavo::art
