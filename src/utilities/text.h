#pragma once
// Small text helpers shared by services and screens.

#include <cstdint>
#include <string>
#include <string_view>

namespace velloran {

// "legendary" -> "Legendary": how rarities and forms are shown.
inline std::string capitalized(std::string_view text) {
    std::string result(text);
    if (!result.empty() && result[0] >= 'a' && result[0] <= 'z') {
        result[0] = static_cast<char>(result[0] - 'a' + 'A');
    }
    return result;
}

// "Adult" -> "an Adult", "Juvenile" -> "a Juvenile": the article goes by the first letter.
inline std::string with_article(std::string_view noun) {
    const char first = noun.empty() ? 'x' : noun[0];
    const bool vowel = std::string_view("AEIOUaeiou").find(first) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

// "1 gem", "2 gems", "0 gems": a count with its noun, singular only for one.
inline std::string counted(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace velloran
