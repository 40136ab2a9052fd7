#pragma once
// A hash index over a record's keys that stores positions, not copies of the keys: what
// lets a record of many keys be built in linear time without scanning it for each key.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace velloran {

class KeyIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    static std::size_t hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

    // The position of `key`, whose hash is `hash`, or npos; `key_at(position)` gives the
    // key stored at a position.
    template <class KeyAt>
    std::size_t find(std::string_view key, std::size_t hash, const KeyAt& key_at) const {
        if (slots_.empty()) {
            return npos;
        }
        const auto short_hash = static_cast<std::uint32_t>(hash);
        for (std::size_t i = short_hash & _mask(); slots_[i].position != 0; i = (i + 1) & _mask()) {
            if (slots_[i].hash == short_hash && key_at(slots_[i].position - 1) == key) {
                return slots_[i].position - 1;
            }
        }
        return npos;
    }

    // Records a key new to the index at `position`.
    void insert(std::size_t hash, std::size_t position) {
        if ((used_ + 1) * 2 > slots_.size()) {
            _grow();
        }
        _place(Slot{static_cast<std::uint32_t>(position + 1), static_cast<std::uint32_t>(hash)});
        ++used_;
    }

private:
    struct Slot {
        std::uint32_t position;  // one past the entry's position; 0 marks a free slot
        std::uint32_t hash;
    };

    std::size_t _mask() const { return slots_.size() - 1; }

    void _place(Slot slot) {
        std::size_t i = slot.hash & _mask();
        while (slots_[i].position != 0) {
            i = (i + 1) & _mask();
        }
        slots_[i] = slot;
    }

    void _grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{0, 0});
        for (const Slot& slot : old) {
            if (slot.position != 0) {
                _place(slot);
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace velloran
