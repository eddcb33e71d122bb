/*
 * Backs the caches of rendered pictures: lookups and storage pass to a least-recently-used store,
 * while every cache enters itself in a shared list when built and leaves it when destroyed, so one
 * call can empty them all.
 */
#include "art/picture_cache.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kestavo::art {

std::string colour_key(const Color& c) {
    char buf[8];
    // Masking keeps each channel to two digits, so six digits and the terminator fit the 8 bytes.
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", c.r & 255, c.g & 255, c.b & 255);
    return buf;
}

namespace {

// Every live cache, so one call can empty them all. Drawing runs on one thread.
std::vector<PictureCache*>& registry() {
    // The first cache's constructor creates this list, so it outlives caches that are themselves
    // static.
    static std::vector<PictureCache*> caches;
    return caches;
}

}  // namespace

PictureCache::PictureCache(size_t capacity, PictureBudget& budget)
    : capacity_(capacity), pictures_(budget) {
    registry().push_back(this);
}

PictureCache::~PictureCache() {
    auto& caches = registry();
    caches.erase(std::remove(caches.begin(), caches.end(), this), caches.end());
}

SurfacePtr PictureCache::find(const std::string& key) {
    return pictures_.find(key);
}

void PictureCache::put(const std::string& key, SurfacePtr picture) {
    pictures_.put(key, std::move(picture));
    // One put adds at most one picture, so one drop restores the bound.
    if (capacity_ != 0 && pictures_.size() > capacity_) pictures_.drop_oldest();
}

void PictureCache::clear() {
    pictures_.clear();
}

void clear_picture_caches() {
    for (PictureCache* c : registry()) c->clear();
}

}  // namespace kestavo::art
