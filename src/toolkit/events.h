#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "gfx/geometry.h"

namespace velloran::tk {

enum class PointerAction : std::uint8_t {
    down,
    move,
    up,
    // The pointer stream was taken away (another widget captured it, or the platform lost it).
    cancel,
};

enum class PointerKind : std::uint8_t { mouse, touch };

// One pointer stream for mouse and touch; positions are in layout units of the tree.
struct PointerEvent {
    PointerAction action = PointerAction::move;
    Vec2 position;
    PointerKind kind = PointerKind::mouse;
    int pointer_id = 0;
};

// Positive dy scrolls content up (shows what is further down), as a wheel turned toward the user.
struct WheelEvent {
    Vec2 position;
    double dy = 0.0;
};

// Committed UTF-8 text from the platform (keyboard or IME).
struct TextInputEvent {
    std::string text;
};

enum class Key : std::uint8_t { backspace, delete_forward, left, right, home, end, enter, escape };

struct KeyEvent {
    Key key = Key::enter;
};

using InputEvent = std::variant<PointerEvent, WheelEvent, TextInputEvent, KeyEvent>;

enum class EventResult : std::uint8_t { ignored, handled };

}  // namespace velloran::tk
