// The pair rules of Unicode line breaking (UAX #14) for the classes the game's texts use.
// Everything not listed is a letter (AL); ambiguous symbols ("★", "·", "×") resolve to
// letters, as they do outside East Asian text.
#include <vector>

#include "gfx/text/line_breaks.h"

namespace velloran::gfx::text {

namespace {

// Turns UTF-8 text into one break mark per byte, saying where a line may, must or may not end. The
// text is decoded into classed characters, marks are folded onto their bases, and then each gap
// between neighbours runs through an ordered chain of rules. Forced breaks and gaps with spaces
// are settled in that chain, and only pairs it leaves open go to the pair table. The verdict for a
// gap is stored at the last byte of the character before it. Nothing is kept between calls.
enum class Cls : std::uint8_t {
    AL,
    BK,
    SP,
    NU,
    HY,
    BA,
    B2,
    IN,
    CL,
    OP,
    EX,
    IS,
    SY,
    QU,
    GL,
    ZW,
    CM,
    ZWJ,
    ID,
    PR,
    PO,
    NS
};

// Single characters are matched before the ranges at the end, so a listed one keeps its own class:
// U+30FC is NS although it lies within the ID range 0x3040 to 0x30FF.
Cls class_of(char32_t c) {
    if (c >= '0' && c <= '9') return Cls::NU;
    switch (c) {
        case ' ':
            return Cls::SP;
        case '\n':
        case '\r':
        case 0x0B:
        case 0x0C:
        case 0x85:
        case 0x2028:
        case 0x2029:
            return Cls::BK;
        case '\t':
            return Cls::BA;
        case '-':
            return Cls::HY;
        case '(':
        case '[':
        case '{':
        case 0x00A1:
        case 0x00BF:
        case 0x201A:
        case 0x201E:
            return Cls::OP;
        case ')':
        case ']':
        case '}':
        case 0x3001:
        case 0x3002:
            return Cls::CL;
        case '!':
        case '?':
            return Cls::EX;
        case ',':
        case '.':
        case ':':
        case ';':
            return Cls::IS;
        case '/':
            return Cls::SY;
        case '"':
        case '\'':
        case 0x00AB:
        case 0x00BB:
        case 0x2018:
        case 0x2019:
        case 0x201B:
        case 0x201C:
        case 0x201D:
        case 0x201F:
        case 0x2039:
        case 0x203A:
            return Cls::QU;
        case 0x00A0:
        case 0x202F:
        case 0x2007:
        case 0x2011:
        case 0x2060:
        case 0xFEFF:
            return Cls::GL;
        case 0x200B:
            return Cls::ZW;
        case 0x200D:
            return Cls::ZWJ;
        case 0x2014:
            return Cls::B2;
        case 0x2026:
        case 0x2024:
        case 0x2025:
            return Cls::IN;
        case 0x00AD:
        case 0x2010:
        case 0x2012:
        case 0x2013:
        case 0x2009:
        case 0x2002:
        case 0x2003:
        case 0x2004:
        case 0x2005:
        case 0x2006:
        case 0x2008:
        case 0x200A:
        case '|':
            return Cls::BA;
        case '$':
        case '+':
        case '\\':
        case 0x00A3:
        case 0x00A5:
        case 0x20AC:
        case 0x00B1:
        case 0x2116:
            return Cls::PR;
        case '%':
        case 0x00A2:
        case 0x00B0:
        case 0x2030:
        case 0x2032:
        case 0x2033:
        case 0x2103:
            return Cls::PO;
        case 0x203C:
        case 0x2047:
        case 0x2048:
        case 0x2049:
        case 0x3005:
        case 0x30FC:
            return Cls::NS;
        default:
            break;
    }
    // Must come before the ID test: the skin tones 0x1F3FB to 0x1F3FF also lie inside 0x1F000 to
    // 0x1FAFF, and as ID they could be split from their emoji.
    if ((c >= 0x0300 && c <= 0x036F) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
        (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xE0020 && c <= 0xE007F))
        return Cls::CM;
    // Two ID characters in a row match none of the pair rules, so a line may break between them
    // without a space.
    if ((c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x9FFF) ||
        (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x1F000 && c <= 0x1FAFF) ||
        (c >= 0x20000 && c <= 0x3FFFD))
        return Cls::ID;
    return Cls::AL;
}

// One character: its class and its last byte.
struct Char {
    Cls cls;
    // Inclusive, because the verdict is written at this byte; the layout reads it back as
    // breaks[unit.end - 1].
    std::size_t last;
};

// Each pass consumes at least one byte, so malformed input still ends, and the characters cover
// the text without gaps or overlap.
std::vector<Char> characters(std::string_view text) {
    std::vector<Char> chars;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The mask keeps the lead byte's payload bits: for three bytes 0x3F >> 2 is 0x0F, so E2 80
        // A6 gives 2, then 0x80, then 0x2026.
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        std::size_t end = at + 1;
        for (; end < at + length && end < text.size(); ++end) {
            const auto next = static_cast<unsigned char>(text[end]);
            // A sequence cut short ends here, and the byte that interrupted it starts the next
            // character.
            if ((next & 0xC0) != 0x80) break;
            c = (c << 6) | (next & 0x3F);
        }
        chars.push_back({class_of(c), end - 1});
        at = end;
    }
    return chars;
}

bool letter(Cls c) { return c == Cls::AL; }

// Whether a line may break between `before` and `after`, with no spaces between them.
bool pair_allows(Cls before, Cls after) {
    using enum Cls;
    // Every test here only forbids, so their order does not matter, and a pair none of them
    // catches may break. Quotes hold on both sides, which keeps "don't" whole.
    if (before == QU || after == QU) return false;                                         // LB19
    if (after == BA || after == HY || after == NS) return false;                           // LB21
    if (after == IN) return false;                                                         // LB22
    if ((letter(before) && after == NU) || (before == NU && letter(after))) return false;  // LB23
    if ((before == PR || before == PO) && letter(after)) return false;                     // LB24
    if (letter(before) && (after == PR || after == PO)) return false;
    // Keeps "$5", "-5" and the "14" of "3.14" attached to what precedes them; a hyphen before a
    // letter is not caught, so a line may end after it.
    if ((before == PR || before == PO || before == OP || before == HY || before == IS || before == SY ||
         before == NU) &&
        after == NU)
        return false;  // LB25
    if (before == NU && (after == PO || after == PR)) return false;
    if (before == PR && (after == OP || after == ID)) return false;
    if (before == ID && after == PO) return false;
    if (letter(before) && letter(after)) return false;                  // LB28
    if (before == IS && letter(after)) return false;                    // LB29
    if ((letter(before) || before == NU) && after == OP) return false;  // LB30
    if (before == CL && (letter(after) || after == NU)) return false;
    return true;  // LB31
}

}  // namespace

void rule_line_breaks(std::string_view text, BreakMark* out) {
    // Needs room for text.size() marks. Only last bytes are overwritten below, so the inner bytes
    // of multi-byte characters keep this value.
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = BreakMark::inside;
    std::vector<Char> chars = characters(text);
    if (chars.empty()) return;
    // LB9/LB10: a combining mark (or joiner) takes its base's class; with no base it is a letter.
    for (std::size_t i = 0; i < chars.size(); ++i) {
        Cls& cls = chars[i].cls;
        if (cls != Cls::CM && cls != Cls::ZWJ) continue;
        // An earlier mark counts as a base too, so several marks can stack on one character.
        const bool base = i > 0 && chars[i - 1].cls != Cls::SP && chars[i - 1].cls != Cls::ZW;
        if (!base) cls = Cls::AL;
    }
    // The class each character shows to what follows (marks look through to their base).
    std::vector<Cls> shown(chars.size());
    std::vector<bool> joined(chars.size(), false);  // a mark: never a break before it
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const Cls cls = chars[i].cls;
        if ((cls == Cls::CM || cls == Cls::ZWJ) && i > 0) {
            // The previous entry is already resolved, so a chain of marks carries the class of the
            // character that began it.
            shown[i] = shown[i - 1];
            joined[i] = true;
        } else {
            shown[i] = cls;
        }
    }
    // The last character before a run of spaces, and whether a ZWJ came right before.
    std::size_t last_solid = chars.size();  // none yet
    bool spaces = false;
    for (std::size_t i = 1; i < chars.size(); ++i) {
        const std::size_t prev = i - 1;
        // Spaces leave last_solid alone, so the rules below can look back across a whole run of
        // them.
        if (shown[prev] != Cls::SP) {
            last_solid = prev;
            spaces = false;
        } else {
            spaces = true;
        }
        const Cls b = shown[i];
        bool allow = false;
        const Cls a = last_solid < chars.size() ? shown[last_solid] : Cls::SP;
        // Comes first because a forced break outranks each rule below.
        if (shown[prev] == Cls::BK) {
            out[chars[prev].last] = BreakMark::must;  // LB4, LB5
            continue;
        }
        if (b == Cls::BK) {
            allow = false;  // LB6
        } else if (joined[i]) {
            allow = false;  // LB9
        } else if (last_solid < chars.size() && a == Cls::ZW) {
            // Tested ahead of the closing punctuation rule, so the break stands even when spaces
            // and then "!" follow.
            allow = true;  // LB8
        } else if (chars[prev].cls == Cls::ZWJ) {
            // Reads chars rather than shown, where the joiner has already taken its base's class.
            allow = false;  // LB8a
        } else if (b == Cls::SP || b == Cls::ZW) {
            // The break waits for the end of the spaces: "a  b" gets none, none, allow, must.
            allow = false;  // LB7
        } else if ((b == Cls::GL && !spaces && a != Cls::BA && a != Cls::HY) || (!spaces && a == Cls::GL)) {
            // Glue holds on both sides, but after spaces, or after BA or HY, a break before it is
            // still possible.
            allow = false;  // LB12
        } else if (b == Cls::CL || b == Cls::EX || b == Cls::IS || b == Cls::SY) {
            // Holds across spaces as well, since it is tested before the spaces rule: "a !" stays
            // together.
            allow = false;  // LB13
        } else if (last_solid >= chars.size()) {
            allow = false;  // spaces at the start
        } else if (a == Cls::OP) {
            // Also looks through spaces, so "( a" does not break after the bracket.
            allow = false;  // LB14
        } else if (a == Cls::QU && b == Cls::OP) {
            allow = false;  // LB15
        } else if (a == Cls::CL && b == Cls::NS) {
            allow = false;  // LB16
        } else if (a == Cls::B2 && b == Cls::B2) {
            allow = false;  // LB17
        } else if (spaces) {
            // Must stay below the rules that hold across spaces and above the pair table, which
            // assumes there are none.
            allow = true;  // LB18
        } else {
            allow = pair_allows(a, b);
        }
        out[chars[prev].last] = allow ? BreakMark::allow : BreakMark::none;
    }
    // The loop only marks the character before each gap, so the last one is set here; for a single
    // character this is the only verdict.
    out[chars.back().last] = BreakMark::must;
}

}  // namespace velloran::gfx::text
