#pragma once
// A small typed signal. connect() returns a Connection that disconnects when destroyed,
// so a listener that goes away can never be called back. Emitting while a listener
// connects or disconnects is safe: each emit calls the listeners connected when it began
// and still connected when their turn comes.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velloran {

class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            disconnect_ = std::exchange(other.disconnect_, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (disconnect_) {
            std::exchange(disconnect_, nullptr)();
        }
    }

private:
    std::function<void()> disconnect_;
};

template <typename... Args>
class Signal {
public:
    using Listener = std::function<void(const Args&...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection connect(Listener listener) {
        auto slot = std::make_shared<Slot>(Slot{std::move(listener), true});
        slots_->push_back(slot);
        std::weak_ptr<std::vector<std::shared_ptr<Slot>>> weak_slots = slots_;
        std::weak_ptr<Slot> weak_slot = slot;
        return Connection([weak_slots, weak_slot] {
            auto alive_slot = weak_slot.lock();
            if (!alive_slot) {
                return;
            }
            alive_slot->connected = false;
            if (auto list = weak_slots.lock()) {
                list->erase(std::remove(list->begin(), list->end(), alive_slot), list->end());
            }
        });
    }

    void emit(const Args&... args) const {
        const auto snapshot = *slots_;
        for (const auto& slot : snapshot) {
            if (slot->connected) {
                slot->listener(args...);
            }
        }
    }

    bool has_listeners() const { return !slots_->empty(); }

private:
    struct Slot {
        Listener listener;
        bool connected;
    };
    std::shared_ptr<std::vector<std::shared_ptr<Slot>>> slots_ = std::make_shared<std::vector<std::shared_ptr<Slot>>>();
};

}  // namespace velloran
