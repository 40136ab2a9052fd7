#include "gfx/font_coverage.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

#include <vector>

namespace velloran::tk {

struct FontCoverage::Charsets {
    std::vector<FcCharSet*> sets;
    ~Charsets() {
        for (FcCharSet* set : sets) {
            FcCharSetDestroy(set);
        }
    }
};

namespace {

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

// The charset of the installed font fontconfig picks for `family`, or null when the pick is
// some other family (fontconfig always answers with something).
FcCharSet* charset_of(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return nullptr;
    }
    FcCharSet* copy = nullptr;
    FcChar8* found_family = nullptr;
    FcCharSet* charset = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &found_family) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(found_family), family.c_str()) == 0 &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch) {
        copy = FcCharSetCopy(charset);
    }
    FcPatternDestroy(match);
    return copy;
}

}  // namespace

FontCoverage::FontCoverage(std::string_view families) : families_(families) {}

FontCoverage::~FontCoverage() = default;

void FontCoverage::load() {
    charsets_ = std::make_unique<Charsets>();
    if (FcInit() == FcFalse) {
        return;
    }
    for (const std::string& family : split_families(families_)) {
        if (FcCharSet* set = charset_of(family)) {
            charsets_->sets.push_back(set);
        }
    }
}

bool FontCoverage::can_show(char32_t code_point) {
    if (!charsets_) {
        load();
    }
    if (charsets_->sets.empty()) {
        return true;
    }
    for (FcCharSet* set : charsets_->sets) {
        if (FcCharSetHasChar(set, code_point) == FcTrue) {
            return true;
        }
    }
    return false;
}

}  // namespace velloran::tk
