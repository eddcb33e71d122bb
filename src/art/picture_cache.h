#pragma once
// Rendered pictures (cars, cities, the campus) kept between frames. A picture is keyed by
// a text naming everything it depends on, theme included, so a stale picture is never
// shown; the theme switch empties every cache at once through clear_picture_caches().

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "shell/surface.h"

namespace kestavo::art {

// A colour as six hex digits, for picture keys.
std::string colour_key(const Color& c);

class PictureCache {
public:
    // At most `capacity` pictures are kept (least recently used dropped first); 0 = no bound.
    explicit PictureCache(size_t capacity = 0);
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
    size_t size() const { return index_.size(); }
    size_t capacity() const { return capacity_; }

private:
    using Entry = std::pair<std::string, SurfacePtr>;
    size_t capacity_;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

// Empties every PictureCache of the run (the theme switch calls this).
void clear_picture_caches();

}  // namespace kestavo::art
