#pragma once
// Which characters the game's fonts can draw, so a text field can refuse one that would
// show as an empty box. Asks the faces the text is set in, once, when first needed.

#include <memory>
#include <string>
#include <string_view>

namespace velloran::tk {

class FontCoverage {
public:
    // The faces the game's text is set in.
    FontCoverage();
    // Other families: a comma-separated list, first choice first.
    explicit FontCoverage(std::string_view families);
    ~FontCoverage();
    FontCoverage(const FontCoverage&) = delete;
    FontCoverage& operator=(const FontCoverage&) = delete;

    // Whether one of the families has a glyph for the code point. With none of them
    // installed nothing is known, and every character counts as shown.
    bool can_show(char32_t code_point);

private:
    struct Charsets;
    void _load();

    std::string families_;
    std::unique_ptr<Charsets> charsets_;
};

}  // namespace velloran::tk
