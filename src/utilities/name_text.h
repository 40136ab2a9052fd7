#pragma once
// The rule for the names players give their Dazudovi: letters, marks and digits of every
// script, blanks, hyphens and apostrophes; at most 14 characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace velloran::name_text {

inline constexpr std::size_t kMaxCharacters = 14;

// Whether a name may hold the code point (before asking whether a font can show it).
bool is_name_character(char32_t code_point);
// Whether the code point is a control character or a line break, which a name never holds.
bool is_control(char32_t code_point);
// Blanks of every script; a name keeps them as plain spaces.
bool is_blank(char32_t code_point);

// Control characters, line breaks and malformed bytes removed, blanks made plain spaces and
// trimmed, then the first 14 characters (code points) kept, leaving out those a name may not
// hold, and trimmed again.
std::string clean(std::string_view text);
// `text` less its controls and malformed bytes, blanks trimmed: what the player meant, to
// compare with what `clean` kept.
std::string trimmed(std::string_view text);

// Calls `visit(code_point, bytes)` for each well-formed UTF-8 sequence of `text`, and
// `visit(U+FFFD, byte)` for each byte that starts none.
template <class Visit>
void for_each_code_point(std::string_view text, Visit&& visit);

// The code point of one well-formed sequence at `offset` and its length; length 0 when the
// bytes there are not one.
struct Decoded {
    char32_t code_point = 0;
    std::size_t length = 0;
};
Decoded decode(std::string_view text, std::size_t offset);

template <class Visit>
void for_each_code_point(std::string_view text, Visit&& visit) {
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode(text, i);
        if (d.length == 0) {
            visit(char32_t{0xFFFD}, text.substr(i, 1));
            ++i;
        } else {
            visit(d.code_point, text.substr(i, d.length));
            i += d.length;
        }
    }
}

}  // namespace velloran::name_text
