#pragma once
// Where a line may break: one mark per byte of UTF-8 text, at the last byte of each character
// (the break falls after it); the other bytes of a character are marked inside.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velloran::gfx::text {

enum class BreakMark : std::uint8_t { must = 0, allow = 1, none = 2, inside = 3 };

// The build's line breaking: libunibreak's Unicode rules where the build has it, else
// rule_line_breaks. `out` holds text.size() marks; the last character gets `must`.
void line_breaks(std::string_view text, BreakMark* out);

// The Unicode line breaking rules that matter for the game's own texts (Latin script,
// numbers, punctuation, dashes, symbols; CJK and emoji break between characters), for
// builds without libunibreak (the browser).
void rule_line_breaks(std::string_view text, BreakMark* out);

// Whether line_breaks is libunibreak's.
bool line_breaks_by_unibreak();

}  // namespace velloran::gfx::text
