/*
 * Keeps pictures in a recency list with a hash index of iterators into it, so neither lookup nor
 * reordering scans the list. Each cache registers itself for its lifetime, which is how one call
 * reaches them all.
 */
#include "art/picture_cache.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kestavo::art {

// The masks hold each channel to two digits, so six digits and the terminator fit buf.
std::string colour_key(const Color& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", c.r & 255, c.g & 255, c.b & 255);
    return buf;
}

namespace {

// Every live cache, so one call can empty them all. Drawing runs on one thread.
std::vector<PictureCache*>& registry() {
    static std::vector<PictureCache*> caches;
    return caches;
}

}  // namespace

PictureCache::PictureCache(size_t capacity) : capacity_(capacity) { registry().push_back(this); }

PictureCache::~PictureCache() {
    auto& caches = registry();
    caches.erase(std::remove(caches.begin(), caches.end(), this), caches.end());
}

SurfacePtr PictureCache::find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Splicing moves the node without invalidating iterators, so the index entry stays correct.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->second;
}

void PictureCache::put(const std::string& key, SurfacePtr picture) {
    if (auto it = index_.find(key); it != index_.end()) {
        it->second->second = std::move(picture);
        order_.splice(order_.begin(), order_, it->second);
        return;
    }
    order_.emplace_front(key, std::move(picture));
    index_[key] = order_.begin();
    if (capacity_ != 0 && index_.size() > capacity_) {
        // The index entry goes first because its key is read from the node about to be popped.
        index_.erase(order_.back().first);
        order_.pop_back();
    }
}

void PictureCache::clear() {
    index_.clear();
    order_.clear();
}

void clear_picture_caches() {
    for (PictureCache* c : registry()) c->clear();
}

}  // namespace kestavo::art
