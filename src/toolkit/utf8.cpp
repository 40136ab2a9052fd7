/*
 * Walks UTF-8 text by code point for callers that hold byte offsets. It rests on one strict
 * decoder: where no well-formed sequence starts the length is 0, and next() then steps over that
 * single byte, so the loops move forward even on broken input. length(), prev() and prefix() build
 * on next() and so count alike, while sanitize_single_line() drops the bad bytes.
 */
#include "toolkit/utf8.h"

#include <cstdint>

namespace velloran::tk::utf8 {

namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of a well-formed sequence at `i`, or 0 if it is not one.
std::size_t sequence_length(std::string_view s, std::size_t i) {
    // Reads s[i] before any bounds check, so callers must pass i < s.size().
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if (!is_continuation(cc)) return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x02, then 0x82, then 0x20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Reject overlong forms, surrogates and values past U+10FFFF.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000)) return 0;
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    return n;
}

}  // namespace

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i = next(text, i)) ++count;
    return count;
}

std::size_t next(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    const std::size_t n = sequence_length(text, offset);
    return offset + (n == 0 ? 1 : n);
}

std::size_t prev(std::string_view text, std::size_t offset) {
    if (offset == 0) return 0;
    if (offset > text.size()) offset = text.size();
    // Backs up over at most three continuation bytes to a possible lead byte. For C3 A9 and offset
    // 2 it reaches 0, and next() confirms 2; for 61 A9 next() gives 1, so the stray byte is
    // stepped over alone.
    std::size_t i = offset - 1;
    while (i > 0 && offset - i < 4 && is_continuation(static_cast<unsigned char>(text[i]))) --i;
    // Only step back over a whole sequence if it really ends at offset.
    return next(text, i) == offset ? i : offset - 1;
}

std::string sanitize_single_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = sequence_length(text, i);
        if (n == 0) {
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (!(n == 1 && (c < 0x20 || c == 0x7F))) out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string_view prefix(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    // A count beyond the end yields the whole text.
    for (std::size_t k = 0; k < count && i < text.size(); ++k) i = next(text, i);
    return text.substr(0, i);
}

}  // namespace velloran::tk::utf8
