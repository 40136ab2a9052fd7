/*
 * Prints each message with an explicit length, because a string_view need not end in a null
 * character.
 */
#include "platform/error_log.h"

#include <cstdio>

namespace velloran {

void StderrLog::error(std::string_view message) {
    std::fprintf(stderr, "velloran: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace velloran
