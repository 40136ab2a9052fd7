#pragma once
// The faces text is set in, loaded once: a fallback chain per weight (the first face with a
// glyph for a character sets it), found through fontconfig on the desktop or given as files
// where there is none (a bundle, the browser).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using hb_font_t = struct hb_font_t;
using cairo_font_face_t = struct _cairo_font_face;

namespace velloran::gfx::text {

enum class Weight : std::uint8_t { regular, bold };

// One face of the chain, ready to shape (HarfBuzz, from the file's tables) and to draw
// (Cairo over FreeType). Shaping never touches FreeType, so a set can be shared freely.
struct Face {
    std::string family;
    std::string path;
    hb_font_t* shaper = nullptr;  // at a scale of one unit per font unit
    cairo_font_face_t* drawer = nullptr;
    double units_per_em = 1000.0;
    double ascender = 0.0;   // font units above the baseline
    double descender = 0.0;  // font units below it (positive)
};

struct FontFile {
    std::string path;
    Weight weight = Weight::regular;
    int index = 0;  // the face within a collection file
};

class FontSet {
public:
    // The faces in fallback order, per weight; files that cannot be read are left out.
    explicit FontSet(const std::vector<FontFile>& files);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The families in order, each at both weights, as fontconfig finds them. Without
    // fontconfig in the build, the places Debian's font packages put them.
    static std::vector<FontFile> find(const std::vector<std::string>& families);
    // The game's own fonts, found once for the whole process and never changed after.
    static std::shared_ptr<const FontSet> game_fonts();

    std::size_t size(Weight weight) const { return _chain(weight).size(); }
    bool empty() const { return regular_.empty() && bold_.empty(); }
    const Face& face(Weight weight, std::size_t index) const { return *_chain(weight)[index]; }
    // The first face of the chain with a glyph for `c`; the first face when none has one.
    std::size_t face_for(Weight weight, char32_t c) const;
    bool has_glyph(Weight weight, std::size_t index, char32_t c) const;
    // "Comfortaa, DejaVu Sans": the regular chain's families.
    const std::string& description() const { return description_; }

private:
    const std::vector<std::unique_ptr<Face>>& _chain(Weight weight) const {
        return weight == Weight::bold && !bold_.empty() ? bold_ : regular_;
    }

    std::vector<std::unique_ptr<Face>> regular_;
    std::vector<std::unique_ptr<Face>> bold_;
    std::string description_;
};

// The families the game's text is set in, in fallback order (Comfortaa has no "★").
inline const std::vector<std::string>& game_families() {
    static const std::vector<std::string> families{"Comfortaa", "DejaVu Sans"};
    return families;
}

}  // namespace velloran::gfx::text
