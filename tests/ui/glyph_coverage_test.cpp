// Every character the game can show has a glyph in the game's fonts: a face missing from the
// fallback chain (Comfortaa has no "★") would draw empty boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game_texts.h"
#include "gfx/text/font_set.h"
#include "gfx/text/layout.h"

namespace velloran::ui {
namespace {

// Glyphs no face had, over both weights (the widgets do not say which they use).
std::size_t missing_in(const gfx::text::FontSet& fonts, const std::string& text) {
    std::size_t missing = 0;
    for (const gfx::text::Weight weight : {gfx::text::Weight::regular, gfx::text::Weight::bold}) {
        gfx::text::LayoutRequest request;
        request.text = text;
        request.weight = weight;
        missing += gfx::text::Layout(fonts, request).missing_glyphs();
    }
    return missing;
}

// The non-ASCII characters in a source file: written out in UTF-8 or as \uXXXX escapes.
void collect_characters(const std::string& source, std::set<std::string>& out) {
    for (std::size_t i = 0; i < source.size(); ++i) {
        const auto byte = static_cast<unsigned char>(source[i]);
        if (byte >= 0xC0) {
            std::size_t end = i + 1;
            while (end < source.size() && (static_cast<unsigned char>(source[end]) & 0xC0) == 0x80) ++end;
            out.insert(source.substr(i, end - i));
        }
        if (source.compare(i, 2, "\\u") == 0 && i + 6 <= source.size() &&
            source.find_first_not_of("0123456789abcdefABCDEF", i + 2) >= i + 6) {
            const char32_t c = static_cast<char32_t>(std::stoul(source.substr(i + 2, 4), nullptr, 16));
            std::string utf8;
            if (c < 0x800) {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
            } else {
                utf8 += static_cast<char>(0xE0 | (c >> 12));
                utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            }
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
            out.insert(utf8);
        }
    }
}

TEST(GlyphCoverage, EveryTextTheGameShowsHasItsGlyphs) {
    const auto fonts = gfx::text::FontSet::game_fonts();
    std::set<std::string> texts = screen_texts();
    ASSERT_GT(texts.size(), 100u);
    // Names, descriptions and stories from the data files, and every printable ASCII character.
    texts.merge(data_texts());
    for (char c = ' '; c <= '~'; ++c) texts.insert(std::string(1, c));
    // Characters the code writes into texts in states the screens above do not reach.
    std::set<std::string> characters;
    for (const auto& file :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(VELLORAN_SOURCE_DIR) / "src")) {
        if (file.path().extension() != ".cpp" && file.path().extension() != ".h") continue;
        if (file.path().parent_path().filename() == "text") continue;  // the engine's own notes
        std::ifstream in(file.path());
        std::stringstream source;
        source << in.rdbuf();
        collect_characters(source.str(), characters);
    }
    EXPECT_TRUE(characters.contains("\u2605")) << "the achievements' star is among them";
    texts.insert(characters.begin(), characters.end());

    for (const std::string& text : texts) EXPECT_EQ(missing_in(*fonts, text), 0u) << '"' << text << '"';
}

}  // namespace
}  // namespace velloran::ui
