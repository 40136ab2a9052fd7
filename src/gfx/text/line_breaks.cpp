/*
 * Fills one break mark per byte by one of two build-time routes: libunibreak writes straight into
 * the caller's buffer, or the work passes to rule_line_breaks.
 */
#include "gfx/text/line_breaks.h"

#ifdef VELLORAN_WITH_UNIBREAK
#include <linebreak.h>
#endif

namespace velloran::gfx::text {

#ifdef VELLORAN_WITH_UNIBREAK
// libunibreak writes its own codes as raw bytes into the BreakMark buffer, so the numbers must
// agree.
static_assert(LINEBREAK_MUSTBREAK == static_cast<int>(BreakMark::must) &&
              LINEBREAK_ALLOWBREAK == static_cast<int>(BreakMark::allow) &&
              LINEBREAK_NOBREAK == static_cast<int>(BreakMark::none) &&
              LINEBREAK_INSIDEACHAR == static_cast<int>(BreakMark::inside));

void line_breaks(std::string_view text, BreakMark* out) {
    if (text.empty()) return;
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), nullptr,
                        reinterpret_cast<char*>(out));
}

bool line_breaks_by_unibreak() { return true; }
#else
void line_breaks(std::string_view text, BreakMark* out) { rule_line_breaks(text, out); }

bool line_breaks_by_unibreak() { return false; }
#endif

}  // namespace velloran::gfx::text
