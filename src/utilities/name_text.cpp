/*
 * Decodes UTF-8 and filters the text of a name by code point. Both trimmed and clean begin with
 * meant_characters, which drops controls and malformed bytes and evens out blanks. trimmed joins
 * that result unchanged, while clean also limits its length and removes characters a name may not
 * hold, so a difference between the two shows that clean left something out.
 */
#include "utilities/name_text.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace velloran::name_text {

namespace {

// Both ends belong to the range.
struct Range {
    char32_t first;
    char32_t last;
};

// The ranges must be in ascending order and must not overlap, because in_name_ranges searches them
// by halving.
constexpr Range kNameRanges[] = {
#include "utilities/name_ranges.inc"
};

bool in_name_ranges(char32_t code_point) {
    // Finds the first range starting past the code point, so only the one before it can hold it.
    // With ranges 10-20 and 30-40, 25 lands on the second, and the first ends at 20, so it is
    // refused.
    const auto* after = std::upper_bound(std::begin(kNameRanges), std::end(kNameRanges), code_point,
                                         [](char32_t cp, const Range& range) { return cp < range.first; });
    return after != std::begin(kNameRanges) && code_point <= std::prev(after)->last;
}

}  // namespace

Decoded decode(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) {
        return {};
    }
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return {};
    }
    // Checked before the loop so that a sequence cut short never reads past the text.
    if (offset + length > text.size()) {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[offset + k]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        // Each continuation byte adds six bits: E2 80 99 goes from 0x2 to 0x80 to 0x2019.
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    const bool overlong = (length == 2 && cp < 0x80) || (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        return {};
    }
    return {cp, length};
}

bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029; }

bool is_blank(char32_t cp) {
    return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

bool is_name_character(char32_t cp) {
    // The joiners shape letters in some scripts (Persian, Indic); the right single quote is
    // the apostrophe phone keyboards type.
    return cp == ' ' || cp == '-' || cp == '\'' || cp == 0x2019 || cp == 0x200C || cp == 0x200D || in_name_ranges(cp);
}

namespace {

// The text's characters without controls or malformed bytes, blanks as plain spaces, and
// without blanks at either end.
std::vector<std::pair<char32_t, std::string>> meant_characters(std::string_view text) {
    std::vector<std::pair<char32_t, std::string>> characters;
    for_each_code_point(text, [&](char32_t cp, std::string_view bytes) {
        // A U+FFFD really present in the text takes three bytes; a single byte means
        // for_each_code_point met a malformed one.
        if (cp == 0xFFFD && bytes.size() == 1) {
            return;
        }
        // Tabs and line breaks are controls, so they vanish without leaving a space: "a", tab, "b"
        // becomes "ab".
        if (is_control(cp)) {
            return;
        }
        if (is_blank(cp)) {
            characters.emplace_back(U' ', " ");
        } else {
            characters.emplace_back(cp, std::string(bytes));
        }
    });
    const auto not_blank = [](const auto& c) { return c.first != U' '; };
    const auto first = std::find_if(characters.begin(), characters.end(), not_blank);
    const auto last = std::find_if(characters.rbegin(), characters.rend(), not_blank).base();
    // With nothing but blanks, the forward search stops at the end and the backward one at the
    // beginning, which would form an invalid range.
    if (first >= last) {
        return {};
    }
    return {first, last};
}

std::string trim_spaces(std::string text) {
    const std::size_t from = text.find_first_not_of(' ');
    if (from == std::string::npos) {
        return "";
    }
    return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

}  // namespace

std::string trimmed(std::string_view text) {
    std::string out;
    for (const auto& [cp, bytes] : meant_characters(text)) {
        out += bytes;
    }
    return out;
}

std::string clean(std::string_view text) {
    const auto characters = meant_characters(text);
    // The cut comes before the filter, so a refused character among the first 14 still uses up a
    // place and the name ends up shorter.
    const std::size_t kept = std::min(characters.size(), kMaxCharacters);
    std::string name;
    for (std::size_t i = 0; i < kept; ++i) {
        if (is_name_character(characters[i].first)) {
            name += characters[i].second;
        }
    }
    // The cut or a dropped character can leave a space at either end.
    return trim_spaces(std::move(name));
}

}  // namespace velloran::name_text
