#pragma once
// One memory budget for every cache of drawn pictures: text images, effects, logos, the
// canvas's enlarged copies and the art caches. Each cache keeps its pictures in the order they
// were last used and stamps every use from the budget's one clock. When the pictures of all
// caches together pass the budget, the picture used longest ago, whichever cache holds it, is
// dropped first, until the total fits again; the picture just stored is never dropped by its
// own store. A dropped picture that is still in use lives on (pictures are shared); the cache
// only forgets it and draws it afresh when it is asked for again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <unordered_map>
#include <vector>

#include "shell/surface.h"

namespace kestavo {

// The memory a picture's pixels take.
size_t picture_bytes(const Surface& s);

class PictureBudget {
  public:
    // A cache that gives pictures back when asked.
    class Member {
      public:
        virtual ~Member() = default;
        // The stamp of the picture used longest ago; NEVER when the cache is empty.
        virtual uint64_t oldest_use() const = 0;
        // Forgets the picture used longest ago.
        virtual void drop_oldest() = 0;
    };
    static constexpr uint64_t NEVER = std::numeric_limits<uint64_t>::max();

    explicit PictureBudget(size_t limit) : limit_(limit) {}
    PictureBudget(const PictureBudget&) = delete;
    PictureBudget& operator=(const PictureBudget&) = delete;
    // The budget every picture cache of the game shares (lives for the whole run; its size
    // is chosen in picture_budget.cpp).
    static PictureBudget& shared();

    void join(Member* m) { members_.push_back(m); }
    void leave(Member* m);

    // A new use stamp, later than every earlier one.
    uint64_t stamp() { return ++clock_; }
    // The latest stamp handed out.
    uint64_t now() const { return clock_; }

    void charge(size_t bytes) { used_ += bytes; }
    void refund(size_t bytes) { used_ -= std::min(bytes, used_); }
    // Drops the least recently used pictures across the members until the total fits (the
    // picture stamped last stays, even alone over the limit).
    void settle();

    size_t used() const { return used_; }
    size_t limit() const { return limit_; }
    // A new limit, settled at once.
    void set_limit(size_t bytes);

  private:
    size_t limit_;
    size_t used_ = 0;
    uint64_t clock_ = 0;
    std::vector<Member*> members_;
};

// Pictures under keys, least recently used first out, charged to a budget. The owner decides
// any bound of its own on the count (drop_oldest, clear); the budget bounds the bytes.
template <class Key, class Hash = std::hash<Key>, class Eq = std::equal_to<Key>>
class PictureLru : public PictureBudget::Member {
  public:
    explicit PictureLru(PictureBudget& budget = PictureBudget::shared()) : budget_(budget) {
        budget_.join(this);
    }
    ~PictureLru() override {
        clear();
        budget_.leave(this);
    }
    PictureLru(const PictureLru&) = delete;
    PictureLru& operator=(const PictureLru&) = delete;

    // The picture under `key` (any key the hash and equality accept), or null; a hit is a use.
    template <class K>
    SurfacePtr find(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        it->second->used = budget_.stamp();
        order_.splice(order_.end(), order_, it->second);
        return it->second->picture;
    }
    template <class K>
    bool contains(const K& key) const {
        return index_.find(key) != index_.end();
    }

    // Stores `picture` under `key` (replacing any), then settles the budget.
    void put(const Key& key, SurfacePtr picture) {
        erase(key);
        const size_t bytes = picture ? picture_bytes(*picture) : 0;
        order_.push_back(Entry{key, std::move(picture), bytes, budget_.stamp()});
        index_.emplace(key, std::prev(order_.end()));
        bytes_ += bytes;
        budget_.charge(bytes);
        budget_.settle();
    }

    template <class K>
    bool erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        remove(it->second);
        return true;
    }

    void clear() {
        while (!order_.empty()) remove(order_.begin());
    }

    size_t size() const { return order_.size(); }
    // Bytes of the pictures held.
    size_t bytes() const { return bytes_; }

    uint64_t oldest_use() const override {
        return order_.empty() ? PictureBudget::NEVER : order_.front().used;
    }
    void drop_oldest() override {
        if (!order_.empty()) remove(order_.begin());
    }

  private:
    struct Entry {
        Key key;
        SurfacePtr picture;
        size_t bytes;
        uint64_t used;
    };
    using Iter = typename std::list<Entry>::iterator;

    void remove(Iter e) {
        // The picture is let go last: freeing it may reach into other caches.
        SurfacePtr gone = std::move(e->picture);
        bytes_ -= e->bytes;
        budget_.refund(e->bytes);
        index_.erase(e->key);
        order_.erase(e);
    }

    PictureBudget& budget_;
    std::list<Entry> order_;  // least recently used first
    std::unordered_map<Key, Iter, Hash, Eq> index_;
    size_t bytes_ = 0;
};

}  // namespace kestavo
