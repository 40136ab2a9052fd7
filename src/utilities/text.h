#pragma once
// Small text helpers shared by services and screens.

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

}  // namespace velloran
