/*
 * Loads font files into one fallback chain per weight and finds which face of a chain has a given
 * character. Each file is opened twice, by HarfBuzz for shaping and by FreeType for the face Cairo
 * draws with, and a file either of them refuses is left out. The order of the files is the order
 * of fallback. Cairo may keep a drawing face longer than the set lives, so FreeType's objects are
 * released when Cairo lets go, not when the set does.
 */
#include "gfx/text/font_set.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#ifdef VELLORAN_WITH_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace velloran::gfx::text {

namespace {

using SharedLibrary = std::shared_ptr<FT_LibraryRec_>;

// What Cairo's face holds of FreeType: the face, and a share of its library so the library
// outlives every face Cairo may keep in its own caches.
struct FreeTypeHold {
    SharedLibrary library;
    FT_Face face;
};

// Only its address matters: Cairo tells attached data apart by the key's address.
const cairo_user_data_key_t kHoldKey{};

void release_hold(void* data) {
    auto* hold = static_cast<FreeTypeHold*>(data);
    // The face goes first: deleting the hold may drop the last share of the library, and that must
    // outlive its faces.
    FT_Done_Face(hold->face);
    delete hold;
}

// The whole file as a blob the shaper owns (HarfBuzz built lean, as in the browser, has no
// file reading of its own).
hb_blob_t* read_blob(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    // Kept on the heap so the characters stay where they are once the blob takes over; a short
    // string holds them inside itself.
    auto bytes = std::make_unique<std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || bytes->empty()) return nullptr;
    // Read before the call below, since release() empties `bytes` and the order in which arguments
    // are evaluated is not fixed.
    const char* data = bytes->data();
    const auto length = static_cast<unsigned>(bytes->size());
    return hb_blob_create(data, length, HB_MEMORY_MODE_READONLY, bytes.release(),
                          [](void* owned) { delete static_cast<std::string*>(owned); });
}

// Gives null when the file cannot be read or used, and each early return first releases what was
// made up to there.
std::unique_ptr<Face> load_face(const SharedLibrary& library, const FontFile& file) {
    hb_blob_t* blob = read_blob(file.path);
    if (blob == nullptr) return nullptr;
    hb_face_t* hb_face = hb_face_create(blob, static_cast<unsigned>(file.index));
    // The face keeps its own reference to the blob.
    hb_blob_destroy(blob);
    const unsigned upem = hb_face_get_upem(hb_face);
    // HarfBuzz reports no error for data that is not a font: it gives a face without glyphs, which
    // is caught here.
    if (hb_face_get_glyph_count(hb_face) == 0 || upem == 0) {
        hb_face_destroy(hb_face);
        return nullptr;
    }
    FT_Face ft_face = nullptr;
    if (FT_New_Face(library.get(), file.path.c_str(), file.index, &ft_face) != 0) {
        hb_face_destroy(hb_face);
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->family = ft_face->family_name != nullptr ? ft_face->family_name : "";
    face->path = file.path;
    face->units_per_em = upem;
    face->shaper = hb_font_create(hb_face);
    hb_face_destroy(hb_face);
    // With the scale equal to the em, measures come out in font units: at 1000 units per em, an
    // advance of 500 is half the font size.
    hb_font_set_scale(face->shaper, static_cast<int>(upem), static_cast<int>(upem));
    hb_font_extents_t extents{};
    hb_font_get_h_extents(face->shaper, &extents);
    face->ascender = extents.ascender;
    // HarfBuzz counts upwards, so a descender of -250 is stored as a depth of 250.
    face->descender = -extents.descender;
    hb_font_make_immutable(face->shaper);

    face->drawer = cairo_ft_font_face_create_for_ft_face(ft_face, 0);
    // From here the hold owns the FreeType face. Once attached, release_hold runs when Cairo
    // destroys its face; if attaching fails, Cairo has not taken it and it is released by hand.
    auto* hold = new FreeTypeHold{library, ft_face};
    if (cairo_font_face_set_user_data(face->drawer, &kHoldKey, hold, release_hold) != CAIRO_STATUS_SUCCESS) {
        release_hold(hold);
        cairo_font_face_destroy(face->drawer);
        hb_font_destroy(face->shaper);
        return nullptr;
    }
    return face;
}

bool same_name(std::string_view a, std::string_view b) {
    // Names of different length are unequal, as both ends are given. The casts matter because
    // tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

FontSet::FontSet(const std::vector<FontFile>& files) {
    FT_Library raw = nullptr;
    // Without FreeType the set stays empty, with no faces in either chain.
    if (FT_Init_FreeType(&raw) != 0) return;
    // Each loaded face takes a share, so the library is closed when the last of them goes, not at
    // the end of this constructor.
    const SharedLibrary library(raw, FT_Done_FreeType);
    for (const FontFile& file : files) {
        std::unique_ptr<Face> face = load_face(library, file);
        // A skipped file moves later ones up, so the same index may mean different families in the
        // two chains.
        if (face == nullptr) continue;
        (file.weight == Weight::bold ? bold_ : regular_).push_back(std::move(face));
    }
    for (const auto& face : regular_) {
        if (!description_.empty()) description_ += ", ";
        description_ += face->family;
    }
}

FontSet::~FontSet() {
    for (auto* faces : {&regular_, &bold_}) {
        for (const auto& face : *faces) {
            hb_font_destroy(face->shaper);
            // Gives up only this set's reference; the FreeType face lives on while Cairo still
            // holds the drawer.
            cairo_font_face_destroy(face->drawer);
        }
    }
}

bool FontSet::has_glyph(Weight weight, std::size_t index, char32_t c) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's "missing" glyph, so it does not count as having the character. `index`
    // is not checked and must lie within the chain.
    return hb_font_get_nominal_glyph(chain(weight)[index]->shaper, c, &glyph) != 0 && glyph != 0;
}

std::size_t FontSet::face_for(Weight weight, char32_t c) const {
    const std::size_t n = size(weight);
    for (std::size_t i = 0; i < n; ++i)
        if (has_glyph(weight, i, c)) return i;
    // No face has it: the first one is used and shows its missing glyph. An empty chain gives 0 as
    // well, so 0 does not promise that a face exists.
    return 0;
}

// Families not found are left out without an error, so the result may be shorter than asked for,
// or empty.
std::vector<FontFile> FontSet::find(const std::vector<std::string>& families) {
    std::vector<FontFile> files;
#ifdef VELLORAN_WITH_FONTCONFIG
    for (const Weight weight : {Weight::regular, Weight::bold}) {
        for (const std::string& family : families) {
            FcPattern* pattern = FcPatternCreate();
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
            FcPatternAddInteger(pattern, FC_WEIGHT, weight == Weight::bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
            // Both substitutions must come before the match: they apply the user's configuration
            // and fill in the fields left unset.
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            // Gives the nearest font installed, which may be of another family; hence the name
            // check below.
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            FcPatternDestroy(pattern);
            if (match == nullptr) continue;
            FcChar8* path = nullptr;
            FcChar8* found = nullptr;
            int index = 0;
            // A stand-in for a family that is not installed would only repeat a later one.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
                FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
                same_name(reinterpret_cast<const char*>(found), family)) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                // `path` belongs to `match`, so it is copied before the pattern is destroyed. The
                // index stays 0 if the font names none.
                files.push_back({reinterpret_cast<const char*>(path), weight, index});
            }
            FcPatternDestroy(match);
        }
    }
#else
    // Where Debian's fonts-comfortaa and fonts-dejavu-core put them.
    for (const std::string& family : families) {
        if (same_name(family, "Comfortaa")) {
            files.push_back({"/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf", Weight::regular});
            files.push_back({"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", Weight::bold});
        } else if (same_name(family, "DejaVu Sans")) {
            files.push_back({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", Weight::regular});
            files.push_back({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", Weight::bold});
        }
    }
    // Groups the files by weight, as the Fontconfig branch does. The sort must be stable to keep
    // the families of each weight in the order asked for, which is the order of fallback.
    std::stable_sort(files.begin(), files.end(),
                     [](const FontFile& a, const FontFile& b) { return a.weight < b.weight; });
#endif
    return files;
}

// The first call finds and loads the files, and other threads calling meanwhile wait for it. Fonts
// installed later are not noticed by the running process.
std::shared_ptr<const FontSet> FontSet::game_fonts() {
    // Read-only once made: every layout of the process shapes with the same faces, as it
    // did with Pango's single font map.
    static const std::shared_ptr<const FontSet> fonts = std::make_shared<const FontSet>(find(game_families()));
    return fonts;
}

}  // namespace velloran::gfx::text
