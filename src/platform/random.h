#pragma once
// The random source: reals in [0, 1) or a range, integers modulo n, shuffles.

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace velloran {

class Random {
public:
    virtual ~Random() = default;
    // A uniform real in [0, 1).
    virtual double randf() = 0;
    // A uniform 64-bit integer.
    virtual std::uint64_t randi() = 0;

    // A uniform real in [low, high).
    double randf_range(double low, double high) { return low + (high - low) * randf(); }
    // randi() taken modulo n; 0 when n is 0 or less.
    std::int64_t randi_mod(std::int64_t n) {
        return n <= 0 ? 0 : static_cast<std::int64_t>(randi() % static_cast<std::uint64_t>(n));
    }
    // Fisher-Yates shuffle driven by randi_mod.
    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(randi_mod(static_cast<std::int64_t>(i)));
            std::swap(items[i - 1], items[j]);
        }
    }
};

// The real source: a 64-bit Mersenne twister, seeded from the system unless told otherwise.
class SeededRandom final : public Random {
public:
    SeededRandom() : engine_(std::random_device{}()) {}
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    double randf() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
    std::uint64_t randi() override { return engine_(); }

private:
    std::mt19937_64 engine_;
};

}  // namespace velloran
