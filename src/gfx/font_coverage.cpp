/*
 * Answers whether a chain of font faces can draw a character. The constructors only record the
 * family list; the first can_show call loads the faces through _load, and later calls reuse them.
 * One regular-weight face with the glyph is enough for a yes.
 */
#include "gfx/font_coverage.h"

#include <vector>

#include "gfx/text/font_set.h"

namespace velloran::tk {

struct FontCoverage::Charsets {
    std::shared_ptr<const gfx::text::FontSet> fonts;
};

namespace {

// Trims spaces around each name and drops empty entries, so "Foo Bar, ,Baz" gives "Foo Bar" and
// "Baz".
std::vector<std::string> split_families(std::string_view families) {
    std::vector<std::string> names;
    while (!families.empty()) {
        const std::size_t comma = families.find(',');
        std::string_view name = families.substr(0, comma);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!name.empty()) names.emplace_back(name);
        families = comma == std::string_view::npos ? std::string_view{} : families.substr(comma + 1);
    }
    return names;
}

}  // namespace

FontCoverage::FontCoverage() = default;

FontCoverage::FontCoverage(std::string_view families) : families_(families) {}

// Defined here because destroying the unique_ptr needs the complete Charsets type, which the
// header only declares.
FontCoverage::~FontCoverage() = default;

void FontCoverage::_load() {
    charsets_ = std::make_unique<Charsets>();
    // The game's own chain is already loaded for its text: ask the same faces.
    charsets_->fonts = families_.empty() ? gfx::text::FontSet::game_fonts()
                                         : std::make_shared<const gfx::text::FontSet>(
                                               gfx::text::FontSet::find(split_families(families_)));
}

bool FontCoverage::can_show(char32_t code_point) {
    if (!charsets_) {
        _load();
    }
    const gfx::text::FontSet& fonts = *charsets_->fonts;
    const std::size_t faces = fonts.size(gfx::text::Weight::regular);
    if (faces == 0) {
        return true;
    }
    for (std::size_t i = 0; i < faces; ++i) {
        if (fonts.has_glyph(gfx::text::Weight::regular, i, code_point)) {
            return true;
        }
    }
    return false;
}

}  // namespace velloran::tk
