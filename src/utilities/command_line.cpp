/*
 * Searches the arguments for an exact "--test"; "--test=1" does not match.
 */
#include "utilities/command_line.h"

#include <algorithm>

namespace velloran {

bool is_test_run(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--test") != args.end();
}

}  // namespace velloran
