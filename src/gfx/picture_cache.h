#pragma once
// Pictures kept between frames, each under a key that holds everything deciding its pixels
// (who draws it, its look, its size and where it sits within a pixel), within a budget in
// bytes: when a new one does not fit, the least recently used go first. One kind of cache
// for every picture the canvas keeps: boxes, kept drawings, text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>

namespace velloran::tk {

// A key of whole numbers: a kind tag first, then whatever decides the pixels.
struct PictureKey {
    std::array<std::int64_t, 16> v{};
    friend bool operator==(const PictureKey&, const PictureKey&) = default;
};

struct PictureKeyHash {
    std::size_t operator()(const PictureKey& k) const {
        // 64-bit FNV-1a, whatever the width of size_t (32 bits in the browser).
        std::uint64_t h = 1469598103934665603ull;
        for (std::int64_t x : k.v) h = (h ^ static_cast<std::uint64_t>(x)) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

// Who a kept picture belongs to (a widget). Once the owner is gone its pictures are never
// shown again, even for a new owner that comes to the same address.
class PictureOwner {
public:
    PictureOwner() : token_(std::make_shared<char>()) {}
    PictureOwner(const PictureOwner&) = delete;
    PictureOwner& operator=(const PictureOwner&) = delete;

    std::int64_t id() const { return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(token_.get())); }
    std::weak_ptr<const void> token() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

template <typename Key, typename Picture, typename Hash = std::hash<Key>>
class PictureCache {
public:
    PictureCache(std::size_t budget_bytes, std::size_t max_pictures)
        : budget_(budget_bytes), max_pictures_(max_pictures) {}

    // The picture kept under `key`, now the most recently used; null if there is none.
    Picture* find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->picture;
    }
    // Keeps `picture` (`bytes` of pixels) under `key` in place of any picture there, letting
    // the least recently used go until it fits. Nothing is kept, and null returned, when it
    // alone is over the budget.
    Picture* insert(const Key& key, Picture picture, std::size_t bytes) {
        erase(key);
        if (bytes > budget_ || max_pictures_ == 0) return nullptr;
        while (!entries_.empty() && (bytes_ + bytes > budget_ || entries_.size() >= max_pictures_)) {
            bytes_ -= entries_.back().bytes;
            index_.erase(entries_.back().key);
            entries_.pop_back();
        }
        entries_.push_front({key, std::move(picture), bytes});
        index_.emplace(key, entries_.begin());
        bytes_ += bytes;
        return &entries_.front().picture;
    }
    void erase(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        bytes_ -= it->second->bytes;
        entries_.erase(it->second);
        index_.erase(it);
    }
    void clear() {
        index_.clear();
        entries_.clear();
        bytes_ = 0;
    }
    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    struct Entry {
        Key key;
        Picture picture;
        std::size_t bytes;
    };
    std::size_t budget_;
    std::size_t max_pictures_;
    std::size_t bytes_ = 0;
    std::list<Entry> entries_;  // the most recently used first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace velloran::tk
